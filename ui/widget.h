// The widget model: every screen object is a plain record that starts with the Widget
// header; one class table gives each kind its draw, install and handle operations.
// Records refer to message slots and colour-role variables, so a change of language or
// colour scheme shows after one redraw. Member lists end with nullptr.
#pragma once

#include "base/messages.h"
#include "platform/gfx.h"

enum class WidgetKind : int {
    Group = 0,
    Window = 1,
    Frame = 2,
    Label = 3,
    FilledBar = 4,
    PushButton = 5,
    RadioButton = 6,
    ListItem = 7,
    TextField = 8,
    ListBox = 9,
    HierarchyView = 10,
    WeightBars = 11,
    ElementChooser = 12,
    KeyedItem = 13,
    ActionItem = 14,
    ComparisonMatrix = 15,
    WeightBarsView = 16,
    CompositeChart = 17,
    SensitivityGraph = 18,
    FormField = 19,
    OverviewMap = 20,
    VScrollBar = 21,
    HScrollBar = 22,
    Grid = 23,
    ValueFunctionGraph = 24,
    PriorityPlane = 25,
};
constexpr int WidgetKindCount = 26;

// x, y are relative to the containing Group or Window; a Window's are absolute.
struct Widget {
    WidgetKind kind;
    int x, y, width, height;
};

struct Group;

// Kinds that carry an id and a parent right after the header derive from this
// (their class row says so with member = true).
struct Member : Widget {
    int id;
    Group* parent;
};

struct Group : Member {
    int current;            // id of the current member
    Widget* const* members;
    void (*install_hook)(Group* group);
    int (*key_hook)(Group* group, int key);
    void (*notify_hook)(Group* group, int id, int key);
};

struct Window : Widget {
    Widget* const* members;
};

struct Frame : Widget {};

struct Label : Widget {
    messages::Slot* text;  // drawing sets width to the text width, height to LineHeight
    int* colour = nullptr;  // a colour-role variable for the text; none: role 2
};

struct FilledBar : Widget {
    int* colour;  // normally &colours::role[k]
};

// PushButton: id is the state (0 normal, > 0 highlighted, < 0 disabled).
// RadioButton: id within its group, < 0 disabled.
// key: 0 none; > 0 an extra key; < 0 only its absolute value, no hot letter.
struct Button : Member {
    messages::Slot* label;
    int key;
    void (*action)();
    int hot_key;  // set by install
};
using PushButton = Button;
using RadioButton = Button;

namespace ui {
// A button record as the program's windows list them: 10 pixels high, labelled by a
// message, kind PushButton or RadioButton.
Button make_button(WidgetKind kind, int x, int y, int width, int message, int key,
                   void (*action)(), int id = 0, Group* parent = nullptr);
// The same with the label in a slot: a fixed text, or one the owner keeps.
Button make_button(WidgetKind kind, int x, int y, int width, messages::Slot* label, int key,
                   void (*action)(), int id = 0, Group* parent = nullptr);
// A label record showing a message, or whatever text the slot holds; measured when drawn.
Label make_label(int x, int y, int message);
Label make_label(int x, int y, messages::Slot* text);
// A group record; its members' x, y are relative to its own, and it spans them. The
// notify hook hears every key a member takes; install and key hooks are set on the record.
Group make_group(int x, int y, Widget* const* members, void (*notify)(Group*, int, int),
                 int current = 0, int id = 0, Group* parent = nullptr);

// A record of a kind without a maker of its own: all zero but its header.
template <class T>
T make_record(WidgetKind kind, int x, int y, int width, int height) {
    T r{};
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}
// The same for the kinds that carry an id and a parent.
template <class T>
T make_member(WidgetKind kind, int x, int y, int width, int height, int id, Group* parent) {
    T r = make_record<T>(kind, x, y, width, height);
    r.id = id;
    r.parent = parent;
    return r;
}

// The one record of a window, finished by its reset() the first time it is reached, so
// that nobody sees it unbuilt. A query may be what builds it: reset() changes nothing but
// the records it owns, and never reaches its own record through here.
template <class T>
T& built_once() {
    static T* record = [] {
        static T r;
        r.reset();
        return &r;
    }();
    return *record;
}
}  // namespace ui

struct WidgetClass {
    void (*draw)(Widget* w);
    void (*install)(Widget* w);
    int (*handle)(Widget* w, int key);  // < 0: consumed
    bool member;                        // record derives from Member
    // Size of what the kind draws, where it differs from the header (fields leave the
    // header's size unused, lists and grids draw their scroll bar beyond it, a group spans
    // its members). Unset: the header's width and height.
    void (*extent)(const Widget* w, int& width, int& height) = nullptr;
};

namespace ui {

constexpr int CharWidth = 8;
constexpr int LineHeight = 10;
constexpr int TextInset = 2;
constexpr int CaretHeight = 8;
constexpr int Margin = 4;

// Button drawing styles.
constexpr int StyleDisabled = 0, StyleNormal = 1, StyleHighlighted = 2;

// Rows for kinds built elsewhere are filled in by their modules at start-up; a kind
// without a row draws nothing, installs nothing and lets every key pass.
void set_widget_class(WidgetKind kind, const WidgetClass& ops);
const WidgetClass& widget_class(WidgetKind kind);
// What a widget covers when drawn, relative to its x, y: its class's extent.
void extent(const Widget* w, int& width, int& height);
// Extent of the kinds that embed a scroll bar right of and a line below their header.
void extent_with_scroll_bar(const Widget* w, int& width, int& height);

// Generic operations through the class table.
void draw(Widget* w);                     // pointer hidden around the kind's draw
void install(Widget* w);
int handle(Widget* w, int key);           // then notifies the parent chain
void show(Widget* w);                     // draw, then install
void notify(Group* group, int id, int key);

// Group operations. select has the shape of a notify hook.
void select(Group* group, int id, int key);
bool has_member(Group* group, int id);
Member* as_member(Widget* w);             // nullptr for kinds without id/parent
Widget* const* members_of(Widget* w);     // Group and Window members, else nullptr

// Shared behaviour helpers for the kinds built on this module.
// Mouse position of the last poll relative to the current window origin.
int mouse_x();
int mouse_y();
// Is the last polled mouse position inside w, whose x, y are relative to the
// current window origin?
bool hit(const Widget* w);

// While it lives, drawing, the mouse position and the mouse regions registered are
// relative to the groups that hold `m` (nested ones added up), as during its group's draw
// and install. The event loop calls a handler outside that: with this guard it draws and
// hit-tests at its own record's coordinates, which stay as they are.
class InWindow {
public:
    explicit InWindow(const Member* m);
    ~InWindow();
    InWindow(const InWindow&) = delete;
    InWindow& operator=(const InWindow&) = delete;

private:
    int dx_, dy_;
    int registry_x_, registry_y_;
    gfx::OriginGuard origin_;
};
bool is_mouse_code(int key);              // 990..999
bool is_wheel_code(int key);              // 990..993, the wheel's notches
// Text of a slot, nullptr when the slot or its text is empty.
const char* slot_text(messages::Slot* slot);

// Buttons.
void draw_button(Button* b, int style);
int button_style(Button* b);              // the style its state asks for
// Hot letter of a label: Alt + the first byte 'A'..'Z' (0x5B..0x60 give none), or 0.
int hot_letter(const char* label);
// The 100 ms press flash: highlighted, wait (the frame is presented), normal.
void flash(Button* b);

// The dialog pattern: frame at (1, 1) two pixels smaller than the window, title bar
// at (3, 3) 15 high in colour role 7, "ESC" button at (10, 5) 40x10 key 27, title label
// at (60, 7). List them first in the window's members. The title bar's width differs
// between windows (six to eight pixels short of the window); 0 takes seven.
struct DialogParts {
    Frame frame;
    FilledBar title_bar;
    Button esc;
    Label title;
};
void init_dialog(DialogParts& parts, int width, int height, messages::Slot* title,
                 void (*esc_action)(), int title_width = 0);

// Connects the toolkit to the layers below: the registry's dispatch and group hooks,
// redraw-all for colour scheme changes, and the caret blink as the idle step.
// Called once by the composition root, before the first window.
void install();
// The class rows of the toolkit's own kinds (lists, scroll bars, grids, weight bars, the
// element diagram). Called once by the composition root.
void register_classes();

// Back to the start-up state: built-in class rows only. For tests.
void reset_widget_classes();

}  // namespace ui

// The visible-elements dialog and the model-wide All/Selected choice.
#include "editor/visible.h"

#include "base/messages.h"
#include "editor/descriptions.h"
#include "model/history.h"
#include "ui/box.h"
#include "ui/grid.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace editor {
namespace {

// Runs a dialog in which the user marks elements as shown or hidden, and keeps the choice of
// whether charts heed those marks. Opening it turns the elements' hidden flags into an array of
// mark strings; the grid and the two question boxes work on that array, and leaving with ESC
// writes it back to the flags. The radio buttons bypass this path and set the choice at once.
// Dialog and choice live in one state object, which the callbacks, having no arguments, reach
// through dlg() and state().
constexpr int MsgTitle = 106, MsgLevel = 104, MsgName = 17, MsgShow = 107, MsgAll = 108,
              MsgSelected = 109, MsgSetAll = 110, MsgClearAll = 111, MsgClearQuestion = 153,
              MsgSetQuestion = 154;
constexpr int MarkColumn = 2;
constexpr int QuestionX = 300, QuestionY = 220;

// Marks are told apart by address, not by text: store_marks compares the pointer with Shown.
// Whatever fills mark_values, the grid's toggle included, has to use these two pointers; another
// string reading "X" would count as hidden.
constexpr const char* Shown = "X";
constexpr const char* Hidden = " ";

void esc_pressed();
void all_pressed();
void selected_pressed();
void set_all_pressed();
void clear_all_pressed();

using ui::make_label;

// The parts hold addresses of one another (the buttons that of choice_group, the window that of
// members), so the object has to stay where reset() built it; a copy would still point into the
// original.
struct VisibleDialog {
    ui::DialogParts parts;
    Button all, selected;
    Widget* choice_members[3];
    Group choice_group;
    Label level_label, name_label, show_label;
    Grid grid;
    Button set_all, clear_all;
    Widget* members[12];
    Window window;

    DescriptionRows rows;   // the elements in the order of the descriptions window
    // Entry i of these three arrays belongs to rows.row[i]. They hold pointers, not copies, so the
    // texts have to stay in place while the grid shows them.
    const char* level_values[MaxDescriptionRows];
    const char* name_values[MaxDescriptionRows];
    const char* mark_values[MaxDescriptionRows];

    // Borrowed from the caller and written to on ESC, so the button has to outlive the dialog.
    // reopen_visible_elements hands it and the callback on to the next opening.
    Button* visible_button;
    void (*closed)();
    bool shown;  // open, or open when the screen was rebuilt

    void reset() {
        ui::init_dialog(parts, 350, 240, messages::slot(MsgTitle), esc_pressed, 344);
        all = ui::make_button(WidgetKind::RadioButton, 20, 25, 56, MsgAll, 0, all_pressed,
                              ShowAll, &choice_group);
        selected = ui::make_button(WidgetKind::RadioButton, 96, 25, 70, MsgSelected, 0,
                                   selected_pressed, ShowSelected, &choice_group);
        choice_members[0] = &all;
        choice_members[1] = &selected;
        choice_members[2] = nullptr;
        choice_group = ui::make_group(0, 0, choice_members, ui::select);
        level_label = make_label(20, 45, MsgLevel);
        name_label = make_label(70, 45, MsgName);
        show_label = make_label(164, 45, MsgShow);
        grid = ui::make_grid(20, 60, 3, 15);
        set_all = ui::make_button(WidgetKind::PushButton, 220, 190, 100, MsgSetAll, 0,
                                  set_all_pressed);
        clear_all = ui::make_button(WidgetKind::PushButton, 220, 210, 100, MsgClearAll, 0,
                                    clear_all_pressed);
        // Eleven widgets and the closing nullptr fill the twelve places; another widget needs
        // members and the loop bound raised too.
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc,  &parts.title,
                                &choice_group, &level_label,    &name_label, &show_label,
                                &grid,         &set_all,        &clear_all,  nullptr};
        for (int i = 0; i < 12; ++i) members[i] = list[i];
        window = Window{{WidgetKind::Window, 100, 30, 350, 240}, members};
        rows.count = 0;
        visible_button = nullptr;
        closed = nullptr;
        shown = false;
    }
};

struct VisibleElements {
    int choice = ShowAll;
    VisibleDialog dialog;
    void reset() {
        choice = ShowAll;
        dialog.reset();
    }
};

VisibleElements& state() { return ui::built_once<VisibleElements>(); }

VisibleDialog& dlg() { return state().dialog; }

void all_pressed() { state().choice = ShowAll; }
void selected_pressed() { state().choice = ShowSelected; }

void mark_every_row(const char* mark) {
    VisibleDialog& d = dlg();
    for (int i = 0; i < d.rows.count; ++i) d.mark_values[i] = mark;
    ui::draw(&d.grid);
}

void set_every_mark() { mark_every_row(Shown); }
void clear_every_mark() { mark_every_row(Hidden); }

void set_all_pressed() {
    ui::show_box(screens::Box, ui::question_box,
                 messages::text(MsgSetQuestion), QuestionX, QuestionY, set_every_mark);
}

void clear_all_pressed() {
    ui::show_box(screens::Box, ui::question_box,
                 messages::text(MsgClearQuestion), QuestionX, QuestionY, clear_every_mark);
}

void store_marks() {
    VisibleDialog& d = dlg();
    for (int i = 0; i < d.rows.count; ++i) {
        model::Element* e = d.rows.row[i].element;
        // A row marked " " gives 1: if the flag is 0 it is written, if it is 1 already the row is
        // skipped and does not make the model count as changed.
        const std::int16_t hidden = d.mark_values[i] == Shown ? 0 : 1;
        // A changed selection is part of the model file: quitting asks before it is lost.
        if (e->hidden == hidden) continue;
        screens::context().model.unchanged = 0;
        // Called while the element still holds its old flag; after the write the earlier value
        // would be gone.
        model::will_change(*e);
        e->hidden = hidden;
    }
}

void esc_pressed() {
    VisibleDialog& d = dlg();
    ui::close(&d.window);
    store_marks();
    // The button follows the radio choice, not the marks: with every mark cleared but All chosen
    // it still gets 0.
    if (d.visible_button) d.visible_button->id = visible_button_state();
    d.shown = false;
    screen_state::pop();
    // The callback is taken out and both fields are cleared before it runs, so if it opens this
    // dialog again, the values stored by that opening are not wiped afterwards.
    void (*closed)() = d.closed;
    d.closed = nullptr;
    d.visible_button = nullptr;
    if (closed)
        closed();
    else if (Window* top = ui::top_window())
        ui::show(top);
}

}  // namespace

int visible_choice() { return state().choice; }

// Any value other than ShowSelected falls back to ShowAll, so 5 is stored as 0.
void set_visible_choice(int choice) { state().choice = choice == ShowSelected ? ShowSelected : ShowAll; }

void all_elements_visible() { set_visible_choice(ShowAll); }

int visible_button_state() { return visible_choice() == ShowSelected ? 1 : 0; }

void open_visible_elements(model::Model& m, Button* visible_button, void (*closed)()) {
    VisibleDialog& d = dlg();
    // Going on with the dialog open would refill the marks from the flags, losing what was
    // toggled, and push the screen state a second time for one pop in esc_pressed.
    if (ui::is_open(&d.window)) return;
    d.visible_button = visible_button;
    d.closed = closed;
    // The choice goes in unconverted, so the order of choice_members has to match the constants:
    // All at 0, Selected at 1.
    d.choice_group.current = visible_choice();

    fill_description_rows(m, d.rows, false);
    for (int i = 0; i < d.rows.count; ++i) {
        model::Element* e = d.rows.row[i].element;
        d.level_values[i] = d.rows.row[i].level;
        d.name_values[i] = e->name;
        d.mark_values[i] = e->hidden ? Hidden : Shown;
    }
    Grid& g = d.grid;
    ui::grid_define_column(&g, 0, ui::GridHidden, 3, d.level_values, nullptr);
    ui::grid_define_column(&g, 1, ui::GridHidden, model::NameChars, d.name_values, nullptr);
    ui::grid_define_column(&g, MarkColumn, ui::GridToggle, 1, d.mark_values, nullptr);
    ui::grid_setup(&g, d.rows.count, Hidden, Shown);
    g.current_column = MarkColumn;

    d.shown = true;
    ui::show(&d.window);
    screen_state::push(screens::Ratings);
}

void forget_visible_elements() { dlg().shown = false; }

bool reopen_visible_elements(model::Model& m) {
    VisibleDialog& d = dlg();
    if (!d.shown) return false;
    // The opening below sets shown again. It also reads the marks afresh from the hidden flags, so
    // toggles not stored before the rebuild do not come back.
    d.shown = false;
    open_visible_elements(m, d.visible_button, d.closed);
    return true;
}

bool visible_dialog_open() { return ui::is_open(&dlg().window); }

void keep_visible_marks() {
    // Closing leaves the rows filled, so without this test the marks of the last opening would be
    // written over flags that may have changed since.
    if (visible_dialog_open()) store_marks();
}

bool visible_held_marks(bool put_back) {
    VisibleDialog& d = dlg();
    if (!visible_dialog_open()) return false;
    bool changed = false;
    // The two sides have opposite senses, so equality means a difference: "X" with hidden 1 is
    // true == true, changed; " " with hidden 1 is false == true, unchanged. The first difference
    // ends the loop.
    for (int i = 0; i < d.rows.count && !changed; ++i)
        changed = (d.mark_values[i] == Shown) == (d.rows.row[i].element->hidden != 0);
    if (changed && put_back) {
        for (int i = 0; i < d.rows.count; ++i) d.mark_values[i] = d.rows.row[i].element->hidden ? Hidden : Shown;
        ui::draw(&d.grid);
    }
    return changed;
}

const DescriptionRows& visible_rows() { return dlg().rows; }

const char* visible_mark(int row) {
    const VisibleDialog& d = dlg();
    // A row out of range or without a mark reads as hidden, so callers get a valid string for any
    // number.
    return row >= 0 && row < d.rows.count && d.mark_values[row] ? d.mark_values[row] : Hidden;
}

void reset_visible_elements() { state().reset(); }

}  // namespace editor

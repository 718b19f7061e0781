// The element descriptions window.
#include "editor/descriptions.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "input/keys.h"
#include "model/history.h"
#include "ui/grid.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace editor {
namespace {

// Shows the model's elements in a grid where one column, the description, is edited in place.
// Opening copies each description into a buffer that the grid edits; after a key, the grid group's
// handler copies a changed buffer into its element through the undo history, and closing stores
// the texts without trailing blanks. One window object holds the widgets, the rows and the opening
// texts, and its `shown` flag lets a rebuilt screen open the window again. The status and row
// functions also work without the window.
constexpr int MsgTitle = 103, MsgTitleButton = 29, MsgLevel = 104, MsgName = 17,
              MsgDescription = 18;
constexpr int DescriptionColumn = 3;
constexpr int DescriptionChars = model::DescriptionSize - 1;
// The title dialog would cover the table; it moves up while the window is open.
constexpr int TitleDialogLift = 24;

// Symbols by language (Finnish, English, Swedish) and status; "\x84" is the code-page-437 ä.
constexpr const char* Symbols[messages::LanguageCount][6] = {
    {"**", "Pa", "Su", "Ar", "Va", "--"},
    {"**", "Pw", "Di", "Va", "Al", "--"},
    {"**", "J\x84", "Di", "V\x84", "Al", "--"},
};

void esc_pressed();
void title_pressed();
void typed(Group* group, int id, int key);

using ui::make_label;

struct DescriptionsWindow {
    ui::DialogParts parts;
    Button title_button;
    const char* title_text;
    Label title_label;
    messages::Slot type_text;   // "Ty:" has no entry in the message table
    Label level_label, name_label, type_label, description_label;
    Grid grid;
    Widget* grid_members[2];
    Group grid_group;           // hears the keys the grid takes
    Widget* members[12];
    Window window;

    DescriptionRows rows;
    // The name pointers lead into the elements themselves, the description pointers into `text`,
    // so what the grid edits is a copy until typed() stores it.
    const char* level_values[MaxDescriptionRows];
    const char* name_values[MaxDescriptionRows];
    const char* status_values[MaxDescriptionRows];
    const char* description_values[MaxDescriptionRows];
    char text[MaxDescriptionRows][model::DescriptionSize];    // edited, then put in the element
    char before[MaxDescriptionRows][model::DescriptionSize];  // as they were at opening
    int typed_row;  // the row typed into last; -1 none
    bool shown;     // open, or open when the screen was rebuilt

    Window* title_dialog;
    void (*open_title)();

    // The widgets and lists keep addresses of this object's own members, so it must stay where it
    // is in memory afterwards. `text` and `before` are not cleared: with no rows, the checks and
    // loops here do not reach them.
    void reset() {
        ui::init_dialog(parts, 550, 320, messages::slot(MsgTitle), esc_pressed, 544);
        title_button = ui::make_button(WidgetKind::PushButton, 10, 25, 80, MsgTitleButton, 0,
                                       title_pressed);
        title_text = "";
        title_label = make_label(100, 27, &title_text);
        type_text = "Ty:";
        level_label = make_label(10, 45, MsgLevel);
        name_label = make_label(58, 45, MsgName);
        type_label = make_label(140, 45, &type_text);
        description_label = make_label(172, 45, MsgDescription);
        grid = ui::make_grid(10, 60, 4, 20, 0, &grid_group);
        grid_members[0] = &grid;
        grid_members[1] = nullptr;
        grid_group = ui::make_group(0, 0, grid_members, typed);
        Widget* const list[] = {&parts.frame,  &parts.title_bar, &parts.esc,        &parts.title,
                                &title_button, &title_label,     &level_label,      &name_label,
                                &type_label,   &description_label, &grid_group,     nullptr};
        // Twelve entries counting the closing nullptr; a new widget needs a larger `members` and a
        // larger bound here.
        for (int i = 0; i < 12; ++i) members[i] = list[i];
        window = Window{{WidgetKind::Window, 10, 10, 550, 320}, members};
        rows.count = 0;
        title_dialog = nullptr;
        open_title = nullptr;
        typed_row = -1;
        shown = false;
    }
};

DescriptionsWindow& win() { return ui::built_once<DescriptionsWindow>(); }

void trim_right(char* text) {
    for (int n = int(std::strlen(text)); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
}

// Trailing blanks are removed on close, so they are no change of their own.
bool same_ignoring_trailing_blanks(const char* a, const char* b) {
    int na = int(std::strlen(a)), nb = int(std::strlen(b));
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    return na == nb && std::memcmp(a, b, std::size_t(na)) == 0;
}

// A description typed here is work to be saved: quitting asks before it is lost.
void note_change(int row) {
    // Looks at the element, not the buffer, so typed() stores the text before calling this. The
    // flag is only cleared here: typing the old text back leaves the model marked as changed.
    DescriptionsWindow& w = win();
    if (row < 0 || row >= w.rows.count) return;
    if (!same_ignoring_trailing_blanks(w.rows.row[row].element->description, w.before[row]))
        screens::context().model.unchanged = 0;
}

bool typing_key(int key) { return key == KeyBackspace || (key >= 32 && key <= 255); }

// What the grid changed goes into the element through the history, key by key.
void typed(Group*, int, int key) {
    // The grid has already edited the buffer of its current row, so a difference from the element
    // is typing to store. will_change() comes before the copy, while the element still holds the
    // old text.
    DescriptionsWindow& w = win();
    const Grid& g = w.grid;
    const int row = g.current_row;
    if (row >= 0 && row < w.rows.count) {
        model::Element& e = *w.rows.row[row].element;
        if (std::strcmp(e.description, w.text[row]) != 0) {
            model::will_change(e);
            std::memcpy(e.description, w.text[row], model::DescriptionSize);
            w.typed_row = row;
        }
    }
    if (typing_key(key) && g.current_column == DescriptionColumn) note_change(row);
}

void title_pressed() {
    if (win().open_title) win().open_title();
}

void store_descriptions() {
    DescriptionsWindow& w = win();
    // note_change() compares without trailing blanks, so trimming alone does not mark the model as
    // changed. Rows already equal after trimming are skipped and add nothing to the history.
    for (int i = 0; i < w.rows.count; ++i) {
        note_change(i);
        model::Element& e = *w.rows.row[i].element;
        trim_right(w.text[i]);
        if (std::strcmp(e.description, w.text[i]) == 0) continue;
        model::will_update(e);  // part of the typing that left the blanks
        std::memcpy(e.description, w.text[i], model::DescriptionSize);
    }
}

void esc_pressed() {
    // Clearing `title_dialog` once it is back in place keeps it from being moved down twice.
    // Clearing `shown` keeps a later screen rebuild from bringing the window back.
    DescriptionsWindow& w = win();
    ui::close(&w.window);
    if (w.title_dialog) w.title_dialog->y += TitleDialogLift;
    w.title_dialog = nullptr;
    store_descriptions();
    w.shown = false;
    screen_state::pop();
}

}  // namespace

void keep_descriptions() {
    // Closing leaves the rows filled, so without this test a closed window would write its old
    // buffers into the elements.
    if (ui::is_open(&win().window)) store_descriptions();
}

void reopen_descriptions(const screens::Context& c) {
    DescriptionsWindow& w = win();
    if (!w.shown) return;
    // Cleared first, because open_descriptions() may refuse and sets it again only on success. The
    // dialog goes down before it is lifted anew: from y 76 to 100 and back to 76, where a second
    // lift alone would give 52.
    w.shown = false;
    if (w.title_dialog) w.title_dialog->y += TitleDialogLift;  // it is lifted again
    open_descriptions(c.model, w.title_dialog, w.open_title);
}

int element_status(const model::Model& m, model::Element& e) {
    if (e.link_count == 0) {
        if (model::parents_of(m, e.level, e.position).count == 0) return StatusTag;
        return model::ratings_complete(m, e) ? StatusAlternative : StatusMissing;
    }
    // The validation runs before `weighting` is read, and a failure counts as missing whatever the
    // kind of weighting.
    if (!model::validate_weights(e)) return StatusMissing;
    switch (e.weighting) {
    case model::WeightPairwise: return StatusPairwise;
    case model::WeightDirect: return StatusDirect;
    case model::WeightValueFunction: return StatusValueFunction;
    default: return StatusMissing;
    }
}

const char* status_symbol(int status, int language) {
    // The default -1 falls through to the current language, and to English if that is out of range
    // too. A status outside 0 to 5 is shown as missing, so the table is not indexed beyond its
    // ends.
    if (language < 0 || language >= messages::LanguageCount) language = messages::current_language();
    if (language < 0 || language >= messages::LanguageCount) language = messages::English;
    if (status < 0 || status > StatusTag) status = StatusMissing;
    return Symbols[language][status];
}

void fill_description_rows(const model::Model& m, DescriptionRows& rows, bool with_status) {
    rows.count = 0;
    // Levels count from the first one in use: with the first element on grid level 2, that level
    // shows 1 and grid level 4 shows 3, even if level 3 is empty.
    int first_level = -1;
    for (int l = 0; l < model::MaxLevels && rows.count < MaxDescriptionRows; ++l) {
        for (int p = 0; p < model::MaxPositions && rows.count < MaxDescriptionRows; ++p) {
            model::Element* e = m.grid[l][p];
            if (!e) continue;
            if (first_level < 0) first_level = l;
            DescriptionRow& r = rows.row[rows.count++];
            std::snprintf(r.level, sizeof r.level, "%u", unsigned(l - first_level + 1) % 1000u);
            r.element = e;
            r.status = with_status ? status_symbol(element_status(m, *e)) : nullptr;
        }
    }
}

const DescriptionRows& description_rows() { return win().rows; }

void open_descriptions(model::Model& m, Window* title_dialog, void (*open_title_dialog)()) {
    // Both refusals come before anything is changed, so a refused call does not lift the dialog or
    // replace the rows.
    if (!screens::top_allows(screens::AllowDescriptions)) return;
    DescriptionsWindow& w = win();
    if (ui::is_open(&w.window)) return;
    w.open_title = open_title_dialog;
    w.title_dialog = title_dialog;
    if (title_dialog) title_dialog->y -= TitleDialogLift;
    w.title_text = m.title;

    fill_description_rows(m, w.rows);
    for (int i = 0; i < w.rows.count; ++i) {
        DescriptionRow& r = w.rows.row[i];
        w.level_values[i] = r.level;
        w.name_values[i] = r.element->name;
        w.status_values[i] = r.status;
        std::memcpy(w.text[i], r.element->description, model::DescriptionSize);
        w.description_values[i] = w.text[i];
        std::memcpy(w.before[i], r.element->description, model::DescriptionSize);
    }
    Grid& g = w.grid;
    ui::grid_define_column(&g, 0, ui::GridHidden, 3, w.level_values, nullptr);
    ui::grid_define_column(&g, 1, ui::GridHidden, 8, w.name_values, nullptr);
    ui::grid_define_column(&g, 2, ui::GridHidden, 2, w.status_values, nullptr);
    ui::grid_define_column(&g, 3, ui::GridText, DescriptionChars, w.description_values, nullptr);
    ui::grid_setup(&g, w.rows.count, nullptr, nullptr);
    g.current_column = DescriptionColumn;

    // With no row typed into yet, typing_continues() is false for the first key of this opening,
    // so it does not join earlier typing.
    w.typed_row = -1;
    w.shown = true;
    ui::show(&w.window);
    screen_state::push(screens::Descriptions);
}

bool typing_continues(int key) {
    // After typing in row 3, a key in row 4 gives false until typed() has made 4 the typed row;
    // moving away and back without typing still gives true.
    const DescriptionsWindow& w = win();
    return screen_state::top() == screens::Descriptions && ui::is_open(&w.window) && typing_key(key) &&
           w.typed_row >= 0 && w.typed_row == w.grid.current_row && w.grid.current_column == DescriptionColumn;
}

Window* descriptions_window() { return &win().window; }

void reset_descriptions() { win().reset(); }

}  // namespace editor

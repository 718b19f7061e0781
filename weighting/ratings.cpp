// The ratings windows: filling the table from the model, and checking and storing it row
// by row. A question about the attribute range is answered in a box while the window waits;
// either answer goes on with the next row, so the check is resumable.
#include "weighting/ratings.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "editor/visible.h"
#include "model/history.h"
#include "output/report.h"
#include "setup/config.h"
#include "ui/box.h"
#include "ui/grid.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace ratings {
namespace {

constexpr int MsgNotNumber = 5, MsgAlternativeTitle = 114, MsgAttribute = 116, MsgUnit = 117,
              MsgClearAll = 137, MsgUpdate = 141, MsgClearQuestion = 144, MsgAlternative = 145,
              MsgAttributeTitle = 146, MsgBelowMinimum = 155, MsgAboveMaximum = 156,
              MsgRating = 161;
constexpr int FixedMin = 19, FixedMax = 20;
constexpr int TextSize = 16;   // 15 characters and the terminator
constexpr int RatingColumn = 1;
constexpr int BoxX = 100, BoxY = 97;

bool is_no_rating(float v) { return std::bit_cast<std::uint32_t>(v) == std::bit_cast<std::uint32_t>(model::NoRating); }

void esc_pressed();
void update_pressed();
void clear_all_pressed();

using ui::make_label;

// A rating that is really there (the no-rating value is only a placeholder), held by
// `owner` under `name`.
struct Held {
    const model::Element* owner;
    char name[model::NameSize];
    std::uint32_t bits;
};
struct HeldRatings {
    int count = 0;
    Held held[model::MaxRatings * 2];
};

struct RatingsWindow {
    ui::DialogParts parts;
    const char* element_name;
    Label name_label;
    Label first_label, rating_label, min_label, max_label, unit_label;
    Grid grid;
    Button update, clear_all;
    Widget* alternative_members[14];
    Widget* attribute_members[13];
    Window window;

    char name[MaxRows][model::NameSize];
    // The names as the table was filled: a rating under any other name is not shown, and
    // the check leaves it alone; a name that differs from it is typing not yet stored.
    char filled_name[MaxRows][model::NameSize];
    char rating[MaxRows][TextSize];
    char minimum[MaxRows][TextSize];
    char maximum[MaxRows][TextSize];
    // The limits themselves: "%g" keeps six digits, and a rating equal to a limit of more
    // must not be questioned (nor a "yes" store the rounded one).
    float min_value[MaxRows];
    float max_value[MaxRows];
    // A rating as the table was filled with it: an untouched text gives the rating back
    // exactly, where reading "%g" would round it to six digits.
    char shown[MaxRows][TextSize];
    float shown_value[MaxRows];
    const char* name_values[MaxRows];
    const char* rating_values[MaxRows];
    const char* min_values[MaxRows];
    const char* max_values[MaxRows];
    const char* unit_values[MaxRows];
    unsigned char name_editable[MaxRows];
    unsigned char rating_editable[MaxRows];

    int kind;
    model::Element* element;
    // The check in progress: the next row, whether "Update" started it, and the limit a
    // "yes" to the range question stores for the row asked about. A quiet check asks
    // nothing, shows nothing and leaves the window open. The first refused row is named
    // once every other row is stored; the alternative's ratings as they were before the
    // check give a refused row its old value back and keep those the table does not show.
    int next_row;
    bool updating;
    bool checking;
    bool quiet;
    int refused_row;
    bool is_shown = false;  // open, or open when the screen was rebuilt
    int asked_row;
    float limit;
    int old_count;
    char old_name[model::MaxRatings][model::NameSize];
    float old_value[model::MaxRatings];
    HeldRatings before;   // as they were when the window opened

    void reset() {
        is_shown = false;
        ui::init_dialog(parts, 515, 242, messages::slot(MsgAlternativeTitle), esc_pressed, 509);
        parts.frame.height = 238;
        element_name = "";
        name_label = make_label(292, 7, &element_name);
        first_label = make_label(30, 35, MsgAttribute);
        rating_label = make_label(126, 35, MsgRating);
        min_label = make_label(216, 35, messages::fixed_slot(FixedMin));
        max_label = make_label(304, 35, messages::fixed_slot(FixedMax));
        unit_label = make_label(382, 35, MsgUnit);
        grid = ui::make_grid(30, 50, 5, 15);
        update = ui::make_button(WidgetKind::PushButton, 326, 220, 64, MsgUpdate, 0, update_pressed);
        clear_all = ui::make_button(WidgetKind::PushButton, 400, 220, 78, MsgClearAll, 0,
                                    clear_all_pressed);
        Widget* const alternative[] = {&parts.frame, &parts.title_bar, &parts.esc,   &parts.title,
                                       &name_label,  &first_label,     &rating_label, &min_label,
                                       &max_label,   &unit_label,      &grid,         &update,
                                       &clear_all,   nullptr};
        for (int i = 0; i < 14; ++i) alternative_members[i] = alternative[i];
        Widget* const attribute[] = {&parts.frame, &parts.title_bar, &parts.esc,   &parts.title,
                                     &name_label,  &first_label,     &rating_label, &min_label,
                                     &max_label,   &unit_label,      &grid,         &clear_all,
                                     nullptr};
        for (int i = 0; i < 13; ++i) attribute_members[i] = attribute[i];
        window = Window{{WidgetKind::Window, 50, 50, 515, 242}, alternative_members};
        make_rows();
        kind = NoWindow;
        element = nullptr;
        next_row = 0;
        updating = false;
        checking = false;
        quiet = false;
        refused_row = -1;
        old_count = 0;
        asked_row = -1;
        limit = 0;
        before.count = 0;
    }

    // Every row empty, each column's texts in the row's own buffers.
    void make_rows() {
        for (int r = 0; r < MaxRows; ++r) {
            name_values[r] = name[r];
            rating_values[r] = rating[r];
            min_values[r] = minimum[r];
            max_values[r] = maximum[r];
            unit_values[r] = "";
            name[r][0] = rating[r][0] = minimum[r][0] = maximum[r][0] = 0;
            filled_name[r][0] = 0;
            min_value[r] = max_value[r] = 0;
            shown[r][0] = 0;
            name_editable[r] = rating_editable[r] = 0;
        }
    }
};

RatingsWindow& win() { return ui::built_once<RatingsWindow>(); }

void trim_right(char* text) {
    for (int n = int(std::strlen(text)); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = 0;
}

void write_value(char* text, float v) { std::snprintf(text, TextSize, "%g", double(v)); }

// The range columns show an attribute's range when it is weighted by a value function or
// its value-function block was set up.
void fill_range(int r, const model::Element& attribute) {
    RatingsWindow& w = win();
    if (attribute.weighting == model::WeightValueFunction || !model::vf_is_default(attribute)) {
        write_value(w.minimum[r], attribute.vf_param[model::VfMin]);
        write_value(w.maximum[r], attribute.vf_param[model::VfMax]);
        w.min_value[r] = attribute.vf_param[model::VfMin];
        w.max_value[r] = attribute.vf_param[model::VfMax];
        w.unit_values[r] = attribute.unit;
    }
}

void write_rating(int r, const model::Element& alternative, const char* name) {
    RatingsWindow& w = win();
    float v = 0;
    if (model::find_rating_named(alternative, name, v) && !is_no_rating(v))
        write_value(w.rating[r], v);
    else
        w.rating[r][0] = 0;
    std::memcpy(w.shown[r], w.rating[r], TextSize);
    w.shown_value[r] = v;
}

void clear_rows() {
    RatingsWindow& w = win();
    for (int r = 0; r < MaxRows; ++r) {
        w.name[r][0] = w.rating[r][0] = w.minimum[r][0] = w.maximum[r][0] = 0;
        w.filled_name[r][0] = 0;
        w.min_value[r] = w.max_value[r] = 0;
        w.shown[r][0] = 0;
        w.unit_values[r] = "";
        w.name_editable[r] = w.kind == AlternativeWindow;
        w.rating_editable[r] = w.kind == AlternativeWindow;
    }
}

bool in_table(const char* name, int rows) {
    for (int r = 0; r < rows; ++r)
        if (std::strcmp(win().name[r], name) == 0) return true;
    return false;
}

void fill_alternative(const model::Model& m) {
    RatingsWindow& w = win();
    model::Element& e = *w.element;
    clear_rows();
    const model::CellList uppers = model::parents_of(m, e.level, e.position);
    int r = 0;
    for (int i = 0; i < uppers.count && r < MaxRows; ++i, ++r) {
        const model::Element& u = *m.grid[uppers.cell[i].level][uppers.cell[i].position];
        std::snprintf(w.name[r], model::NameSize, "%s", u.name);
        trim_right(w.name[r]);
        float v;
        if (!model::find_rating(e, u, v)) model::set_rating(e, u.name, model::NoRating);
        write_rating(r, e, u.name);
        fill_range(r, u);
        w.name_editable[r] = 0;
    }
    const int upper_rows = r;
    for (int i = 0; i < e.rating_count && r < MaxRows; ++i) {
        const char* name = model::rating_name(e, i);
        if (in_table(name, upper_rows)) continue;
        std::snprintf(w.name[r], model::NameSize, "%s", name);
        write_rating(r, e, name);
        ++r;
    }
}

void fill_attribute(const model::Model& m) {
    RatingsWindow& w = win();
    model::Element& e = *w.element;
    clear_rows();
    const int n = e.link_count < MaxRows ? e.link_count : MaxRows;
    if (e.weighting == model::WeightValueFunction || !model::vf_is_default(e))
        for (int r = 0; r < n; ++r) fill_range(r, e);
    for (int r = 0; r < n; ++r) {
        model::Element* a = m.grid[e.link_level[r]][e.link_position[r]];
        if (!a) continue;
        float v;
        if (!model::find_rating(*a, e, v)) model::set_rating(*a, e.name, model::NoRating);
        std::snprintf(w.name[r], model::NameSize, "%s", a->name);
        write_rating(r, *a, e.name);
        // Only the rows of alternatives take a rating: one typed elsewhere would be lost.
        w.rating_editable[r] = 1;
    }
}

void fill(const model::Model& m) {
    RatingsWindow& w = win();
    if (w.kind == AlternativeWindow)
        fill_alternative(m);
    else
        fill_attribute(m);
    std::memcpy(w.filled_name, w.name, sizeof w.name);
}


model::Element* lower_element(const model::Model& m, int r) {
    const model::Element& e = *win().element;
    return m.grid[e.link_level[r]][e.link_position[r]];
}

HeldRatings held_now(const model::Model& m) {
    RatingsWindow& w = win();
    HeldRatings h;
    auto add = [&h](const model::Element& owner, const char* name, float v) {
        if (is_no_rating(v) || h.count >= int(sizeof h.held / sizeof h.held[0])) return;
        Held& x = h.held[h.count++];
        x.owner = &owner;
        std::snprintf(x.name, sizeof x.name, "%s", name);
        x.bits = std::bit_cast<std::uint32_t>(v);
    };
    const model::Element& e = *w.element;
    if (w.kind == AlternativeWindow) {
        for (int i = 0; i < e.rating_count; ++i) add(e, model::rating_name(e, i), model::rating_value(e, i));
    } else {
        for (int r = 0; r < e.link_count && r < MaxRows; ++r) {
            const model::Element* a = lower_element(m, r);
            float v;
            if (a && model::find_rating(*a, e, v)) add(*a, e.name, v);
        }
    }
    return h;
}

bool same_held(const HeldRatings& a, const HeldRatings& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        bool found = false;
        for (int j = 0; j < b.count && !found; ++j)
            found = a.held[i].owner == b.held[j].owner && a.held[i].bits == b.held[j].bits &&
                    std::strcmp(a.held[i].name, b.held[j].name) == 0;
        if (!found) return false;
    }
    return true;
}

// Ratings are work to be saved like any other edit: quitting asks before they are lost.
// Placeholders the window stores or drops by itself are no change.
// The rows are stored as updates, placeholders and all; only a real change makes them a step
// of the undo history.
void note_changes(model::Model& m) {
    RatingsWindow& w = win();
    if (w.element && !same_held(held_now(m), w.before)) {
        m.unchanged = 0;
        model::count_updates_as_change();
    }
}

void redraw_table() {
    ui::draw(&win().grid);
}

// Rows typed since the table was filled are not in the model until Esc or "Update".
bool held_rows(bool put_back) {
    RatingsWindow& w = win();
    if (!ui::is_open(&w.window) || !w.element) return false;
    bool typed = false;
    for (int r = 0; r < MaxRows && !typed; ++r)
        typed = std::strcmp(w.name[r], w.filled_name[r]) != 0 || std::strcmp(w.rating[r], w.shown[r]) != 0;
    if (typed && put_back) {
        {
            model::UpdatesOnly placeholders;
            fill(screens::context().model);
        }
        redraw_table();
    }
    return typed;
}

void close_window() {
    win().is_shown = false;
    ui::close(&win().window);
    screen_state::pop();
}

// One entry per upper element, in their order; ratings under other names go.
void keep_upper_ratings(const model::Model& m) {
    RatingsWindow& w = win();
    model::Element& e = *w.element;
    const model::CellList uppers = model::parents_of(m, e.level, e.position);
    float values[model::MaxRatings];
    int n = 0;
    for (int i = 0; i < uppers.count && n < model::MaxRatings; ++i, ++n) {
        const model::Element& u = *m.grid[uppers.cell[i].level][uppers.cell[i].position];
        if (!model::find_rating(e, u, values[n])) values[n] = model::NoRating;
    }
    model::will_change(e);
    e.rating_count = 0;
    for (int i = 0; i < n; ++i) {
        const model::Element& u = *m.grid[uppers.cell[i].level][uppers.cell[i].position];
        model::set_rating(e, u.name, values[i]);
    }
}

bool old_rating(const char* name, float& value) {
    const RatingsWindow& w = win();
    for (int i = 0; i < w.old_count; ++i)
        if (std::strcmp(w.old_name[i], name) == 0) {
            value = w.old_value[i];
            return true;
        }
    return false;
}

bool filled_in_table(const char* name) {
    for (const char* n : win().filled_name)
        if (n[0] && std::strcmp(n, name) == 0) return true;
    return false;
}

// A refused row keeps the rating it had.
void keep_old_rating(int r) {
    RatingsWindow& w = win();
    float v;
    if (w.kind == AlternativeWindow && w.filled_name[r][0] && old_rating(w.filled_name[r], v))
        model::set_rating(*w.element, w.filled_name[r], v);
}

// Ratings the table had no row for go back after the rows.
void keep_unshown_ratings() {
    RatingsWindow& w = win();
    if (w.kind != AlternativeWindow) return;
    for (int i = 0; i < w.old_count; ++i) {
        float v;
        if (filled_in_table(w.old_name[i]) || model::find_rating_named(*w.element, w.old_name[i], v))
            continue;
        model::set_rating(*w.element, w.old_name[i], w.old_value[i]);
    }
}

void finish_check(model::Model& m) {
    RatingsWindow& w = win();
    w.checking = false;
    keep_unshown_ratings();
    if (w.quiet) return;
    if (w.refused_row >= 0) {
        note_changes(m);
        ui::show_box(screens::Box, ui::message_box, messages::text(MsgNotNumber), BoxX, BoxY,
                     w.name[w.refused_row]);
        return;
    }
    if (w.kind == AlternativeWindow && w.updating) {
        {
            model::UpdatesOnly storing;  // see note_changes
            keep_upper_ratings(m);
        }
        note_changes(m);
        fill(m);
        redraw_table();
        return;
    }
    note_changes(m);
    close_window();
}

void check_rows(model::Model& m);

// The answers to the range question; either goes on with the next row.
void take_limit() {
    RatingsWindow& w = win();
    model::Model& m = screens::context().model;
    model::Element* owner = w.kind == AlternativeWindow ? w.element : lower_element(m, w.asked_row);
    const char* name = w.kind == AlternativeWindow ? w.name[w.asked_row] : w.element->name;
    if (owner) {
        model::UpdatesOnly storing;  // see note_changes
        model::set_rating(*owner, name, w.limit);
    }
    check_rows(m);
}

void resume_check() { check_rows(screens::context().model); }

int rows_to_check() {
    const model::Element& e = *win().element;
    if (win().kind == AlternativeWindow) return MaxRows;
    return e.link_count < MaxRows ? e.link_count : MaxRows;
}

enum RowResult { RowSkipped, RowRefused, RowStored };

// Row r into the model as the check reads it; `v` is the rating stored.
RowResult store_row(const model::Model& m, int r, float& v) {
    RatingsWindow& w = win();
    model::Element& e = *w.element;
    const bool alternative = w.kind == AlternativeWindow;
    model::Element* owner = alternative ? &e : lower_element(m, r);
    if (!owner) return RowSkipped;
    const char* name = alternative ? w.name[r] : e.name;
    if (alternative) {
        trim_right(w.name[r]);
        if (!w.name[r][0]) return RowSkipped;
    }
    trim_right(w.rating[r]);
    if (!w.rating[r][0]) {
        if (!alternative) model::remove_rating(*owner, name);
        return RowSkipped;
    }
    v = w.shown_value[r];
    if (std::strcmp(w.rating[r], w.shown[r]) != 0 && !read_rating(w.rating[r], v)) {
        keep_old_rating(r);
        return RowRefused;
    }
    model::set_rating(*owner, name, v);
    return RowStored;
}

void ask_about_range(model::Model& m, int r, const char* name, float v, float lo, float hi) {
    RatingsWindow& w = win();
    const int message = v < lo ? MsgBelowMinimum : MsgAboveMaximum;
    w.asked_row = r;
    w.limit = v < lo ? lo : hi;
    // A save while the question waits must find the rows after it in the model as well;
    // the check stores them again, in their turn, after the answer.
    float later;
    for (int row = r + 1; row < rows_to_check(); ++row) store_row(m, row, later);
    keep_unshown_ratings();
    note_changes(m);
    ui::show_box(screens::Box, ui::question_box_2,
                 messages::text(message), BoxX, BoxY, take_limit, resume_check, name);
}

// The next rows from next_row on. Returns when a box is shown (a bad number stops the
// check; a range question resumes it) or the last row is done.
void check_rows(model::Model& m) {
    model::UpdatesOnly storing;  // see note_changes
    RatingsWindow& w = win();
    model::Element& e = *w.element;
    const int rows = rows_to_check();
    while (w.next_row < rows) {
        const int r = w.next_row++;
        float v = 0;
        const RowResult stored = store_row(m, r, v);
        if (stored == RowRefused && w.refused_row < 0) w.refused_row = r;
        if (stored != RowStored || w.quiet) continue;
        if (w.kind == AlternativeWindow) {
            const float lo = w.min_value[r], hi = w.max_value[r];
            if (w.minimum[r][0] && w.maximum[r][0] && (v < lo || v > hi)) {
                ask_about_range(m, r, w.name[r], v, lo, hi);
                return;
            }
        } else if (e.weighting == model::WeightValueFunction) {
            const float lo = e.vf_param[model::VfMin], hi = e.vf_param[model::VfMax];
            if (v < lo || v > hi) {
                ask_about_range(m, r, w.name[r], v, lo, hi);
                return;
            }
        }
    }
    finish_check(m);
}

void start_check(model::Model& m, bool updating, bool quiet) {
    RatingsWindow& w = win();
    if (!w.element) return;
    w.updating = updating;
    w.quiet = quiet;
    w.checking = true;
    w.refused_row = -1;
    w.next_row = 0;
    if (w.kind == AlternativeWindow) {
        model::Element& e = *w.element;
        w.old_count = 0;
        for (int i = 0; i < e.rating_count && i < model::MaxRatings; ++i, ++w.old_count) {
            std::snprintf(w.old_name[i], model::NameSize, "%s", model::rating_name(e, i));
            w.old_value[i] = model::rating_value(e, i);
        }
        model::UpdatesOnly storing;  // see note_changes
        model::will_change(e);
        e.rating_count = 0;
    }
    check_rows(m);
}

void esc_pressed() { start_check(screens::context().model, false, false); }
void update_pressed() { start_check(screens::context().model, true, false); }

// The run ends: the rows go in as ESC would store them, with no question (a rating out of
// range stays as typed) and the window left as it is. A check waiting for an answer goes
// on from its next row.
void keep_rows(model::Model& m) {
    RatingsWindow& w = win();
    if (!w.element || !ui::is_open(&w.window)) return;
    if (w.checking) {
        w.quiet = true;
        check_rows(m);
    } else {
        start_check(m, false, true);
    }
}

void keep(const screens::Context& c) {
    // The visible-elements dialog shares the code.
    if (editor::visible_dialog_open()) editor::keep_visible_marks();
    keep_rows(c.model);
}

void clear_everything() {
    RatingsWindow& w = win();
    model::Model& m = screens::context().model;
    model::Element& e = *w.element;
    if (w.kind == AlternativeWindow) {
        model::will_change(e);
        e.rating_count = 0;
    } else {
        for (int r = 0; r < e.link_count && r < MaxRows; ++r)
            if (model::Element* a = lower_element(m, r)) model::set_rating(*a, e.name, model::NoRating);
    }
    note_changes(m);
    fill(m);
    ui::grid_setup(&w.grid, MaxRows, nullptr, nullptr);
    w.grid.current_column = RatingColumn;
    redraw_table();
}

void clear_all_pressed() {
    ui::show_box(screens::Box, ui::question_box,
                 messages::text(MsgClearQuestion), 350, 190, clear_everything);
}

void copy_text(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

// The rows as the window shows them: the alternative's ratings, or one per alternative.
void ratings_report(const screens::Context& c, std::string& out, bool tabs) {
    RatingsWindow& w = win();
    if (ui::top_window() != &w.window || !w.element) {
        // The visible-elements dialog shares the code: its rows with their marks.
        if (editor::visible_dialog_open()) report::visible_elements_report(c.model, c.model_name, tabs, out);
        else report::model_report(c.model, c.model_name, tabs, out);
        return;
    }
    const model::Element& e = *w.element;
    int count = w.kind == AlternativeWindow ? e.rating_count : e.link_count;
    if (count > MaxRows) count = MaxRows;
    report::RatingRow rows[MaxRows];
    for (int r = 0; r < count; ++r) {
        copy_text(rows[r].name, sizeof rows[r].name, w.name[r]);
        copy_text(rows[r].rating, sizeof rows[r].rating, w.rating[r]);
        copy_text(rows[r].minimum, sizeof rows[r].minimum, w.minimum[r]);
        copy_text(rows[r].maximum, sizeof rows[r].maximum, w.maximum[r]);
        copy_text(rows[r].unit, sizeof rows[r].unit, w.unit_values[r]);
    }
    report::ratings_report(c.model, c.model_name, model::Cell{e.level, e.position}, rows, count, tabs, out);
}

}  // namespace

// Only a number, blanks dropped ("1 000" is 1000); a text that does not read as one
// number as a whole ("12kg", "1-2", "-") is refused instead of stored as the part that
// happens to read.
bool read_rating(const char* text, float& value) { return config::read_field_value(text, value); }

int window_kind(const model::Model& m, model::Cell cell) {
    const model::Element* e = model::element_at(m, cell.level, cell.position);
    if (!e) return NoWindow;
    if (e->link_count == 0) return AlternativeWindow;
    return model::is_lowest_criterion(m, *e) ? AttributeWindow : NoWindow;
}

void open(model::Model& m, model::Cell cell) {
    const int kind = window_kind(m, cell);
    if (kind == NoWindow) return;
    RatingsWindow& w = win();
    if (ui::is_open(&w.window)) return;
    w.kind = kind;
    w.element = m.grid[cell.level][cell.position];
    w.element_name = w.element->name;
    const bool alternative = kind == AlternativeWindow;
    w.parts.title.text = messages::slot(alternative ? MsgAlternativeTitle : MsgAttributeTitle);
    w.name_label.x = alternative ? 292 : 316;
    w.first_label.text = messages::slot(alternative ? MsgAttribute : MsgAlternative);
    w.window.members = alternative ? w.alternative_members : w.attribute_members;

    editor::forget_visible_elements();  // the screen code is this window's now
    w.before = HeldRatings{};
    w.before = held_now(m);
    {
        model::UpdatesOnly placeholders;  // opening alone is no step of the history
        fill(m);
    }
    w.is_shown = true;
    Grid& g = w.grid;
    ui::grid_define_column(&g, 0, ui::GridFlagged, 8, w.name_values, w.name_editable);
    ui::grid_define_column(&g, 1, ui::GridFlagged, 10, w.rating_values, w.rating_editable);
    ui::grid_define_column(&g, 2, ui::GridHidden, 8, w.min_values, nullptr);
    ui::grid_define_column(&g, 3, ui::GridHidden, 8, w.max_values, nullptr);
    ui::grid_define_column(&g, 4, ui::GridHidden, 8, w.unit_values, nullptr);
    ui::grid_setup(&g, MaxRows, nullptr, nullptr);
    g.current_column = RatingColumn;

    ui::show(&w.window);
    screen_state::push(screens::Ratings);
}

Window* window() { return &win().window; }

RowTexts row(int index) {
    RatingsWindow& w = win();
    if (index < 0 || index >= MaxRows) return {"", "", "", "", ""};
    return {w.name[index], w.rating[index], w.minimum[index], w.maximum[index], w.unit_values[index]};
}

// After the screen was rebuilt (undo): the window that was open, again. The code is the
// visible-elements dialog's as well.
void reopen(const screens::Context& c) {
    if (editor::reopen_visible_elements(c.model)) return;
    RatingsWindow& w = win();
    if (!w.is_shown) return;
    w.is_shown = false;
    open(c.model, c.cursor);
}

void register_screens() {
    screens::define(screens::Ratings, {.reopen = reopen,
                                       .report = ratings_report,
                                       .held_edits = [](bool put_back) {
                                           return editor::visible_dialog_open()
                                                      ? editor::visible_held_marks(put_back)
                                                      : held_rows(put_back);
                                       },
                                       .keep = keep});
}

void reset() { win().reset(); }

}  // namespace ratings

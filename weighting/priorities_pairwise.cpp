#include "weighting/priorities_pairwise.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "weighting/comparison_matrix.h"
#include "model/history.h"
#include "platform/gfx.h"
#include "ui/box.h"
#include "ui/caret.h"
#include "ui/element_diagram.h"
#include "ui/list.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace priorities::pairwise {
namespace {

constexpr int MsgNext = 34, MsgClear = 35, MsgFirstStep = 36, MsgX = 45, MsgY = 46, MsgIs = 47,
              MsgCr = 48, MsgClearQuestion = 49, MsgAllDone = 50, MsgFirstVerdict = 50,
              MsgCalcError = 150, MsgScale = 147, MsgTooMany = 113;
constexpr int FixedG = 24;
constexpr int KeyAltG = 1034;
constexpr int Steps = 9;

// Members of the pair group, by the id its selection handler sees.
constexpr int DiagramId = 1, ScaleId = 2, SideId = 3, MatrixId = 4;

// Texts of the hint, which the message table does not hold: Finnish, English, Swedish.
// The last one follows the step on the second line: "CR =" or "CM =", then the value.
const char* const HintTexts[3][4] = {
    {"Vihje", "Epäjohdonmukaisin: %s / %s", "Muiden kanssa johdonmukainen: %s %d", ", jolloin %s %.3f"},
    {"Hint", "Most inconsistent: %s / %s", "Consistent with the others: %s %d", ", then %s %.3f"},
    {"Tips", "Mest inkonsekvent: %s / %s", "Konsekvent med de andra: %s %d", ", då blir %s %.3f"},
};
constexpr int HintTextSize = 64;
constexpr int HintX = 20, HintY = 272;  // below the matrix and the chart, inside the window

const char* const CmText = "CM =";
const char* const EmptyText = "";

void pair_hook(Group* g, int id, int key);
void side_install(Group* g);
void next_action() { next(); }
void clear_action() { clear(); }
void hint_action() { hint(); }

struct PairwiseState {
    int i, j;              // the current pair
    int shown_i, shown_j;  // the pair the options and highlights show
    Shared* shared;
    Group pair_group;
    Widget* pair_members[5];
    ElementDiagram diagram;
    Group scale_group;
    KeyedItem scale_item[Steps];  // steps 9 .. 1
    Widget* scale_members[Steps + 1];
    Group side_group;
    KeyedItem side_item[2];
    Widget* side_members[3];
    char names[2][model::NameSize];
    messages::Slot name_text[2];
    ComparisonMatrix matrix;
    Label x_label, y_label, is_label, cr_label;
    messages::Slot cm_slot;
    FilledBar consistency_bar;
    Label consistency_label;
    char consistency[6];
    messages::Slot consistency_slot;
    Button next, clear;
    FilledBar verdict_bar;
    Label verdict_label;
    messages::Slot empty_slot;
    int verdict;
    Button numbers;
    Label scale_value[Steps];
    messages::Slot scale_value_text[Steps];
    Label scale_title;
    Frame scale_frame;
    bool scale_column;
    Button hint;
    char hint_label[HintTextSize];
    messages::Slot hint_slot;
    Widget* members[48];

    void reset();
    void make_pair_group();
    void make_scale_group();
    void make_side_group();
    void make_readouts();
    void make_buttons();
    void make_scale_column();
    void refresh_hint_label();
};
PairwiseState& pairwise_mode() { return ui::built_once<PairwiseState>(); }

model::Element* element() {
    return pairwise_mode().shared ? pairwise_mode().shared->element : nullptr;
}

const char* lower_name(const model::Model& m, int k) {
    const model::Element* e = element();
    if (!e || k < 0 || k >= e->link_count) return "";
    const model::Element* lower = model::element_at(m, e->link_level[k], e->link_position[k]);
    return lower ? lower->name : "";
}

bool complete(const model::Element& e) {
    for (int b = 2; b <= e.link_count; ++b)
        for (int a = 1; a < b; ++a)
            if (model::get_comparison(e, a, b) == 0) return false;
    return true;
}

void convert(const char* utf8, char* out, int size) { messages::utf8_to_cp437(utf8, out, size); }

void PairwiseState::refresh_hint_label() {
    convert(HintTexts[messages::current_language()][0], hint_label, HintTextSize);
    hint_slot = hint_label;
}

// The matrix is drawn with every full draw of the window, also after a change of language:
// the texts of this mode that live outside the message table follow the language there.
void draw_matrix_row(Widget* w) {
    pairwise_mode().refresh_hint_label();
    mainwin::draw_comparison_matrix(w);
}

void PairwiseState::reset() {
    i = 0;
    j = 1;
    shown_i = 0;
    shown_j = 1;
    shared = nullptr;
    make_pair_group();
    make_readouts();
    make_buttons();
    make_scale_column();
    members[0] = nullptr;
}

// The members that move the pair or judge it: diagram, scale, side and matrix.
void PairwiseState::make_pair_group() {
    pair_group = ui::make_group(0, 0, pair_members, pair_hook);
    diagram = ui::make_element_diagram(10, 40, WindowHeight, nullptr, {0, 0}, &i, &j,
                                       ui::DiagramReplaceI);
    diagram.id = DiagramId;
    diagram.parent = &pair_group;
    make_scale_group();
    make_side_group();
    matrix = mainwin::make_comparison_matrix(180, 0, nullptr, {0, 0}, &i, &j);
    matrix.id = MatrixId;
    matrix.parent = &pair_group;
    Widget* const list[] = {&diagram, &scale_group, &side_group, &matrix, nullptr};
    static_assert(sizeof list / sizeof list[0] == sizeof pair_members / sizeof pair_members[0]);
    for (int k = 0; k < 5; ++k) pair_members[k] = list[k];
}

// Steps 9 .. 1 from the top, each answering to its digit.
void PairwiseState::make_scale_group() {
    scale_group = ui::make_group(170, 220, scale_members, ui::select, 0, ScaleId, &pair_group);
    for (int k = 0; k < Steps; ++k) {
        const int v = Steps - k;
        scale_item[k] = ui::make_item(WidgetKind::KeyedItem, 0, ui::LineHeight * k, 21,
                                      messages::slot(MsgFirstStep + k), '0' + v, v, &scale_group);
        scale_members[k] = &scale_item[k];
    }
    scale_members[Steps] = nullptr;
}

// The two names of the pair, X and Y: which one the step favours.
void PairwiseState::make_side_group() {
    side_group = ui::make_group(30, 245, side_members, ui::select, 0, SideId, &pair_group);
    side_group.install_hook = side_install;
    for (int k = 0; k < 2; ++k) {
        names[k][0] = 0;
        name_text[k] = names[k];
        side_item[k] = ui::make_item(WidgetKind::KeyedItem, 0, 5 + 20 * k, 10, &name_text[k],
                                     k == 0 ? 'X' : 'Y', k, &side_group);
        side_members[k] = &side_item[k];
    }
    side_members[2] = nullptr;
}

// The labels beside the names, the consistency value and the verdict on it.
void PairwiseState::make_readouts() {
    x_label = ui::make_label(10, 253, MsgX);
    y_label = ui::make_label(10, 273, MsgY);
    is_label = ui::make_label(140, 263, MsgIs);
    cm_slot = CmText;
    cr_label = ui::make_label(260, 0, MsgCr);
    consistency_bar = FilledBar{{WidgetKind::FilledBar, 300, 0, 60, 10}, &colours::role[1]};
    consistency[0] = 0;
    consistency_slot = consistency;
    consistency_label = ui::make_label(300, 0, &consistency_slot);
    verdict_bar = FilledBar{{WidgetKind::FilledBar, 220, 0, 160, 10}, &colours::role[1]};
    empty_slot = EmptyText;
    verdict = 0;
    verdict_label = ui::make_label(220, 0, &empty_slot);
}

void PairwiseState::make_buttons() {
    const WidgetKind Push = WidgetKind::PushButton;
    next = ui::make_button(Push, 428, 260, 72, MsgNext, KeyEnter, next_action);
    clear = ui::make_button(Push, 520, 260, 72, MsgClear, 0, clear_action);
    numbers = ui::make_button(Push, 595, 147, 14, messages::fixed_slot(FixedG), -KeyAltG,
                        ui::bars_toggle_numeric);
    refresh_hint_label();
    // Alt+H only, in every language: the label takes no hot letter from the other members.
    hint = ui::make_button(Push, 428, 280, 72, &hint_slot, -keys::alt_letter_code('H'),
                           hint_action);
}

// The values of a scale other than the standard one, shown beside the steps.
void PairwiseState::make_scale_column() {
    for (int k = 0; k < Steps; ++k) {
        scale_value_text[k] = model::comparison_scale.scale_label[k];
        scale_value[k] = ui::make_label(354, 222 + ui::LineHeight * k, &scale_value_text[k]);
    }
    scale_title = ui::make_label(352, 209, MsgScale);
    scale_frame = Frame{{WidgetKind::Frame, 347, 220, 54, 92}};
    scale_column = false;
}

// The members in drawing order; the scale column only with a non-standard scale.
void compose() {
    PairwiseState& state = pairwise_mode();
    Shared& s = *state.shared;
    int n = 0;
    Widget* const base[] = {
        &state.diagram,  &state.scale_group,     &s.weights_chart,         &state.side_group,
        &state.matrix,   &state.x_label,         &state.y_label,           &state.is_label,
        &state.cr_label, &state.consistency_bar, &state.consistency_label, &state.next,
        &state.clear,    &state.verdict_bar,     &state.verdict_label,     &state.numbers};
    for (Widget* w : base) state.members[n++] = w;
    if (state.scale_column) {
        for (Label& l : state.scale_value) state.members[n++] = &l;
        state.members[n++] = &state.scale_title;
        state.members[n++] = &state.scale_frame;
    }
    state.members[n++] = &state.hint;
    state.members[n] = nullptr;
}

// Draw a member of a group where it is on the screen.
void draw_in(Group* g, Widget* w) {
    gfx::OriginGuard at_group(g->x, g->y);
    ui::draw(w);
}

// Make `id` the group's current member (0: none of the scale) and redraw what changed.
void set_current(Group* g, int id, bool draw) {
    const int old = g->current;
    g->current = id;
    if (!draw || old == id) return;
    for (Widget* const* p = g->members; *p; ++p) {
        const Member* m = ui::as_member(*p);
        if (m && (m->id == old || m->id == id)) draw_in(g, *p);
    }
}

// The X and Y options name the pair, the scale and the side show its judgement.
void show_pair(const model::Model& m, bool draw) {
    PairwiseState& state = pairwise_mode();
    std::snprintf(state.names[0], model::NameSize, "%s", lower_name(m, state.i));
    std::snprintf(state.names[1], model::NameSize, "%s", lower_name(m, state.j));
    const int c = element() ? model::get_comparison(*element(), state.i + 1, state.j + 1) : 0;
    set_current(&state.scale_group, std::abs(c), draw);
    set_current(&state.side_group, c < 0 ? 1 : 0, draw);
    if (draw)
        for (KeyedItem& item : state.side_item) draw_in(&state.side_group, &item);
    state.shown_i = state.i;
    state.shown_j = state.j;
}

void set_verdict(int index) {
    PairwiseState& state = pairwise_mode();
    state.verdict = index;
    if (index >= 1 && index <= 3)
        state.verdict_label.text = messages::slot(MsgFirstVerdict + index);
    else if (index == 4) state.verdict_label.text = messages::slot(MsgCalcError);
    else state.verdict_label.text = &state.empty_slot;
}

void clear_consistency() {
    pairwise_mode().consistency[0] = 0;
    set_verdict(0);
}

void show_consistency() {
    model::Element& e = *element();
    if (e.link_count < 3 && e.consistency != 0) {
        model::will_update(e);
        e.consistency = 0;
    }
    const Consistency c = consistency_of(e.consistency, e.link_count, model::is_default_scale());
    std::memcpy(pairwise_mode().consistency, c.text, sizeof pairwise_mode().consistency);
    set_verdict(c.verdict);
}

void draw_consistency() {
    PairwiseState& state = pairwise_mode();
    ui::draw(&state.consistency_bar);
    ui::draw(&state.consistency_label);
    ui::draw(&state.verdict_bar);
    ui::draw(&state.verdict_label);
}

// The consistency line lies below the matrix, the verdict one line lower.
void place_lines(int n) {
    PairwiseState& state = pairwise_mode();
    const int r = 10 * (n + 10) - 5;
    state.cr_label.y = r;
    state.consistency_bar.y = r;
    state.consistency_label.y = r;
    state.verdict_bar.y = r + 10;
    state.verdict_label.y = r + 10;
}

void load_chart(const model::Model& m) {
    Shared& s = *pairwise_mode().shared;
    ui::bars_load(m, element(), &s.weights_chart, ui::PairwiseSet);
}

// After the pair changed elsewhere: the options, the scale and the other widget follow.
void follow_pair(const model::Model& m, bool matrix, bool diagram) {
    PairwiseState& state = pairwise_mode();
    const int old_i = state.shown_i, old_j = state.shown_j;
    show_pair(m, true);
    if (matrix) mainwin::matrix_draw_change(&state.matrix, old_i, old_j);
    if (diagram) ui::diagram_draw_change(&state.diagram, old_i, old_j);
}

void store_judgement(model::Model& m) {
    PairwiseState& state = pairwise_mode();
    model::Element& e = *element();
    const int v = state.scale_group.current, side = state.side_group.current;
    model::set_comparison(e, state.i + 1, state.j + 1, side == 0 ? v : -v);
    mainwin::matrix_draw_pair(&state.matrix, state.i, state.j);
    if (model::compute_pairwise(e)) {
        show_consistency();
        load_chart(m);
        ui::draw(&state.shared->weights_chart);
        draw_consistency();
    }
    m.unchanged = 0;
}

void pair_hook(Group*, int id, int key) {
    PairwiseState& state = pairwise_mode();
    if (!element()) return;
    model::Model& m = screens::context().model;
    if (id == ScaleId || id == SideId) {
        if (key >= 256 && key <= 998) return;
        store_judgement(m);
    } else if (id == DiagramId || id == MatrixId) {
        // Arrow keys move the pair in the matrix too; whatever moved it, the options must
        // name the pair a digit is stored for.
        if (state.i == state.shown_i && state.j == state.shown_j) return;
        follow_pair(m, id == DiagramId, id == MatrixId);
    }
}

// X and Y answer in either case.
void side_install(Group*) {
    registry::register_key('x', &pairwise_mode().side_item[0]);
    registry::register_key('y', &pairwise_mode().side_item[1]);
}

void opened(Shared& s, model::Model& m) {
    PairwiseState& state = pairwise_mode();
    state.shared = &s;
    state.i = 0;
    state.j = 1;
    state.diagram.model = &m;
    state.diagram.cell = s.cell;
    state.diagram.selection = ui::DiagramReplaceI;
    state.matrix.model = &m;
    state.matrix.cell = s.cell;
    place_lines(s.element->link_count);
}

bool enter(Shared& s, model::Model& m) {
    PairwiseState& state = pairwise_mode();
    state.shared = &s;
    model::Element& e = *s.element;
    if (e.link_count > model::MaxPairwiseLinks) {
        ui::show_box(screens::Box, ui::message_box, messages::text(MsgTooMany), 20, 20);
        return false;
    }
    ui::caret(false);
    ui::bars_store(&e, &s.direct_editor, ui::DirectSet);
    ui::diagram_repair(&state.diagram);
    show_pair(m, false);
    model::will_change(e);
    e.weighting = model::WeightPairwiseStale;
    place_lines(e.link_count);
    clear_consistency();
    if (model::compute_pairwise(e)) show_consistency();
    state.scale_column = !model::is_default_scale();
    state.cr_label.text = state.scale_column ? &state.cm_slot : messages::slot(MsgCr);
    if (state.scale_column) set_verdict(0);
    for (int k = 0; k < Steps; ++k)
        state.scale_value_text[k] = model::comparison_scale.scale_label[k];
    compose();
    load_chart(m);
    return true;
}

void clear_yes() {
    PairwiseState& state = pairwise_mode();
    model::Element* e = element();
    if (!e || !state.shared) return;
    model::Model& m = screens::context().model;
    for (int b = 2; b <= e->link_count; ++b)
        for (int a = 1; a < b; ++a) model::set_comparison(*e, a, b, 0);
    load_chart(m);
    show_pair(m, true);
    ui::draw(&state.shared->weights_chart);
    ui::draw(&state.matrix);
    model::will_change(*e);
    e->weighting = model::WeightPairwiseStale;
    clear_consistency();
    draw_consistency();
    m.unchanged = 0;
}

}  // namespace

ModeOps mode_ops() {
    ModeOps o;
    o.opened = opened;
    o.members = pairwise_mode().members;
    o.enter = enter;
    return o;
}

Consistency consistency_of(float cr, int n, bool default_scale) {
    Consistency c{{0}, 0};
    if (n < 3) cr = 0;
    // A measure that overflowed (a scale of huge values) failed like a computation that
    // did not converge; it also must not reach the integer conversion below.
    if (!std::isfinite(cr)) cr = -1.0f;
    if (n >= 3 && cr >= 0.001f) {
        char full[32];
        std::snprintf(full, sizeof full, "%.3g", double(cr));
        std::snprintf(c.text, sizeof c.text, "%.5s", full);
    }
    int index = int(cr * 10.0f);
    if (index > 3) index = 3;
    if (index < 0) index = 4;
    c.verdict = default_scale ? index : 0;
    return c;
}

int pair_i() { return pairwise_mode().i; }
int pair_j() { return pairwise_mode().j; }
int selected_step() { return pairwise_mode().scale_group.current; }
int selected_side() { return pairwise_mode().side_group.current; }
const char* consistency_text() { return pairwise_mode().consistency; }
int verdict_index() { return pairwise_mode().verdict; }
bool scale_column_shown() { return pairwise_mode().scale_column; }

Widget* member(int index) {
    PairwiseState& state = pairwise_mode();
    if (index < 0) {
        int count = 0;
        while (state.members[count]) ++count;
        return count + index >= 0 ? state.members[count + index] : nullptr;
    }
    for (int k = 0; k <= index; ++k)
        if (!state.members[k]) return nullptr;
    return state.members[index];
}

void next() {
    model::Element* e = element();
    if (!e) return;
    if (complete(*e)) {
        ui::show_box(screens::AllComparisonsDone, ui::message_box,
                     messages::text(MsgAllDone), 366, 246);
        return;
    }
    for (int a = 1; a < e->link_count; ++a)
        for (int b = a + 1; b <= e->link_count; ++b) {
            if (model::get_comparison(*e, a, b) != 0) continue;
            pairwise_mode().i = a - 1;
            pairwise_mode().j = b - 1;
            follow_pair(screens::context().model, true, true);
            return;
        }
}

void clear() {
    if (!element()) return;
    ui::show_box(screens::ClearMatrixQuestion, ui::question_box,
                 messages::text(MsgClearQuestion), 390, 246, clear_yes);
}

void hint() {
    PairwiseState& state = pairwise_mode();
    model::Element* e = element();
    if (!e || e->link_count < 3 || !complete(*e) || !model::compute_pairwise(*e)) return;
    const model::Rejudgement r = model::best_rejudgement(*e);
    if (!r.found) return;
    state.i = r.a - 1;
    state.j = r.b - 1;
    const model::Model& m = screens::context().model;
    follow_pair(m, true, true);
    // The options read as the suggestion, its side the preferred element's, so that its
    // digit (or that side's letter) stores exactly the suggested code; nothing is stored
    // until then, and the matrix still shows the present judgement.
    set_current(&state.scale_group, std::abs(r.code), true);
    set_current(&state.side_group, r.code > 0 ? 0 : 1, true);
    const char* const* texts = HintTexts[messages::current_language()];
    char first[HintTextSize], second[HintTextSize], then[HintTextSize];
    convert(texts[1], first, HintTextSize);
    convert(texts[2], second, HintTextSize);
    convert(texts[3], then, HintTextSize);
    char line1[128], line2[128], reach[64], text[sizeof line1 + sizeof line2 + sizeof reach];
    std::snprintf(line1, sizeof line1, first, lower_name(m, state.i), lower_name(m, state.j));
    std::snprintf(line2, sizeof line2, second, lower_name(m, r.code > 0 ? state.i : state.j),
                  std::abs(r.code));
    std::snprintf(reach, sizeof reach, then, *state.cr_label.text, double(r.consistency));
    std::snprintf(text, sizeof text, "%s\n%s%s", line1, line2, reach);
    // The names go in as an argument, never as a format.
    ui::show_box(screens::Box, ui::message_box, "%s", HintX, HintY, text);
}

void reset() { pairwise_mode().reset(); }

void register_classes() {
    ui::set_widget_class(WidgetKind::ComparisonMatrix,
                         {draw_matrix_row, mainwin::install_comparison_matrix,
                          mainwin::handle_comparison_matrix, true, mainwin::comparison_matrix_extent});
}

}  // namespace priorities::pairwise

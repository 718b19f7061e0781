// The PRIORITIES window frame, shared by the modes.
#include "weighting/priorities.h"

#include "weighting/priorities_pairwise.h"
#include "charts/value_graph.h"
#include "model/history.h"
#include "output/report.h"
#include "ui/caret.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace priorities {
namespace {

// Messages of the frame.
constexpr int MsgTitle = 31, MsgDirect = 32, MsgPairwise = 33, MsgValuefn = 119;
constexpr int FixedDash = 1;
constexpr int MaxMembers = 80;

void direct_action() { switch_mode(DirectMode); }
void pairwise_action() { switch_mode(PairwiseMode); }
void valuefn_action() { switch_mode(ValuefnMode); }
void esc_action() { close(); }

struct FrameState {
    Window window;
    ui::DialogParts parts;
    Label dash;
    Label model_title;
    messages::Slot title_text;
    Group mode_group;
    Button mode_button[ModeCount];
    Widget* mode_members[ModeCount + 1];
    Widget* members[MaxMembers];
    ModeOps ops[ModeCount];
    Shared shared;
    bool open;

    void reset() {
        window = Window{{WidgetKind::Window, WindowX, WindowY, WindowWidth, WindowHeight}, members};
        ui::init_dialog(parts, WindowWidth, WindowHeight, messages::slot(MsgTitle), esc_action, 607);
        dash = ui::make_label(164, 7, messages::fixed_slot(FixedDash));
        title_text = nullptr;
        model_title = ui::make_label(180, 7, &title_text);
        mode_group = ui::make_group(0, 0, mode_members, nullptr, PairwiseMode);
        mode_button[DirectMode] = ui::make_button(WidgetKind::RadioButton, 10, 30, 60, MsgDirect, 0,
                                                  direct_action, DirectMode, &mode_group);
        mode_button[PairwiseMode] = ui::make_button(WidgetKind::RadioButton, 80, 30, 75, MsgPairwise,
                                                    0, pairwise_action, PairwiseMode, &mode_group);
        mode_button[ValuefnMode] = ui::make_button(WidgetKind::RadioButton, 165, 30, 75, MsgValuefn,
                                                   0, valuefn_action, ValuefnMode, &mode_group);
        for (int k = 0; k < ModeCount; ++k) mode_members[k] = &mode_button[k];
        mode_members[ModeCount] = nullptr;
        members[0] = nullptr;
        shared = Shared{};
        shared.mode = PairwiseMode;
        shared.direct_editor =
            ui::make_record<WeightBars>(WidgetKind::WeightBars, 10, 70, 365, 200);
        shared.direct_editor.weight_set = ui::DirectSet;
        shared.weights_chart =
            ui::make_record<WeightBarsView>(WidgetKind::WeightBarsView, 390, 40, 200, 180);
        open = false;
        // The direct mode lists the editor the frame holds.
        ops[PairwiseMode] = pairwise::mode_ops();
        ops[DirectMode] = direct_mode_ops(shared);
        ops[ValuefnMode] = valuefn_mode_ops();
    }
};

FrameState& frame() { return ui::built_once<FrameState>(); }

// Frame members first, then the members of the mode shown.
void compose_members() {
    Widget* const fixed[] = {&frame().parts.title_bar, &frame().parts.title, &frame().dash,
                             &frame().model_title, &frame().parts.frame, &frame().parts.esc,
                             &frame().mode_group};
    int n = 0;
    for (Widget* w : fixed) frame().members[n++] = w;
    if (Widget* const* p = frame().ops[frame().shared.mode].members)
        for (; *p && n < MaxMembers - 1; ++p) frame().members[n++] = *p;
    frame().members[n] = nullptr;
}

void show_window() {
    compose_members();
    ui::show(&frame().window);
}

bool direct_beyond_scale(const model::Element& e) {
    for (int k = 0; k < e.link_count && k < model::MaxLinks; ++k)
        if (e.direct_weight[k] > 1.0f) return true;
    return false;
}

// Enter `mode`; false when it refused. A mode nobody defined shows the frame alone.
bool enter(model::Model& m, int mode) {
    if (ModeOps& o = frame().ops[mode]; o.enter && !o.enter(frame().shared, m)) return false;
    frame().shared.mode = mode;
    frame().mode_group.current = mode;
    return true;
}

int opening_mode(const model::Element& e) {
    if (frame().shared.valuefn_enabled && e.weighting == model::WeightValueFunction)
        return ValuefnMode;
    if (e.weighting == model::WeightDirect || e.weighting == model::WeightDirectStale ||
        e.link_count > model::MaxPairwiseLinks)
        return DirectMode;
    return PairwiseMode;
}

void reopen(const screens::Context& c) { open(c.model, c.cursor); }

}  // namespace

Shared& shared() { return frame().shared; }

void open(model::Model& m, model::Cell cell) {
    if (is_open()) return;
    model::Element* e = model::element_at(m, cell.level, cell.position);
    if (!e || e->link_count < 2) return;
    Shared& s = frame().shared;
    s.cell = cell;
    s.element = e;
    frame().title_text = m.title;
    // A file may hold direct weights that are not fractions ("dirwg( 40 25 15 20 )"); the
    // editor cuts each to its full scale 1.0, which would lose their proportions.
    // What opening stores only shows the element as it is: no step of the history.
    model::UpdatesOnly opening;
    if (direct_beyond_scale(*e)) model::normalise_direct(*e);
    ui::bars_load(m, e, &s.direct_editor, ui::DirectSet);
    // The chart holds nothing until the pairwise mode loads it, so that closing never
    // stores the weights of the element shown the time before.
    s.weights_chart.count = 0;
    for (float& v : s.weights_chart.values) v = 0;
    screen_state::push(screens::Priorities);
    s.valuefn_enabled = model::is_lowest_criterion(m, *e) != 0;
    frame().mode_button[ValuefnMode].id = s.valuefn_enabled ? int(ValuefnMode) : -1;
    frame().open = true;
    for (ModeOps& o : frame().ops)
        if (o.opened) o.opened(s, m);
    const int mode = opening_mode(*e);
    if (!enter(m, mode)) {
        frame().shared.mode = mode;
        frame().mode_group.current = mode;
    }
    show_window();
}

void switch_mode(int mode) {
    if (!is_open() || mode < 0 || mode >= ModeCount) return;
    model::Model& m = screens::context().model;
    if (ModeOps& o = frame().ops[frame().shared.mode]; o.leave) o.leave(frame().shared, m);
    if (!enter(m, mode)) return;
    show_window();
}

void redraw() {
    if (is_open()) show_window();
}

// What closing stores: the mode's own edits, then both editors' weights.
static void store_edits(model::Model& m) {
    Shared& s = frame().shared;
    if (ModeOps& o = frame().ops[s.mode]; o.leave) o.leave(s, m);
    {
        // Stored as the step that changed them, if any: closing alone makes none.
        model::UpdatesOnly closing;
        ui::bars_store(s.element, &s.direct_editor, ui::DirectSet);
        m.unchanged = 0;
        ui::bars_store(s.element, &s.weights_chart, ui::PairwiseSet);
    }
}

void close() {
    if (!is_open()) return;
    ui::caret(false);
    store_edits(screens::context().model);
    frame().open = false;
    ui::close(&frame().window);
    screen_state::pop();
}

// A screen rebuild (after a load) empties the window stack without closing the window;
// the window then counts as closed, so that the rebuild can open it again.
bool is_open() { return frame().open && ui::is_open(&frame().window); }

Window* window() { return &frame().window; }

// F10 / Alt+F10: the weights report of E in the mode shown. Direct weights being edited
// are taken over and normalised first, as "Norm." does, so the report and the bars agree.
static void write_report(const screens::Context& c, std::string& out, bool tabs) {
    Shared& s = shared();
    if (!is_open() || !s.element) return;
    if (s.mode == DirectMode) {
        ui::bars_store(s.element, &s.direct_editor, ui::DirectSet);
        ui::bars_load(c.model, s.element, &s.direct_editor, ui::DirectSet);
    }
    // The value function as its fields show it, typed text included.
    report::ValueFunctionTexts texts;
    const bool fields = s.mode == ValuefnMode && valuefn_field_texts(texts);
    report::weights_report(c.model, c.model_name, s.cell, s.mode, tabs, out, fields ? &texts : nullptr);
}

static void keep(const screens::Context& c) {
    if (is_open()) store_edits(c.model);
}

// Bars and judgements are in the element at each key; only a Valuefn field holds typing.
static bool held_edits(bool put_back) {
    return is_open() && shared().mode == ValuefnMode && valuefn_held_typing(put_back);
}

void register_screens() {
    // The window stays under its boxes on the stack: its row keeps the window's edits.
    screens::define(screens::Priorities,
                    {.reopen = reopen, .report = write_report, .held_edits = held_edits, .keep = keep});
    // The boxes over the window have no report.
    screens::define(screens::AllComparisonsDone, {.reopen = reopen});
    screens::define(screens::ClearMatrixQuestion, {.reopen = reopen});
}

void reset() {
    pairwise::reset();
    charts::reset_value_graph();
    frame().reset();
}

}  // namespace priorities

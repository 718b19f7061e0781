// The Direct mode of the PRIORITIES window: the lower elements' weights set by hand on the
// direct-weights editor, "Norm.", "Import Pw." and the bars/numbers switch "G".
#include <cstdio>
#include <cstring>

#include "input/keys.h"
#include "weighting/priorities.h"
#include "model/history.h"
#include "ui/caret.h"
#include "ui/screens.h"
#include "ui/weight_bars.h"

namespace priorities {
namespace {

constexpr int MsgElement = 112, MsgImport = 98;
constexpr int FixedNorm = 3, FixedG = 24;
constexpr int AltG = 1034;

void norm_action();
void import_action();

struct DirectState {
    Label element_label;
    Label name_label;
    messages::Slot name_text;
    Button norm, import, numbers;
    Widget* members[7];

    void reset(Shared& shared) {
        element_label = ui::make_label(80, 50, MsgElement);
        name_text = nullptr;
        name_label = ui::make_label(186, 50, &name_text);
        const WidgetKind Push = WidgetKind::PushButton;
        norm = ui::make_button(Push, 405, 165, 84, messages::fixed_slot(FixedNorm), 0, norm_action);
        import = ui::make_button(Push, 405, 145, 84, MsgImport, 0, import_action);
        numbers = ui::make_button(Push, 380, 187, 14, messages::fixed_slot(FixedG), -AltG,
                                  ui::bars_toggle_numeric);
        Widget* const list[] = {&element_label, &name_label, &shared.direct_editor,
                                &norm, &import, &numbers, nullptr};
        for (int i = 0; i < 7; ++i) members[i] = list[i];
    }
};
DirectState direct;

bool all_zero(const WeightBars& b) {
    for (int i = 0; i < b.count && i < ui::MaxBars; ++i)
        if (b.values[i] != 0.0f) return false;
    return true;
}

// Through E and back: the bars then show the normalised weights (1/n each for all 0).
void store_and_load(Shared& s, const model::Model& m) {
    ui::bars_store(s.element, &s.direct_editor, ui::DirectSet);
    ui::bars_load(m, s.element, &s.direct_editor, ui::DirectSet);
}

void redraw_editor() {
    ui::caret(false);
    ui::draw(&shared().direct_editor);
}

void norm_action() {
    Shared& s = shared();
    if (!s.element) return;
    store_and_load(s, screens::context().model);
    redraw_editor();
}

void import_action() {
    Shared& s = shared();
    if (!s.element) return;
    // A matrix read from a file may be complete while its weights were never computed;
    // this computes them (a stale pairwise code turns current, any other code stays).
    model::compute_pairwise(*s.element);
    const model::Model& m = screens::context().model;
    ui::bars_load(m, s.element, &s.direct_editor, ui::PairwiseSet);
    s.direct_editor.weight_set = ui::DirectSet;
    store_and_load(s, m);
    redraw_editor();
}

bool enter(Shared& s, model::Model& m) {
    if (!s.element) return false;
    direct.name_text = s.element->name;
    store_and_load(s, m);
    if (all_zero(s.direct_editor)) store_and_load(s, m);
    model::will_change(*s.element);
    s.element->weighting = model::WeightDirectStale;
    return true;
}

}  // namespace

void flush_direct_edits() {
    if (!is_open()) return;
    Shared& s = shared();
    if (s.mode != DirectMode || !s.element) return;
    // Bars that show the element as it is (just opened, normalised, reported) store
    // nothing: storing them again would normalise them a second time.
    model::Model& m = screens::context().model;
    WeightBars shown = s.direct_editor;
    ui::bars_load(m, s.element, &shown, ui::DirectSet);
    if (std::memcmp(shown.values, s.direct_editor.values, sizeof shown.values) == 0) return;
    model::Element stored = *s.element;
    ui::bars_store(&stored, &s.direct_editor, ui::DirectSet);
    if (std::memcmp(stored.direct_weight, s.element->direct_weight, sizeof stored.direct_weight) == 0) return;
    model::will_change(*s.element);
    std::memcpy(s.element->direct_weight, stored.direct_weight, sizeof stored.direct_weight);
    m.unchanged = 0;  // in the model now: a load or quit asks before losing it
}

bool direct_typing_continues(int key) {
    static int typed_bar = -1;  // the weight the key before typed into; -1 none
    const bool key_types = (key >= '0' && key <= '9') || key == '.' || key == KeyBackspace;
    if (!key_types || !is_open()) {  // a window never opened is not built for asking
        typed_bar = -1;
        return false;
    }
    const Shared& s = shared();
    const bool typing = s.mode == DirectMode && s.direct_editor.numeric;
    const bool goes_on = typing && typed_bar == s.direct_editor.current;
    typed_bar = typing ? s.direct_editor.current : -1;
    return goes_on;
}

ModeOps direct_mode_ops(Shared& shared) {
    direct.reset(shared);
    ModeOps ops;
    ops.members = direct.members;
    ops.enter = enter;
    return ops;
}

}  // namespace priorities

// The sensitivity analysis window on the largest model the format allows (20 levels of 50
// elements, each joined to 30 elements of the next level): opening it for the goal
// (computation at weights 0 and 1, whole window drawn), a change of the varied element
// (computation again, graph area redrawn), and both for a lowest criterion under the
// AHP->value conversion, whose stepped computation samples the weight densely.
#include <benchmark/benchmark.h>

#include "densest_model.h"
#include "charts/sensitivity.h"
#include "editor/hierarchy_view.h"
#include "input/registry.h"
#include "model/model.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

model::Model big;

void build_big_model() {
    model::init_model(big);
    densest::build(big, densest::Links::NextLevel, "E%02d_%02d");
    for (int l = 0; l + 1 < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            model::Element* e = big.grid[l][p];
            e->weighting = model::WeightDirectStale;
            // Unequal weights, so that the stepped computation has distinct ones to visit.
            for (int k = 0; k < e->link_count; ++k) e->direct_weight[k] = float(1 + (k + p) % 7);
        }
}

void start() {
    static bool started = false;
    if (started) return;
    densest::start_screen();
    build_big_model();
    densest::analysis_menu(big);
    started = true;
}

void close_window() {
    ui::close(sensitivity_chart::window());
    screen_state::pop();
}

// The goal in weight mode; a lowest criterion (its lower elements are the leaves of the
// last level) in stepped mode.
constexpr model::Cell Goal{0, 0};
constexpr model::Cell LowestCriterion{model::MaxLevels - 2, 0};

void open_for(benchmark::State& state, model::Cell cell, int conversion) {
    start();
    big.conversion_mode = conversion;
    for (auto _ : state) {
        sensitivity_chart::open(big, cell);
        if (ui::top_window() != sensitivity_chart::window()) state.SkipWithError("not opened");
        state.PauseTiming();
        close_window();
        state.ResumeTiming();
    }
    big.conversion_mode = model::NoConversion;
}

// Alternates between the first and the second lower element.
void change_for(benchmark::State& state, model::Cell cell, int conversion) {
    start();
    big.conversion_mode = conversion;
    sensitivity_chart::open(big, cell);
    if (ui::top_window() != sensitivity_chart::window()) state.SkipWithError("not opened");
    int next = 1;
    for (auto _ : state) {
        sensitivity_chart::choose(next);
        if (sensitivity_chart::chosen() != next) state.SkipWithError("not chosen");
        next = 1 - next;
    }
    state.counters["points"] = sensitivity_chart::results().point_count;
    close_window();
    big.conversion_mode = model::NoConversion;
}

void BM_OpenSensitivity(benchmark::State& state) { open_for(state, Goal, model::NoConversion); }
BENCHMARK(BM_OpenSensitivity)->Unit(benchmark::kMillisecond);

void BM_ChangeVariedElement(benchmark::State& state) { change_for(state, Goal, model::NoConversion); }
BENCHMARK(BM_ChangeVariedElement)->Unit(benchmark::kMillisecond);

void BM_OpenSensitivityStepped(benchmark::State& state) {
    open_for(state, LowestCriterion, model::AhpToValue);
}
BENCHMARK(BM_OpenSensitivityStepped)->Unit(benchmark::kMillisecond);

void BM_ChangeVariedElementStepped(benchmark::State& state) {
    change_for(state, LowestCriterion, model::AhpToValue);
}
BENCHMARK(BM_ChangeVariedElementStepped)->Unit(benchmark::kMillisecond);

}  // namespace

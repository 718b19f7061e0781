// The composite priorities window on the largest model the format allows (20 levels of 50
// elements, each joined to 30 elements of the next level): opening it (composite table,
// whole window drawn) and a change of the segment level (table again, chart area redrawn).
#include <benchmark/benchmark.h>

#include "densest_model.h"
#include "charts/composite_chart.h"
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
            e->weighting = model::WeightDirect;
            for (int k = 0; k < e->link_count; ++k) e->direct_weight[k] = 1.0f / float(e->link_count);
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

void close_chart() {
    ui::close(composite_chart::window());
    screen_state::pop();
}

void BM_OpenComposite(benchmark::State& state) {
    start();
    for (auto _ : state) {
        composite_chart::open(big, {0, 0});
        if (ui::top_window() != composite_chart::window()) state.SkipWithError("not opened");
        state.PauseTiming();
        close_chart();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenComposite)->Unit(benchmark::kMillisecond);

// Segments alternate between the top element's level and level 10 (50 segments).
void BM_ChangeSegmentLevel(benchmark::State& state) {
    start();
    composite_chart::open(big, {0, 0});
    const int numbers = int(state.range(0));
    if (numbers) registry::dispatch(1034);  // Alt+G
    bool deep = false;
    for (auto _ : state) {
        deep = !deep;
        registry::dispatch(deep ? 'K' : 'A');
        if (composite_chart::segment_level() != (deep ? 10 : 0)) state.SkipWithError("level refused");
    }
    close_chart();
}
BENCHMARK(BM_ChangeSegmentLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Entering one judgement in the pairwise window, as its digit key arrives through the event
// loop: the code stored, the pair's two cells redrawn and, once the matrix is complete, the
// weights computed and the chart, the consistency and the verdict redrawn. It must stay
// well under a millisecond.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "base/colours.h"
#include "base/messages.h"
#include "densest_model.h"
#include "input/registry.h"
#include "weighting/priorities.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

// A goal over n criteria in the PRIORITIES window; `complete`: every pair but (1,2) compared.
struct Scene {
    model::Model m{};
    model::Element* goal;

    Scene(int n, bool complete) {
        gfx::init_screen(640, 350);
        gfx::reset_state();
        colours::setup_roles(15);
        messages::select_language(messages::English);
        registry::clear();
        registry::set_count(1);
        ui::reset_window_stack();
        screen_state::reset();
        densest::install();
        priorities::reset();
        model::init_model(m);
        editor::attach_model(m);  // the model the window's keys act on
        goal = model::create_element(0, 0, "Goal");
        m.grid[0][0] = goal;
        for (int k = 0; k < n; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "C%d", k + 1);
            m.grid[1][k] = model::create_element(1, k, name);
            model::connect_elements(m, 0, 0, 1, k);
        }
        if (complete)
            for (int b = 2; b <= n; ++b)
                for (int a = 1; a < b; ++a) model::set_comparison(*goal, a, b, 1 + (a * b) % 9);
        priorities::open(m, {0, 0});
    }
    ~Scene() {
        priorities::close();
        priorities::reset();
        model::clear_model(m);
    }
};

// Two digits in turn, so that each key changes the stored code.
void judgements(benchmark::State& state, bool complete) {
    Scene s(int(state.range(0)), complete);
    int k = 0;
    for (auto _ : state) {
        registry::dispatch(k++ % 2 ? '3' : '7');
        benchmark::DoNotOptimize(gfx::pixels());
    }
}

void BM_JudgementIncompleteMatrix(benchmark::State& state) { judgements(state, false); }
void BM_JudgementCompletingMatrix(benchmark::State& state) { judgements(state, true); }

}  // namespace

BENCHMARK(BM_JudgementIncompleteMatrix)->Arg(4)->Arg(10);
BENCHMARK(BM_JudgementCompletingMatrix)->Arg(4)->Arg(10);

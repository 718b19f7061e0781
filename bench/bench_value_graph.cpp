// One drag step of the value-function graph: the point moves, the old curve and handles are
// erased by exclusive-or and the new ones drawn. It must stay far below a frame (16 ms).
#include <benchmark/benchmark.h>

#include "base/colours.h"
#include "charts/value_graph.h"
#include "model/model.h"
#include "platform/gfx.h"

namespace {

struct Scene {
    model::Element* e;
    ValueFunctionGraph g{};

    Scene(int curve, int points) {
        gfx::init_screen(640, 350);
        gfx::reset_state();
        colours::setup_roles(15);
        e = model::create_element(0, 0, "Price");
        e->vf_curve = std::uint8_t(curve);
        e->vf_points = std::uint8_t(points);
        e->vf_param[model::VfP1] = 0.25f;
        e->vf_param[model::VfP3] = 0.75f;
        g.kind = WidgetKind::ValueFunctionGraph;
        g.x = 75;  // the window at (5, 5), the graph at (70, 70) in it
        g.y = 75;
        g.width = 280;
        g.height = 190;
        g.function = e;
        charts::draw_value_graph(&g);
    }
    ~Scene() { model::destroy_element(e); }
};

void drag_steps(benchmark::State& state, int curve, int points) {
    Scene s(curve, points);
    int step = 0;
    for (auto _ : state) {
        // Back and forth along the guide line, as a drag goes.
        step = (step + 1) % 100;
        s.e->vf_param[model::VfP2] = 0.3f + 0.004f * float(step < 50 ? step : 100 - step);
        model::vf_sanitise(*s.e);
        charts::redraw_curve(&s.g);
        benchmark::DoNotOptimize(gfx::pixels());
    }
}

void BM_DragStepExponential(benchmark::State& state) {
    drag_steps(state, model::CurveSmoothX, model::OnePoint);
}
void BM_DragStepThreePoints(benchmark::State& state) {
    drag_steps(state, model::CurveLinearX, model::ThreePoints);
}
void BM_DrawWholeGraph(benchmark::State& state) {
    Scene s(model::CurveSmoothX, model::OnePoint);
    for (auto _ : state) {
        charts::draw_value_graph(&s.g);
        benchmark::DoNotOptimize(gfx::pixels());
    }
}

BENCHMARK(BM_DragStepExponential);
BENCHMARK(BM_DragStepThreePoints);
BENCHMARK(BM_DrawWholeGraph);

}  // namespace

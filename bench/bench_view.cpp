// The busiest hierarchy view: the main window on the densest model the limits allow
// (20 levels of 50 elements, 30 links each), redrawn whole at the top left and in the
// middle of the grid, where lines come in from every side. A redraw with nothing changed
// (a repair after a box closes) copies the kept picture; a scroll draws every line anew.
#include "densest_model.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "mainwin/main_window.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/gfx.h"
#include "platform/scripted.h"
#include "ui/caret.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

#include <benchmark/benchmark.h>

namespace {

struct BusyView {
    model::Model m;
    BusyView() {
        densest::start_screen();
        model::init_model(m);
        mainwin::init(m);
        densest::build(m, densest::Links::SomeDeeper, "E%d.%d");
        mainwin::open_main_window();
        editor::set_mode(editor::Browse);
    }
};

BusyView& busy() {
    static BusyView view;
    return view;
}

void redraw_at(benchmark::State& state, int level, int position) {
    busy();
    editor::set_cursor(level, position);
    for (auto _ : state) editor::redraw_view();
}

void BM_HierarchyViewRedraw(benchmark::State& state) { redraw_at(state, 0, 0); }
BENCHMARK(BM_HierarchyViewRedraw)->Unit(benchmark::kMicrosecond);

void BM_HierarchyViewRedrawMiddle(benchmark::State& state) { redraw_at(state, 10, 25); }
BENCHMARK(BM_HierarchyViewRedrawMiddle)->Unit(benchmark::kMicrosecond);

// Scrolling a page right and back in the middle of the grid: every picture is new.
void BM_HierarchyViewScroll(benchmark::State& state) {
    busy();
    editor::set_cursor(10, 25);
    bool right = false;
    for (auto _ : state) {
        right = !right;
        editor::set_cursor(right ? 16 : 10, 25);
    }
}
BENCHMARK(BM_HierarchyViewScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

// The busiest hierarchy view: the main window on the densest model the limits allow
// (20 levels of 50 elements, 30 links each, every connection drawn), drawn afresh as an
// editing mode and a scroll draw it, and the kept picture copied back as a repair does.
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
    densest::Links links = densest::Links::SomeDeeper;
    explicit BusyView(densest::Links how) : links(how) {
        densest::start_screen();
        model::init_model(m);
        mainwin::init(m);
        densest::build(m, links, "E%d.%d");
        mainwin::open_main_window();
        editor::set_mode(editor::Browse);
    }
};

// One model on the screen at a time: asking for another one builds it afresh.
BusyView& busy(densest::Links links = densest::Links::SomeDeeper) {
    static BusyView* view = nullptr;
    if (!view || view->links != links) {
        if (view) {
            model::clear_model(view->m);
            delete view;
        }
        view = new BusyView(links);
    }
    return *view;
}

// An editing mode draws the whole view afresh at every redraw: connecting from the cursor
// cell, with lines coming in from every side in the middle of the grid.
void fresh_redraw_at(benchmark::State& state, int level, int position,
                     densest::Links links = densest::Links::SomeDeeper) {
    busy(links);
    editor::set_mode(editor::Browse);
    editor::set_cursor(level, position);
    editor::set_mode(editor::Connecting);
    for (auto _ : state) editor::redraw_view();
    editor::set_mode(editor::Browse);
}

void BM_HierarchyViewRedraw(benchmark::State& state) { fresh_redraw_at(state, 10, 25); }
BENCHMARK(BM_HierarchyViewRedraw)->Unit(benchmark::kMicrosecond);

void BM_HierarchyViewRedrawTopLeft(benchmark::State& state) { fresh_redraw_at(state, 0, 0); }
BENCHMARK(BM_HierarchyViewRedrawTopLeft)->Unit(benchmark::kMicrosecond);

// Scrolling a page right and back in the middle of the grid, as the cursor keys do: every
// picture is new.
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

// A repair with nothing changed (a box closing over the view in browse mode) copies the
// picture kept from the last drawing.
void BM_HierarchyViewKeptPictureCopy(benchmark::State& state) {
    busy();
    editor::set_cursor(10, 25);
    for (auto _ : state) editor::redraw_view();
}
BENCHMARK(BM_HierarchyViewKeptPictureCopy)->Unit(benchmark::kMicrosecond);

// Every element linked to 30 elements two levels down: each line crosses a column, and the
// view is at its busiest (searched over every cursor cell) at the bottom levels, where the
// links of two levels end on the last one. These come last: each replaces the model of the
// ones before.
void BM_HierarchyViewRedrawTwoDown(benchmark::State& state) {
    fresh_redraw_at(state, 18, 34, densest::Links::TwoDown);
}
BENCHMARK(BM_HierarchyViewRedrawTwoDown)->Unit(benchmark::kMicrosecond);

// Longer links, as legal: lines across four levels of boxes, and every link of the model
// ending on the last level, both at their busiest, at the bottom. Each line is longer and
// more of them reach the view: these draw several times the pixels of the others.
void BM_HierarchyViewRedrawFiveDown(benchmark::State& state) {
    fresh_redraw_at(state, 18, 33, densest::Links::FiveDown);
}
BENCHMARK(BM_HierarchyViewRedrawFiveDown)->Unit(benchmark::kMicrosecond);

void BM_HierarchyViewRedrawIntoLast(benchmark::State& state) {
    fresh_redraw_at(state, 18, 30, densest::Links::IntoLast);
}
BENCHMARK(BM_HierarchyViewRedrawIntoLast)->Unit(benchmark::kMicrosecond);

}  // namespace

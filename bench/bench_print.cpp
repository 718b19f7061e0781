// A whole-screen print (Alt+F9: 638 x 346 pixels read one by one through getpixel) of every
// printer type into the null device, and the PNG picture file.
#include <benchmark/benchmark.h>

#include "output/print.h"
#include "platform/gfx.h"

namespace {

// A screen like a busy chart: patterned bars of many colours, frames and text.
void busy_screen() {
    using namespace gfx;
    static bool drawn = false;
    if (drawn) return;
    init_screen(640, 350);
    reset_state();
    set_bk_colour(1);
    clear_device();
    for (int i = 0; i < 48; ++i) {
        set_fill_style(i % 12, i % 16);
        const int x = (i % 8) * 80, y = (i / 8) * 56;
        bar(x, y, x + 76, y + 52);
        set_colour(2);
        rectangle(x, y, x + 76, y + 52);
        out_text_xy(x + 4, y + 4, "Segment");
    }
    drawn = true;
}

void print_whole_screen(benchmark::State& state, int type, const char* output) {
    busy_screen();
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), false);
    print::Mode mode;
    mode.whole_screen = true;
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i);
    for (auto _ : state) {
        int r = print::print_to(type, output, print::screen_picture(), {1, 1, 639, 347}, mode, rgb);
        if (r != print::Done) state.SkipWithError("print failed");
    }
    state.SetItemsProcessed(state.iterations() * 638 * 346);
}

void BM_PrintWholeScreen(benchmark::State& state) {
    print_whole_screen(state, int(state.range(0)), "nul");
}
BENCHMARK(BM_PrintWholeScreen)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// PNG needs a real file: ".png" names no device. Written into a file in /tmp.
void BM_PrintWholeScreenPng(benchmark::State& state) {
    print_whole_screen(state, print::PcxColour, "/tmp/kadro-bench-print.png");
}
BENCHMARK(BM_PrintWholeScreenPng)->Unit(benchmark::kMillisecond);

}  // namespace

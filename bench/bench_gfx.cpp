// Drawing a busy full screen with every primitive: patterned bars, lines of every style
// and thickness, rectangles, exclusive-or figures, text in both directions and both fonts.
#include "platform/gfx.h"

#include <benchmark/benchmark.h>

namespace {

// Coordinates are fixed for a 640 by 350 screen, so the caller opens that size first.
void busy_screen() {
    using namespace gfx;
    clear_device();
    for (int i = 0; i < 48; ++i) {  // a grid of patterned bars, like chart segments
        // 12 styles and 7 colours share no factor, so all 48 bars differ in their pairing.
        set_fill_style(i % 12, 9 + i % 7);
        const int x = (i % 8) * 80, y = (i / 8) * 56;
        bar(x, y, x + 76, y + 52);
    }
    const std::uint16_t patterns[] = {0xAAF0, 0xAAAA, 0x0F0F, 0xCCCC, 0x00FF, 0xFF18, 0x1D1D, 0x00CC};
    for (int i = 0; i < 160; ++i) {
        const int style = i % 5;
        // Style, pattern and width repeat together only after 5 * 8 * 3 = 120 lines, so 160 lines
        // cover every combination.
        set_line_style(style, patterns[i % 8], i % 3 == 0 ? ThickWidth : NormWidth);
        set_colour(i % 16);
        line(i * 4 % 640, 0, 639 - i * 3 % 640, 349);
        line(0, i * 2 % 350, 639, 349 - i * 2 % 350);
    }
    set_line_style(SolidLn, 0xFFFF, NormWidth);
    for (int i = 0; i < 40; ++i) {  // window frames
        set_colour(i % 16);
        set_line_style(SolidLn, 0xFFFF, i % 4 == 0 ? ThickWidth : NormWidth);
        rectangle(i * 7, i * 4, 639 - i * 7, 349 - i * 4);
    }
    // Exclusive-or drawing cancels itself: the second pass retraces the same points and restores
    // the pixels beneath.
    set_write_mode(XorPut);  // a value-function curve drawn and erased
    for (int k = 0; k < 2; ++k) {
        move_to(100, 300);
        for (int x = 100; x <= 540; x += 10) line_to(x, 300 - (x - 100) * (x - 100) / 800);
        rectangle(300, 150, 306, 156);
    }
    set_write_mode(CopyPut);
    set_line_style(SolidLn, 0xFFFF, NormWidth);
    set_colour(2);
    // The space after \x86 ends the escape; the C of "Composite" would otherwise be read as
    // another hex digit.
    for (int r = 0; r < 34; ++r)
        out_text_xy(0, r * 10, "Criteria  Alternatives  0.125  0.333  Priorities \x84\x94\x86 Composite");
    set_text_style(DefaultFont, VertDir, 1);
    for (int i = 0; i < 40; ++i) out_text_xy(i * 16, 200, "Alternative");
    set_text_style(SansSerifFont, HorizDir, 10);
    set_text_justify(CenterText, TopText);
    out_text_xy(320, 60, "KADRO");
    // The text rows above choose no font or justification, so without this the next pass would
    // draw them large and centred.
    reset_state();
}

void BM_BusyFullScreen(benchmark::State& state) {
    gfx::init_screen(640, 350);
    for (auto _ : state) {
        busy_screen();
        // Reading the centre pixel (row 175, column 320) keeps the drawing's result in use.
        benchmark::DoNotOptimize(gfx::pixels()[640 * 175 + 320]);
    }
}
BENCHMARK(BM_BusyFullScreen)->Unit(benchmark::kMicrosecond);

// Opens its own screen, so it also runs when the other benchmark is filtered out.
void BM_WindowRedraw(benchmark::State& state) {  // one window: background, frame, 20 text rows
    gfx::init_screen(640, 350);
    for (auto _ : state) {
        gfx::set_fill_style(gfx::SolidFill, 1);
        gfx::bar(40, 30, 600, 320);
        gfx::set_colour(2);
        gfx::rectangle(40, 30, 600, 320);
        for (int r = 0; r < 20; ++r) gfx::out_text_xy(48, 40 + r * 10, "A list row of text in the window");
        // Row 40, column 48 is where the first text row starts.
        benchmark::DoNotOptimize(gfx::pixels()[640 * 40 + 48]);
    }
}
BENCHMARK(BM_WindowRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

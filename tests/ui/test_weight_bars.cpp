// Weight bars: geometry, the picture of bars and numbers, mouse and key editing, the
// edit buffer, normalising, and loading from and storing into an element.
#include "ui/weight_bars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "platform/scripted.h"
#include "support/ui_harness.h"
#include "ui/caret.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

// The widget's top left corner is at 30, 100 on screen, the sum of the window's position and its
// own.
constexpr int WinX = 20, WinY = 30;
constexpr int BarsX = 10, BarsY = 70;

// Reports whether a held-button move was taken by a handler. The value can be ignored where a test
// looks only at the bars.
bool drag_to(int x, int y) {
    scripted::set_mouse(x, y, true, false);
    const int code = mouse::poll();
    return code != 0 && registry::dispatch(code);
}

// Keeps one widget in one window and computes screen positions from the unit and area height which
// the draw left in the widget, so bar_x() and above_base() mean something only after open().
class WeightBarsTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The edit buffer, the narrow flag and the numeric toggle are reached without naming a
        // widget, so they work on state outside WeightBars that would otherwise pass from one test
        // to the next.
        ui::reset_weight_bars();
    }

    void open(std::vector<float> values, int width = 365, int weight_set = ui::DirectSet,
              WidgetKind kind = WidgetKind::WeightBars) {
        // Wiping the widget also clears the current bar, the numeric mode and the values past the
        // new count, which matters where a test opens several widgets in turn.
        bars = WeightBars{};
        bars.kind = kind;
        bars.x = BarsX;
        bars.y = BarsY;
        bars.width = width;
        bars.height = 200;
        bars.count = int(values.size());
        bars.maximum = 1.0f;
        bars.weight_set = weight_set;
        for (std::size_t i = 0; i < values.size(); ++i) bars.values[i] = values[i];
        members[0] = &bars;
        window = Window{{WidgetKind::Window, WinX, WinY, 600, 300}, members};
        ui::show(&window);
    }

    // Absolute screen position of bar i's left edge, and of the row q above the baseline.
    int bar_x(int i) const { return WinX + BarsX + bars.unit + 4 * bars.unit * i; }
    // With an area height of 112 the baseline, q = 0, is at 30 + 70 + 112 = 212, and q = 112 is
    // the top row of the bars.
    int above_base(int q) const { return WinY + BarsY + bars.area_height - q; }

    // Does number cell i show `text` in the given colours? Compared with the same text
    // drawn by the graphics layer below the window.
    std::string cell_difference(int i, const char* text, int fg, int bg) {
        // Numbers are staggered over r rows when the bars stand too close for 40 pixels of text.
        // Bars are 4 units apart: a unit of 12 gives 48 and one row, 9 gives 36 and two rows, 4
        // gives 16, or 32 for two bars, and three rows.
        const int r = 8 * bars.unit < 40 ? 3 : 4 * bars.unit < 40 ? 2 : 1;
        // The first row of numbers starts 20 pixels above the baseline, and each further row 10
        // pixels higher. With r = 2, cells 0 and 2 share the lower row and cell 1 is in the upper
        // one.
        const int x = bar_x(i), y = WinY + BarsY + bars.area_height - 20 - (i % r) * 10;
        gfx::SettingsGuard guard;
        // All coordinates here are absolute, so the viewport must cover the whole screen and not
        // just the window.
        gfx::set_viewport(0, 0, 639, 349, false);
        gfx::set_fill_style(gfx::SolidFill, bg);
        // The window ends at row 30 + 300 = 330, so the reference strip from row 339 on leaves its
        // picture alone.
        gfx::bar(0, 339, 60, 349);
        gfx::set_colour(fg);
        gfx::set_text_justify(gfx::LeftText, gfx::TopText);
        // The text starts one pixel in from the strip's corner, so the comparison can include a
        // margin of background on the left and above.
        gfx::out_text_xy(1, 340, text);
        // Only the width of the text itself is compared, so a caret drawn after the last character
        // does not count as a difference.
        const int w = int(std::strlen(text)) * ui::CharWidth;  // the caret may follow
        for (int dy = -1; dy < 9; ++dy)
            for (int dx = -1; dx < w; ++dx)
                if (pixel(x + dx, y + dy) != pixel(1 + dx, 340 + dy))
                    return "differs at " + std::to_string(dx) + "," + std::to_string(dy);
        return "";
    }

    WeightBars bars{};
    Widget* members[2] = {nullptr, nullptr};
    Window window{};
};

TEST_F(WeightBarsTest, FiveBarsInA365PixelWidget) {
    open({0.5f, 0.25f, 1.0f, 0.0f, 0.1f});
    // Five bars take 21 units: a gap of one unit before the first, then for each a bar of 3 units
    // and a gap of 1. Bars are therefore 36 wide and 48 apart.
    EXPECT_EQ(bars.unit, 12) << "365 div 21 = 17, cut to 12";
    EXPECT_EQ(bars.bar_width, 36);
    EXPECT_EQ(bars.area_height, 112);
    EXPECT_FALSE(ui::bars_narrow());
    EXPECT_EQ(ui::bars_drawn_last(), &bars);
    EXPECT_EQ(bar_x(1) - bar_x(0), 48);

    const int r1 = colours::role[1], r2 = colours::role[2];
    // The baseline itself is at 212, so a bar stands on row 211. A value of 0.5 fills 56 rows,
    // from base up to base - 55, and row base - 56 is the first one clear of it; 0.25 fills 28
    // rows.
    const int base = WinY + BarsY + 112 - 1;  // lowest row of the bars
    struct Case {
        int x, y, colour;
        const char* what;
    } cases[] = {
        {WinX + BarsX, WinY + BarsY, r2, "axis top"},
        {WinX + BarsX - 4, WinY + BarsY, r2, "tick at the maximum"},
        {WinX + BarsX - 4, WinY + BarsY + 56, r2, "tick at half height"},
        {WinX + BarsX - 4, base + 1, r2, "baseline start"},
        {bar_x(0) + 5, base - 10, r1, "current bar of an editable widget: hollow"},
        {bar_x(0), base - 10, r2, "its outline"},
        {bar_x(0) + 5, base - 55, r2, "its top edge (0.5 of 112)"},
        {bar_x(0) + 5, base - 56, r1, "above it"},
        {bar_x(1) + 5, base - 10, r2, "another bar: filled"},
        {bar_x(1) + 5, base - 27, r2, "0.25: 28 rows high"},
        {bar_x(1) + 5, base - 28, r1, "above 0.25"},
        {bar_x(2) + 36, WinY + BarsY, r2, "a full bar reaches the top row"},
        {bar_x(1) - 3, base - 10, r1, "gap between bars"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.what;
}

TEST_F(WeightBarsTest, DraggingTheTopOfTheCurrentBar) {
    open({0.5f, 0.25f, 0.25f, 0.0f, 0.0f});
    // q = 56 is the top of the current bar 0; drag it up in steps it can follow.
    ui_harness::mouse_press(bar_x(0) + 10, above_base(56));
    // The top must stay close to the pointer to follow it, so the drag goes in steps of 8: 64, 72
    // and so on to 104, and the last call below adds the step to 112.
    for (int q = 64; q < 112; q += 8) drag_to(bar_x(0) + 10, above_base(q));
    drag_to(bar_x(0) + 10, above_base(112));
    EXPECT_FLOAT_EQ(bars.values[0], 1.0f);
    ui_harness::mouse_release(bar_x(3) + 10, above_base(30));
    EXPECT_FLOAT_EQ(bars.values[0], 1.0f) << "releasing elsewhere changes nothing";
    EXPECT_FLOAT_EQ(bars.values[3], 0.0f);
    EXPECT_EQ(pixel(bar_x(0) + 5, WinY + BarsY), colours::role[2]) << "drawn to the top";

    // A pointer too far from the top does not grab the bar.
    ui_harness::mouse_press(bar_x(1) + 10, above_base(60));
    // The top of bar 1 is at 0.25 * 112 = 28, and the press at 60 was 32 rows above it.
    drag_to(bar_x(1) + 10, above_base(70));
    EXPECT_FLOAT_EQ(bars.values[1], 0.25f);
    EXPECT_EQ(bars.current, 0);
    // A press near the top of another bar makes it current; dragging follows it.
    ui_harness::mouse_release(bar_x(1) + 10, above_base(70));
    // Now the press is only 2 rows from the top at 28, and the drag to 20 is within reach too. The
    // value becomes the pointer's height over the area height, 20 / 112.
    ui_harness::mouse_press(bar_x(1) + 10, above_base(30));
    EXPECT_EQ(bars.current, 1);
    drag_to(bar_x(1) + 10, above_base(20));
    EXPECT_FLOAT_EQ(bars.values[1], 20.0f / 112.0f);
}

TEST_F(WeightBarsTest, KeysInBarMode) {
    open({0.5f, 1.0f, 0.0f});
    // One arrow key moves the value by one pixel row of the bar area, so the step depends on the
    // drawn height and is a fraction of the maximum of 1.
    const float step = 1.0f / float(bars.area_height);
    ui_harness::key(KeyUp);
    EXPECT_FLOAT_EQ(bars.values[0], 0.5f + step);
    ui_harness::key(KeyRight);
    EXPECT_EQ(bars.current, 1);
    ui_harness::key(KeyUp);
    EXPECT_FLOAT_EQ(bars.values[1], 1.0f) << "at most the maximum";
    ui_harness::key(KeyRight);
    ui_harness::key(KeyRight);
    EXPECT_EQ(bars.current, 2) << "stops at the last bar";
    ui_harness::key(KeyDown);
    EXPECT_FLOAT_EQ(bars.values[2], 0.0f) << "at least 0";
    EXPECT_EQ(pixel(bar_x(2) + 5, above_base(1) - 2), colours::role[1]);
    // Every install starts at the first bar.
    ui::show(&window);
    EXPECT_EQ(bars.current, 0);
}

TEST_F(WeightBarsTest, ViewsAndUndirectSetsTakeNoInput) {
    // The widget is of the editable kind here, but the pairwise set alone is enough to make it
    // refuse keys.
    open({0.5f, 0.5f}, 200, ui::PairwiseSet);
    ui_harness::key(KeyUp);
    EXPECT_FLOAT_EQ(bars.values[0], 0.5f);
    EXPECT_EQ(pixel(bar_x(0) + 5, above_base(10)), colours::role[2]) << "no hollow current bar";
    ui::close(&window);
    open({0.5f, 0.5f}, 200, ui::PairwiseSet, WidgetKind::WeightBarsView);
    EXPECT_EQ(registry::count(), 2) << "a view registers nothing beyond the barrier";
}

TEST_F(WeightBarsTest, NumbersAfterNormalising) {
    // By the same rule as for five bars, three take 13 units: 200 div 13 = 15 is cut to 12, while
    // 140 div 13 = 10 is below the full unit. The narrow layout saves room by dropping the 0
    // before the point.
    struct Case {
        int width;
        bool narrow;
        const char* shown[3];
    } cases[] = {
        {200, false, {"0.5", "0.25", "0.25"}},
        {140, true, {".5", ".25", ".25"}},
    };
    for (const Case& c : cases) {
        open({2.0f, 1.0f, 1.0f}, c.width);
        // Switching to numbers also normalises: 2, 1 and 1 are divided by their sum of 4.
        ui::bars_toggle_numeric();
        EXPECT_TRUE(bars.numeric);
        EXPECT_EQ(ui::bars_narrow(), c.narrow) << c.width;
        EXPECT_FLOAT_EQ(bars.values[0], 0.5f);
        EXPECT_FLOAT_EQ(bars.values[1], 0.25f);
        // The buffer holds the full text in both layouts; only the cell on screen loses its
        // leading 0.
        EXPECT_STREQ(ui::bars_edit_buffer(), "0.5");
        EXPECT_EQ(cell_difference(0, c.shown[0], colours::role[6], colours::role[5]), "")
            << c.width << ": the current cell shows the edit buffer in the Editing colours";
        for (int i = 1; i < 3; ++i)
            EXPECT_EQ(cell_difference(i, c.shown[i], colours::role[2], colours::role[1]), "")
                << c.width << ", cell " << i;
        EXPECT_EQ(ui::caret_state(), ui::CaretState::Shown);
        ui::bars_toggle_numeric();
        EXPECT_FALSE(bars.numeric);
        EXPECT_EQ(ui::caret_state(), ui::CaretState::Off) << "no caret in bar mode";
        ui::close(&window);
    }
}

TEST_F(WeightBarsTest, AllZeroBecomesEqualOnlyForTheDirectSet) {
    // A sum of 0 cannot be divided by, so the direct set falls back to 1 / count, here 1 / 4. The
    // pairwise set below has no such fallback and stays at 0.
    open({0, 0, 0, 0});
    ui::bars_toggle_numeric();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(bars.values[i], 0.25f);
    ui::close(&window);

    open({0, 0, 0, 0}, 200, ui::PairwiseSet, WidgetKind::WeightBarsView);
    ui::bars_toggle_numeric();
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(bars.values[i], 0.0f);

    WeightBars tiny{};
    tiny.count = 3;
    tiny.weight_set = ui::DirectSet;
    tiny.values[0] = 1.0f;
    // The share is 0.0004 / 2.0004, about 0.0002, and is cut to 0. The other shares are still
    // divided by the full sum and are not scaled again, so they add up to slightly less than 1.
    tiny.values[1] = 0.0004f;
    tiny.values[2] = 1.0f;
    ui::bars_normalise(&tiny);
    EXPECT_FLOAT_EQ(tiny.values[1], 0.0f) << "shares below 0.0005 become 0";
    EXPECT_FLOAT_EQ(tiny.values[0], 1.0f / 2.0004f);
}

TEST_F(WeightBarsTest, TypingIntoTheEditBuffer) {
    // The buffer takes five characters, or four in a narrow layout unless it begins with "0.".
    // That is why "1.57" refuses the 9 there while "0.253" fits. Backspace on an empty buffer does
    // nothing, and empty text reads as 0. A typed value may exceed the maximum: three Backspaces
    // turn "0.25" into "0", and a 3 makes it "03", or 3.
    struct Case {
        int width;
        float value;
        std::vector<int> keys;
        const char* buffer;
        float result;
    } cases[] = {
        {200, 0.25f, {'3'}, "0.253", 0.253f},
        {200, 0.25f, {'3', '1'}, "0.253", 0.253f},  // a full buffer takes nothing
        {200, 0.25f, {8, 8, 8, '3'}, "03", 3.0f},
        {200, 0.25f, {8, 8, '3'}, "0.3", 0.3f},  // 0.3 over 0.25 needs Backspaces first
        {200, 0.25f, {8, 8, 8, 8, 8}, "", 0.0f},
        {200, 0.333f, {'9'}, "0.333", 0.333f},
        {140, 0.25f, {'3'}, "0.253", 0.253f},  // narrow: "0." leaves room for one more
        {140, 0.25f, {'3', '1'}, "0.253", 0.253f},
        {140, 1.0f, {'.', '5', '7', '9'}, "1.57", 1.57f},
        {200, 0.5f, {'9', '9', '9'}, "0.599", 0.599f},
        {200, 0.5f, {8, '.', '2'}, "0.2", 0.2f},   // one point only: not "0..2" read as 0
        {200, 1.0f, {'.', '3', '.'}, "1.3", 1.3f},
    };
    for (const Case& c : cases) {
        open({c.value, 0.25f, 0.25f}, c.width);
        // The mode is set by hand because the toggle would normalise the values first: 1, 0.25 and
        // 0.25 would start as 0.667 and not as 1.
        bars.numeric = 1;
        ui::draw(&bars);
        // Even a key the buffer refuses counts as handled, so it does not go on to anything else.
        for (int k : c.keys) EXPECT_TRUE(ui_harness::key(k));
        EXPECT_STREQ(ui::bars_edit_buffer(), c.buffer) << c.width << " " << c.value;
        EXPECT_FLOAT_EQ(bars.values[0], c.result) << c.width << " " << c.value;
        ui::close(&window);
    }
}

TEST_F(WeightBarsTest, MovingBetweenNumberCells) {
    open({0.5f, 0.25f, 0.125f});
    bars.numeric = 1;
    ui::draw(&bars);
    ui_harness::key('1');
    ui_harness::key(KeyRight);
    EXPECT_EQ(bars.current, 1);
    // Moving to another cell loads the buffer with that cell's value, so the digits typed for cell
    // 0 cannot end up in cell 1.
    EXPECT_STREQ(ui::bars_edit_buffer(), "0.25");
    EXPECT_FLOAT_EQ(bars.values[0], 0.51f) << "the typed value stays";
    EXPECT_EQ(cell_difference(0, "0.51", colours::role[2], colours::role[1]), "");
    ui_harness::key(KeyLeft);
    // The second Left finds the first cell already current and stays there.
    ui_harness::key(KeyLeft);
    EXPECT_EQ(bars.current, 0);
    // A press inside the text rectangle of cell 2 (12..20 pixels above the baseline).
    ui_harness::click(bar_x(2) + 10, above_base(15));
    EXPECT_EQ(bars.current, 2);
    EXPECT_STREQ(ui::bars_edit_buffer(), "0.125");
    EXPECT_EQ(cell_difference(2, "0.125", colours::role[6], colours::role[5]), "");
}

// Adds a model with a goal linked to three lower elements, so that weight index i belongs to the
// element in row 1, column i. The widgets loaded and stored here are never shown, since neither
// step needs a window.
class WeightBarsModelTest : public WeightBarsTest {
protected:
    void SetUp() override {
        WeightBarsTest::SetUp();
        model::init_model(m);
        const char* names[4] = {"Goal", "Cost", "Safety", "Comfort"};
        m.grid[0][0] = model::create_element(0, 0, names[0]);
        for (int i = 0; i < 3; ++i) {
            m.grid[1][i] = model::create_element(1, i, names[i + 1]);
            model::connect_elements(m, 0, 0, 1, i);
        }
        goal = m.grid[0][0];
    }
    void TearDown() override {
        model::clear_model(m);
        WeightBarsTest::TearDown();
    }
    model::Model m{};
    model::Element* goal = nullptr;
};

TEST_F(WeightBarsModelTest, LoadTakesWeightsAndNames) {
    // Loading cuts but does not normalise: the weights 2, 0.5 and 0.25 arrive as 1, 0.5 and 0.25.
    goal->direct_weight[0] = 2.0f;
    goal->direct_weight[1] = 0.5f;
    goal->direct_weight[2] = 0.25f;
    WeightBars b{};
    b.kind = WidgetKind::WeightBars;
    ui::bars_load(m, goal, &b, ui::DirectSet);
    ASSERT_EQ(b.count, 3);
    EXPECT_FLOAT_EQ(b.maximum, 1.0f);
    EXPECT_FLOAT_EQ(b.values[0], 1.0f) << "cut to the maximum";
    EXPECT_FLOAT_EQ(b.values[1], 0.5f);
    EXPECT_STREQ(b.labels[2], "Comfort");

    // Pairwise weights of an unfinished matrix are cleared in the element too.
    goal->pairwise_weight[0] = 0.6f;
    goal->pairwise_weight[1] = 0.3f;
    goal->pairwise_weight[2] = 0.1f;
    // Comparisons count elements from 1. Three elements have the pairs 1-2, 1-3 and 2-3, and with
    // the last one missing the matrix is unfinished.
    model::set_comparison(*goal, 1, 2, 2);
    model::set_comparison(*goal, 1, 3, 6);
    ui::bars_load(m, goal, &b, ui::PairwiseSet);
    EXPECT_EQ(b.weight_set, ui::PairwiseSet);
    EXPECT_FLOAT_EQ(b.values[0], 0.0f);
    EXPECT_FLOAT_EQ(goal->pairwise_weight[0], 0.0f);

    // The load above has just cleared this weight, so it must be set again before the completed
    // matrix can show that it is kept.
    goal->pairwise_weight[0] = 0.6f;
    model::set_comparison(*goal, 2, 3, 3);
    ui::bars_load(m, goal, &b, ui::PairwiseSet);
    EXPECT_FLOAT_EQ(b.values[0], 0.6f) << "a complete matrix keeps its weights";

    // Beyond ten lower elements no pairwise weights exist, whatever the codes say.
    static char names[8][4];
    for (int i = 3; i < 11; ++i) {
        // The longest name, "E10", needs all four bytes with its terminator. The array is static,
        // so it is still there when TearDown clears the model.
        std::snprintf(names[i - 3], sizeof names[0], "E%d", i);
        m.grid[1][i] = model::create_element(1, i, names[i - 3]);
        model::connect_elements(m, 0, 0, 1, i);
    }
    ASSERT_EQ(goal->link_count, 11);
    // Sets all 55 pairs of the 11 elements, so that a missing comparison cannot be the reason why
    // the weights are cleared.
    for (int j = 2; j <= 11; ++j)
        for (int i = 1; i < j; ++i) model::set_comparison(*goal, i, j, 1);
    goal->pairwise_weight[0] = 0.6f;
    ui::bars_load(m, goal, &b, ui::PairwiseSet);
    EXPECT_EQ(b.count, 11);
    EXPECT_FLOAT_EQ(b.values[0], 0.0f);

    ui::bars_load(m, nullptr, &b, ui::DirectSet);
    EXPECT_EQ(b.count, 0) << "no element at the cursor";
}

TEST_F(WeightBarsModelTest, StoreWritesNormalisedWeights) {
    WeightBars b{};
    b.kind = WidgetKind::WeightBars;
    b.count = 3;
    b.values[0] = 2.0f;
    b.values[1] = 1.0f;
    b.values[2] = 1.0f;
    // The bars hold 2, 1 and 1, and the element must receive them divided by 4, so callers need
    // not normalise first.
    ui::bars_store(goal, &b, ui::DirectSet);
    EXPECT_FLOAT_EQ(goal->direct_weight[0], 0.5f);
    EXPECT_FLOAT_EQ(goal->direct_weight[2], 0.25f);

    b.values[0] = b.values[1] = b.values[2] = 0;
    ui::bars_store(goal, &b, ui::DirectSet);
    EXPECT_FLOAT_EQ(goal->direct_weight[1], 1.0f / 3.0f) << "all zero: equal weights";

    // A weight already in the element shows what the store does: neither an equal third nor a 0
    // may replace the 0.7.
    goal->pairwise_weight[1] = 0.7f;
    b.kind = WidgetKind::WeightBarsView;
    ui::bars_store(goal, &b, ui::PairwiseSet);
    EXPECT_FLOAT_EQ(goal->pairwise_weight[1], 0.7f) << "the pairwise view invents nothing";

    ui::bars_store(nullptr, &b, ui::DirectSet);  // no element: nothing happens
}

}  // namespace

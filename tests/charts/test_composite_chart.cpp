// The COMPOSITE PRIORITIES window on the scripted screen: opening and its refusals, the
// level selectors, the chart's scale, bar geometry, segments, legend and numbers mode,
// checked at the pixels the layout gives.
#include "charts/composite_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/colours.h"
#include "editor/hierarchy_view.h"
#include "editor/visible.h"
#include "input/keys.h"
#include "model/model.h"
#include "output/report.h"
#include "platform/font8x8.h"
#include "platform/gfx.h"
#include "support/analysis_window_test.h"
#include "support/fixture_model.h"
#include "platform/display.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

namespace cc = composite_chart;
using model::Cell;

// The window stands at (5, 3); the chart at (10, 95) in it.
constexpr int Wx = 5, Wy = 3;
constexpr int AxisX = 58, Bottom = 252, PlotHeight = 157;
constexpr int LegendX = 516;


class CompositeChartTest : public AnalysisWindowTest {
protected:
    void register_window() override {
        cc::reset();
    }

    // Goal over one criterion over n alternatives with equal weights.
    void fan(int n, float weight) {
        add(0, 0, "Goal");
        add(1, 0, "Crit");
        link({0, 0}, {1, 0}, 1.0f);
        for (int a = 0; a < n; ++a) {
            add(2, a, ("A" + std::to_string(a + 1)).c_str());
            link({1, 0}, {2, a}, weight);
        }
    }

    bool open_at(Cell c) {
        cc::open(m, c);
        return ui::top_window() == cc::window();
    }
};

int pixel(int x, int y) { return ui_harness::pixel(Wx + x, Wy + y); }

int count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
    return n;
}

// Whether `text` stands in the 8x8 font with its box's top-left corner at (x, y) of the
// window: exactly the glyph pixels in `colour`, none of the others.
bool text_at(int x, int y, const char* text, int colour = colours::role[2]) {
    for (int i = 0; text[i]; ++i) {
        const std::uint8_t* g = font8x8::glyph(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                const bool set = (g[r] >> (7 - b)) & 1;
                if ((pixel(x + 8 * i + b, y + r) == colour) != set) return false;
            }
    }
    return true;
}

int bar_left(int unit, int i) { return AxisX + unit * (i + 1) + 3 * unit * i; }
int role(int k) { return colours::role[k]; }

// --- opening ------------------------------------------------------------------------------

TEST_F(CompositeChartTest, OpensWithTheDefaultLevelsAndPushesItsState) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(screen_state::top(), screens::Composite);
    EXPECT_EQ(cc::bar_level(), 2);
    EXPECT_EQ(cc::segment_level(), 0);
    const model::CompositeResults& t = *cc::chart()->table;
    ASSERT_EQ(t.x_count, 2);
    EXPECT_NEAR(t.contribution[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(t.contribution[1][0], 0.5f, 1e-6f);
    // Three level buttons in each selector; the chosen ones highlighted.
    EXPECT_EQ(cc::bar_selector()->current, 2);
    EXPECT_EQ(cc::segment_selector()->current, 0);
    EXPECT_EQ(cc::bar_selector()->members[3], nullptr);
    EXPECT_TRUE(text_at(90 + 4, 69 + 1, "1", colours::colour_pair(colours::Normal).foreground));
    // The title bar (3, 3), 622 x 15: its last column is 625, the window's background beside it.
    ASSERT_NE(role(7), role(1));
    EXPECT_EQ(pixel(625, 10), role(7));
    EXPECT_EQ(pixel(626, 10), role(1));
    EXPECT_EQ(pixel(300, 18), role(7));
    EXPECT_EQ(pixel(300, 19), role(1));
    // The model's name and the top element's name beside the overview (3 levels wide).
    EXPECT_TRUE(text_at(88 + 60 + 118, 38, "Goal"));
    EXPECT_TRUE(text_at(10, 38, "Model:"));
    // The overview map: the top element's row is the eleventh (y 25 + 2 * 10), marked.
    EXPECT_EQ(pixel(87, 44), role(3));
    EXPECT_EQ(pixel(88, 45), role(2));       // the goal
    EXPECT_EQ(pixel(108, 45), role(2));      // C1, level 2 of the map
    EXPECT_EQ(pixel(128 + 5, 47), role(2));  // A2, one row further down
    EXPECT_EQ(pixel(128 + 5, 49), role(1));

    ui_harness::key(KeyEsc);
    EXPECT_EQ(ui::top_window(), nullptr);
    EXPECT_EQ(screen_state::top(), screens::AnalysisMenu);
}

TEST_F(CompositeChartTest, RefusesAnEmptyCellAndAFailingTable) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    EXPECT_FALSE(open_at({3, 7}));
    EXPECT_EQ(ui_harness::main_box_text(), "");

    m.grid[1][1]->weighting = model::WeightUndefined;
    EXPECT_FALSE(open_at({0, 0}));
    EXPECT_EQ(ui_harness::main_box_text(), "Undefined weights in element C2");
    EXPECT_EQ(screen_state::top(), screens::AnalysisError);
    ui_harness::key(KeyEnter);
    EXPECT_EQ(screen_state::top(), screens::AnalysisMenu);
}

TEST_F(CompositeChartTest, LevelSelectorsRecomputeRefuseAndKeepTheOldLevelsOnFailure) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    // The top element is a criterion: the goal's level has a button but is refused.
    ASSERT_TRUE(open_at({1, 0}));
    EXPECT_EQ(cc::bar_selector()->current, 2);  // buttons start at the goal's level
    ui_harness::key('1');
    EXPECT_EQ(cc::bar_level(), 2);
    EXPECT_EQ(cc::bar_selector()->current, 2);
    ui_harness::key('c');  // lower case reaches "C" as well
    EXPECT_EQ(cc::segment_level(), 2);
    ui_harness::key('A');
    EXPECT_EQ(cc::segment_level(), 2);
    EXPECT_EQ(cc::segment_selector()->current, 2);
    ui_harness::key(KeyEsc);

    // Bars through the criteria: the spec example's contributions.
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('B');
    EXPECT_EQ(cc::segment_level(), 1);
    const model::CompositeResults& t = *cc::chart()->table;
    EXPECT_NEAR(t.contribution[0][0], 0.42f, 1e-6f);
    EXPECT_NEAR(t.contribution[0][1], 0.08f, 1e-6f);
    EXPECT_NEAR(t.contribution[1][0], 0.18f, 1e-6f);
    EXPECT_NEAR(t.contribution[1][1], 0.32f, 1e-6f);

    // A table that cannot be made keeps both old levels and shows the error.
    m.grid[1][0]->weighting = model::WeightUndefined;
    ui_harness::key('A');
    EXPECT_EQ(ui_harness::main_box_text(), "Undefined weights in element C1");
    ui_harness::key(KeyEnter);
    EXPECT_EQ(screen_state::top(), screens::Composite);
    EXPECT_EQ(cc::segment_level(), 1);
    EXPECT_EQ(cc::segment_selector()->current, 1);
    EXPECT_NEAR(cc::chart()->table->contribution[0][1], 0.08f, 1e-6f);
}

TEST_F(CompositeChartTest, OnlyTheScreenRebuildKeepsTheChosenLevels) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('2');
    ui_harness::key('C');
    ui_harness::key(KeyEsc);
    const screens::Row& row = screens::row(screens::Composite);
    ASSERT_NE(row.behaviour.reopen, nullptr);
    row.behaviour.reopen(screens::Context{m, Cell{0, 0}});
    EXPECT_EQ(cc::bar_level(), 1);
    EXPECT_EQ(cc::segment_level(), 2);
    ui_harness::key(KeyEsc);
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(cc::bar_level(), 2);
    EXPECT_EQ(cc::segment_level(), 0);
}

// --- scale and geometry --------------------------------------------------------------------

TEST_F(CompositeChartTest, ScaleTopAndUnitFollowTheLargestBarAndTheBarCount) {
    struct Case {
        int alternatives;
        float weight;
        float largest_rounded_up;  // the top before the round scale
        int unit;
    } cases[] = {
        {12, 1.0f / 12, 0.1f, 458 / 49},   // all below 0.1: an axis to 0.1
        {10, 0.1f, 0.25f, 458 / 41},       // 0.1 is not below 0.1; ten bars: PWc / 41
        {4, 0.25f, 0.5f, 458 / 17},
        {3, 0.5f, 1.0f, 30},               // three bars: 30 although more room is free
        {2, 1.0f, 1.0f, 30},
        {2, 1.5f, 1.5f, 30},               // above 1: the largest bar itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alternatives);
        model::clear_model(m);
        fan(c.alternatives, c.weight);
        ASSERT_TRUE(open_at({0, 0}));
        const float top = model::nice_scale(0.0f, c.largest_rounded_up).end;
        EXPECT_EQ(cc::chart()->scale_top, top);
        EXPECT_EQ(cc::chart()->unit, c.unit);
        EXPECT_EQ(cc::chart()->visible_bars, c.alternatives);
        // The top tick's label, right-aligned before the axis.
        char label[16];
        std::snprintf(label, sizeof label, "%g", double(top));
        const model::NiceScale s = model::nice_scale(0.0f, c.largest_rounded_up);
        const int y = Bottom - int(float(s.intervals) * s.step * (float(PlotHeight) / top));
        EXPECT_TRUE(text_at(AxisX - 4 - 8 * int(std::strlen(label)), y - 4, label)) << label;
        // The first bar fills its three units and nothing beside them.
        const int left = bar_left(c.unit, 0), right = left + 3 * c.unit, low = Bottom - 20;
        EXPECT_GT(count(left, low, right, Bottom - 1, role(9)), 0);
        EXPECT_EQ(count(left - 1, low, left - 1, Bottom - 1, role(1)), 20);
        EXPECT_EQ(count(right + 1, low, right + 1, Bottom - 1, role(1)), 20);
        ui_harness::key(KeyEsc);
    }
}

TEST_F(CompositeChartTest, FrozenScaleKeepsTheTallerAxisUntilReleased) {
    // Criteria 0.3 / 0.7; four alternatives of 0.25 each.
    hierarchy({0.3f, 0.7f}, {{0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f, 0.25f}});
    ASSERT_TRUE(open_at({0, 0}));
    const float low = model::nice_scale(0.0f, 0.5f).end;
    EXPECT_EQ(cc::chart()->scale_top, low);
    ui_harness::key('2');  // bars: the criteria, up to 0.7
    EXPECT_EQ(cc::chart()->scale_top, 1.0f);
    ui_harness::key(1033);  // Alt+F
    EXPECT_TRUE(cc::frozen());
    EXPECT_GT(cc::freeze_button()->id, 0);
    ui_harness::key('3');
    EXPECT_EQ(cc::chart()->scale_top, 1.0f);
    ui_harness::key(1033);
    EXPECT_FALSE(cc::frozen());
    EXPECT_EQ(cc::chart()->scale_top, low);
}

TEST_F(CompositeChartTest, AnInfiniteWeightFromADamagedFileStillDrawsAFiniteAxis) {
    hierarchy({0.5f, 0.5f}, {{INFINITY, 0.5f}, {0.5f, 0.5f}});
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_TRUE(std::isfinite(cc::chart()->scale_top));
    // The infinite bar fills the plot up to its top and no further.
    const int left = bar_left(30, 0);
    EXPECT_GT(count(left, Bottom - PlotHeight, left + 90, Bottom - PlotHeight + 5, role(9)), 0);
    EXPECT_EQ(count(left, 60, left + 90, 88, role(9)), 0);
}

// --- bars and legend ---------------------------------------------------------------------

TEST_F(CompositeChartTest, SegmentsStackFromTheLastWithThePlatformPatterns) {
    // Segment k of the legend: pattern number k mod 20 of this list, colour role 9 + k mod 7.
    const int patterns[20] = {4, 11, 6, 7, 5, 8, 9, 2, 4, 11, 6, 7, 5, 8, 9, 2, 4, 11, 6, 7};
    struct Case {
        int segments;
        float value;
    } cases[] = {
        {8, 0.125f},     // one alternative through eight criteria: a full bar
        {24, 0.03125f},  // the goal's bar split into 24 alternatives: styles after the 20th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        model::clear_model(m);
        if (c.segments == 8) {
            add(0, 0, "Goal");
            add(2, 0, "Only");
            for (int i = 0; i < 8; ++i) {
                add(1, i, ("C" + std::to_string(i + 1)).c_str());
                link({0, 0}, {1, i}, c.value);
                link({1, i}, {2, 0}, 1.0f);
            }
            ASSERT_TRUE(open_at({0, 0}));
            ui_harness::key('B');
        } else {
            fan(c.segments, c.value);
            ASSERT_TRUE(open_at({0, 0}));
            ui_harness::key('1');
            ui_harness::key('C');
        }
        ASSERT_EQ(cc::chart()->visible_segments, c.segments);
        ASSERT_EQ(cc::chart()->scale_top, 1.0f);
        const int left = bar_left(30, 0), right = left + 90;
        const std::vector<std::uint8_t> shown = ui_harness::snapshot();

        // The same rectangles filled by the platform, over the cleared plot.
        gfx::set_viewport(Wx, Wy, 639, 349, false);
        int y0 = Bottom - 1;
        float sum = 0.0f;
        for (int k = c.segments - 1; k >= 0; --k) {
            sum += c.value;
            int y1 = Bottom - 1 - int(float(PlotHeight) * sum / 1.0f);
            if (sum == 1.0f) ++y1;
            gfx::set_fill_style(gfx::SolidFill, role(1));
            gfx::bar(left, y1, right, y0);
            gfx::set_fill_style(patterns[k % 20], role(9 + k % 7));
            gfx::bar(left, y1, right, y0);
            for (int y = y1 + 1; y <= y0; ++y) {
                for (int x = left; x <= right; ++x) {
                    const int at = (Wy + y) * 640 + Wx + x;
                    ASSERT_EQ(shown[at], ui_harness::pixel(Wx + x, Wy + y))
                        << "segment " << k << " at " << x << "," << y;
                }
            }
            y0 = y1;
        }
        // A full bar ends one pixel lower than 1.0 computes.
        if (sum == 1.0f) {
            EXPECT_EQ(y0, Bottom - PlotHeight);
        }
        ui_harness::key(KeyEsc);
    }
}

// The top row of a bar is (Bottom - 1) - PH * sum / top, truncated, and one row lower for
// a sum of exactly 1.0: a full bar stops just under the axis top.
TEST_F(CompositeChartTest, ABarOfExactlyOneEndsOneRowBelowTheTop) {
    struct Case {
        int alternatives;   // under one criterion, each of the weight
        float weight;
        bool eight_segments;  // one alternative through eight criteria of 0.125 instead
        int top_row;
    } cases[] = {
        {1, 1.0f, false, Bottom - PlotHeight},
        {1, 0.0f, true, Bottom - PlotHeight},
        {2, 0.5f, false, Bottom - 1 - int(PlotHeight * 0.5f)},
        {1, 0.999f, false, Bottom - 1 - int(PlotHeight * 0.999f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << (c.eight_segments ? " in eight" : ""));
        model::clear_model(m);
        if (c.eight_segments) {
            add(0, 0, "Goal");
            add(2, 0, "Only");
            for (int i = 0; i < 8; ++i) {
                add(1, i, ("C" + std::to_string(i + 1)).c_str());
                link({0, 0}, {1, i}, 0.125f);
                link({1, i}, {2, 0}, 1.0f);
            }
        } else {
            fan(c.alternatives, c.weight);
        }
        ASSERT_TRUE(open_at({0, 0}));
        if (c.eight_segments) ui_harness::key('B');
        const int unit = cc::chart()->unit;
        const int left = bar_left(unit, 0), right = left + 3 * unit;
        int top = Bottom - 1 - PlotHeight;   // the highest row a bar may reach
        while (top < Bottom && count(left, top, right, top, role(1)) == right - left + 1) ++top;
        EXPECT_EQ(top, c.top_row);
        ui_harness::key(KeyEsc);
    }
}

TEST_F(CompositeChartTest, EqualLevelsGiveOneSegmentPerBar) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('C');
    const int unit = cc::chart()->unit;
    for (int i = 0; i < 2; ++i) {
        const int left = bar_left(unit, i), right = left + 3 * unit;
        EXPECT_GT(count(left, Bottom - 70, right, Bottom - 1, role(9 + i)), 0) << i;
        EXPECT_EQ(count(left, Bottom - 70, right, Bottom - 1, role(9 + (1 - i))), 0) << i;
    }
}

TEST_F(CompositeChartTest, ATinySegmentIsNotDrawnButKeepsItsLegendStyle) {
    // A1 gets exactly 0.005 through C1; A2 0.995 through C2.
    hierarchy({0.005f, 0.995f}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('B');
    ASSERT_EQ(cc::chart()->table->contribution[0][0], 0.005f);
    const int unit = cc::chart()->unit;
    const int a1 = bar_left(unit, 0), a2 = bar_left(unit, 1);
    EXPECT_EQ(count(a1, Bottom - PlotHeight, a1 + 3 * unit, Bottom - 1, role(1)),
              (3 * unit + 1) * PlotHeight);
    EXPECT_GT(count(a2, Bottom - 100, a2 + 3 * unit, Bottom - 1, role(10)), 0);
    EXPECT_EQ(count(a2, Bottom - PlotHeight, a2 + 3 * unit, Bottom - 1, role(9)), 0);
    // Legend: C1 in the first style, C2 in the second, each with its name.
    EXPECT_GT(count(LegendX, 105, LegendX + 16, 115, role(9)), 0);
    EXPECT_GT(count(LegendX, 115, LegendX + 16, 125, role(10)), 0);
    EXPECT_TRUE(text_at(LegendX + 24, 105, "C1"));
    EXPECT_TRUE(text_at(LegendX + 24, 115, "C2"));
}

TEST_F(CompositeChartTest, LegendEndsInDotsAndBarNamesStandVerticallyUnderTheBars) {
    // 21 alternatives as segments of the goal's single bar.
    fan(21, 1.0f / 21);
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('1');
    ui_harness::key('C');
    EXPECT_TRUE(text_at(LegendX + 24, 95 + 10 * 20, "A20"));
    EXPECT_TRUE(text_at(LegendX, 95 + 10 * 21, "..."));
    EXPECT_EQ(count(LegendX + 24, 95 + 10 * 21, LegendX + 60, 95 + 10 * 22, role(2)), 0);
    // "Goal" written upwards: 8 pixels wide, 32 high, starting 10 right of the bar's edge.
    const int x = bar_left(30, 0) + 10, y = Bottom + 4;
    EXPECT_GT(count(x, y, x + 7, y + 31, role(2)), 20);
    EXPECT_EQ(count(x + 8, y, x + 20, y + 31, role(2)), 0);
}

// --- numbers mode ---------------------------------------------------------------------------

TEST(CompositeNumbers, TextIsThreeDigitsCutToFiveWithoutLeadingZeroWhenNarrow) {
    struct Case {
        float value;
        bool narrow;
        const char* text;
    } cases[] = {
        {0.0f, false, "0"},      {0.0f, true, ".0"},     {0.25f, false, "0.25"},
        {0.25f, true, ".25"},    {1.0f / 3, false, "0.333"}, {1.0f / 3, true, ".333"},
        {0.0423f, false, "0.042"}, {0.0423f, true, ".042"}, {1.5e-5f, false, "1.5e-"},
        {1.0f, true, "1"},       {0.5f, true, ".5"},     {12.5f, true, "12.5"},
    };
    for (const Case& c : cases) {
        char out[6];
        composite_chart::number_text(c.value, c.narrow, out);
        EXPECT_STREQ(out, c.text) << c.value << (c.narrow ? " narrow" : "");
    }
}

TEST_F(CompositeChartTest, NarrowNumbersWriteZeroAsDotZero) {
    // Ten alternatives: the first five through C1 only, the others through C2 only.
    hierarchy({0.5f, 0.5f}, {{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}});
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('B');
    ui_harness::key(1034);  // Alt+G
    ASSERT_EQ(cc::chart()->numbers, 1);
    const int unit = cc::chart()->unit;
    ASSERT_EQ(unit, 11);
    // Two rows standing on the axis: C1 at y 230, C2 at 240; names after the columns.
    EXPECT_TRUE(text_at(bar_left(unit, 0), 230, ".1"));
    EXPECT_TRUE(text_at(bar_left(unit, 0), 240, ".0"));
    EXPECT_TRUE(text_at(bar_left(unit, 9), 230, ".0"));
    EXPECT_TRUE(text_at(bar_left(unit, 9), 240, ".1"));
    const int names = AxisX + 41 * unit + 16 - 2 + 8;
    EXPECT_TRUE(text_at(names, 230, "C1"));
    EXPECT_TRUE(text_at(names, 240, "C2"));

    // Back to bars: the plot shows segments again.
    ui_harness::key(1034);
    EXPECT_EQ(cc::chart()->numbers, 0);
    EXPECT_GT(count(bar_left(unit, 0), Bottom - 30, bar_left(unit, 0) + 33, Bottom - 1, role(9)), 0);
}

TEST_F(CompositeChartTest, CrowdedColumnsStaggerTheirNumbersOverTwoOrThreeLines) {
    struct Case {
        int alternatives;
        int unit, lines;
        const char* text;
    } cases[] = {
        {20, 458 / 81, 2, ".05"},
        {24, 458 / 97, 3, ".041"},  // 1/24 = 0.0417, cut to five characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alternatives);
        model::clear_model(m);
        fan(c.alternatives, 1.0f / float(c.alternatives));
        ASSERT_TRUE(open_at({0, 0}));
        if (!cc::chart()->numbers) ui_harness::key(1034);
        ASSERT_EQ(cc::chart()->unit, c.unit);
        // One row (the goal); column k drops (k mod lines) lines from the lowest.
        for (int k = 0; k < c.lines + 1; ++k)
            EXPECT_TRUE(text_at(bar_left(c.unit, k), 240 - 10 * (k % c.lines), c.text)) << k;
        // The row's name on the top line, a dotted line from the axis just above it.
        const int name_x = AxisX + (4 * c.alternatives + 1) * c.unit + 16 - 2;
        const int y = Bottom - 10 * c.lines - 2;
        EXPECT_TRUE(text_at(name_x + 8, y, "Goal"));
        EXPECT_EQ(pixel(AxisX + 1, y - 2), role(2));
        EXPECT_GT(count(AxisX, y - 2, name_x, y - 2, role(1)), 0);  // dotted, not solid
        ui_harness::key(KeyEsc);
    }
}

TEST_F(CompositeChartTest, NumbersScrollFromTheRowsOnTheAxisToTheFirst) {
    // The goal's bar split into its 20 alternatives: 15 rows fit.
    fan(20, 0.05f);
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('1');
    ui_harness::key('C');
    ui_harness::key(1034);
    const int value_x = bar_left(30, 0), name_x = AxisX + 5 * 30 + 16 - 2 + 8;
    // Reset: the last 15 rows, the last on the axis (row j at y = 50 + 10 j).
    EXPECT_TRUE(text_at(value_x, 240, "0.05"));
    EXPECT_TRUE(text_at(name_x, 240, "A20"));
    EXPECT_TRUE(text_at(name_x, 100, "A6"));
    EXPECT_EQ(count(name_x, 88, name_x + 30, 97, role(2)), 0);  // A5 is scrolled out
    ScrollBar* bar = cc::scroll_bar();
    EXPECT_EQ(bar->no_thumb, 0);
    EXPECT_EQ(bar->page, 15);
    EXPECT_EQ(bar->total, 20);
    EXPECT_EQ(bar->position, 5);
    // To the first rows with the scroll bar's keys.
    for (int i = 0; i < 5; ++i) ui_harness::key(KeyUp);
    EXPECT_EQ(bar->position, 0);
    EXPECT_TRUE(text_at(name_x, 100, "A1"));
    EXPECT_TRUE(text_at(name_x, 240, "A15"));

    // A box over the chart: closing it repaints the chart exactly, and the scroll bar still
    // answers at its place (its lower arrow box, 10 pixels above its bottom end at y 250).
    const std::vector<std::uint8_t> before = ui_harness::snapshot();
    ui::message_box("A box over the chart", 300, 150);
    screen_state::push(screens::Box);
    ui_harness::key(KeyEnter);
    ASSERT_EQ(ui::top_window(), cc::window());
    EXPECT_EQ(ui_harness::first_difference(before, ui_harness::snapshot()), "");
    // One over the window's right edge: the plot cleared in the repair leaves the frame.
    ui::message_box("A box reaching over the right edge of the window", 400, 150);
    screen_state::push(screens::Box);
    ui_harness::key(KeyEnter);
    EXPECT_EQ(ui_harness::first_difference(before, ui_harness::snapshot()), "");
    ui_harness::click(Wx + bar->x + 7, Wy + 245);
    EXPECT_EQ(bar->position, 1);
    EXPECT_TRUE(text_at(name_x, 100, "A2"));
    // The wheel over the table scrolls it as the bar does, a row a notch.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ui_harness::wheel(Wx + name_x + 10, Wy + 150, display::WheelDown));
    EXPECT_EQ(bar->position, 3);
    EXPECT_TRUE(text_at(name_x, 100, "A4"));
    EXPECT_TRUE(ui_harness::wheel(Wx + name_x + 10, Wy + 150, display::WheelUp));
    EXPECT_EQ(bar->position, 2);
}

TEST_F(CompositeChartTest, HiddenElementsAreLeftOutOnlyWhileTheSelectionIsInForce) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f, 0.0f}, {0.2f, 0.4f, 0.4f}});
    m.grid[2][0]->hidden = 1;
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(cc::chart()->visible_bars, 3);
    ui_harness::key(KeyEsc);
    editor::set_visible_choice(editor::ShowSelected);
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(cc::chart()->visible_bars, 2);
    EXPECT_EQ(cc::chart()->bar_count, 3);
    EXPECT_GT(cc::visible_button()->id, 0);
    // The hidden bar A1 (0.5) still counts for the scale; A2 (0.34) alone would give 0.6.
    EXPECT_EQ(cc::chart()->scale_top, 1.0f);
}

TEST_F(CompositeChartTest, SButtonOpensTheVisibleElementsDialogAndTheChartFollowsIt) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f, 0.0f}, {0.2f, 0.4f, 0.4f}});
    m.grid[2][0]->hidden = 1;  // the dialog starts with A1's mark blank
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(cc::visible_button()->id, 0);
    ui_harness::key(1031);  // Alt+S: the chart's "S"
    EXPECT_EQ(screen_state::top(), screens::Ratings);
    ui_harness::click(100 + 96 + 10, 30 + 25 + 5);  // the dialog's "Selected"
    EXPECT_EQ(editor::visible_choice(), editor::ShowSelected);
    ui_harness::key(KeyEsc);
    ASSERT_EQ(ui::top_window(), cc::window());
    EXPECT_EQ(screen_state::top(), screens::Composite);
    EXPECT_GT(cc::visible_button()->id, 0);
    EXPECT_EQ(cc::chart()->visible_bars, 2);
    // A2 (0.34 of the 1.0 axis) is now the first bar drawn, 53 pixels high, not A1 (0.5).
    const int left = bar_left(30, 0), top = Bottom - 1 - int(157 * 0.34f);
    EXPECT_EQ(count(left, Bottom - PlotHeight, left + 90, top - 1, role(1)), 91 * (top - 95));
    EXPECT_GT(count(left, top, left + 90, Bottom - 1, role(9)), 0);
}

TEST_F(CompositeChartTest, ReportOfTheScreenIsTheTableTheChartShows) {
    hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.2f, 0.8f}});
    const screens::Row& row = screens::row(screens::Composite);
    ASSERT_NE(row.behaviour.report, nullptr);
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key('B');
    std::string chart_report, expected;
    row.behaviour.report(screens::Context{m, Cell{0, 0}}, chart_report, false);
    model::CompositeResults table;
    ASSERT_EQ(cc::compute_table(m, {0, 0}, 2, 1, table), 0);
    report::composite_report(m, "", {0, 0}, 2, 1, table, false, false, expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(chart_report, expected);
}

}  // namespace

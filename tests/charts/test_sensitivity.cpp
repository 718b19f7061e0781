// The SENSITIVITY ANALYSIS window on the scripted screen: opening and its refusals, the
// chooser, and the graph's curves, legend, scales and present-value line in weight,
// stepped and rating modes, checked at the pixels the layout gives.
#include "charts/sensitivity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/colours.h"
#include "editor/hierarchy_view.h"
#include "editor/visible.h"
#include "input/keys.h"
#include "model/model.h"
#include "platform/font8x8.h"
#include "support/analysis_window_test.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

namespace sc = sensitivity_chart;
using model::Cell;

// The window stands at (5, 5); the graph at (215, 50) 395 x 200 in it.
constexpr int Wx = 5, Wy = 5;
constexpr int X = 239, Y = 240, PW = 291, PH = 190;
constexpr int LegendX = 538;


int pixel(int x, int y) { return ui_harness::pixel(Wx + x, Wy + y); }
int role(int k) { return colours::role[k]; }

// Whether `text` stands in the 8x8 font with its box's top-left corner at (x, y) of the
// window: exactly the glyph pixels in `colour`.
bool text_at(int x, int y, const char* text, int colour = colours::role[2]) {
    for (int i = 0; text[i]; ++i) {
        const std::uint8_t* g = font8x8::glyph(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if ((pixel(x + 8 * i + b, y + r) == colour) != (((g[r] >> (7 - b)) & 1) != 0)) return false;
    }
    return true;
}

// A curve passes (x, y) when a pixel in its colours lies there or one row off. Curves
// drawn later cover it where they cross: with `later` curves after it, theirs count too.
bool on_curve(int x, int y, int k, int later = 0) {
    for (int dy = -1; dy <= 1; ++dy) {
        const int p = pixel(x, y + dy);
        if (p == role(0)) return true;
        for (int i = k; i <= k + later; ++i)
            if (p == sc::curve_colour(i)) return true;
    }
    return false;
}

bool full_line_at(int x) {
    for (int y = Y - PH; y <= Y; ++y)
        if (pixel(x, y) != role(2)) return false;
    return true;
}

int height_of(float v, float top) { return Y - int(double(v) * PH / double(top)); }

class SensitivityTest : public AnalysisWindowTest {
protected:
    void register_window() override {
        sc::reset();
    }

    // A link from `upper` to `lower`, the upper element weighted directly (normalised
    // when the weights are validated).
    void link(Cell upper, Cell lower, float weight) override {
        ASSERT_TRUE(model::connect_elements(m, upper.level, upper.position, lower.level, lower.position));
        model::Element* e = m.grid[upper.level][upper.position];
        e->weighting = model::WeightDirectStale;
        e->direct_weight[e->link_count - 1] = weight;
    }
    // Goal over one value-function attribute E (range lo..hi, linear) over alternatives
    // with the given ratings.
    void rated(float lo, float hi, std::initializer_list<float> ratings) {
        add(0, 0, "Goal");
        model::Element* e = add(1, 0, "E");
        link({0, 0}, {1, 0}, 1.0f);
        int a = 0;
        for (float r : ratings) {
            model::Element* alt = add(2, a, ("A" + std::to_string(a + 1)).c_str());
            ASSERT_TRUE(model::connect_elements(m, 1, 0, 2, a));
            model::set_rating(*alt, "E", r);
            ++a;
        }
        e->weighting = model::WeightValueFunction;
        e->vf_curve = model::CurveLinearY;
        e->vf_param[model::VfMin] = lo;
        e->vf_param[model::VfMax] = hi;
    }

    bool open_at(Cell c) {
        sc::open(m, c);
        return ui::top_window() == sc::window();
    }
    float top() const {
        float largest = 0.0f;
        const model::SensitivityResults& r = sc::results();
        for (int p = 0; p < r.point_count; ++p)
            for (int a = 0; a < r.alternative_count; ++a) largest = std::max(largest, r.priority[p][a]);
        return model::nice_scale(0.0f, largest).end;
    }
};

// --- opening ------------------------------------------------------------------------------

TEST_F(SensitivityTest, OpensOnlyForAnElementWithTwoUsableLowerElements) {
    struct Case {
        const char* what;
        Cell cell;
        bool undefined_goal;
        bool opens;
        const char* box;
    } cases[] = {
        {"empty cell", {3, 7}, false, false, ""},
        {"one lower element: silently nothing", {1, 1}, false, false, ""},
        {"undefined weights", {0, 0}, true, false, "Undefined weights in element Goal"},
        {"usable", {0, 0}, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hierarchy({0.6f, 0.4f}, {{0.7f, 0.3f}, {0.0f, 1.0f}});
        if (c.undefined_goal) m.grid[0][0]->weighting = model::WeightUndefined;
        EXPECT_EQ(open_at(c.cell), c.opens);
        EXPECT_EQ(ui_harness::main_box_text(), c.box);
        if (*c.box) {
            EXPECT_EQ(screen_state::top(), screens::AnalysisError);
            ui_harness::key(KeyEnter);
        }
        if (c.opens) {
            EXPECT_EQ(screen_state::top(), screens::Sensitivity);
            EXPECT_EQ(sc::chosen(), 0);
            EXPECT_STREQ(sc::caption(), "weight of element C1");
            EXPECT_TRUE(text_at(285, 265, "weight of element C1"));
            ui_harness::key(KeyEsc);
        }
        EXPECT_EQ(ui::top_window(), nullptr);
        EXPECT_EQ(screen_state::top(), screens::AnalysisMenu);
        model::clear_model(m);
    }
}

// --- weight mode ------------------------------------------------------------------------------

TEST_F(SensitivityTest, WeightModeDrawsStraightLinesAndThePresentWeightForEachChoice) {
    // At weight 0 of C1 only C2 counts (0.6, 0.4), at weight 1 only C1 (0.9, 0.1).
    hierarchy({0.6f, 0.4f}, {{0.9f, 0.1f}, {0.6f, 0.4f}});
    ASSERT_TRUE(open_at({0, 0}));
    struct Case {
        int index;
        float present;
        const char* caption;
    } cases[] = {{0, 0.6f, "weight of element C1"}, {1, 0.4f, "weight of element C2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index == 1) ui_harness::key(KeyDown);
        ASSERT_EQ(sc::chosen(), c.index);
        EXPECT_EQ(sc::graph_mode(m, *m.grid[0][0]), sc::WeightMode);
        EXPECT_STREQ(sc::caption(), c.caption);
        const model::SensitivityResults& r = sc::results();
        ASSERT_EQ(r.point_count, 2);
        EXPECT_FLOAT_EQ(r.present_value, c.present);
        const int line = X + int(c.present * PW);
        EXPECT_TRUE(full_line_at(line));
        const float t = top();
        for (int a = 0; a < 2; ++a)
            for (int j = 0; j <= 10; ++j) {
                const int x = X + j * PW / 10;
                if (x == line) continue;
                const float v = r.priority[0][a] + (r.priority[1][a] - r.priority[0][a]) * float(j) / 10.0f;
                EXPECT_TRUE(on_curve(x, height_of(v, t), a)) << "alternative " << a << " at " << j;
            }
        // The horizontal scale of weights: "0.5" centred under its tick.
        EXPECT_TRUE(text_at(X + int(0.5f * PW) - 12, Y + 4, "0.5"));
    }
}

TEST_F(SensitivityTest, ABrokenChoiceShowsTheErrorAndKeepsThePreviousOne) {
    hierarchy({0.6f, 0.4f}, {{0.9f, 0.1f}, {0.6f, 0.4f}});
    ASSERT_TRUE(open_at({0, 0}));
    const int present_line = X + int(0.6f * PW);
    m.grid[1][1]->weighting = model::WeightUndefined;
    ui_harness::key(KeyDown);
    EXPECT_EQ(ui_harness::main_box_text(), "Undefined weights in element C2");
    ui_harness::key(KeyEnter);
    EXPECT_EQ(screen_state::top(), screens::Sensitivity);
    EXPECT_EQ(sc::chosen(), 0);
    EXPECT_EQ(*sc::chooser()->i, 0);
    // The first lower box is highlighted again, the second is not; the graph is unchanged.
    const int selected = colours::colour_pair(colours::Selected).background;
    EXPECT_EQ(pixel(102 + 70, 30 + 12 * 4 + 5), selected);
    EXPECT_NE(pixel(102 + 70, 30 + 12 * 5 + 5), selected);
    EXPECT_TRUE(full_line_at(present_line));
}

// --- legend and hidden alternatives ---------------------------------------------------------

TEST_F(SensitivityTest, LegendEndsInDotsAndTheAlternativesPastItGetNoCurve) {
    // C1 leads to A30 alone, C2 to A1..A29: A30's curve would be the diagonal.
    add(0, 0, "Goal");
    add(1, 0, "C1");
    add(1, 1, "C2");
    link({0, 0}, {1, 0}, 0.2f);
    link({0, 0}, {1, 1}, 0.8f);
    for (int a = 0; a < 30; ++a) add(2, a, ("A" + std::to_string(a + 1)).c_str());
    link({1, 0}, {2, 29}, 1.0f);
    for (int a = 0; a < 29; ++a) link({1, 1}, {2, a}, 1.0f);
    ASSERT_TRUE(open_at({0, 0}));
    ASSERT_EQ(sc::results().alternative_count, 30);
    // 26 entries from y 60 to 310; the 27th row would reach the window's last line.
    EXPECT_TRUE(text_at(LegendX + 24, 305, "A26"));
    EXPECT_TRUE(text_at(LegendX, 317, "..."));
    const float t = top();
    for (int j : {4, 5, 7}) {
        const int x = X + j * PW / 10;
        const int y = height_of(float(j) / 10.0f, t);
        for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(pixel(x, y + dy), role(1)) << j;
    }
}

TEST_F(SensitivityTest, AHiddenAlternativeTakesNeitherCurveNorLegendNorStyle) {
    // A1 stands high at 0.8..0.9, A2 and A3 low.
    hierarchy({0.5f, 0.5f}, {{0.8f, 0.1f, 0.1f}, {0.9f, 0.05f, 0.05f}});
    m.grid[2][0]->hidden = 1;
    editor::set_visible_choice(editor::ShowSelected);
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_TRUE(text_at(LegendX + 24, 55, "A2"));
    EXPECT_TRUE(text_at(LegendX + 24, 65, "A3"));
    EXPECT_EQ(pixel(LegendX + 30, 75), role(1));  // no third entry
    // A3 is curve 1: pattern 0xAAAA in colour 9 over the solid line in role 0.
    for (int i = 0; i <= 16; ++i) {
        const bool set = (0xAAAA >> (15 - i % 16)) & 1;
        EXPECT_EQ(pixel(LegendX + i, 70), set ? sc::curve_colour(1) : role(0)) << i;
    }
    const float t = top();
    const model::SensitivityResults& r = sc::results();
    const int x = X + PW / 4;
    const int y = height_of((3 * r.priority[0][0] + r.priority[1][0]) / 4.0f, t);
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(pixel(x, y + dy), role(1));

    // With every alternative shown, A1 is curve 0 and first in the legend.
    ui_harness::key(KeyEsc);
    editor::set_visible_choice(editor::ShowAll);
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_TRUE(text_at(LegendX + 24, 55, "A1"));
    EXPECT_TRUE(on_curve(x, y, 0));
}

// --- rating mode ---------------------------------------------------------------------------

TEST_F(SensitivityTest, RatingModeLimitsAPresentRatingToTheNearerEndOfTheRange) {
    rated(5.0f, 90.0f, {120.0f, 0.0f, 50.0f});
    ASSERT_TRUE(open_at({1, 0}));
    struct Case {
        int index;
        float limited;
        int line;
        const char* caption;
    } cases[] = {{0, 90.0f, X + PW, "E of alternative A1"}, {1, 5.0f, X, "E of alternative A2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index == 1) ui_harness::key(KeyDown);
        ASSERT_EQ(sc::chosen(), c.index);
        EXPECT_EQ(sc::graph_mode(m, *m.grid[1][0]), sc::RatingMode);
        EXPECT_STREQ(sc::caption(), c.caption);
        EXPECT_FLOAT_EQ(sc::results().present_value, c.limited);
        EXPECT_TRUE(full_line_at(c.line));
        EXPECT_FALSE(full_line_at(X - 17));  // where an unlimited 0 would stand
    }
    // The ratings of the others are left as they were.
    float rating = 0.0f;
    ASSERT_TRUE(model::find_rating(*m.grid[2][0], *m.grid[1][0], rating));
    EXPECT_FLOAT_EQ(rating, 120.0f);
}

TEST_F(SensitivityTest, RatingLabelsStandWhereTheirRatingsLieOnTheCurve) {
    // The scale runs 0..90 in tens; the curve spans 5..90, and so do the labels.
    rated(5.0f, 90.0f, {50.0f, 20.0f});
    ASSERT_TRUE(open_at({1, 0}));
    const int ten = X + int(5.0 * PW / 85.0);
    for (int y = Y - 2; y <= Y + 2; ++y) EXPECT_EQ(pixel(ten, y), role(2)) << y;
    EXPECT_TRUE(text_at(ten - 8, Y + 4, "10"));
    EXPECT_TRUE(text_at(X + PW - 8, Y + 4, "90"));
    EXPECT_FALSE(text_at(X - 4, Y + 4, "0"));  // 0 lies outside the range
    // The chosen alternative's curve runs from its priority at 5 to that at 90.
    const model::SensitivityResults& r = sc::results();
    const float t = top();
    EXPECT_TRUE(on_curve(X + 1, height_of(r.priority[0][0], t), 0));
    EXPECT_TRUE(on_curve(X + PW - 1, height_of(r.priority[1][0], t), 0));
}

TEST_F(SensitivityTest, EveryValueZeroKeepsAUnitAxisWithTheCurvesOnItsFloor) {
    // Both criteria give every alternative the value of a rating at the range minimum: 0.
    add(0, 0, "Goal");
    for (int c = 0; c < 2; ++c) {
        model::Element* e = add(1, c, c == 0 ? "C1" : "C2");
        link({0, 0}, {1, c}, 0.5f);
        e->weighting = model::WeightValueFunction;
        e->vf_curve = model::CurveLinearY;
        e->vf_param[model::VfMin] = 0.0f;
        e->vf_param[model::VfMax] = 10.0f;
    }
    for (int a = 0; a < 2; ++a) {
        model::Element* alt = add(2, a, a == 0 ? "A1" : "A2");
        for (int c = 0; c < 2; ++c) {
            ASSERT_TRUE(model::connect_elements(m, 1, c, 2, a));
            model::set_rating(*alt, c == 0 ? "C1" : "C2", 0.0f);
        }
    }
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(sc::results().priority[1][0], 0.0f);
    EXPECT_TRUE(text_at(X - 12, Y - PH - 4, "1"));
    EXPECT_TRUE(text_at(X - 28, Y - PH / 2 - 4, "0.5"));
    for (int j : {2, 8}) EXPECT_TRUE(on_curve(X + j * PW / 10, Y, 0, 1)) << j;
}

// --- stepped mode ---------------------------------------------------------------------------

TEST_F(SensitivityTest, SteppedModeDrawsThePointsAtTheirWeightsAndClosesItsBox) {
    m.conversion_mode = model::AhpToValue;
    add(0, 0, "Goal");
    add(1, 0, "C1");
    add(1, 1, "C2");
    link({0, 0}, {1, 0}, 0.7f);
    link({0, 0}, {1, 1}, 0.3f);
    for (int a = 0; a < 3; ++a) add(2, a, ("A" + std::to_string(a + 1)).c_str());
    const float c1[3] = {0.5f, 0.3f, 0.2f}, c2[3] = {0.2f, 0.3f, 0.5f};
    for (int a = 0; a < 3; ++a) link({1, 0}, {2, a}, c1[a]);
    for (int a = 0; a < 3; ++a) link({1, 1}, {2, a}, c2[a]);
    ASSERT_TRUE(open_at({1, 0}));
    EXPECT_EQ(sc::graph_mode(m, *m.grid[1][0]), sc::SteppedMode);
    // "Computing..." came and went: only the window's state is on the analysis menu.
    EXPECT_FALSE(ui::is_open(ui::notice_window()));
    EXPECT_EQ(screen_state::depth(), 2);
    EXPECT_EQ(screen_state::top(), screens::Sensitivity);

    const model::SensitivityResults& r = sc::results();
    ASSERT_GT(r.point_count, 4);
    const float t = top();
    const int present_line = X + int(0.5f * PW);
    for (int p = 1; p + 1 < r.point_count; ++p) {
        const int x = X + int(double(PW) * r.x[p]);
        if (x == present_line) continue;
        for (int a = 0; a < 3; ++a)
            EXPECT_TRUE(on_curve(x, height_of(r.priority[p][a], t), a, 2 - a)) << "point " << p << " alternative " << a;
    }
}

}  // namespace

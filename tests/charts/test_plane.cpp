// The PRIORITY PLANE window on the scripted screen: opening and its error box, the axis
// entries, the lists and their keys, inverted axes, the squares of the plot and the
// caption, checked at the pixels the layout gives.
#include "charts/plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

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

using model::Cell;

// The window stands at (5, 5); the plot's origin at (124, 270) in it, 296 x 210 pixels
// for the value ranges.
constexpr int Wx = 5, Wy = 5;
// Window pixels with y counted downwards, so a larger Y value lies at Oy minus its share of YSpan,
// while X shares are added to Ox.
constexpr int Ox = 124, Oy = 270, XSpan = 296, YSpan = 210;
constexpr int KeyAltX = 1045, KeyAltY = 1021;

// Takes window coordinates; the harness works in screen coordinates, so the window's corner is
// added here.
int pixel(int x, int y) { return ui_harness::pixel(Wx + x, Wy + y); }
int role(int k) { return colours::role[k]; }

// Compares in both directions: a glyph pixel without the colour fails, and so does a pixel in that
// colour where the glyph is blank. Leftover text under the string is therefore caught if it has
// the same colour. Bit 7 of a glyph row is the leftmost column, and characters stand 8 pixels
// apart. An empty string matches anywhere.
bool text_at_screen(int x, int y, const char* text, int colour) {
    for (int i = 0; text[i]; ++i) {
        // The cast keeps characters above 127 from turning negative where char is signed.
        const std::uint8_t* g = font8x8::glyph(static_cast<unsigned char>(text[i]));
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b)
                if ((ui_harness::pixel(x + 8 * i + b, y + r) == colour) != (((g[r] >> (7 - b)) & 1) != 0))
                    return false;
    }
    return true;
}
bool text_at(int x, int y, const char* text, int colour = colours::role[2]) {
    return text_at_screen(Wx + x, Wy + y, text, colour);
}
// A "%.5g" label centred on x with its top at y.
bool centred_at(int x, int y, const char* text) {
    // Half of an 8-pixel character is 4, so "0.02" with four characters starts 16 pixels left of
    // x.
    return text_at(x - int(std::strlen(text)) * 4, y, text);
}

// Both corners are included: (10, 30) to (81, 39) covers 72 x 10 pixels.
int count(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
    return n;
}

// Builds small hierarchies in the model m and works out where squares must stand from
// plane::axis_scale. A wrong scale would thus shift the expectation along with the plot, which is
// why the scale has a table test of its own and the axis labels are compared with fixed texts.
class PlaneTest : public AnalysisWindowTest {
protected:
    void register_window() override {
        plane::reset();
    }

    // A failing ASSERT leaves only this helper; the calling test goes on with the failure
    // recorded.
    void link(Cell upper, Cell lower) {
        ASSERT_TRUE(model::connect_elements(m, upper.level, upper.position, lower.level, lower.position));
    }
    // The cell must already hold an element. Weights are stored from index 0 in the order the
    // lower elements were linked, so the second number belongs to the second link. They are marked
    // stale because they have been written straight into the array.
    void direct(Cell cell, std::initializer_list<float> weights) {
        model::Element* e = m.grid[cell.level][cell.position];
        e->weighting = model::WeightDirectStale;
        int i = 0;
        for (float w : weights) e->direct_weight[i++] = w;
    }
    // Goal over Cost (a decreasing value function over 0..100) and Quality (direct),
    // both over A1..A3. Ratings: Cost 10, 55, 30; Size 4, 8, 6; Colour on A1 and A2 only.
    void cars(const char* goal = "Goal") {
        add(0, 0, goal);
        model::Element* cost = add(1, 0, "Cost");
        add(1, 1, "Quality");
        link({0, 0}, {1, 0});
        link({0, 0}, {1, 1});
        direct({0, 0}, {0.5f, 0.5f});
        const float costs[3] = {10.0f, 55.0f, 30.0f}, sizes[3] = {4.0f, 8.0f, 6.0f};
        for (int a = 0; a < 3; ++a) {
            model::Element* alt = add(2, a, ("A" + std::to_string(a + 1)).c_str());
            // The rating carries the name of the Cost element, whose value function reads it. Size
            // and Colour have no element of that name and exist only as ratings.
            model::set_rating(*alt, "Cost", costs[a]);
            model::set_rating(*alt, "Size", sizes[a]);
            if (a < 2) model::set_rating(*alt, "Colour", 1.0f);
            link({1, 0}, {2, a});
            link({1, 1}, {2, a});
        }
        // The decreasing shape is what makes the plot invert an axis as soon as Cost is chosen for
        // it.
        cost->weighting = model::WeightValueFunction;
        cost->vf_shape = model::ShapeDecreasing;
        cost->vf_curve = model::CurveLinearY;
        cost->vf_param[model::VfMin] = 0.0f;
        cost->vf_param[model::VfMax] = 100.0f;
        direct({1, 1}, {0.5f, 0.3f, 0.2f});
    }

    // False both when nothing opens and when an error box stands on top instead.
    bool open_at(Cell c) {
        plane::open(m, c);
        return ui::top_window() == plane::window();
    }
    // Where alternative a's square stands for the plot's present scales.
    void square_of(int a, int& px, int& py) {
        // Reads the scales from the open plot, so call it again after an entry or inversion
        // changes; earlier results keep the old place.
        const PriorityPlane* p = plane::plot();
        const int n = p->values->alternative_count;
        // All alternatives count as drawn, so the result fits the plot only while none is hidden.
        bool all[model::MaxPositions];
        for (int i = 0; i < n; ++i) all[i] = true;
        const plane::AxisScale xs = plane::axis_scale(p->values->a, all, n, p->invert_x == 1);
        const plane::AxisScale ys = plane::axis_scale(p->values->b, all, n, p->invert_y == 1);
        // On an inverted axis both differences are negative and the quotient stays positive: 55 on
        // 60..0 gives (-5) * 296 / (-60) = 24.67, cut to 24.
        px = Ox + int((double(p->values->a[a]) - xs.min) * XSpan / double(xs.max - xs.min));
        // The square is 7 pixels high and stands on its value; taking off 6 turns its bottom row
        // into its top row.
        py = Oy - int((double(p->values->b[a]) - ys.min) * YSpan / double(ys.max - ys.min)) - 6;
    }
};

// --- opening ------------------------------------------------------------------------------

TEST_F(PlaneTest, OpensWithTheCompositePriorityOnBothAxesOrShowsTheAnalysisError) {
    struct Case {
        const char* what;
        Cell cell;
        bool lone_goal, undefined;
        int state;             // on top afterwards
        const char* message;   // of the error box, or nullptr
    } cases[] = {
        {"empty cell", {4, 4}, false, false, screens::AnalysisMenu, nullptr},
        {"no alternatives", {0, 0}, true, false, screens::AnalysisError, "Cannot calculate"},
        {"undefined weights", {0, 0}, false, true, screens::AnalysisError, "Undefined weights in element Goal"},
        {"usable", {0, 0}, false, false, screens::Plane, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lone_goal) add(0, 0, "Goal");
        else cars();
        // Must follow cars(), which gives the goal direct weights and would overwrite this.
        if (c.undefined) m.grid[0][0]->weighting = model::WeightUndefined;
        EXPECT_EQ(open_at(c.cell), c.state == screens::Plane);
        EXPECT_EQ(screen_state::top(), c.state);
        if (c.message) {
            EXPECT_EQ(ui::top_window(), ui::main_box());
            // The error box is not placed relative to the plane window, so its text is looked up
            // in screen coordinates.
            EXPECT_TRUE(text_at_screen(110, 110, c.message, colours::role[2]));
        }
        if (c.state == screens::Plane) {
            ASSERT_EQ(plane::entry_count(), 3);  // Colour is missing on A3
            EXPECT_STREQ(plane::entry(0), "Comp.pri");
            EXPECT_STREQ(plane::entry(1), "Cost");
            EXPECT_STREQ(plane::entry(2), "Size");
            EXPECT_EQ(plane::x_entry(), 0);
            EXPECT_EQ(plane::y_entry(), 0);
            EXPECT_EQ(plane::plot()->invert_x, 0);
            EXPECT_TRUE(text_at(260, 290, "Comp.pri"));
            EXPECT_TRUE(text_at(15, 70, "Comp.pri"));
        }
        // Enter closes the error box and Esc the plane. For the empty cell nothing is open and no
        // key is sent.
        if (ui::top_window()) ui_harness::key(c.message ? KeyEnter : KeyEsc);
        EXPECT_EQ(ui::top_window(), nullptr);
        EXPECT_EQ(screen_state::top(), screens::AnalysisMenu);
        // The next case fills the same cells again.
        model::clear_model(m);
    }
}

TEST_F(PlaneTest, CompositePriorityOnBothAxesPutsEverySquareOnTheDiagonal) {
    cars();
    ASSERT_TRUE(open_at({0, 0}));
    const PriorityPlane* p = plane::plot();
    ASSERT_EQ(p->values->alternative_count, 3);
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(p->values->a[a], p->values->b[a]);
        // Both axes carry equal values on equal scales. Each position loses less than a pixel to
        // truncation, so the two fractions differ by less than 1 / YSpan, within the tolerance of
        // 1.5 / YSpan.
        int px = 0, py = 0;
        square_of(a, px, py);
        // Same fraction of each axis (to a pixel of truncation).
        EXPECT_NEAR(double(px - Ox) / XSpan, double(Oy - 6 - py) / YSpan, 1.5 / YSpan);
        EXPECT_GT(count(px, py, px + 6, py + 6, role(9 + a)), 0);
        // The label starts 8 pixels right of the square's left edge, leaving one free column after
        // its 7 pixels.
        EXPECT_TRUE(text_at(px + 8, py - 1, ("A" + std::to_string(a + 1)).c_str()));
    }
}

// --- axes ---------------------------------------------------------------------------------

TEST_F(PlaneTest, ADecreasingValueFunctionInvertsItsAxisAndInvertXTurnsItBack) {
    cars();
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key(KeyDown);  // the X list is active: Cost
    EXPECT_EQ(plane::x_entry(), 1);
    EXPECT_EQ(plane::y_entry(), 0);
    EXPECT_EQ(plane::plot()->invert_x, 1);
    EXPECT_EQ(plane::plot()->invert_y, 0);
    // Costs 10..55 on an axis from 60 at the origin down to 0.
    EXPECT_TRUE(centred_at(Ox, Oy + 4, "60"));
    EXPECT_TRUE(centred_at(Ox + XSpan, Oy + 4, "0"));
    int px = 0, py = 0;
    square_of(1, px, py);  // A2, the dearest, stands nearest the origin
    // The origin stands for 60, so a cost of 55 lies 5 units along: 5 * 296 / 60 = 24.67, cut to
    // 24.
    EXPECT_EQ(px, Ox + int(5.0 * XSpan / 60.0));
    EXPECT_TRUE(text_at(260, 290, "Cost"));

    const Button* invert = plane::invert_x_button();
    ui_harness::click(Wx + invert->x + 5, Wy + invert->y + 5);
    EXPECT_EQ(plane::plot()->invert_x, 0);
    EXPECT_TRUE(centred_at(Ox, Oy + 4, "0"));
    EXPECT_TRUE(centred_at(Ox + XSpan, Oy + 4, "60"));
    // The plot was cleared and drawn again: A2's square has left the origin's side.
    EXPECT_EQ(count(px, py, px + 6, py + 6, role(10)), 0);
    // Kept apart from px and py, which still hold the place the square has left.
    int moved_x = 0, moved_y = 0;
    square_of(1, moved_x, moved_y);
    EXPECT_EQ(moved_x, Ox + int(55.0 * XSpan / 60.0));
    EXPECT_GT(count(moved_x, moved_y, moved_x + 6, moved_y + 6, role(10)), 0);
}

TEST_F(PlaneTest, TabAndAltKeysChooseTheListThatArrowsMove) {
    cars();
    ASSERT_TRUE(open_at({0, 0}));
    EXPECT_EQ(plane::lists()->current, 0);
    // The rows form one sequence: each gives the state after its key, starting from where the row
    // before ended. With two lists, Tab and Shift+Tab both lead to the other one.
    struct Step {
        int key;
        int active, x_entry, y_entry;
    } steps[] = {
        {KeyAltY, 1, 0, 0}, {KeyDown, 1, 0, 1}, {KeyDown, 1, 0, 2}, {KeyTab, 0, 0, 2},
        {KeyDown, 0, 1, 2}, {KeyShiftTab, 1, 1, 2}, {KeyUp, 1, 1, 1}, {KeyAltX, 0, 1, 1},
        {KeyPgDn, 0, 2, 1},
    };
    for (const Step& s : steps) {
        ui_harness::key(s.key);
        SCOPED_TRACE(s.key);
        EXPECT_EQ(plane::lists()->current, s.active);
        EXPECT_EQ(plane::x_entry(), s.x_entry);
        EXPECT_EQ(plane::y_entry(), s.y_entry);
    }
    // The Y entry comes before the slash and the X entry after it; here Y is Cost and X is Size.
    EXPECT_STREQ(plane::caption(), "Cost of alternatives/Size of alternatives");
    // A click on a row of the inactive list makes it active and chooses that entry.
    const ListBox* y = plane::y_list();
    // Two pixels below the list's top edge lies its first row, entry 0.
    ui_harness::click(Wx + y->x + 10, Wy + y->y + 2);
    EXPECT_EQ(plane::lists()->current, 1);
    EXPECT_EQ(plane::y_entry(), 0);
    EXPECT_STREQ(plane::caption(), "Comp.prior under Goal/Size of alternatives");
}

TEST_F(PlaneTest, AxisScaleWidensFromZeroToATenthAndLeavesOutHiddenValues) {
    // min is the value at the origin, so inversion swaps min and max and makes step negative while
    // steps stays positive. With 40 hidden, the largest value left is 0.05 and the scale equals
    // that of all zeros. Negative values move the lower end below zero, here to -3.
    struct Case {
        const char* what;
        float values[3];
        bool drawn[3];
        bool invert;
        float min, max, step;
        int steps;
    } cases[] = {
        {"all zero", {0, 0, 0}, {true, true, true}, false, 0.0f, 0.12f, 0.02f, 6},
        {"up to a half", {0.2f, 0.5f, 0.1f}, {true, true, true}, false, 0.0f, 0.6f, 0.1f, 6},
        {"a hidden large value", {0.05f, 40.0f, 0.0f}, {true, false, true}, false, 0.0f, 0.12f, 0.02f, 6},
        {"negative ratings", {-3.0f, 2.0f, 0.0f}, {true, true, true}, false, -3.0f, 2.0f, 1.0f, 5},
        {"inverted", {10.0f, 55.0f, 30.0f}, {true, true, true}, true, 60.0f, 0.0f, -10.0f, 6},
        {"not a number ignored", {NAN, 0.5f, 0.0f}, {true, true, true}, false, 0.0f, 0.6f, 0.1f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plane::AxisScale s = plane::axis_scale(c.values, c.drawn, 3, c.invert);
        // Steps such as 0.02 have no exact float form, hence the tolerance.
        EXPECT_NEAR(s.min, c.min, 1e-5f);
        EXPECT_NEAR(s.max, c.max, 1e-5f);
        EXPECT_NEAR(s.step, c.step, 1e-5f);
        EXPECT_EQ(s.steps, c.steps);
    }
}

TEST_F(PlaneTest, EveryXValueZeroStillSpansATenth) {
    cars();
    // Size stays rated on all three alternatives, so it is still offered as an entry.
    for (int a = 0; a < 3; ++a) model::set_rating(*m.grid[2][a], "Size", 0.0f);
    ASSERT_TRUE(open_at({0, 0}));
    ui_harness::key(KeyDown);
    ui_harness::key(KeyDown);  // Size
    ASSERT_EQ(plane::x_entry(), 2);
    EXPECT_EQ(plane::plot()->invert_x, 0);
    EXPECT_TRUE(centred_at(Ox, Oy + 4, "0"));
    // The axis runs 0..0.12 in six steps, so 0.02 lies at 296 / 6, cut to 49 pixels.
    EXPECT_TRUE(centred_at(Ox + XSpan / 6, Oy + 4, "0.02"));
    // 0.1 at five of the six steps (the last label, 0.12, touches the axis arrow).
    EXPECT_TRUE(centred_at(Ox + 5 * XSpan / 6, Oy + 4, "0.1"));
    int px = 0, py = 0;
    square_of(0, px, py);
    // A zero value stands exactly on the origin; the widened range also keeps the division in
    // square_of from being by zero.
    EXPECT_EQ(px, Ox);
}

// --- caption ------------------------------------------------------------------------------

TEST_F(PlaneTest, CaptionBeyondFortySevenCharactersMovesLeftToEndAtTheSamePlace) {
    struct Case {
        int length, x;
    } cases[] = {{10, 90}, {47, 90}, {48, 82}, {55, 26}};
    // Each character past 47 moves the start 8 pixels left: 55 characters give 90 - 8 * 8 = 26.
    for (const Case& c : cases) EXPECT_EQ(plane::caption_x(c.length), c.x) << c.length;

    // A ten-letter goal makes each half 27 characters, and with the slash the caption is 55 long.
    cars("LongGoal10");
    ASSERT_TRUE(open_at({0, 0}));
    const char* both = "Comp.prior under LongGoal10/Comp.prior under LongGoal10";
    ASSERT_STREQ(plane::caption(), both);
    EXPECT_EQ(plane::caption_label()->x, 26);
    EXPECT_TRUE(text_at(26, 30, both));
    // A shorter caption starts further right; what the longer one drew there is cleared.
    ui_harness::key(KeyAltY);
    ui_harness::key(KeyDown);
    ui_harness::key(KeyDown);
    const char* shorter = "Size of alternatives/Comp.prior under LongGoal10";
    ASSERT_STREQ(plane::caption(), shorter);
    EXPECT_EQ(plane::caption_label()->x, 82);
    EXPECT_TRUE(text_at(82, 30, shorter));
    // The longer caption began at 26, so its first 56 pixels lie in this strip, which must be
    // entirely background.
    EXPECT_EQ(count(10, 30, 81, 39, role(1)), 72 * 10);
    // 48 characters from 82 end at 466, the same place as 47 characters from 90.
    EXPECT_EQ(82 + int(std::strlen(shorter)) * 8, 90 + 47 * 8);
}

}  // namespace

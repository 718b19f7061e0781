// The Valuefn mode of the PRIORITIES window: what entering shows, the commit rules of the
// seven fields, the range warnings, the radio groups that convert the curve, "Linearize",
// the graph writing the point fields, and the commit on leaving.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

#include "charts/value_graph.h"
#include "priorities_fixture.h"
#include "ui/caret.h"
#include "ui/field.h"

namespace {

using priorities_test::PrioritiesTest;
using priorities_test::Wx;
using priorities_test::Wy;

// The order has to match the order in which the window lists its fields. These values index the
// collected fields, the FieldY table and the parent's current member alike, so inserting or moving
// one shifts all three.
enum { Quarter = 0, Half, ThreeQuarters, ValueMax, AttributeMin, AttributeMax, Unit };
// Top edges of the field rows in window coordinates, indexed by the enum above; focus_field adds a
// few pixels to land inside.
constexpr int FieldY[7] = {90, 105, 120, 170, 205, 220, 235};
// Radio groups in window order after the mode group: shape, number of points, method.
enum { ShapeGroup = 0, PointsGroup, MethodGroup };
// Left edge of each radio group, indexed by the group enum. The options of a group lie below one
// another, so one x per group is enough.
constexpr int RadioX[3] = {50, 146, 330};

// The plot of the graph at (70, 70) 280 x 190: 222 x 160, origin (123, 235) in the window.
constexpr int PlotX = 123, PlotY = 235, PW = 222, PH = 160;

// Walks a null-terminated member list depth first and appends what it finds in window order, which
// the index enums rely on. A null list is treated as empty.
void collect(Widget* const* list, std::vector<Field*>& fields, std::vector<Group*>& radios) {
    for (; list && *list; ++list) {
        Widget* w = *list;
        if (w->kind == WidgetKind::FormField) fields.push_back(static_cast<Field*>(w));
        if (w->kind != WidgetKind::Group) continue;
        Group* g = static_cast<Group*>(w);
        // A group counts as a radio group when its first member is a radio button. The two null
        // tests must come first, because a group may have no member list or an empty one.
        if (g->members && g->members[0] && g->members[0]->kind == WidgetKind::RadioButton)
            radios.push_back(g);
        // Descends into every group, radio groups included, so fields nested in a group are found
        // in their place in the order.
        collect(g->members, fields, radios);
    }
}

// Drives the window by clicks and keys at fixed positions and compares three things: the field
// texts, the element's value function block and the pixels on the screen.
class ValuefnTest : public PrioritiesTest {
protected:
    // Points into the model, so it has to be looked up again after each build.
    model::Element* e = nullptr;  // C1, over the alternatives A1 and A2

    // Opens the window on C1 in Valuefn mode. With ratings, A1 gets 3 and A2 gets 8, which is the
    // range the warnings quote.
    void open_valuefn(bool ratings = false) {
        build(2);
        e = model::element_at(m, 1, 0);
        // Has to precede the opening, which takes the mode from it.
        e->weighting = model::WeightValueFunction;
        if (ratings) {
            model::set_rating(*model::element_at(m, 2, 0), "C1", 3);
            model::set_rating(*model::element_at(m, 2, 1), "C1", 8);
        }
        priorities::open(m, {1, 0});
        // A failed ASSERT in a helper returns from the helper only; the calling test would still
        // run on.
        ASSERT_EQ(priorities::shared().mode, priorities::ValuefnMode);
    }
    // Writes the curve straight into the element and leaves the attribute range and value maximum
    // alone. An open window still shows the old block until reopen().
    void set_block(int curve, int points, float p1, float p2, float p3, int shape = 0) {
        e->vf_curve = std::uint8_t(curve);
        e->vf_points = std::uint8_t(points);
        e->vf_shape = std::uint8_t(shape);
        e->vf_param[model::VfP1] = p1;
        e->vf_param[model::VfP2] = p2;
        e->vf_param[model::VfP3] = p3;
    }
    // Reopen after changing the block, as the window shows a block it was opened on.
    void reopen() {
        // This relies on closing not writing unedited fields back; otherwise the old texts would
        // overwrite a block that was just set.
        priorities::close();
        priorities::open(m, {1, 0});
    }

    // Collected anew on each call instead of being kept, since tests close and reopen the window
    // and restart the fixture between uses.
    std::vector<Field*> fields() {
        std::vector<Field*> f;
        std::vector<Group*> r;
        collect(priorities::window()->members, f, r);
        return f;
    }
    // The mode buttons form the first radio group, hence the shift by one. Returns null when the
    // window has fewer groups than asked for.
    Group* radio(int which) {
        std::vector<Field*> f;
        std::vector<Group*> r;
        collect(priorities::window()->members, f, r);
        return r.size() > std::size_t(which + 1) ? r[which + 1] : nullptr;  // r[0]: the modes
    }
    std::string text(int field) { return *fields().at(field)->text; }
    // The seven fields share one parent in enum order, so its current index can be compared
    // directly with the enum.
    int focus() { return fields().at(0)->parent->current; }

    // The unit field starts further right than the others, so it needs an x of its own.
    void focus_field(int field) { click((field == Unit ? 476 : 460) + 4, FieldY[field] + 5); }
    // The screen without the caret, which blinks on its own.
    static std::vector<std::uint8_t> picture() {
        ui::caret(false);
        return ui_harness::snapshot();
    }
    // The same after the whole window was drawn afresh: "" when nothing differs.
    static std::string differs_from_fresh(const std::vector<std::uint8_t>& before) {
        // The earlier picture must come from picture() as well, or the caret could show up as a
        // difference. The screen stays freshly drawn afterwards.
        priorities::redraw();
        return ui_harness::first_difference(before, picture());
    }
    // Replace the field's text by typing, then end with `last` (Enter, Tab, ...).
    void type_into(int field, const char* typed, int last = KeyEnter) {
        focus_field(field);
        // Enough backspaces to empty the field from its end; anything left over would become part
        // of the typed text.
        for (int k = 0; k < 12; ++k) ui_harness::key(KeyBackspace);
        // The cast keeps characters above 127 from turning into negative key codes where char is
        // signed.
        for (const char* p = typed; *p; ++p) ui_harness::key((unsigned char)*p);
        // Passing 0 leaves the text typed but not committed, which the tests on clicking
        // elsewhere, leaving and reporting depend on.
        if (last) ui_harness::key(last);
    }
    // Options are 15 rows apart: option 1 of the points group is clicked at (146 + 10, 285 + 15 +
    // 5) = (156, 305).
    void choose(int group, int option) { click(RadioX[group] + 10, 285 + 15 * option + 5); }
};

TEST_F(ValuefnTest, EnteringShowsTheBlock) {
    struct Case {
        const char* what;
        int curve, points, shape;
        float p[3];
        float range[2];
        const char* unit;
        const char* texts[7];
        int radios[3];  // shape, points, method
    };
    // Bisection points are shown in attribute units: 0.25 on the range 100 to 300 reads 100 + 0.25
    // * 200 = 150. Points of a direct curve are values and stay as stored. With one point the
    // outer two fields are blank even if the block holds numbers for them, and 0.123456 is shown
    // to four digits as 0.1235.
    const Case cases[] = {
        {"default", model::CurveSmoothX, 0, 0, {0, 0.5f, 0}, {0, 1}, "",
         {"", "0.5", "", "1", "0", "1", ""}, {0, 0, 0}},
        {"direct, three points, decreasing", model::CurveLinearY, 1, 1, {0.8f, 0.5f, 0.2f},
         {10, 20}, "kg", {"0.8", "0.5", "0.2", "1", "10", "20", "kg"}, {1, 1, 1}},
        {"bisection, three points", model::CurveLinearX, 1, 0, {0.25f, 0.5f, 0.75f},
         {100, 300}, "EUR", {"150", "200", "250", "1", "100", "300", "EUR"}, {0, 1, 0}},
        {"one point of a direct curve", model::CurveSmoothY, 0, 0, {0.1f, 0.123456f, 0.9f},
         {-5, 5}, "", {"", "0.1235", "", "1", "-5", "5", ""}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build(2);
        e = model::element_at(m, 1, 0);
        e->weighting = model::WeightValueFunction;
        // Sets the curve only; range and unit follow separately, and all of it has to be in place
        // before the window opens.
        set_block(c.curve, c.points, c.p[0], c.p[1], c.p[2], c.shape);
        e->vf_param[model::VfMin] = c.range[0];
        e->vf_param[model::VfMax] = c.range[1];
        std::snprintf(e->unit, sizeof e->unit, "%s", c.unit);
        priorities::open(m, {1, 0});
        for (int i = 0; i < 7; ++i) EXPECT_EQ(text(i), c.texts[i]) << "field " << i;
        for (int g = 0; g < 3; ++g) EXPECT_EQ(radio(g)->current, c.radios[g]) << "group " << g;
        // Entering puts the focus on the attribute maximum, not on the first field.
        EXPECT_EQ(focus(), AttributeMax);
    }
}

TEST_F(ValuefnTest, EnteredFromAnotherMode) {
    build(2);
    e = model::element_at(m, 1, 0);
    e->weighting = model::WeightPairwiseStale;
    priorities::open(m, {1, 0});
    ASSERT_EQ(priorities::shared().mode, priorities::PairwiseMode);
    click(165 + 10, 30 + 5);  // "Valuefn"
    EXPECT_EQ(priorities::shared().mode, priorities::ValuefnMode);
    // Switching the mode changes the element's weighting at once, without waiting for the window
    // to close.
    EXPECT_EQ(e->weighting, model::WeightValueFunction);
    EXPECT_EQ(text(Half), "0.5");
    // Over criteria the button is disabled.
    priorities::close();
    priorities::open(m, {0, 0});
    click(165 + 10, 30 + 5);
    // A click on the disabled button must have no effect, whichever other mode the window opened
    // in.
    EXPECT_NE(priorities::shared().mode, priorities::ValuefnMode);
}

// Three outcomes are told apart: a value taken over, possibly clamped; a number that breaks a
// rule, silently put back; and text that is no number, put back with a box.
TEST_F(ValuefnTest, FieldCommitRules) {
    struct Case {
        const char* what;
        int field;
        const char* typed;
        const char* shown;  // the field afterwards
        int param;          // vf_param index checked, -1 none
        float value;
        const char* refusal = nullptr;   // the box that refuses the text
    };
    // The rows start from the range 0 to 1 and a value maximum of 1. A minimum has to stay
    // strictly below the maximum, so 1 is refused as well as 5. The 1/2 point is held just inside
    // the range: 7 becomes 0.99999, which four digits show as "1", and -1 becomes 0.00001.
    const Case cases[] = {
        {"minimum 5 above the maximum", AttributeMin, "5", "0", model::VfMin, 0},
        {"minimum equal to the maximum", AttributeMin, "1", "0", model::VfMin, 0},
        {"minimum below the maximum", AttributeMin, "-2.5", "-2.5", model::VfMin, -2.5f},
        {"maximum 0 on the minimum", AttributeMax, "0", "1", model::VfMax, 1},
        {"blanks removed", AttributeMax, "1 0", "10", model::VfMax, 10},
        {"clamped to 1e30", AttributeMax, "9e99", "1e+30", model::VfMax, 1e30f},
        {"value maximum 0", ValueMax, "0", "1", model::VfHigh, 1},
        {"value maximum 2", ValueMax, "2", "2", model::VfHigh, 2},
        {"point 1/2", Half, "0.3", "0.3", model::VfP2, 0.3f},
        {"point 1/2 beyond the range", Half, "7", "1", model::VfP2, 0.99999f},
        {"point 1/2 below the range", Half, "-1", "1e-05", model::VfP2, 0.00001f},
        {"point 1/4 with one point", Quarter, "0.2", "", model::VfP1, 0},
        {"unit", Unit, "EUR", "EUR", -1, 0},
        // Text that is no number keeps the value and says so.
        {"letters", AttributeMin, "abc", "0", model::VfMin, 0, "C1 Min - must be a number"},
        {"a unit after the number", AttributeMax, "12kg", "1", model::VfMax, 1, "C1 Max - must be a number"},
        {"a range", AttributeMax, "1-2", "1", model::VfMax, 1, "C1 Max - must be a number"},
        {"hexadecimal", AttributeMax, "0x10", "1", model::VfMax, 1, "C1 Max - must be a number"},
        {"inf", ValueMax, "inf", "1", model::VfHigh, 1, "Value Max - must be a number"},
        {"garbage point 1/2", Half, "zz", "0.5", model::VfP2, 0.5f, "C1 1/2 - must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open_valuefn();
        // Kept to show that refused text disturbs none of the three points, not just the one typed
        // into.
        const float before[] = {e->vf_param[model::VfP1], e->vf_param[model::VfP2], e->vf_param[model::VfP3]};
        type_into(c.field, c.typed);
        EXPECT_EQ(text(c.field), c.shown);
        if (c.param >= 0) {
            EXPECT_FLOAT_EQ(e->vf_param[c.param], c.value);
        }
        if (c.field == Unit) {
            EXPECT_STREQ(e->unit, "EUR");
        }
        // Numbers that break a range rule revert without a box; only text that does not parse
        // opens one.
        EXPECT_EQ(box_open(), c.refusal != nullptr);
        if (c.refusal) {
            EXPECT_EQ(ui_harness::main_box_text(), c.refusal);
            // Exact comparison is intended: a point converted to text and back could come out
            // slightly different. The three parameters are taken to be consecutive.
            for (int k = 0; k < 3; ++k) EXPECT_EQ(e->vf_param[model::VfP1 + k], before[k]);
        }
        // Enter commits without moving on, and a refusal keeps the focus as well.
        EXPECT_EQ(focus(), c.field);
    }
}

TEST_F(ValuefnTest, TabTakesTheFieldOverAndMovesOn) {
    open_valuefn();
    type_into(AttributeMin, "0.2", KeyTab);
    EXPECT_FLOAT_EQ(e->vf_param[model::VfMin], 0.2f);
    EXPECT_EQ(focus(), AttributeMax);
    // A changed range rewrites the point fields in its units.
    EXPECT_EQ(text(Half), "0.6");
    type_into(AttributeMax, "3", KeyShiftTab);
    EXPECT_EQ(focus(), AttributeMin);
    // The range is now 0.2 to 3, so the same point reads 0.2 + 0.5 * 2.8 = 1.6.
    EXPECT_EQ(text(Half), "1.6");
    // Focus moves without typing leave the points as they are.
    const float p2 = e->vf_param[model::VfP2] = 0.123456f;
    focus_field(Half);
    ui_harness::key(KeyTab);
    EXPECT_EQ(e->vf_param[model::VfP2], p2);
}

// A warning does not refuse the value. The new limit is stored, but the focus stays on the field
// instead of following the key or click.
TEST_F(ValuefnTest, RangeWarnings) {
    struct Case {
        const char* what;
        bool ratings;
        int field;
        const char* typed;
        int key;
        const char* warning;  // nullptr: none
        int focus_after;
    };
    const char* higher = "Warning : Range of ratings is 3 - 8\nNew minimum higher than minimum rating";
    const char* lower = "Warning : Range of ratings is 3 - 8\nNew maximum lower than maximum rating";
    // The ratings are 3 and 8, so a minimum of 4 and a maximum of 7 each cut one off and warn,
    // while 2 and 9 leave both inside. Without ratings there is nothing to cut off.
    const Case cases[] = {
        {"minimum 4 by Enter", true, AttributeMin, "4", KeyEnter, higher, AttributeMin},
        {"minimum 4 by Tab", true, AttributeMin, "4", KeyTab, higher, AttributeMin},
        {"minimum 4 by Up", true, AttributeMin, "4", KeyUp, higher, AttributeMin},
        {"minimum 4 by a click into the unit", true, AttributeMin, "4", MouseLeftDown, higher,
         AttributeMin},
        {"maximum 7 by Tab", true, AttributeMax, "7", KeyTab, lower, AttributeMax},
        {"maximum 9 by Tab", true, AttributeMax, "9", KeyTab, nullptr, Unit},
        {"minimum 2", true, AttributeMin, "2", KeyTab, nullptr, AttributeMax},
        {"no ratings", false, AttributeMin, "4", KeyTab, nullptr, AttributeMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open_valuefn(c.ratings);
        // Makes room first: with the initial maximum of 1 a minimum of 4 would be refused rather
        // than warned about. 10 lies above the rating 8, so this step itself raises no warning.
        type_into(AttributeMax, "10");
        type_into(c.field, c.typed, c.key == MouseLeftDown ? 0 : c.key);
        // For the mouse row the click into another field is what commits the text, in place of a
        // closing key.
        if (c.key == MouseLeftDown) focus_field(Unit);
        const float typed = float(std::atof(c.typed));
        EXPECT_FLOAT_EQ(e->vf_param[c.field == AttributeMin ? model::VfMin : model::VfMax], typed);
        EXPECT_EQ(focus(), c.focus_after);
        if (!c.warning) {
            EXPECT_FALSE(box_open());
            continue;
        }
        ASSERT_TRUE(box_open());
        EXPECT_EQ(ui_harness::main_box_text(), c.warning);
        EXPECT_EQ(screen_state::top(), screens::RangeWarning);
        // Dismisses the box only; the window underneath stays open and becomes the top state
        // again.
        ui_harness::key(KeyEnter);
        EXPECT_FALSE(box_open());
        EXPECT_EQ(screen_state::top(), screens::Priorities);
        // The graph is whole again under the box, as a fresh draw of the window shows it.
        EXPECT_EQ(differs_from_fresh(picture()), "");
    }
}

TEST_F(ValuefnTest, PointsOneAndThree) {
    open_valuefn();
    set_block(model::CurveSmoothX, 0, 0, 0.3f, 0, 0);  // a bent curve through (0.3, 1/2)
    reopen();
    // A copy, because the element is changed in place and the old curve is needed to judge the new
    // points.
    const model::Element before = *e;
    choose(PointsGroup, 1);
    EXPECT_EQ(e->vf_points, model::ThreePoints);
    // The number of points decides between a smooth and a linear curve, while the method,
    // bisection here, is kept.
    EXPECT_EQ(e->vf_curve, model::CurveLinearX);
    EXPECT_EQ(radio(PointsGroup)->current, 1);
    EXPECT_EQ(radio(MethodGroup)->current, 0);
    // The new points are where the old curve has the values 1/4 and 3/4.
    EXPECT_NEAR(model::vf_curve_value(before, e->vf_param[model::VfP1]), 0.25f, 1e-4);
    EXPECT_NEAR(model::vf_curve_value(before, e->vf_param[model::VfP3]), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(e->vf_param[model::VfP2], 0.3f);
    char expect[16];
    // The range is still 0 to 1, so a bisection point and its field text are the same number.
    std::snprintf(expect, sizeof expect, "%.4g", double(e->vf_param[model::VfP1]));
    EXPECT_EQ(text(Quarter), expect);
    EXPECT_FALSE(text(ThreeQuarters).empty());
    // Going back keeps the 1/2 point and blanks the outer fields, so the curve is again the smooth
    // one through 0.3.
    choose(PointsGroup, 0);
    EXPECT_EQ(e->vf_points, model::OnePoint);
    EXPECT_EQ(e->vf_curve, model::CurveSmoothX);
    EXPECT_EQ(text(Quarter), "");
    EXPECT_EQ(text(ThreeQuarters), "");
    EXPECT_EQ(text(Half), "0.3");
    // On a direct curve three points become the values at 1/4 and 3/4.
    choose(MethodGroup, 1);
    // Copied after the change of method, since the points of a direct curve are values and no
    // longer levels.
    const model::Element direct = *e;
    choose(PointsGroup, 1);
    EXPECT_EQ(e->vf_curve, model::CurveLinearY);
    EXPECT_NEAR(e->vf_param[model::VfP1], model::vf_curve_value(direct, 0.25f), 1e-6);
    EXPECT_NEAR(e->vf_param[model::VfP3], model::vf_curve_value(direct, 0.75f), 1e-6);
}

// Changing the method has to re-express the same curve, and changing the shape has to mirror it.
// How closely that can be checked depends on the number of points, hence the three kinds of check.
TEST_F(ValuefnTest, MethodAndShapeKeepTheCurve) {
    // Whole: the new curve equals the old one (mirrored for a change of shape) everywhere.
    // Levels: the new points are the levels where the old curve has the values 1/4, 1/2,
    // 3/4. Values: the new points are the old curve's values at 1/4, 1/2, 3/4.
    enum Check { Whole, Levels, Values };
    struct Case {
        const char* what;
        int curve, points, shape;
        float p[3];
        int group, option;
        int curve_after, shape_after;
        Check check;
    };
    // Between the three-point methods only the new points are compared with the old curve, as the
    // linear pieces break at other places. One-point curves and changes of shape are compared
    // along the whole curve.
    const Case cases[] = {
        {"values to bisection", model::CurveLinearY, 1, 0, {0.1f, 0.3f, 0.9f}, MethodGroup, 0,
         model::CurveLinearX, 0, Levels},
        {"bisection to values", model::CurveLinearX, 1, 0, {0.2f, 0.5f, 0.9f}, MethodGroup, 1,
         model::CurveLinearY, 0, Values},
        {"decreasing values to bisection", model::CurveLinearY, 1, 1, {0.9f, 0.4f, 0.1f},
         MethodGroup, 0, model::CurveLinearX, 1, Levels},
        {"one point to bisection", model::CurveSmoothY, 0, 0, {0, 0.8f, 0}, MethodGroup, 0,
         model::CurveSmoothX, 0, Whole},
        {"one point to values", model::CurveSmoothX, 0, 1, {0, 0.3f, 0}, MethodGroup, 1,
         model::CurveSmoothY, 1, Whole},
        {"bisection decreasing", model::CurveLinearX, 1, 0, {0.2f, 0.5f, 0.9f}, ShapeGroup, 1,
         model::CurveLinearX, 1, Whole},
        {"values decreasing", model::CurveLinearY, 1, 0, {0.1f, 0.3f, 0.9f}, ShapeGroup, 1,
         model::CurveLinearY, 1, Whole},
        {"back to increasing", model::CurveSmoothY, 0, 1, {0, 0.7f, 0}, ShapeGroup, 0,
         model::CurveSmoothY, 0, Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        open_valuefn();
        set_block(c.curve, c.points, c.p[0], c.p[1], c.p[2], c.shape);
        reopen();
        const model::Element before = *e;
        choose(c.group, c.option);
        EXPECT_EQ(e->vf_curve, c.curve_after);
        EXPECT_EQ(e->vf_shape, c.shape_after);
        EXPECT_EQ(radio(c.group)->current, c.option);
        // A change of shape reflects the curve left to right: the new value at 0.1 must equal the
        // old one at 0.9.
        const bool mirrored = c.group == ShapeGroup;
        if (c.check == Whole) {
            for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f}) {
                const float was = model::vf_curve_value(before, mirrored ? 1.0f - t : t);
                EXPECT_NEAR(model::vf_curve_value(*e, t), was, 2e-3) << "at " << t;
            }
        }
        // Skipped as a whole for the Whole rows. Otherwise k = 0, 1, 2 stands for the levels 0.25,
        // 0.5 and 0.75, with the three point parameters taken to be the first in the array.
        for (int k = 0; k < 3 && c.check != Whole; ++k) {
            const float q = e->vf_param[k], level = 0.25f * float(k + 1);
            if (c.check == Levels)
                EXPECT_NEAR(model::vf_curve_value(before, q), level, 1e-4) << k;
            else
                EXPECT_NEAR(q, model::vf_curve_value(before, level), 1e-6) << k;
        }
        // The point fields follow, in the units of the new method.
        char expect[16];
        // On the range 0 to 1 with a value maximum of 1, levels and values read alike, so one
        // expectation serves both methods.
        std::snprintf(expect, sizeof expect, "%.4g", double(e->vf_param[model::VfP2]));
        EXPECT_EQ(text(Half), expect);
        // The graph shows the new curve as a fresh draw would.
        const auto after = picture();
        // The picture was taken before this redraw, so remains of the old curve would show up
        // here.
        EXPECT_EQ(differs_from_fresh(after), "");
        // Choosing the option already chosen changes nothing.
        const model::Element now = *e;
        choose(c.group, c.option);
        // Compares bytes, not approximate values: converting the curve a second time would let the
        // points drift.
        EXPECT_EQ(std::memcmp(now.vf_param, e->vf_param, sizeof now.vf_param), 0);
        EXPECT_EQ(ui_harness::first_difference(after, picture()), "");
    }
}

TEST_F(ValuefnTest, Linearize) {
    struct Case {
        int shape;
        bool yes;
        float p[3];
    };
    // A straight line has its points at the quarters, in reverse order when decreasing. The last
    // row answers no and must keep the points it started with.
    const Case cases[] = {
        {0, true, {0.25f, 0.5f, 0.75f}},
        {1, true, {0.75f, 0.5f, 0.25f}},
        {0, false, {0.1f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        // Gives the rows the distinct numbers 1, 3 and 0.
        SCOPED_TRACE(c.shape * 2 + c.yes);
        TearDown();
        SetUp();
        open_valuefn();
        if (c.shape == 0)
            set_block(model::CurveLinearX, 1, 0.1f, 0.2f, 0.3f, 0);
        else
            set_block(model::CurveLinearX, 1, 0.3f, 0.2f, 0.1f, 1);
        reopen();
        click(460 + 10, 295 + 5);  // "Linearize"
        ASSERT_TRUE(box_open());
        EXPECT_EQ(ui_harness::main_box_text(), "Linearize curve ?");
        EXPECT_EQ(screen_state::top(), screens::Box);
        // Enter accepts the question and Esc declines it; either way the box has to be gone
        // afterwards.
        ui_harness::key(c.yes ? KeyEnter : KeyEsc);
        EXPECT_FALSE(box_open());
        EXPECT_EQ(screen_state::top(), screens::Priorities);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(e->vf_param[i], c.p[i]) << i;
        char expect[16];
        std::snprintf(expect, sizeof expect, "%.4g", double(c.p[0]));
        EXPECT_EQ(text(Quarter), expect);
        EXPECT_EQ(differs_from_fresh(picture()), "");
    }
}

TEST_F(ValuefnTest, GraphWritesThePointFields) {
    open_valuefn();
    // The maximum goes first, because a minimum of 100 would be refused while the maximum is still
    // 1.
    type_into(AttributeMax, "300");
    type_into(AttributeMin, "100");
    // Column 111 of 222 is 0.5, which reads 100 + 0.5 * 200 = 200 in the field. The plot origin is
    // its lower left corner, so heights are subtracted.
    ui_harness::click(Wx + PlotX + 111, Wy + PlotY - PH / 2);  // the middle of the 1/2 line
    EXPECT_NEAR(e->vf_param[model::VfP2], 0.5f, 1e-6);
    EXPECT_EQ(text(Half), "200");
    // Two rows off the 1/2 line still moves that point. Column 37 of 222 is 1/6, so the field
    // reads 100 + 200 / 6 = 133.3.
    ui_harness::mouse_press(Wx + PlotX + 37, Wy + PlotY - PH / 2 + 2);
    char expect[16];
    std::snprintf(expect, sizeof expect, "%.4g", 100 + 200 * (37.0 / PW));
    EXPECT_EQ(text(Half), expect);
    // With one point the graph must leave the outer fields blank.
    EXPECT_EQ(text(Quarter), "");
}

TEST_F(ValuefnTest, LeavingAndClosingTakeTheTypedFieldOver) {
    for (bool by_close : {false, true}) {
        SCOPED_TRACE(by_close ? "closing" : "to Direct");
        TearDown();
        SetUp();
        open_valuefn(true);
        // Above the rating 8, so no warning appears yet, and high enough for the minimum of 5 to
        // be accepted.
        type_into(AttributeMax, "10");
        type_into(AttributeMin, "5", 0);  // not confirmed; the rating 3 lies below
        if (by_close)
            ui_harness::key(KeyEsc);
        else
            click(10 + 10, 30 + 5);  // "Direct"
        // The pending text is committed on the way out. Within the window a minimum of 5 over a
        // rating of 3 would bring up the range warning.
        EXPECT_FLOAT_EQ(e->vf_param[model::VfMin], 5.0f);
        // The window the warning belongs to is gone.
        EXPECT_FALSE(box_open());
        if (by_close) {
            EXPECT_FALSE(priorities::is_open());
            EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
        } else {
            EXPECT_EQ(priorities::shared().mode, priorities::DirectMode);
            EXPECT_EQ(screen_state::top(), screens::Priorities);
        }
    }
}

TEST_F(ValuefnTest, ReportShowsTheFieldsAsTyped) {
    open_valuefn();
    type_into(Unit, "km");
    // Typed without a closing key, so the field and the element disagree while the report is
    // written.
    type_into(AttributeMax, "7", 0);  // shown, not yet taken over
    std::string out;
    const screens::Behaviour& b = screens::row(screens::Priorities).behaviour;
    // The report is an optional function pointer of the screen row, so it is tested before the
    // call.
    ASSERT_NE(b.report, nullptr);
    b.report({m, {1, 0}}, out, false);
    EXPECT_NE(out.find("PRIORITIES - Value function"), std::string::npos) << out;
    // The column padding is part of the expectation. The 7 comes from the field text, as the
    // element still holds 1.
    EXPECT_NE(out.find("Range of attribute  0           7           km"), std::string::npos) << out;
    EXPECT_NE(out.find("1/2 : 0.5"), std::string::npos) << out;
    // Writing the report must not commit the field: the stored maximum is unchanged.
    EXPECT_FLOAT_EQ(e->vf_param[model::VfMax], 1.0f);
}

TEST_F(ValuefnTest, TextsFollowTheLanguage) {
    open_valuefn();
    messages::select_language(messages::Finnish);
    // Labels resolve their text when asked, so the open window changes language without being
    // reopened.
    ui::redraw_all();
    std::vector<std::string> labels;
    // A std::function, because the lambda has to call itself by name for nested groups.
    std::function<void(Widget* const*)> walk = [&](Widget* const* list) {
        for (; list && *list; ++list) {
            // Labels whose slot yields no text are left out, as a std::string cannot be built from
            // a null pointer.
            if ((*list)->kind == WidgetKind::Label)
                if (const char* t = ui::slot_text(static_cast<Label*>(*list)->text)) labels.push_back(t);
            if ((*list)->kind == WidgetKind::Group) walk(static_cast<Group*>(*list)->members);
        }
    };
    walk(priorities::window()->members);
    char expected[64];
    // Screen texts are held in code page 437, so the UTF-8 literal is converted before comparing.
    messages::utf8_to_cp437("C1'n vaihteluväli:", expected, sizeof expected);
    EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end());
    messages::utf8_to_cp437("Atribuutti:", expected, sizeof expected);
    EXPECT_NE(std::find(labels.begin(), labels.end(), expected), labels.end());
}

TEST_F(ValuefnTest, Layout) {
    open_valuefn(true);
    // Three points with a bent curve, so that the picture shows all handles and both ratings with
    // a full set of field texts.
    set_block(model::CurveLinearX, 1, 0.2f, 0.45f, 0.8f, 0);
    e->vf_param[model::VfMin] = 0;
    e->vf_param[model::VfMax] = 10;
    std::snprintf(e->unit, sizeof e->unit, "km");
    reopen();
    ui_harness::shot("priorities-valuefn");
    // The 1/4 point 0.2 on the range 0 to 10 reads 2.
    EXPECT_EQ(text(Quarter), "2");
    // One handle per point: the drawn curve has to follow the three-point setting of the reopened
    // block.
    EXPECT_EQ(charts::drawn_curve().handle_count, 3);
}

}  // namespace

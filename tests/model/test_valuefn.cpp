// Value functions: every curve kind and shape against values worked out by hand.
#include "model/model.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// Starts from the defaults of create_element and overrides the value function fields, so whatever
// is not passed, such as the unit, keeps its initial value. The copy is taken before the element
// is destroyed, and the result belongs to no model and needs no release.
Element block(int shape, int curve, int points, float p1, float p2, float p3, float lo = 0, float hi = 1) {
    Element* e = create_element(0, 0, "A");
    Element b = *e;
    destroy_element(e);
    b.vf_shape = static_cast<std::uint8_t>(shape);
    b.vf_curve = static_cast<std::uint8_t>(curve);
    b.vf_points = static_cast<std::uint8_t>(points);
    b.vf_param[VfP1] = p1;
    b.vf_param[VfP2] = p2;
    b.vf_param[VfP3] = p3;
    b.vf_param[VfMin] = lo;
    b.vf_param[VfMax] = hi;
    return b;
}

constexpr int Up = ShapeIncreasing, Down = ShapeDecreasing;

}  // namespace

// The Y curves read P2 as the value at the middle level, the X curves as the level where the value
// is one half. With three points, P1 to P3 are the values at levels 1/4, 1/2 and 3/4, or the
// levels with those values.
TEST(ValueFunction, CurvesAtHandWorkedLevels) {
    reset_state();
    // s^3 + s^2 + s = 1 (s = 0.543689) solves E(1/4, b) = 1/2; then b = 1 / (1 + s^2).
    const float b_quarter = 0.771845f;
    // E(1/2, b) = b, so a curve with its half value at 1/4 has the value b_quarter at 1/2. For
    // "L1x high" the level 0.6 is halfway from 0.2 to 1, giving 0.5 + 0.25 = 0.75. In "L3y down"
    // 0.125 is halfway from 0 to 1/4, so the value is halfway from 1 to 0.9. Results are held
    // between 0.000001 and 0.999999, which the last row shows for a level of 7.
    const struct {
        const char* what;
        int shape, curve, points;
        float p1, p2, p3;
        float t;
        float value;
    } cases[] = {
        // E(0.5, 0.8) = 0.8; E(0.25, 0.8) = (0.0625^0.25 - 1) / (0.0625 - 1) = 0.5333
        {"E straight", Up, CurveSmoothY, OnePoint, 0, 0.5f, 0, 0.3f, 0.3f},
        {"E mid", Up, CurveSmoothY, OnePoint, 0, 0.8f, 0, 0.5f, 0.8f},
        {"E quarter", Up, CurveSmoothY, OnePoint, 0, 0.8f, 0, 0.25f, 0.533333f},
        {"E mirrored", Down, CurveSmoothY, OnePoint, 0, 0.8f, 0, 0.75f, 0.533333f},
        {"EX half at m", Up, CurveSmoothX, OnePoint, 0, 0.25f, 0, 0.25f, 0.5f},
        {"EX at 1/2", Up, CurveSmoothX, OnePoint, 0, 0.25f, 0, 0.5f, b_quarter},
        {"EX down half at m", Down, CurveSmoothX, OnePoint, 0, 0.25f, 0, 0.25f, 0.5f},
        {"EX down", Down, CurveSmoothX, OnePoint, 0, 0.75f, 0, 0.5f, b_quarter},
        {"L1y low", Up, CurveLinearY, OnePoint, 0, 0.8f, 0, 0.25f, 0.4f},
        {"L1y high", Up, CurveLinearY, OnePoint, 0, 0.8f, 0, 0.75f, 0.9f},
        {"L1y down", Down, CurveLinearY, OnePoint, 0, 0.8f, 0, 0.25f, 0.9f},
        {"L1x low", Up, CurveLinearX, OnePoint, 0, 0.2f, 0, 0.1f, 0.25f},
        {"L1x high", Up, CurveLinearX, OnePoint, 0, 0.2f, 0, 0.6f, 0.75f},
        {"L1x down at m", Down, CurveLinearX, OnePoint, 0, 0.2f, 0, 0.2f, 0.5f},
        {"L1x down", Down, CurveLinearX, OnePoint, 0, 0.2f, 0, 0.1f, 0.75f},
        {"L3y 1st", Up, CurveLinearY, ThreePoints, 0.2f, 0.5f, 0.9f, 0.125f, 0.1f},
        {"L3y 2nd", Up, CurveLinearY, ThreePoints, 0.2f, 0.5f, 0.9f, 0.375f, 0.35f},
        {"L3y 3rd", Up, CurveLinearY, ThreePoints, 0.2f, 0.5f, 0.9f, 0.625f, 0.7f},
        {"L3y 4th", Up, CurveLinearY, ThreePoints, 0.2f, 0.5f, 0.9f, 0.875f, 0.95f},
        {"L3y down P1", Down, CurveLinearY, ThreePoints, 0.9f, 0.5f, 0.2f, 0.25f, 0.9f},
        {"L3y down", Down, CurveLinearY, ThreePoints, 0.9f, 0.5f, 0.2f, 0.125f, 0.95f},
        {"L3x q1", Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f, 0.2f, 0.25f},
        {"L3x q2", Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f, 0.5f, 0.5f},
        {"L3x q3", Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f, 0.9f, 0.75f},
        {"L3x below q1", Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f, 0.1f, 0.125f},
        {"L3x above q3", Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f, 0.95f, 0.875f},
        {"L3x down P1", Down, CurveLinearX, ThreePoints, 0.8f, 0.5f, 0.1f, 0.8f, 0.25f},
        {"L3x down P3", Down, CurveLinearX, ThreePoints, 0.8f, 0.5f, 0.1f, 0.1f, 0.75f},
        {"three-point exponential", Up, CurveSmoothY, ThreePoints, 0.2f, 0.5f, 0.9f, 0.5f, 0.000001f},
        {"shape 2 is increasing", 2, CurveLinearY, OnePoint, 0, 0.8f, 0, 0.25f, 0.4f},
        {"level clamped above", Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 7.0f, 0.999999f},
    };
    for (const auto& c : cases) {
        Element b = block(c.shape, c.curve, c.points, c.p1, c.p2, c.p3);
        // The level is passed already normalised to 0..1; the range in the block plays no part
        // until vf_value is called.
        EXPECT_NEAR(vf_curve_value(b, c.t), c.value, 2e-6) << c.what;
    }
}

// The level is (rating - min) / (max - min), and the curve value is rounded to thousandths. A
// rating of 12.5 in 10..20 gives 0.25 and 0.533; in the inverted range 20..10 it gives -7.5 / -10
// = 0.75. Rounding also turns the limits 0.000001 and 0.999999 into plain 0 and 1. The product
// 0.0025f * 1000 would become exactly 2.5 in single precision, so the 0.002 row depends on
// rounding from the more precise value.
TEST(ValueFunction, ValueNormalisesTheRatingAndKeepsThreeDecimals) {
    reset_state();
    const struct {
        const char* what;
        Element b;
        float rating;
        float value;
    } cases[] = {
        {"inside", block(Up, CurveSmoothY, OnePoint, 0, 0.8f, 0, 10, 20), 12.5f, 0.533f},
        {"below the range", block(Up, CurveSmoothY, OnePoint, 0, 0.8f, 0, 10, 20), 3, 0.0f},
        {"above the range", block(Up, CurveSmoothY, OnePoint, 0, 0.8f, 0, 10, 20), 30, 1.0f},
        {"decreasing near min", block(Down, CurveSmoothY, OnePoint, 0, 0.3f, 0, 10, 20), 10.001f, 1.0f},
        {"decreasing near max", block(Down, CurveSmoothY, OnePoint, 0, 0.3f, 0, 10, 20), 19.999f, 0.0f},
        {"inverted range", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 20, 10), 12.5f, 0.75f},
        // a range of no width: below, on and above it
        {"empty range below", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 5, 5), 4, 0.0f},
        {"empty range on", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 5, 5), 5, 0.5f},
        {"empty range above", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 5, 5), 6, 1.0f},
        {"no-rating value", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 0, 1), NoRating, 0.0f},
        // the straight line gives the rating itself; 0.0025f is 0.00249999994
        {"just below a half thousandth", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 0, 1), 0.0025f, 0.002f},
        {"a half thousandth", block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 0, 1), 0.0035f, 0.004f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(vf_value(c.b, c.rating), c.value) << c.what;
}

TEST(ValueFunction, MidpointSearchAndInverse) {
    reset_state();
    // A half value at the middle level means a straight line, whose parameter is 0.5.
    EXPECT_NEAR(solve_midpoint(0.5f), 0.5f, 1e-6);
    for (float m : {0.1f, 0.25f, 0.7f}) {
        float b = solve_midpoint(m);
        // Puts the found parameter back into the curve, so the check holds without knowing the
        // parameter itself.
        EXPECT_NEAR(exp_curve(m, b), 0.5f, 1e-5) << m;
        EXPECT_EQ(solve_midpoint(m), b);  // cached
    }
    Element standard = block(Up, CurveSmoothX, OnePoint, 0, 0.5f, 0);
    EXPECT_NEAR(vf_inverse(standard, 0.5f), 0.5f, 2e-6);   // an exact hit just below 0.5
    Element l3x = block(Up, CurveLinearX, ThreePoints, 0.2f, 0.5f, 0.9f);
    // P3 is the level with the value 0.75, so the inverse must return P3. The decreasing curve
    // below has the value 0.9 at level 0.25, as in "L1y down" above.
    EXPECT_NEAR(vf_inverse(l3x, 0.75f), 0.9f, 2e-6);
    Element down = block(Down, CurveLinearY, OnePoint, 0, 0.8f, 0);
    EXPECT_NEAR(vf_inverse(down, 0.9f), 0.25f, 2e-6);
    EXPECT_NEAR(vf_inverse(standard, 2.0f), 0.999999f, 2e-6);  // out of reach: the end
}

// Values whose bisection meets the curve exactly at a midpoint (in 32-bit floats) are
// found there, not walked up towards the end of the range.
TEST(ValueFunction, InverseStopsAtAnExactHit) {
    reset_state();
    for (int curve : {CurveSmoothY, CurveSmoothX, CurveLinearY, CurveLinearX})
        for (int points : {OnePoint, ThreePoints}) {
            // The three-point exponential gives the constant 0.000001 in the table above, so there
            // is no level to find for a given y.
            if (points == ThreePoints && (curve == CurveSmoothY || curve == CurveSmoothX)) continue;
            // With the points at 0.25, 0.5 and 0.75 each of the remaining curves is the straight
            // line, so the wanted level equals y. One-point curves use just the 0.5.
            Element b = block(Up, curve, points, 0.25f, 0.5f, 0.75f);
            for (int k = 1; k < 1024; ++k) {
                // A multiple of 1/1024 is exact in a float and is also a midpoint that repeated
                // halving of 0..1 arrives at, which provokes the exact hits.
                const float y = static_cast<float>(k) / 1024.0f;
                const float x = vf_inverse(b, y);
                // Checks the round trip through the curve; ASSERT stops at the first miss instead
                // of reporting up to 1023 per curve.
                ASSERT_NEAR(vf_curve_value(b, x), y, 2e-6) << "curve " << curve << " points " << points << " y " << y;
            }
        }
}

// Points that are levels must run strictly in the direction of the curve. P3 is kept and the
// others give way by 0.000001 each: 0.6, 0.5, 0.4 becomes 0.399998, 0.399999, 0.4. Points that are
// values, as in CurveLinearY, may come in any order, since their levels are fixed at the quarters.
TEST(ValueFunction, SanitiseClampsAndOrdersBisectionPoints) {
    const struct {
        const char* what;
        Element b;
        float p1, p2, p3;
    } cases[] = {
        {"increasing", block(Up, CurveLinearX, ThreePoints, 0.6f, 0.5f, 0.4f), 0.399998f, 0.399999f, 0.4f},
        {"decreasing", block(Down, CurveLinearX, ThreePoints, 0.4f, 0.5f, 0.6f), 0.600002f, 0.600001f, 0.6f},
        {"clamped", block(Up, CurveSmoothY, ThreePoints, -1.0f, 0.5f, 3.0f), 0.000001f, 0.5f, 0.999999f},
        {"direct points left unordered", block(Up, CurveLinearY, ThreePoints, 0.6f, 0.5f, 0.4f), 0.6f, 0.5f,
         0.4f},
    };
    for (const auto& c : cases) {
        // vf_sanitise changes the block in place and the table is const, so it works on a copy.
        Element b = c.b;
        vf_sanitise(b);
        // The tolerance is a tenth of the 0.000001 step, so a point that was not moved apart from
        // its neighbour fails.
        EXPECT_NEAR(b.vf_param[VfP1], c.p1, 1e-7) << c.what;
        EXPECT_NEAR(b.vf_param[VfP2], c.p2, 1e-7) << c.what;
        EXPECT_NEAR(b.vf_param[VfP3], c.p3, 1e-7) << c.what;
    }
    Element inc = block(Up, CurveSmoothX, ThreePoints, 0.6f, 0.5f, 0.4f);
    vf_sanitise(inc);
    EXPECT_LT(inc.vf_param[VfP1], inc.vf_param[VfP2]);
    EXPECT_LT(inc.vf_param[VfP2], inc.vf_param[VfP3]);
}

// A point that is a level is scaled over the rating range: 10 + 0.25 * 10 = 12.5. A point that is
// a value is scaled by VfHigh instead, 0.3 * 100 = 30, and the range 10..20 has no effect. Coming
// back, units outside the range are held at 0.00001 or 0.99999, a wider margin than that of
// vf_sanitise.
TEST(ValueFunction, PointsInUnits) {
    Element levels = block(Up, CurveLinearX, OnePoint, 0, 0.5f, 0, 10, 20);
    EXPECT_FLOAT_EQ(point_to_units(levels, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(units_to_point(levels, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(units_to_point(levels, 5.0f), 0.00001f);
    EXPECT_FLOAT_EQ(units_to_point(levels, 25.0f), 0.99999f);
    Element values = block(Up, CurveLinearY, OnePoint, 0, 0.5f, 0, 10, 20);
    values.vf_param[VfHigh] = 100.0f;
    EXPECT_FLOAT_EQ(point_to_units(values, 0.3f), 30.0f);
    EXPECT_FLOAT_EQ(units_to_point(values, 30.0f), 0.3f);
    Element empty = block(Up, CurveLinearX, OnePoint, 0, 0.5f, 0, 5, 5);
    EXPECT_FLOAT_EQ(units_to_point(empty, 5.0f), 0.5f);  // no division by zero
}

// A unit text alone is enough to make the block differ from the default. Building b afresh drops
// that unit again, so the last check depends on the maximum of 2 and nothing else.
TEST(ValueFunction, DefaultBlock) {
    Element b = block(Up, CurveSmoothX, OnePoint, 0, 0.5f, 0);
    EXPECT_EQ(vf_is_default(b), 1);
    b.unit[0] = 'g';
    EXPECT_EQ(vf_is_default(b), 0);
    b = block(Up, CurveSmoothX, OnePoint, 0, 0.5f, 0, 0, 2);
    EXPECT_EQ(vf_is_default(b), 0);
}

// Axis scales of the charts.
#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace model;

TEST(NiceScale, SinglePrecisionStepDecidesTheAxis) {
    const struct {
        float lo, hi;
        int intervals;
        float step, start, end;
    } cases[] = {
        {0, 0.1f, 6, 0.02f, 0, 0.12f},
        {0, 0.25f, 6, 0.05f, 0, 0.3f},
        {0, 0.37f, 8, 0.05f, 0, 0.4f},
        {0, 0.5f, 6, 0.1f, 0, 0.6f},
        {0, 1.0f, 10, 0.1f, 0, 1.0f},
        {0, 2.0f, 4, 0.5f, 0, 2.0f},
        {0, 3.2f, 7, 0.5f, 0, 3.5f},
        {0, 10, 10, 1, 0, 10},
        {0.15f, 0.95f, 8, 0.1f, 0.1f, 0.9f},  // start below lo, end below hi
        {0.95f, 0.15f, 8, 0.1f, 0.9f, 1.7f},  // the range is |lo - hi|; the start follows lo
        // the step 10 * 0.01f rounds to just below 0.1, so -0.3 / step is just below -3
        {-0.3f, 0.2f, 6, 0.1f, -0.4f, 0.2f},
    };
    for (const auto& c : cases) {
        NiceScale s = nice_scale(c.lo, c.hi);
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        EXPECT_EQ(s.intervals, c.intervals);
        EXPECT_FLOAT_EQ(s.step, c.step);
        EXPECT_NEAR(s.start, c.start, 1e-6);
        EXPECT_NEAR(s.end, c.end, 1e-6);
    }
}

TEST(NiceScale, IntervalsStayBetweenFourAndTen) {
    for (float hi = 0.013f; hi < 5000; hi *= 1.37f) {
        NiceScale s = nice_scale(0, hi);
        EXPECT_GE(s.intervals, 4) << hi;
        EXPECT_LE(s.intervals, 10) << hi;
        EXPECT_GE(s.end, hi * 0.999f) << hi;
    }
}

TEST(NiceScale, EmptyOrUnusableRangeGivesAUnitAxis) {
    const struct {
        float lo, hi;
        float shown;  // a value the axis must include
    } cases[] = {{0, 0, 0}, {5, 5, 5}, {-2, -2, -2}, {NAN, 1, 0}, {0, INFINITY, 0}, {0, 1e-44f, 0}};
    for (const auto& c : cases) {
        NiceScale s = nice_scale(c.lo, c.hi);
        SCOPED_TRACE(c.lo);
        EXPECT_EQ(s.intervals, 10);
        EXPECT_FLOAT_EQ(s.step, 0.1f);
        EXPECT_LE(s.start, c.shown);
        EXPECT_GE(s.end, c.shown);
        EXPECT_NEAR(s.end - s.start, 1.0f, 1e-5);
    }
    EXPECT_EQ(nice_scale(0, 0).start, 0.0f);
}

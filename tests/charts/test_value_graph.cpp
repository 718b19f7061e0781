// Value-function graph: plot geometry and mouse region, axis labels, what one and three
// points show, presses on and beside the guide lines, and exclusive-or redraws that leave
// the picture exactly as a fresh draw.
#include "charts/value_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "platform/scripted.h"
#include "support/ui_harness.h"
#include "ui/scroll.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

// The window's corner on the screen. Widget coordinates count from it, while pixel(), mouse
// presses and registry rows use screen coordinates, so the tests add it whenever they cross from
// one to the other.
constexpr int WinX = 5, WinY = 5;
// The graph at (70, 70) 280 x 190 gives a plot of 222 x 160 with its origin at (123, 235).
constexpr int PW = 222, PH = 160;
// Works out to (128, 240). Screen y grows downwards, so a height v in the plot lies at OY - v *
// PH, and the top edge is row 80.
constexpr int OX = WinX + 123, OY = WinY + 235;  // absolute plot origin

// Moves the pointer with the first button flag held, polls once and hands the resulting code to
// the registered handlers. False means that the poll gave no event or that no handler took it. A
// press has to come first for this to be a drag.
bool drag_to(int x, int y) {
    scripted::set_mouse(x, y, true, false);
    const int code = mouse::poll();
    return code != 0 && registry::dispatch(code);
}

// The fixture owns the element and all the widgets. A test writes the curve data into e, calls
// open() to build and show the window, then compares pixels or reads e back, because the graph
// edits e directly.
class ValueGraphTest : public ui_harness::UiTest {
protected:
    // The harness comes up first. The graph's drawing state and the model state outlive a single
    // test, so both are reset before the element is created.
    void SetUp() override {
        UiTest::SetUp();
        charts::reset_value_graph();
        model::reset_state();
        e = model::create_element(0, 0, "Price");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // with a null e.
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        model::destroy_element(e);
        UiTest::TearDown();
    }

    // Writes the shape, mode and points but leaves the axis range alone, and draws nothing; open()
    // or a redraw has to follow. points is a mode and not a count: the press tables pass 0 where
    // just the 1/2 line exists and 1 where all three lines do.
    void set_block(int curve, int points, float p1, float p2, float p3, int shape = 0) {
        e->vf_shape = std::uint8_t(shape);
        e->vf_curve = std::uint8_t(curve);
        e->vf_points = std::uint8_t(points);
        e->vf_param[model::VfP1] = p1;
        e->vf_param[model::VfP2] = p2;
        e->vf_param[model::VfP3] = p3;
    }

    // Builds the widgets anew, so a loop may call it once per table row. The graph is given the
    // address of group before group is filled, which works because group is a member that is
    // assigned in place. The child arrays carry no count; the null left in their second slot is
    // the end mark.
    void open() {
        graph = ui::make_member<ValueFunctionGraph>(WidgetKind::ValueFunctionGraph, 70, 70, 280,
                                                    190, 0, &group);
        graph.function = e;
        group = ui::make_group(0, 0, group_members, nullptr);
        group_members[0] = &graph;
        members[0] = &group;
        window = Window{{WidgetKind::Window, WinX, WinY, 615, 328}, members};
        ui::show(&window);
    }

    // Draws the whole window again, as the program does after a change of mode.
    std::vector<std::uint8_t> fresh_picture() {
        ui::draw(&window);
        return ui_harness::snapshot();
    }

    // Is `text` shown at (x, y) with the given justification? Drawing the same text there
    // again over a cleared box must change nothing.
    std::string label_difference(int x, int y, const char* text, int horiz, int vert) {
        // An empty result means the label was there. The check draws the label itself, so after a
        // mismatch the screen no longer holds what the graph drew.
        const auto before = ui_harness::snapshot();
        {
            gfx::SettingsGuard guard;
            // With the viewport on the whole 640 x 350 screen, x and y are absolute, like OX and
            // OY.
            gfx::set_viewport(0, 0, 639, 349, false);
            const int w = gfx::text_width(text), h = gfx::text_height(text);
            // The box must be the one the justified text fills. Centred text 32 wide at x = 128
            // starts at 112, and the bar ends at 143, since its corners are inclusive.
            const int left = horiz == gfx::CenterText ? x - w / 2 : horiz == gfx::RightText ? x - w : x;
            const int top = vert == gfx::VCenterText ? y - h / 2 : y;
            // Role 1 is the background and role 2 the ink of the labels and the frame. The box is
            // cleared first, because drawing over a wrong label would otherwise leave its extra
            // pixels unnoticed.
            gfx::set_fill_style(gfx::SolidFill, colours::role[1]);
            gfx::bar(left, top, left + w - 1, top + h - 1);
            gfx::set_colour(colours::role[2]);
            gfx::set_text_justify(horiz, vert);
            gfx::out_text_xy(x, y, text);
        }
        return ui_harness::first_difference(before, ui_harness::snapshot());
    }

    model::Element* e = nullptr;
    // The widgets refer to one another by address, so they live in the fixture and stay in place
    // as long as the window is shown.
    ValueFunctionGraph graph{};
    Group group{};
    Widget* group_members[2] = {nullptr, nullptr};
    Widget* members[2] = {nullptr, nullptr};
    Window window{};
};

TEST_F(ValueGraphTest, PlotGeometryAndMouseRegion) {
    open();
    EXPECT_EQ(graph.plot_width, PW);
    EXPECT_EQ(graph.plot_height, PH);
    // plot_left and plot_bottom count from the window, while the registry row below holds screen
    // coordinates.
    EXPECT_EQ(graph.plot_left, 123);
    EXPECT_EQ(graph.plot_bottom, 235);
    int found = 0;
    for (int i = 0; i < registry::count(); ++i) {
        const registry::HandlerEntry& r = registry::row(i);
        // Rows of other targets are passed over. The count afterwards demands exactly one region,
        // so a graph registered twice fails as well as one not registered.
        if (r.target != &graph) continue;
        ++found;
        EXPECT_EQ(r.kind, registry::MouseRegion);
        EXPECT_EQ(r.a, OX);
        EXPECT_EQ(r.b, OY - PH);
        EXPECT_EQ(r.c, PW);
        // One more than the plot height, so that both the top edge, row 80, and the base line, row
        // 240, belong to the region.
        EXPECT_EQ(r.d, PH + 1);
    }
    EXPECT_EQ(found, 1);
    // The plot frame.
    for (auto [x, y] : {std::pair{OX, OY}, {OX + PW, OY}, {OX, OY - PH}, {OX + PW, OY - PH}})
        EXPECT_EQ(pixel(x, y), colours::role[2]) << x << "," << y;
}

TEST_F(ValueGraphTest, AxesInFourParts) {
    struct Case {
        float min, max, low, high;
        const char* across[5];
        const char* up[5];
    };
    // The labels are the ends and the three quarter steps between them: 100 to 300 gives 150, 200
    // and 250.
    const Case cases[] = {
        {0, 1, 0, 1, {"0", "0.25", "0.5", "0.75", "1"}, {"0", "0.25", "0.5", "0.75", "1"}},
        {100, 300, 0, 2, {"100", "150", "200", "250", "300"}, {"0", "0.5", "1", "1.5", "2"}},
    };
    for (const Case& c : cases) {
        e->vf_param[model::VfMin] = c.min;
        e->vf_param[model::VfMax] = c.max;
        e->vf_param[model::VfLow] = c.low;
        e->vf_param[model::VfHigh] = c.high;
        open();
        for (int i = 0; i < 5; ++i) {
            // Multiplying before dividing keeps the last tick on the frame. For PW = 222 the ticks
            // are at 0, 55, 111, 166 and 222; four steps of 222 / 4 = 55 would end at 220.
            const int px = OX + (PW * i) / 4, py = OY - (PH * i) / 4;
            EXPECT_EQ(label_difference(px, OY + 4, c.across[i], gfx::CenterText, gfx::TopText), "")
                << c.across[i];
            EXPECT_EQ(label_difference(OX - 4, py, c.up[i], gfx::RightText, gfx::VCenterText), "")
                << c.up[i];
            // The tick lies between the frame and the label, which starts 4 pixels out.
            EXPECT_EQ(pixel(px, OY + 2), colours::role[2]);
            EXPECT_EQ(pixel(OX - 2, py), colours::role[2]);
        }
    }
}

TEST_F(ValueGraphTest, LongValueLabelsAreReplacedWhole) {
    e->vf_param[model::VfHigh] = 1.33333f;  // labels "0.333333" reach left of the graph
    open();
    e->vf_param[model::VfHigh] = 2;
    // Redraws the group alone. Digits of the wider old labels that it failed to clear would still
    // stand here, but not after the draw of the whole window that follows.
    ui::draw(&group);
    const auto redrawn = ui_harness::snapshot();
    EXPECT_EQ(ui_harness::first_difference(redrawn, fresh_picture()), "");
}

TEST_F(ValueGraphTest, OnePointOrThreePoints) {
    struct Case {
        int curve, points;
        int segments, handles;
        bool vertical_hair;
    };
    // The X curves are set by bisection and have a vertical hair, the Y curves are set directly
    // and do not. The smooth kinds are drawn in 20 segments, the linear kinds in 4.
    const Case cases[] = {
        {model::CurveSmoothX, model::OnePoint, 20, 1, true},
        {model::CurveSmoothY, model::OnePoint, 20, 1, false},
        {model::CurveLinearX, model::ThreePoints, 4, 3, true},
        {model::CurveLinearY, model::ThreePoints, 4, 3, false},
    };
    for (const Case& c : cases) {
        set_block(c.curve, c.points, 0.25f, 0.5f, 0.75f);
        open();
        const charts::DrawnCurve& d = charts::drawn_curve();
        SCOPED_TRACE(c.curve);
        // n segments join n + 1 points, so 21 or 5 points are stored.
        EXPECT_EQ(d.point_count - 1, c.segments);
        EXPECT_EQ(d.handle_count, c.handles);
        EXPECT_EQ(d.hair_vertical, c.vertical_hair);
        // The straight line ends at the top of the plot; v(1) is just below 1, and the
        // four-segment offsets truncate -(v * PH) toward zero.
        EXPECT_EQ(d.dy[d.point_count - 1], c.segments == 20 ? -PH : -(PH - 1)) << "end height";
        // The start lies on the left edge of the frame; its segment and the single pixel
        // drawn after it cover it twice, so the frame shows there unchanged.
        EXPECT_EQ(d.dx[0], 0);
        EXPECT_EQ(pixel(OX, OY + d.dy[0]), colours::role[2]) << "start on the frame";
        // Guide lines: only the 1/2 line with one point.
        const bool bis = c.vertical_hair;
        auto dotted_at = [&](int k) {  // k quarters along the guide axis
            int on = 0;
            // Guide lines are dotted, so 50 pixels are sampled and one lit pixel is enough.
            // Sampling starts 10 pixels in because the frame has the same colour.
            for (int s = 10; s < 60; ++s) {
                const int x = bis ? OX + s : OX + (PW * k) / 4;
                const int y = bis ? OY - (PH * k) / 4 : OY - s;
                on += pixel(x, y) == colours::role[2];
            }
            return on > 0;
        };
        EXPECT_TRUE(dotted_at(2));
        EXPECT_EQ(dotted_at(1), c.points == model::ThreePoints);
        EXPECT_EQ(dotted_at(3), c.points == model::ThreePoints);
    }
}

TEST_F(ValueGraphTest, PressesNearAndBesideTheGuideLines) {
    struct Case {
        const char* what;
        int curve, points;
        int dx, dy;  // plot offsets of the press (dy upwards)
        int changed;  // vf_param index that changes, -1 none
        float expected;
    };
    const int h = PH / 2, q = PH / 4, w = PW / 2;
    // A press counts up to 4 pixels from a guide line and misses at 5. With bisection the lines
    // are horizontal and x gives the value: 60 / 222 is about 0.270. With the direct method they
    // are vertical and the height gives it: 100 / 160 = 0.625.
    const Case cases[] = {
        {"bisection 1/2 line, 4 below", model::CurveSmoothX, 0, 60, h - 4, model::VfP2, 60.0f / PW},
        {"bisection 1/2 line, 4 above", model::CurveSmoothX, 0, 60, h + 4, model::VfP2, 60.0f / PW},
        {"bisection 5 below", model::CurveSmoothX, 0, 60, h - 5, -1, 0},
        {"bisection 5 above", model::CurveSmoothX, 0, 60, h + 5, -1, 0},
        {"one point has no 1/4 line", model::CurveSmoothX, 0, 30, q, -1, 0},
        {"bisection 1/4 line", model::CurveLinearX, 1, 30, q + 3, model::VfP1, 30.0f / PW},
        {"bisection 3/4 line, 5 off", model::CurveLinearX, 1, 190, 3 * PH / 4 + 5, -1, 0},
        {"direct 1/2 line", model::CurveSmoothY, 0, w + 4, 100, model::VfP2, 100.0f / PH},
        {"direct 5 left", model::CurveSmoothY, 0, w - 5, 100, -1, 0},
        {"direct 5 right", model::CurveLinearY, 1, w + 5, 100, -1, 0},
        {"direct 3/4 line", model::CurveLinearY, 1, 3 * PW / 4 - 2, 150, model::VfP3, 150.0f / PH},
        // At the very left the point rule lifts 0 to the smallest stored value.
        {"bisection at the left end", model::CurveSmoothX, 0, 0, h, model::VfP2, 0.000001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier rows have moved points, so each row starts again from 0.25, 0.5 and 0.75.
        set_block(c.curve, c.points, 0.25f, 0.5f, 0.75f);
        open();
        const auto before = ui_harness::snapshot();
        float old[3] = {e->vf_param[0], e->vf_param[1], e->vf_param[2]};
        // The press is taken even when it misses the guide lines, since it still falls in the
        // graph's region.
        EXPECT_TRUE(ui_harness::mouse_press(OX + c.dx, OY - c.dy));
        ui_harness::mouse_release(OX + c.dx, OY - c.dy);
        for (int i = 0; i < 3; ++i) {
            if (i == c.changed) {
                EXPECT_FLOAT_EQ(e->vf_param[i], c.expected);
            } else {
                // Untouched points must keep their very value; the moved one above is compared
                // with a float tolerance.
                EXPECT_EQ(e->vf_param[i], old[i]) << "point " << i;
            }
        }
        if (c.changed < 0) {
            EXPECT_EQ(ui_harness::first_difference(before, ui_harness::snapshot()), "");
        }
        if (c.changed >= 0) {
            EXPECT_NE(ui_harness::first_difference(before, ui_harness::snapshot()), "");
            EXPECT_EQ(ui_harness::first_difference(ui_harness::snapshot(), fresh_picture()), "");
        }
    }
}

TEST_F(ValueGraphTest, PointRuleKeepsBisectionPointsInOrder) {
    struct Case {
        int shape;
        int dy;     // guide line pressed
        int dx;
        int point;  // the point that was moved past its neighbour
    };
    // Dx 200 asks for 200 / 222, about 0.90, and dx 10 for about 0.045. Each lies beyond the
    // middle point at 0.5, on the side the shape forbids.
    const Case cases[] = {
        {model::ShapeIncreasing, PH / 4, 200, model::VfP1},     // 1/4 point right of 1/2
        {model::ShapeIncreasing, 3 * PH / 4, 10, model::VfP3},  // 3/4 point left of 1/2
        {model::ShapeDecreasing, PH / 4, 10, model::VfP1},      // decreasing: the other way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        if (c.shape == model::ShapeIncreasing)
            set_block(model::CurveLinearX, 1, 0.25f, 0.5f, 0.75f, c.shape);
        else
            set_block(model::CurveLinearX, 1, 0.75f, 0.5f, 0.25f, c.shape);
        open();
        ui_harness::mouse_press(OX + c.dx, OY - c.dy);
        const float* p = e->vf_param;
        if (c.shape == model::ShapeIncreasing) {
            // The comparisons are strict, so two points may not end up equal either. By how much
            // the moved point is held back is left open.
            EXPECT_LT(p[0], p[1]);
            EXPECT_LT(p[1], p[2]);
        } else {
            EXPECT_GT(p[0], p[1]);
            EXPECT_GT(p[1], p[2]);
        }
        EXPECT_EQ(ui_harness::first_difference(ui_harness::snapshot(), fresh_picture()), "");
    }
}

TEST_F(ValueGraphTest, DragMovesTheHandleAndLeavesNoStrayPixels) {
    const int cases[][2] = {{model::CurveSmoothX, 0}, {model::CurveLinearX, 1},
                            {model::CurveSmoothY, 0}, {model::CurveLinearY, 1}};
    for (auto [curve, points] : cases) {
        SCOPED_TRACE(curve);
        set_block(curve, points, 0.25f, 0.5f, 0.75f);
        open();
        const bool bis = curve == model::CurveSmoothX || curve == model::CurveLinearX;
        auto at = [&](int s) {  // s pixels along the 1/2 guide line
            return bis ? std::pair{OX + s, OY - PH / 2} : std::pair{OX + PW / 2, OY - s};
        };
        auto [x0, y0] = at(20);
        ASSERT_TRUE(ui_harness::mouse_press(x0, y0));
        // A drag moves the handle along one axis, so the sum of its corner coordinates changes
        // whenever the handle moves, whichever axis that is.
        int last_corner = charts::drawn_curve().hx[0] + charts::drawn_curve().hy[0];
        for (int s = 25; s <= 150; s += 5) {
            auto [x, y] = at(s);
            ASSERT_TRUE(drag_to(x, y));
            // hx and hy give the handle's corner from the plot origin, 3 pixels off its centre.
            // With the pointer 60 along, hx is near 57 on a horizontal guide, and -hy near 63 on a
            // vertical one.
            const charts::DrawnCurve& d = charts::drawn_curve();
            // The handle follows the pointer along its line at every step.
            if (bis)
                EXPECT_NEAR(d.hx[0], s - 3, 1) << s;
            else
                EXPECT_NEAR(-d.hy[0] - 3, s, 1) << s;
            EXPECT_NE(d.hx[0] + d.hy[0], last_corner);
            last_corner = d.hx[0] + d.hy[0];
        }
        ui_harness::mouse_release(at(150).first, at(150).second);
        // Curve and handle are drawn by exclusive-or, so a single wrong erase in the 26 moves
        // would leave pixels that a fresh draw lacks.
        const auto dragged = ui_harness::snapshot();
        EXPECT_EQ(ui_harness::first_difference(dragged, fresh_picture()), "");
    }
}

TEST_F(ValueGraphTest, RedrawAfterAChangeFromOutside) {
    set_block(model::CurveLinearY, 1, 0.1f, 0.3f, 0.9f);
    open();
    // The points change without the graph being told. To erase the old curve it must go by what it
    // last drew, not by the element's present values.
    e->vf_param[model::VfP1] = 0.25f;
    e->vf_param[model::VfP2] = 0.5f;
    e->vf_param[model::VfP3] = 0.75f;
    {
        ui::InWindow place(&graph);
        charts::redraw_curve(&graph);
    }
    const auto redrawn = ui_harness::snapshot();
    EXPECT_EQ(ui_harness::first_difference(redrawn, fresh_picture()), "");
    // Other keys are consumed but change nothing.
    EXPECT_EQ(charts::handle_value_graph(&graph, 'a'), -1);
    EXPECT_EQ(ui_harness::first_difference(redrawn, ui_harness::snapshot()), "");
}

TEST_F(ValueGraphTest, DamagedBlocksStayInsideTheGraph) {
    struct Case {
        const char* what;
        float p2, min, max, low, high;
    };
    const float nan = std::nanf("");
    // The third range spans 6e38, beyond the largest float of about 3.4e38, so the difference of
    // its ends overflows to infinity in float arithmetic.
    const Case cases[] = {
        {"point not a number", nan, 0, 1, 0, 1},
        {"empty range", 0.5f, 5, 5, 0, 1},
        {"range wider than a float", 0.5f, -3e38f, 3e38f, 0, 1},
        {"value range upside down", 0.5f, 0, 1, 1, 0},
        {"range not a number", 0.5f, nan, 1, 0, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_block(model::CurveSmoothY, 0, 0.25f, c.p2, 0.75f);
        e->vf_param[model::VfMin] = c.min;
        e->vf_param[model::VfMax] = c.max;
        e->vf_param[model::VfLow] = c.low;
        e->vf_param[model::VfHigh] = c.high;
        open();
        // The press takes the damaged values through the mouse path too. What it stores is not
        // checked, just where pixels end up.
        ui_harness::mouse_press(OX + PW / 2, OY - 40);
        // Nothing outside the graph's own area (x .. x + W + 20, y .. y + H).
        for (int y = WinY; y < WinY + 328; ++y)
            for (int x = WinX; x < WinX + 615; ++x) {
                // On the screen this is x from 75 to 375 and y from 75 to 265; the rest of the
                // window must keep the background colour.
                const bool inside = x >= WinX + 70 && x <= WinX + 370 && y >= WinY + 70 &&
                                    y <= WinY + 260;
                if (!inside) {
                    ASSERT_EQ(pixel(x, y), colours::role[1]) << x << "," << y;
                }
            }
    }
}

}  // namespace

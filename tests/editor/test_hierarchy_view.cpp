// The hierarchy view on a scripted screen: lines and the boxes they cross, the mouse-to-
// cell rule, scrolling, the bars' disabled state, load, missing-weight marks, the map.
#include "support/fixture_model.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "editor/hierarchy_view.h"
#include "editor/view_clip.h"
#include "input/keys.h"
#include "platform/display.h"
#include "platform/gfx.h"
#include "support/ui_harness.h"
#include "view_fixture.h"
#include "ui/screen_state.h"
#include "ui/window_stack.h"

namespace {

using editor::view;

// Palette indices of scheme 2 in colour operation (role k is index k).
constexpr int WindowBack = 1, BoxBorder = 2, LineColour = 3, CursorBack = 3, MarkedBack = 5,
              BoxBack = 8;

class ViewTest : public ViewFixture {
protected:
    // Every pixel strictly inside the box is its fill or its text: no line runs across it.
    static ::testing::AssertionResult box_whole(int level, int position) {
        const int x = box_x(level), y = box_y(position);
        for (int py = y + 1; py < y + 10; ++py)
            for (int px = x + 1; px < x + 72; ++px) {
                const int c = ui_harness::pixel(px, py);
                if (c != BoxBack && c != BoxBorder)
                    return ::testing::AssertionFailure()
                           << "box (" << level << "," << position << ") pixel " << px << ","
                           << py << " is " << c;
            }
        if (ui_harness::pixel(x, y + 5) != BoxBorder || ui_harness::pixel(x + 72, y + 5) != BoxBorder)
            return ::testing::AssertionFailure() << "border of (" << level << "," << position << ")";
        return ::testing::AssertionSuccess();
    }
    static bool line_in_column(int x, int y1, int y2) {
        for (int y = y1; y <= y2; ++y)
            if (ui_harness::pixel(x, y) == LineColour) return true;
        return false;
    }
};

TEST_F(ViewTest, GeometryOfTheDefaultLayout) {
    EXPECT_EQ(572, view().width);
    EXPECT_EQ(249, view().height);
    EXPECT_EQ(20, view().left_offset);
    EXPECT_EQ(4, view().top_offset);
    const ScrollBar* v = editor::vertical_bar();
    const ScrollBar* h = editor::horizontal_bar();
    EXPECT_EQ(WidgetKind::VScrollBar, v->kind);
    EXPECT_EQ(WidgetKind::HScrollBar, h->kind);
    EXPECT_EQ(10 + 572 + 1, v->x);
    EXPECT_EQ(70, v->y);
    EXPECT_EQ(249, v->height);
    EXPECT_EQ(70 + 249 + 1, h->y);
    EXPECT_EQ(572, h->width);
    EXPECT_EQ(20, v->page);
    EXPECT_EQ(model::MaxPositions, v->total);
    EXPECT_EQ(6, h->page);
    EXPECT_EQ(model::MaxLevels, h->total);
}

TEST_F(ViewTest, BoxesLinesAndCursorAtTheirPixels) {
    add(0, 0, "GOAL");
    add(1, 2, "CRIT");
    link(0, 0, 1, 2);
    editor::set_cursor(1, 2);
    editor::set_mode(editor::Browse);
    ui::draw(&view());
    // The goal box: fill, border, background just outside.
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(0) + 70, box_y(0) + 8));
    EXPECT_EQ(BoxBorder, ui_harness::pixel(box_x(0), box_y(0)));
    EXPECT_EQ(BoxBorder, ui_harness::pixel(box_x(0) + 72, box_y(0) + 10));
    EXPECT_EQ(WindowBack, ui_harness::pixel(box_x(0) + 73, box_y(0) + 3));
    // The line leaves one pixel right of the box at its middle and ends one pixel left of
    // the child.
    EXPECT_EQ(LineColour, ui_harness::pixel(box_x(0) + 73, box_y(0) + 5));
    EXPECT_EQ(LineColour, ui_harness::pixel(box_x(1) - 1, box_y(2) + 5));
    EXPECT_EQ(WindowBack, ui_harness::pixel(box_x(1) - 2, box_y(0) + 5));
    // The cursor box in the selected colours.
    EXPECT_EQ(CursorBack, ui_harness::pixel(box_x(1) + 70, box_y(2) + 8));
}

TEST_F(ViewTest, LongConnectionKeepsTheBoxesInItsSpanWhole) {
    add(0, 0, "TOP");
    add(1, 1, "B1");
    add(2, 2, "B2");
    add(3, 3, "B3");
    add(4, 4, "LOW");
    editor::set_mode(editor::Browse);
    editor::set_cursor(0, 0);
    editor::toggle_connecting();
    for (int k : {KeyRight, KeyRight, KeyRight, KeyRight, KeyDown, KeyDown, KeyDown, KeyDown})
        ASSERT_TRUE(ui_harness::key(k));
    ASSERT_TRUE(ui_harness::key(KeyEnter));
    ASSERT_EQ(1, model::is_connected(shown_model(), 0, 0, 4, 4));

    for (int l = 1; l <= 3; ++l) EXPECT_TRUE(box_whole(l, l));
    // The line itself is there between the boxes.
    EXPECT_TRUE(line_in_column(box_x(0) + 80, box_y(0), box_y(1)));
    EXPECT_TRUE(line_in_column(box_x(1) + 82, box_y(1), box_y(3)));
    EXPECT_TRUE(line_in_column(box_x(3) + 82, box_y(3), box_y(5)));

    // Drawing the whole view again gives the same picture.
    const auto after_edit = ui_harness::snapshot();
    editor::redraw_view();
    EXPECT_EQ("", ui_harness::first_difference(after_edit, ui_harness::snapshot()));
}

TEST_F(ViewTest, LinesAreClippedToTheView) {
    // A line from a level left of the window enters it; nothing is drawn left of the view.
    add(0, 0, "FAR");
    add(3, 10, "NEAR");
    link(0, 0, 3, 10);
    editor::set_mode(editor::Select);
    editor::set_cursor(7, 10);  // first visible level becomes 2
    ASSERT_EQ(2, view().first_level);
    // Level 3 is the second column; its line comes in from the left edge.
    EXPECT_EQ(LineColour, ui_harness::pixel(box_x(1) - 1, box_y(10) + 5));
    for (int y = 71; y < 71 + 249; ++y) EXPECT_NE(LineColour, ui_harness::pixel(10, y)) << y;
    EXPECT_TRUE(line_in_column(12, 71, 71 + 248));
}

// The view's cut of a line to its rectangle, in whole numbers, against the plain
// Cohen-Sutherland cut in floating point truncated to pixels, over random lines of every
// slope within the coordinates a view can have.
TEST(ViewClip, WholeNumberCutIsTheFloatCut) {
    const auto float_clip = [](int x1, int y1, int x2, int y2, const editor::detail::ClipRect& r, int out[4]) {
        const auto code = [&](int x, int y) {
            return (x < r.x1 ? 1 : x > r.x2 ? 2 : 0) | (y < r.y1 ? 4 : y > r.y2 ? 8 : 0);
        };
        int c1 = code(x1, y1), c2 = code(x2, y2);
        for (;;) {
            if (!(c1 | c2)) break;
            if (c1 & c2) return false;
            const int c = c1 ? c1 : c2;
            const float dx = float(x2 - x1), dy = float(y2 - y1);
            float x, y;
            if (c & 12) {
                y = float(c & 8 ? r.y2 : r.y1);
                x = float(x1) + dx * (y - float(y1)) / dy;
            } else {
                x = float(c & 2 ? r.x2 : r.x1);
                y = float(y1) + dy * (x - float(x1)) / dx;
            }
            (c == c1 ? x1 : x2) = int(x);
            (c == c1 ? y1 : y2) = int(y);
            c1 = code(x1, y1);
            c2 = code(x2, y2);
        }
        out[0] = x1, out[1] = y1, out[2] = x2, out[3] = y2;
        return true;
    };
    std::uint32_t seed = 7;
    const auto next = [&](int lo, int hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    };
    int wrong = 0;
    for (int i = 0; i < 200000 && wrong < 5; ++i) {
        const editor::detail::ClipRect r{next(-200, 300), next(-200, 300), next(300, 900), next(300, 700)};
        const int x1 = next(-1500, 1500), y1 = next(-1500, 1500);
        const int x2 = std::clamp(x1 + next(-1024, 1024), -2047, 2047), y2 = std::clamp(y1 + next(-1024, 1024), -2047, 2047);
        int want[4] = {}, got[4] = {x1, y1, x2, y2};
        const bool want_in = float_clip(x1, y1, x2, y2, r, want);
        const bool got_in = editor::detail::clip_segment(got[0], got[1], got[2], got[3], r);
        if (got_in != want_in || (want_in && !std::equal(got, got + 4, want))) {
            ++wrong;
            ADD_FAILURE() << x1 << "," << y1 << " " << x2 << "," << y2 << " cut to " << got[0] << "," << got[1] << " "
                          << got[2] << "," << got[3] << ", not " << want[0] << "," << want[1] << " " << want[2] << ","
                          << want[3];
        }
    }
}

TEST_F(ViewTest, DeletingACrossedBoxLeavesTheLine) {
    add(0, 0, "A");
    add(1, 0, "MIDDLE");
    add(2, 0, "C");
    link(0, 0, 2, 0);
    editor::set_mode(editor::Browse);
    editor::set_cursor(1, 0);
    editor::delete_at_cursor();
    ASSERT_EQ(nullptr, model::element_at(shown_model(), 1, 0));
    ASSERT_TRUE(ui_harness::key(KeyDown));  // the empty cell loses the cursor colours
    const int y = box_y(0) + 5;
    for (int x = box_x(0) + 73; x <= box_x(2) - 1; ++x)
        EXPECT_EQ(LineColour, ui_harness::pixel(x, y)) << x;
    EXPECT_EQ(WindowBack, ui_harness::pixel(box_x(1) + 10, box_y(0) + 2));
    EXPECT_EQ(0, shown_model().unchanged);
}

// Clicks relative to the view's corner, starting from first visible (2, 6).
struct ClickCase {
    int rx, ry;
    model::Cell cell;
    int first_level, first_position;
};

TEST_F(ViewTest, MouseToCellAtTheEdges) {
    const ClickCase cases[] = {
        {112, 16, {3, 7}, 2, 6},   // inside the window
        {20, 4, {2, 6}, 2, 6},     // first cell's corner
        {10, 10, {1, 6}, 1, 6},    // left of the first column: one level back, scrolls
        {552, 20, {7, 7}, 2, 6},   // right edge of the last box
        {553, 20, {8, 7}, 3, 6},   // the last 20 pixels: one level beyond, scrolls
        {112, 2, {3, 5}, 2, 5},    // above the first row: one position up, scrolls
        {112, 248, {3, 26}, 2, 7}, // below the last row
    };
    editor::set_mode(editor::Select);
    for (const ClickCase& c : cases) {
        editor::set_cursor(2, 6);
        editor::set_cursor(7, 25);  // window (2, 6)
        ASSERT_EQ(2, view().first_level);
        ASSERT_EQ(6, view().first_position);
        EXPECT_TRUE(ui_harness::click(11 + c.rx, 71 + c.ry));
        EXPECT_EQ(c.cell, editor::cursor()) << c.rx << "," << c.ry;
        EXPECT_EQ(c.first_level, view().first_level) << c.rx << "," << c.ry;
        EXPECT_EQ(c.first_position, view().first_position) << c.rx << "," << c.ry;
        EXPECT_EQ(c.first_level, editor::horizontal_bar()->position);
        EXPECT_EQ(c.first_position, editor::vertical_bar()->position);
    }
    // Clamped to the grid at the top-left corner.
    editor::set_cursor(0, 0);
    ui_harness::click(12, 72);
    EXPECT_EQ((model::Cell{0, 0}), editor::cursor());
}

TEST_F(ViewTest, IdleIgnoresKeysAndClicks) {
    add(0, 0, "A");
    editor::redraw_view();
    EXPECT_FALSE(ui_harness::key(KeyDown));
    EXPECT_FALSE(ui_harness::click(11 + 200, 71 + 100));
    EXPECT_EQ((model::Cell{0, 0}), editor::cursor());
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(0) + 70, box_y(0) + 8));  // no cursor drawn
}

TEST_F(ViewTest, ScrollBarsDisabledUntilTheModelOrTheScrollNeedsThem) {
    add(5, 19, "EDGE");  // within the first page both ways
    editor::set_mode(editor::Select);
    ui::draw(&main);
    EXPECT_TRUE(editor::vertical_bar()->no_thumb);
    EXPECT_TRUE(editor::horizontal_bar()->no_thumb);
    // A disabled bar is a plain bar: no arrow box lines.
    EXPECT_EQ(WindowBack, ui_harness::pixel(1 + 583 + 7, 71 + 10));
    EXPECT_EQ(WindowBack, ui_harness::pixel(1 + 10 + 12, 71 + 250 + 5));

    // Scrolling down enables the vertical bar only.
    editor::set_cursor(0, 20);
    EXPECT_FALSE(editor::vertical_bar()->no_thumb);
    EXPECT_TRUE(editor::horizontal_bar()->no_thumb);
    EXPECT_EQ(BoxBorder, ui_harness::pixel(1 + 583 + 7, 71 + 10));

    // A clicked bar scrolls the view, which takes its first position from the bar.
    ui_harness::click(1 + 583 + 7, 71 + 3);  // upper arrow box
    EXPECT_EQ(0, editor::vertical_bar()->position);
    EXPECT_EQ(0, view().first_position);
    // Back at the start with a small model: disabled again, and drawn so.
    EXPECT_TRUE(editor::vertical_bar()->no_thumb);
    EXPECT_EQ(WindowBack, ui_harness::pixel(1 + 583 + 7, 71 + 10));
}

// Over the view a notch of the wheel scrolls one step as the bars' arrow boxes do: up and
// down the positions, sideways the levels; the cursor stays, and neither passes an end.
TEST_F(ViewTest, TheWheelScrollsTheViewAsItsBarsDo) {
    add(0, 0, "GOAL");
    editor::set_mode(editor::Select);
    editor::set_cursor(2, 6);
    editor::set_cursor(7, 25);  // window (2, 6)
    struct Step {
        int notch, first_level, first_position;
    } steps[] = {
        {display::WheelDown, 2, 7}, {display::WheelDown, 2, 8}, {display::WheelUp, 2, 7},
        {display::WheelRight, 3, 7}, {display::WheelLeft, 2, 7}, {display::WheelLeft, 1, 7},
        {display::WheelLeft, 0, 7}, {display::WheelLeft, 0, 7},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(ui_harness::wheel(11 + 200, 71 + 100, s.notch)) << s.notch;
        EXPECT_EQ(s.first_level, view().first_level) << s.notch;
        EXPECT_EQ(s.first_position, view().first_position) << s.notch;
        EXPECT_EQ(s.first_level, editor::horizontal_bar()->position);
        EXPECT_EQ(s.first_position, editor::vertical_bar()->position);
        EXPECT_EQ((model::Cell{7, 25}), editor::cursor());
    }
    // Back at the first level the model needs no horizontal bar: disabled, it takes no notch.
    ASSERT_TRUE(editor::horizontal_bar()->no_thumb);
    ui_harness::wheel(11 + 200, 71 + 100, display::WheelRight);
    EXPECT_EQ(0, view().first_level);

    // With an element in the last cell, the last page of positions and of levels.
    add(model::MaxLevels - 1, model::MaxPositions - 1, "EDGE");
    ui::draw(&main);
    const int last_position = model::MaxPositions - editor::vertical_bar()->page;
    const int last_level = model::MaxLevels - editor::horizontal_bar()->page;
    for (int i = 0; i < model::MaxPositions; ++i) ui_harness::wheel(11 + 200, 71 + 100, display::WheelDown);
    for (int i = 0; i < model::MaxLevels; ++i) ui_harness::wheel(11 + 200, 71 + 100, display::WheelRight);
    EXPECT_EQ(last_position, view().first_position);
    EXPECT_EQ(last_level, view().first_level);
}

int read_small(model::Model& m, void*) {
    for (model::Cell c : {model::Cell{1, 3}, model::Cell{2, 30}, model::Cell{7, 0}})
        m.grid[c.level][c.position] = model::create_element(c.level, c.position, "E");
    model::connect_elements(m, 1, 3, 2, 30);
    std::strcpy(m.title, "Small");
    return 0;
}
int read_broken(model::Model& m, void* context) {
    read_small(m, context);
    return 1;
}
int read_unopened(model::Model&, void*) { return -1; }

TEST_F(ViewTest, LoadPlacesTheCursorAndEnablesTheBars) {
    shown_model().unchanged = 0;
    ASSERT_EQ(0, editor::load_view(read_small, nullptr, true));
    EXPECT_EQ((model::Cell{1, 3}), editor::cursor());  // the first element with links
    EXPECT_EQ(1, shown_model().unchanged);
    EXPECT_STREQ("Small", shown_model().title);
    EXPECT_EQ(editor::Idle, editor::mode());
    EXPECT_FALSE(editor::vertical_bar()->no_thumb);    // position 30 in use
    EXPECT_FALSE(editor::horizontal_bar()->no_thumb);  // level 7 in use

    // Started elsewhere: back to the cell saved before the load.
    editor::place_cursor(4, 2);
    editor::save_cursor();
    editor::place_cursor(0, 0);
    ASSERT_EQ(0, editor::load_view(read_small, nullptr, false));
    EXPECT_EQ((model::Cell{4, 2}), editor::cursor());

    // A file that does not open leaves the model on the screen alone.
    shown_model().unchanged = 0;
    EXPECT_EQ(-1, editor::load_view(read_unopened, nullptr, true));
    EXPECT_EQ(3, model::count_elements(shown_model()));
    EXPECT_EQ(0, shown_model().unchanged);
    EXPECT_EQ((model::Cell{4, 2}), editor::cursor());

    // A failed read leaves an empty model.
    EXPECT_EQ(1, editor::load_view(read_broken, nullptr, true));
    EXPECT_EQ(0, model::count_elements(shown_model()));
    EXPECT_STREQ("", shown_model().title);
    EXPECT_EQ((model::Cell{0, 0}), editor::cursor());
    EXPECT_TRUE(editor::vertical_bar()->no_thumb);
    EXPECT_TRUE(editor::horizontal_bar()->no_thumb);
}

TEST_F(ViewTest, ShowMissingMarksUnusableWeights) {
    add(0, 0, "TWO");  // two links, nothing weighted
    add(0, 1, "ONE");  // one link: never marked
    add(1, 0, "X");
    add(1, 1, "Y");
    link(0, 0, 1, 0);
    link(0, 0, 1, 1);
    link(0, 1, 1, 1);
    editor::place_cursor(5, 10);
    editor::set_mode(editor::ShowMissing);
    EXPECT_EQ(MarkedBack, ui_harness::pixel(box_x(0) + 70, box_y(0) + 8));
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(0) + 70, box_y(1) + 8));
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(1) + 70, box_y(0) + 8));

    // Comparing the two links makes the weights usable.
    model::Element* two = model::element_at(shown_model(), 0, 0);
    model::set_comparison(*two, 1, 2, 3);
    two->weighting = model::WeightPairwiseStale;
    editor::redraw_view();
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(0) + 70, box_y(0) + 8));

    two->weighting = model::WeightUndefined;
    editor::set_mode(editor::Select);  // leaving redraws plainly
    EXPECT_EQ(BoxBack, ui_harness::pixel(box_x(0) + 70, box_y(0) + 8));
}

TEST_F(ViewTest, OverviewMapMarksElementsAndTheCursor) {
    add(0, 0, "A");
    add(2, 3, "B");
    editor::place_cursor(2, 3);
    OverviewMap map{};
    map.kind = WidgetKind::OverviewMap;
    map.x = 100;
    map.y = 200;
    map.width = 120;
    map.height = 40;
    map.view = &view();
    map.visible_levels = 6;
    map.visible_positions = 20;
    gfx::set_viewport(0, 0, 639, 349, true);
    ui::draw(&map);
    // 20 pixels a level, 2 a position; a line 15 long for each element.
    EXPECT_EQ(2, ui_harness::pixel(100, 200));
    EXPECT_EQ(2, ui_harness::pixel(115, 200));
    EXPECT_EQ(WindowBack, ui_harness::pixel(116, 200));
    EXPECT_EQ(2, ui_harness::pixel(140 + 7, 206));
    // The cursor's rectangle one pixel around its line.
    EXPECT_EQ(3, ui_harness::pixel(139, 205));
    EXPECT_EQ(3, ui_harness::pixel(156, 207));
    EXPECT_EQ(WindowBack, ui_harness::pixel(120, 206));
}

}  // namespace

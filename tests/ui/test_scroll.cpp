// Scroll bars: thumb geometry, keys, arrow and track clicks, the drag rule, the owner
// redraw and the thumb outline at the pixels the layout gives.
#include "ui/scroll.h"

#include <gtest/gtest.h>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/scripted.h"
#include "support/ui_harness.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

// Bar positions are relative to the window, so on screen the bar starts at 20 + 100 = 120 across
// and 30 + 50 = 80 down.
constexpr int WinX = 20, WinY = 30;
constexpr int BarX = 100, BarY = 50;

int owner_draws = 0;
void count_draw(Widget*) { ++owner_draws; }

// Moves the pointer with the left button held: one poll, its code dispatched.
bool drag_to(int x, int y) {
    // The scripted pointer only becomes an input code through the poll, so the position must be
    // set first. A poll that yields 0 had nothing to report, and the function then returns false.
    scripted::set_mouse(x, y, true, false);
    const int code = mouse::poll();
    return code != 0 && registry::dispatch(code);
}

// Holds one window with one bar, whose owner is a bare widget outside the member list. The owner's
// class row counts its draws, which is how the tests see whether a change of position reached it.
class ScrollTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Any otherwise unused kind stands in for the owner.
        ui::set_widget_class(WidgetKind::PriorityPlane, {count_draw, nullptr, nullptr, false});
        owner_draws = 0;
    }

    // A bar with its own keys: track 100 pixels, 20 items, 5 visible, at position 8
    // (thumb 25 long at offset 40).
    void open(WidgetKind kind) {
        // Some tests call open() repeatedly, so the old bar is wiped first and no thumb or
        // position is carried into the next case.
        bar = ScrollBar{};
        bar.kind = kind;
        bar.x = BarX;
        bar.y = BarY;
        // Both kinds get the same track: 120 - 2 * 10 for the vertical arrow boxes and 124 - 2 *
        // 12 for the horizontal ones are each 100. The thumb is then 100 * 5 / 20 = 25 long and
        // starts at 100 * 8 / 20 = 40.
        bar.width = kind == WidgetKind::VScrollBar ? 15 : 124;
        bar.height = kind == WidgetKind::VScrollBar ? 120 : 10;
        bar.keys = 1;
        bar.page = 5;
        bar.total = 20;
        bar.position = 8;
        bar.owner = &owner;
        members[0] = &bar;
        window = Window{{WidgetKind::Window, WinX, WinY, 600, 300}, members};
        ui::show(&window);
    }
    void reset_position() {
        bar.position = 8;
        // The draw brings the thumb back in line with position 8. The counter is cleared after it,
        // so only what follows is counted.
        ui::draw(&bar);
        owner_draws = 0;
    }
    // Pointer position at distance r from the bar's start along its axis.
    int ax(int r) const { return WinX + BarX + (bar.kind == WidgetKind::VScrollBar ? 7 : r); }
    // Across the axis the pointer stays near the middle of the bar: 7 of 15 pixels for a vertical
    // bar, 5 of 10 for a horizontal one.
    int ay(int r) const { return WinY + BarY + (bar.kind == WidgetKind::VScrollBar ? r : 5); }

    ScrollBar bar{};
    Widget owner{WidgetKind::PriorityPlane, 0, 0, 0, 0};
    Widget* members[2] = {nullptr, nullptr};
    Window window{};
};

TEST_F(ScrollTest, DrawComputesTheThumb) {
    open(WidgetKind::VScrollBar);
    EXPECT_EQ(bar.track, 100);
    EXPECT_EQ(bar.thumb_length, 25);
    EXPECT_EQ(bar.thumb_offset, 40);
    EXPECT_FALSE(bar.no_thumb);

    // In proportion the thumb would be 100 * 5 / 400, about 1 pixel, so the minimum of 8 applies.
    // The position 500 is cut to 400 - 5 = 395.
    bar.total = 400;  // a thumb is never shorter than 8 pixels
    bar.position = 500;  // and the position stays within 0..total - page
    ui::draw(&bar);
    EXPECT_EQ(bar.thumb_length, 8);
    EXPECT_EQ(bar.position, 395);

    bar.width = 3;
    ui::draw(&bar);
    EXPECT_EQ(bar.width, ui::CharWidth);
}

TEST_F(ScrollTest, VerticalPicture) {
    open(WidgetKind::VScrollBar);
    const int x = WinX + BarX, y = WinY + BarY, fg = colours::role[2], bg = colours::role[8];
    // The track starts 10 pixels below the bar's top, so the thumb covers 50 to 75 from there. Its
    // outline is drawn one pixel inside each end, at 51 and 74, hence the 11 and the 9 in the
    // sums.
    struct Case {
        int x, y, colour;
        const char* what;
    } cases[] = {
        {x, y, fg, "outline corner"},
        {x + 15, y + 120, fg, "outline far corner"},
        {x + 3, y + 10, fg, "line below the upper arrow box"},
        {x + 3, y + 110, fg, "line above the lower arrow box"},
        {x + 1, y + 11 + 40, fg, "thumb outline top (offset 40)"},
        {x + 14, y + 9 + 40 + 25, fg, "thumb outline bottom"},
        {x + 5, y + 11 + 40 + 5, bg, "inside the thumb"},
        {x + 1, y + 11 + 39, bg, "just above the thumb"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.what;
    // The thumb outline moves with the position.
    ui_harness::key(KeyPgUp);
    // Page up takes the position from 8 to 3, and 100 * 3 / 20 = 15.
    EXPECT_EQ(bar.thumb_offset, 15);
    EXPECT_EQ(pixel(x + 1, y + 11 + 40), bg) << "old thumb erased";
    EXPECT_EQ(pixel(x + 1, y + 11 + 15), fg) << "new thumb drawn";
}

TEST_F(ScrollTest, KeysAndClicksMoveThePosition) {
    // For presses, r counts from the bar's start and includes the arrow box. A vertical r of 60 is
    // 50 along the track, on the thumb at 40..65, while 30 is 20 along it and 90 is 80 along it,
    // on either side.
    struct Case {
        WidgetKind kind;
        int key;  // 999: a press at r
        int r;
        int position;
        const char* what;
    } cases[] = {
        {WidgetKind::VScrollBar, KeyUp, 0, 7, "Up"},
        {WidgetKind::VScrollBar, KeyDown, 0, 9, "Down"},
        {WidgetKind::VScrollBar, KeyPgUp, 0, 3, "PgUp"},
        {WidgetKind::VScrollBar, KeyPgDn, 0, 13, "PgDn"},
        {WidgetKind::VScrollBar, MouseLeftDown, 5, 7, "upper arrow box"},
        {WidgetKind::VScrollBar, MouseLeftDown, 115, 9, "lower arrow box"},
        {WidgetKind::VScrollBar, MouseLeftDown, 30, 3, "track above the thumb: a page"},
        {WidgetKind::VScrollBar, MouseLeftDown, 60, 8, "on the thumb: nothing"},
        {WidgetKind::VScrollBar, MouseLeftDown, 90, 13, "track below the thumb: a page"},
        {WidgetKind::HScrollBar, KeyLeft, 0, 7, "Left"},
        {WidgetKind::HScrollBar, KeyRight, 0, 9, "Right"},
        {WidgetKind::HScrollBar, KeyCtrlLeft, 0, 3, "Ctrl+Left"},
        {WidgetKind::HScrollBar, KeyCtrlRight, 0, 13, "Ctrl+Right"},
        {WidgetKind::HScrollBar, MouseLeftDown, 5, 7, "left arrow box"},
        {WidgetKind::HScrollBar, MouseLeftDown, 118, 9, "right arrow box"},
        {WidgetKind::HScrollBar, MouseLeftDown, 30, 3, "track left of the thumb"},
        {WidgetKind::HScrollBar, MouseLeftDown, 62, 8, "on the thumb"},
    };
    for (const Case& c : cases) {
        // Each case starts afresh at position 8 and closes its window at the end, so a result of 8
        // means that nothing moved and the owner should not have been redrawn.
        open(c.kind);
        owner_draws = 0;
        if (c.key == MouseLeftDown)
            ui_harness::click(ax(c.r), ay(c.r));
        else
            EXPECT_TRUE(ui_harness::key(c.key)) << c.what;
        EXPECT_EQ(bar.position, c.position) << c.what;
        EXPECT_EQ(owner_draws, c.position != 8 ? 1 : 0) << c.what << ": owner redrawn on change";
        ui::close(&window);
    }
}

TEST_F(ScrollTest, PagesStopAtTheEnds) {
    open(WidgetKind::VScrollBar);
    // A full page would lead to 19, but the last position is 20 - 5 = 15.
    bar.position = 14;
    ui_harness::key(KeyPgDn);
    EXPECT_EQ(bar.position, 15) << "last page";
    bar.position = 12;  // thumb at 60..85
    // A click is judged against the thumb as last computed, so the new position has to be drawn
    // first. The click at 100 is 90 along the track, below the thumb, and 12 + 5 is again cut to
    // 15.
    ui::draw(&bar);
    ui_harness::click(ax(100), ay(100));
    EXPECT_EQ(bar.position, 15);
    ui_harness::key(KeyDown);
    EXPECT_EQ(bar.position, 15);
    bar.position = 2;
    ui_harness::key(KeyPgUp);
    EXPECT_EQ(bar.position, 0);
}

TEST_F(ScrollTest, DragFollowsOnlyAPointerJustOutsideTheThumb) {
    // Thumb at 40..65 on the track (length 25, half length 12).
    struct Case {
        int t;  // pointer along the track
        int position;
        const char* what;
    } cases[] = {
        {35, 7, "just above: follows"},
        {20, 8, "too far above"},
        {50, 8, "on the thumb"},
        {70, 9, "just below: the lower end follows"},
        {80, 8, "too far below"},
    };
    for (WidgetKind kind : {WidgetKind::VScrollBar, WidgetKind::HScrollBar}) {
        open(kind);
        // The length of the arrow box turns a distance along the track into one along the bar, so
        // one table serves both directions.
        const int box = kind == WidgetKind::VScrollBar ? 10 : 12;
        for (const Case& c : cases) {
            reset_position();
            // The press lands on the thumb, which by itself moves nothing, so any change comes
            // from the drag.
            ui_harness::mouse_press(ax(box + 50), ay(box + 50));  // on the thumb
            drag_to(ax(box + c.t), ay(box + c.t));
            EXPECT_EQ(bar.position, c.position) << c.what << (box == 12 ? " (horizontal)" : "");
            // The release ends this drag, so that the next case begins with a new press.
            ui_harness::mouse_release(ax(box + c.t), ay(box + c.t));
        }
        ui::close(&window);
    }
}

TEST_F(ScrollTest, BarWithoutKeysRegistersNone) {
    open(WidgetKind::VScrollBar);
    ui::close(&window);
    // Keys are registered when the window is shown, so the bar is closed, changed and shown again;
    // clearing the field on an open bar would not test this.
    bar.keys = 0;
    ui::show(&window);
    EXPECT_FALSE(ui_harness::key(KeyDown));
    EXPECT_EQ(bar.position, 8);
}

TEST_F(ScrollTest, HorizontalThumbOutline) {
    open(WidgetKind::HScrollBar);
    EXPECT_EQ(bar.track, 100);
    const int x = WinX + BarX, y = WinY + BarY;
    // The horizontal arrow boxes are 12 pixels long, not 10. The track starts at 12 and the thumb
    // covers 52 to 77, with its outline again one pixel inside, at 53 and 76.
    EXPECT_EQ(pixel(x + 12, y + 5), colours::role[2]) << "line after the left arrow box";
    EXPECT_EQ(pixel(x + 124 - 13, y + 5), colours::role[2]) << "line before the right box";
    EXPECT_EQ(pixel(x + 13 + 40, y + 5), colours::role[2]) << "thumb left edge";
    EXPECT_EQ(pixel(x + 11 + 40 + 25, y + 5), colours::role[2]) << "thumb right edge";
    EXPECT_EQ(pixel(x + 13 + 45, y + 5), colours::role[8]) << "inside the thumb";
}

}  // namespace

// The window stack: open, raise, close with repair, redraw-all, and the simple kinds'
// pixels at the positions their layout gives.
#include "ui/window_stack.h"

#include <gtest/gtest.h>

#include "app/colours.h"
#include "app/messages.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "support/ui_harness.h"

namespace {

using ui_harness::pixel;
using ui_harness::snapshot;

// A small dialog: frame, title bar, ESC button and title label, plus a label.
struct TestWindow {
    ui::DialogParts parts;
    Label text{{WidgetKind::Label, 12, 30, 0, 0}, messages::slot(3)};
    Widget* members[6] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title, &text,
                          nullptr};
    Window window{{WidgetKind::Window, 0, 0, 0, 0}, members};

    TestWindow(int x, int y, int w, int h) {
        ui::init_dialog(parts, w, h, messages::slot(2), nullptr);
        window.x = x;
        window.y = y;
        window.width = w;
        window.height = h;
    }
    Widget* widget() { return &window; }
};

class WindowTest : public ui_harness::UiTest {};

TEST_F(WindowTest, DialogPatternAtItsCoordinates) {
    TestWindow t(100, 50, 200, 80);
    ui::show(t.widget());
    const int r1 = colours::role[1], r2 = colours::role[2], r7 = colours::role[7];
    struct Case {
        int x, y, colour;
        const char* what;
    } cases[] = {
        {100, 50, r1, "window corner outside the frame"},
        {101, 51, r2, "frame corner"},
        {298, 128, r2, "frame far corner (x + 198, y + 78)"},
        {299, 129, r1, "window edge beyond the frame"},
        {103, 53, r7, "title bar start (3, 3)"},
        {103, 68, r7, "title bar bottom row (3, 18)"},
        {103, 69, r1, "below the title bar"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.what;
    EXPECT_GT(t.text.width, 0) << "labels measure themselves when drawn";
    EXPECT_EQ(t.text.height, ui::LineHeight);
    EXPECT_EQ(gfx::bk_colour(), pixel(99, 49)) << "outside every window";
}

TEST_F(WindowTest, ClosingRepaintsExactlyWhatTheWindowsBelowShow) {
    TestWindow a(20, 20, 300, 200), b(200, 100, 300, 150), top(150, 60, 400, 250);
    ui::show(a.widget());
    ui::show(b.widget());
    const auto before = snapshot();
    const int rows = registry::count();

    ui::show(top.widget());
    ASSERT_EQ(ui::window_count(), 3);
    ASSERT_NE(snapshot(), before);
    ui::close(top.widget());

    EXPECT_EQ(ui_harness::first_difference(snapshot(), before), "");
    EXPECT_EQ(ui::window_count(), 2);
    EXPECT_EQ(ui::top_window(), &b.window);
    EXPECT_EQ(registry::count(), rows);
    EXPECT_EQ(ui::current_rect().x, 200) << "the new top is selected";
}

TEST_F(WindowTest, OpeningAnOpenWindowRaisesIt) {
    TestWindow a(20, 20, 300, 200), b(100, 100, 300, 150);
    ui::show(a.widget());
    ui::show(b.widget());
    ui::show(a.widget());
    ASSERT_EQ(ui::window_count(), 2);
    EXPECT_EQ(ui::window_at(0), &b.window);
    EXPECT_EQ(ui::window_at(1), &a.window);
    EXPECT_EQ(pixel(20 + 298, 20 + 150), colours::role[2]) << "a's frame drawn over b";
    // Its handler block moved to the top: one barrier each.
    int barriers = 0;
    for (int i = 1; i < registry::count(); ++i)
        barriers += registry::row(i).kind == registry::Barrier;
    EXPECT_EQ(barriers, 2);
    EXPECT_EQ(registry::row(registry::count() - 4).target, &a.window);
}

TEST_F(WindowTest, AnEleventhWindowIsNeitherDrawnNorInstalled) {
    static TestWindow* ws[ui::MaxWindows];
    for (int i = 0; i < ui::MaxWindows; ++i) {
        ws[i] = new TestWindow(10 + i, 10 + i, 100, 60);
        ui::show(ws[i]->widget());
    }
    const auto before = snapshot();
    const int rows = registry::count();
    TestWindow extra(400, 200, 100, 60);
    ui::show(extra.widget());
    EXPECT_EQ(ui::window_count(), ui::MaxWindows);
    EXPECT_FALSE(ui::is_open(&extra.window));
    EXPECT_EQ(registry::count(), rows);
    EXPECT_EQ(snapshot(), before);
    ui::close(extra.widget());  // its caller closes it: the windows below stay
    EXPECT_EQ(ui::window_count(), ui::MaxWindows);
    EXPECT_EQ(registry::count(), rows);
    for (TestWindow* w : ws) delete w;
}

TEST_F(WindowTest, ClosingTheLastWindowLeavesBackgroundAndNoRows) {
    TestWindow a(20, 20, 300, 200);
    ui::show(a.widget());
    ui::close(a.widget());
    EXPECT_EQ(ui::window_count(), 0);
    EXPECT_EQ(registry::count(), 1);
    EXPECT_EQ(pixel(21, 21), gfx::bk_colour());
    ui::close(a.widget());  // empty stack: nothing happens
    EXPECT_EQ(ui::window_count(), 0);
}

TEST_F(WindowTest, RedrawAllShowsTheNewLanguageAndKeepsTheRows) {
    TestWindow a(20, 20, 300, 200), b(200, 100, 300, 150);
    ui::show(a.widget());
    ui::show(b.widget());
    const int rows = registry::count();

    messages::select_language(messages::Finnish);
    ui::redraw_all();
    const auto redrawn = snapshot();
    EXPECT_EQ(registry::count(), rows);

    // The same windows drawn afresh in Finnish.
    ui_harness::start();
    messages::select_language(messages::Finnish);
    TestWindow a2(20, 20, 300, 200), b2(200, 100, 300, 150);
    ui::show(a2.widget());
    ui::show(b2.widget());
    EXPECT_EQ(ui_harness::first_difference(redrawn, snapshot()), "");
}

TEST_F(WindowTest, SchemeChangeRedrawsThroughTheHook) {
    TestWindow a(20, 20, 300, 200);
    ui::show(a.widget());
    gfx::set_fill_style(gfx::SolidFill, 9);
    gfx::bar(0, 0, 50, 50);  // scribble over the window
    colours::apply_scheme(1);
    EXPECT_EQ(pixel(21, 21), colours::role[2]);
    EXPECT_EQ(pixel(23, 23), colours::role[7]);
}

}  // namespace

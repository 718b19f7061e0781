// The window stack: open, raise, close with repair, redraw-all, and the simple kinds'
// pixels at the positions their layout gives.
#include "ui/window_stack.h"

#include <gtest/gtest.h>

#include "base/colours.h"
#include "base/messages.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "support/ui_harness.h"
#include "ui/caret.h"
#include "ui/field.h"
#include "ui/list.h"

namespace {

using ui_harness::pixel;
using ui_harness::snapshot;

// A small dialog: frame, title bar, ESC button and title label, plus a label.
struct TestWindow {
    ui::DialogParts parts;
    Label text = ui::make_label(12, 30, messages::slot(3));
    // The list ends at the null pointer and holds the addresses of this object's own fields, so a
    // copied TestWindow would still point at the widgets of its source.
    Widget* members[6] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title, &text,
                          nullptr};
    Window window{{WidgetKind::Window, 0, 0, 0, 0}, members};

    // The same w and h go to init_dialog and to the window itself. They must agree, because the
    // frame is checked at a fixed inset from the window's edges.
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
    // The window covers x 100 to 299 and y 50 to 129. Its frame is inset by one pixel, so the
    // frame's corners are (101, 51) and (298, 128).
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
    // The third window spans x 150 to 549 and y 60 to 309. It hides b completely, part of a, and
    // some bare background, so closing it has to repair all three.
    TestWindow a(20, 20, 300, 200), b(200, 100, 300, 150), top(150, 60, 400, 250);
    ui::show(a.widget());
    ui::show(b.widget());
    const auto before = snapshot();
    const int rows = registry::count();

    ui::show(top.widget());
    ASSERT_EQ(ui::window_count(), 3);
    // Without this check the comparison after the close would also pass if the third window had
    // drawn nothing.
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
    // Pixel (318, 170) is on the right edge of a's frame and also inside b, which spans x 100 to
    // 399 and y 100 to 249, so it tells which window was drawn last.
    EXPECT_EQ(pixel(20 + 298, 20 + 150), colours::role[2]) << "a's frame drawn over b";
    // Its handler block moved to the top: one barrier each.
    int barriers = 0;
    // Row 0 is skipped because it belongs to no window: one row remains even when the stack is
    // empty.
    for (int i = 1; i < registry::count(); ++i)
        barriers += registry::row(i).kind == registry::Barrier;
    EXPECT_EQ(barriers, 2);
    // The offset of 4 depends on how many rows such a dialog registers, so a change in that number
    // moves this index even when the order is right.
    EXPECT_EQ(registry::row(registry::count() - 4).target, &a.window);
}

TEST_F(WindowTest, AnEleventhWindowIsNeitherDrawnNorInstalled) {
    static TestWindow* ws[ui::MaxWindows];
    for (int i = 0; i < ui::MaxWindows; ++i) {
        // The stack refers to the windows by address, so they live on the heap until the last
        // check is done.
        ws[i] = new TestWindow(10 + i, 10 + i, 100, 60);
        ui::show(ws[i]->widget());
    }
    const auto before = snapshot();
    const int rows = registry::count();
    // With ten windows open, the last one ends at (118, 78). This one lies clear of them, so
    // drawing it would change background pixels and show in the snapshot.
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
    // This pixel was the corner of the frame, at offset (1, 1) in the window.
    EXPECT_EQ(pixel(21, 21), gfx::bk_colour());
    ui::close(a.widget());  // empty stack: nothing happens
    EXPECT_EQ(ui::window_count(), 0);
}

TEST_F(WindowTest, RedrawAllShowsTheNewLanguageAndKeepsTheRows) {
    TestWindow a(20, 20, 300, 200), b(200, 100, 300, 150);
    ui::show(a.widget());
    ui::show(b.widget());
    const int rows = registry::count();

    // The labels were built from message slots, not from copied text, so the open windows can show
    // the new language without being rebuilt.
    messages::select_language(messages::Finnish);
    ui::redraw_all();
    const auto redrawn = snapshot();
    EXPECT_EQ(registry::count(), rows);

    // The same windows drawn afresh in Finnish.
    ui_harness::start();
    messages::select_language(messages::Finnish);
    // New windows are used because labels measure themselves when drawn: a width left over from
    // the first language in a or b then shows up as a difference.
    TestWindow a2(20, 20, 300, 200), b2(200, 100, 300, 150);
    ui::show(a2.widget());
    ui::show(b2.widget());
    EXPECT_EQ(ui_harness::first_difference(redrawn, snapshot()), "");
}

// Fields, lists and grids draw beyond their header's size (a field box, an embedded
// scroll bar); a window that covered only that part must still get it back.
TEST_F(WindowTest, ClosingRepaintsFieldBoxesAndEmbeddedScrollBars) {
    char text[21] = "kd.mod";
    char* slot = text;
    // The buffer is one byte longer than the limit of 20 given to the field, which leaves room for
    // the terminator.
    Field field{{{WidgetKind::TextField, 10, 30, 0, 0}, 0, nullptr}, &slot, 20};
    char t0[9] = "a", t1[9] = "b";
    char* s0 = t0;
    char* s1 = t1;
    Field form0{{{WidgetKind::FormField, 0, 0, 0, 0}, 0, nullptr}, &s0, 8};
    Field form1{{{WidgetKind::FormField, 0, 20, 0, 0}, 1, nullptr}, &s1, 8};
    Widget* form_members[] = {&form0, &form1, nullptr};
    Group form = ui::make_group(10, 60, form_members, nullptr);
    // The group is made from its member list, so the fields can get their link back to it only
    // afterwards.
    form0.parent = form1.parent = &form;
    const char* const items[] = {"one", "two", "three", "four", "five", "six"};
    ListBox list = ui::make_list(10, 110, 10, 4);
    ui::list_set_items(&list, items, 6);
    Widget* members[] = {&field, &form, &list, nullptr};
    Window below{{WidgetKind::Window, 20, 20, 400, 300}, members};
    ui::show(&below);
    ui::caret(false);
    const auto before = snapshot();

    // The text field starts at x 20 + 10 = 30, but the first cover starts at x 120, so a repair
    // that looked only at the field's origin would miss it.
    struct Case {
        int x, y, w, h;
        const char* what;
    } cases[] = {
        {20 + 100, 20 + 25, 150, 20, "the right part of the text field"},
        {20 + 60, 20 + 55, 100, 40, "the right part of both form fields"},
        {20 + 10 + 88 + 2, 20 + 105, 30, 60, "the list's scroll bar only"},
    };
    for (const Case& c : cases) {
        Widget* none[] = {nullptr};
        Window over{{WidgetKind::Window, c.x, c.y, c.w, c.h}, none};
        ui::show(&over);
        ui::close(&over);
        // Closing the cover makes the window below the top one again, which can restart the caret;
        // it is switched off so that it cannot disturb the comparison.
        ui::caret(false);
        EXPECT_EQ(ui_harness::first_difference(snapshot(), before), "") << c.what;
    }
}

// The caret belongs to the top window: repainting a field of a window below it must not
// start the caret there, while the field of the window that becomes the top gets it back.
TEST_F(WindowTest, OnlyTheTopWindowsFieldGetsTheCaretWhenAWindowCloses) {
    char text[9] = "abc";
    char* slot = text;
    Field field{{{WidgetKind::TextField, 10, 30, 0, 0}, 0, nullptr}, &slot, 8};
    Widget* below_members[] = {&field, nullptr};
    Window below{{WidgetKind::Window, 20, 20, 300, 100}, below_members};
    Widget* none[] = {nullptr};
    // The caret stands after the third character of "abc": window x, field x, margin, then three
    // character widths.
    const int caret_x = 20 + 10 + ui::Margin + 3 * ui::CharWidth;
    struct Case {
        ui::Rect middle;  // the window left open above the one with the field
        bool caret_shown;
        const char* what;
    } cases[] = {
        {{200, 10, 100, 40}, false, "a box beside the field stays the top window"},
        {{0, 0, 0, 0}, true, "the field's window becomes the top window again"},
    };
    for (const Case& c : cases) {
        // The previous case leaves windows open, and its middle window is gone with the loop body,
        // so each case starts over.
        ui_harness::start();
        Window middle{{WidgetKind::Window, c.middle.x, c.middle.y, c.middle.width,
                       c.middle.height}, none};
        Window top{{WidgetKind::Window, 40, 40, 200, 40}, none};  // over the caret
        ui::show(&below);
        // A width of 0 marks the case without a middle window.
        if (c.middle.width > 0) ui::show(&middle);
        ui::show(&top);
        const auto covered = snapshot();
        ui::close(&top);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::caret_state() != ui::CaretState::Off, c.caret_shown);
        if (!c.caret_shown) {
            // Only the closed window's area changed; no caret line at the field's end.
            ui::caret_blink();
            // The field must be repainted here in its editing background, but without the caret
            // line.
            EXPECT_EQ(pixel(caret_x, 20 + 30 + ui::TextInset + 1),
                      colours::colour_pair(colours::Editing).background);
            // The closed window ended at x 239, so x 250 lies in the middle box but outside the
            // repaired area. Snapshots are stored row by row, 640 pixels each.
            EXPECT_EQ(pixel(250, 20), covered[20 * 640 + 250]) << "the box is left alone";
        } else {
            EXPECT_EQ(ui::caret_x(), caret_x);
        }
    }
}

TEST_F(WindowTest, SchemeChangeRedrawsThroughTheHook) {
    TestWindow a(20, 20, 300, 200);
    ui::show(a.widget());
    gfx::set_fill_style(gfx::SolidFill, 9);
    // The scribble covers both pixels checked below, so they can be right only if the scheme
    // change itself caused a redraw.
    gfx::bar(0, 0, 50, 50);  // scribble over the window
    colours::apply_scheme(1);
    // The roles are read after the change, so the expected colours are those of the new scheme.
    EXPECT_EQ(pixel(21, 21), colours::role[2]);
    EXPECT_EQ(pixel(23, 23), colours::role[7]);
}

}  // namespace

// The generic widget operations: groups, the class table, notification and the
// closing of a widget that is not a window.
#include "ui/widget.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "platform/scripted.h"
#include "support/ui_harness.h"
#include "ui/window_stack.h"

namespace {

// The hooks are plain function pointers and cannot reach the fixture, so they record into these
// variables. SetUp clears the first two.
std::vector<std::pair<int, int>> notified;  // (group id, member id)
int hook_calls;
int visibility_while_drawing;

void record_notify(Group* g, int id, int) { notified.push_back({g->id, id}); }
void count_install(Group*) { ++hook_calls; }
// A result other than 0 means the key was taken, so this hook takes K and lets the rest pass.
int key_hook(Group*, int key) { return key == 'K' ? -1 : 0; }

// Builds a window at 100, 50 holding a group at 10, 15 with a label above a button. The members
// point at one another, so their order matters: each must be declared before whatever takes its
// address or copies its value.
class WidgetTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        notified.clear();
        hook_calls = 0;
    }
    const char* yes = "Yes";
    Label label = ui::make_label(0, 0, &yes);
    Button button{{{WidgetKind::PushButton, 0, 20, 50, 10}, 0, nullptr}, &yes, 0, nullptr, 0};
    Widget* list[3] = {&label, &button, nullptr};
    Group group = make_group(7, list);
    Widget* members[2] = {&group, nullptr};
    Window window{{WidgetKind::Window, 100, 50, 300, 200}, members};

    static Group make_group(int id, Widget* const* m) {
        return ui::make_group(10, 15, m, nullptr, 0, id);
    }
};

TEST_F(WidgetTest, GroupDrawMeasuresMembersAndInstallOffsetsThem) {
    // The hook must be in place before the window is shown, because showing it is what installs
    // the group.
    group.install_hook = count_install;
    ui::show(&window);
    // The group takes the extent of its members: the button's 50 is wider than the label's 24, and
    // the button ends at 20 + 10 = 30.
    EXPECT_EQ(group.width, 50);
    EXPECT_EQ(group.height, 30);
    EXPECT_EQ(label.width, 24) << "measured in the draw";
    EXPECT_EQ(button.x, 0) << "positions restored after the offset";
    EXPECT_EQ(hook_calls, 1);
    const registry::HandlerEntry* region = nullptr;
    for (int i = 1; i < registry::count(); ++i)
        if (registry::row(i).kind == registry::MouseRegion) region = &registry::row(i);
    ASSERT_NE(region, nullptr);
    // Regions are stored in screen coordinates, here the window's, the group's and the button's
    // own positions added up: 110 across and 85 down.
    EXPECT_EQ(region->a, 100 + 10);
    EXPECT_EQ(region->b, 50 + 15 + 20);
    EXPECT_EQ(ui_harness::pixel(100 + 10 + 5, 50 + 15 + 21),
              colours::colour_pair(colours::Normal).background)
        << "the button drawn at window + group + own position";
}

// A handler is called outside its group's draw; the guard puts it where the draw does,
// for pixels, the pointer and the regions it registers, and leaves its record alone.
TEST_F(WidgetTest, InWindowStandsAMemberWhereItsGroupsPutIt) {
    Widget* inner_list[] = {&button, nullptr};
    Group inner = make_group(3, inner_list);
    inner.x = 30;
    inner.y = 40;
    // Only the button is handed to the guard later, so the way out to the window has to be found
    // through these parent links.
    inner.parent = &group;
    button.parent = &inner;
    list[1] = &inner;
    ui::show(&window);
    const std::vector<std::uint8_t> drawn = ui_harness::snapshot();
    const int sx = 100 + 10 + 30, sy = 50 + 15 + 40 + 20;  // the button on screen
    ASSERT_EQ(ui_harness::pixel(sx + 5, sy + 1), colours::colour_pair(colours::Normal).background);

    gfx::set_fill_style(gfx::SolidFill, 0);
    // Relative to the window this is 40..90 by 75..85, exactly the button's area. Wiping it means
    // that the final comparison passes only if the redraw hits the same place.
    gfx::bar(sx - 100, sy - 50, sx - 50, sy - 40);  // wiped; the viewport is the window's
    scripted::set_mouse(sx + 2, sy + 2, false, false);
    mouse::poll();
    {
        // The place holds only within this block; the checks after it show that button, origin and
        // pointer are as before.
        ui::InWindow place(&button);
        ui::draw(&button);
        EXPECT_TRUE(ui::hit(&button));
        // Inside the guard the pointer uses the same coordinates as the button's own x and y, so 2
        // pixels into the button reads as 2 + button.x.
        EXPECT_EQ(ui::mouse_x(), 2 + button.x);
        registry::register_mouse_region(button.x, button.y, 5, 5, &button);
    }
    EXPECT_EQ(ui_harness::first_difference(drawn, ui_harness::snapshot()), "");
    EXPECT_EQ(button.x, 0);
    EXPECT_EQ(button.y, 20);
    EXPECT_EQ(gfx::origin_x(), 0);
    EXPECT_EQ(ui::mouse_x(), sx + 2 - 100) << "the pointer window-relative again";
    const registry::HandlerEntry& region = registry::row(registry::count() - 1);
    // The region was registered with the button's own 0, 20, but was stored at its place on
    // screen, 140, 125.
    EXPECT_EQ(region.a, sx);
    EXPECT_EQ(region.b, sy);
}

TEST_F(WidgetTest, GroupHandleUsesItsKeyHookElseConsumes) {
    ui::show(&window);
    registry::register_key('K', &group);
    registry::register_key('L', &group);
    // The lower-case key reaches the handler registered under the capital letter.
    EXPECT_TRUE(ui_harness::key('l')) << "no key hook: consumed";
    group.key_hook = key_hook;
    EXPECT_TRUE(ui_harness::key('K'));
    // The hook returns 0 for this key, and that answer now replaces the default of taking it.
    EXPECT_FALSE(ui_harness::key('l'));
}

TEST_F(WidgetTest, NotificationsClimbTheParentChain) {
    Widget* inner_list[] = {&button, nullptr};
    Group inner = make_group(3, inner_list);
    Widget* outer_list[] = {&inner, nullptr};
    Group outer = make_group(9, outer_list);
    inner.parent = &outer;
    inner.notify_hook = outer.notify_hook = record_notify;
    button.id = 5;
    button.parent = &inner;
    ui::handle(&button, KeyEnter);
    // Each group passes its own id upwards, not that of the first sender: group 3 hears of member
    // 5, then group 9 hears of member 3.
    EXPECT_EQ(notified, (std::vector<std::pair<int, int>>{{3, 5}, {9, 3}}));
}

// Mouse codes other than the press select nothing; typed keys, the press and the Alt
// hot letters of radio buttons (menu titles among them) do.
TEST_F(WidgetTest, SelectTakesWhichKeys) {
    Button other = button;
    other.x = 60;
    button.id = 0;
    other.id = 1;
    Widget* radios[] = {&button, &other, nullptr};
    group.members = radios;
    struct Case {
        int key;
        bool selects;
    } cases[] = {
        {MouseLeftDown, true}, {MouseLeftUp, false}, {MouseLeftDrag, false},
        {MouseRightDrag, false}, {256, false}, {'1', true},
        {1033 /* Alt+F */, true}, {KeyF2, true},
    };
    for (const Case& c : cases) {
        // Starting from member 0 each time makes a selection of member 1 visible and keeps one
        // case from hiding the failure of the next.
        group.current = 0;
        ui::select(&group, 1, c.key);
        EXPECT_EQ(group.current, c.selects ? 1 : 0) << "key " << c.key;
    }
    group.current = 0;
    ui::select(&group, 5, MouseLeftDown);
    ui::select(&group, -1, MouseLeftDown);
    EXPECT_EQ(group.current, 0) << "no such member, or a disabled id";
}

TEST_F(WidgetTest, ClassRowsForOtherKindsAndThePointerHiddenWhileDrawing) {
    // The class row takes function pointers, so its lambdas cannot capture locals; statics can be
    // used without that. They are set to 0 separately so that a repeated run starts afresh.
    static int drawn, handled;
    drawn = handled = 0;
    ui::reset_widget_classes();
    ui::set_widget_class(WidgetKind::Grid,
                         WidgetClass{[](Widget*) {
                                         ++drawn;
                                         visibility_while_drawing = mouse::visibility();
                                     },
                                     nullptr, [](Widget*, int) { return ++handled, -1; }, false});
    Widget grid{WidgetKind::Grid, 0, 0, 10, 10};
    Widget chart{WidgetKind::CompositeChart, 0, 0, 10, 10};  // no row: does nothing
    const int visible = mouse::visibility();
    ui::draw(&grid);
    ui::draw(&chart);
    // The row has no install function, so this must do nothing; in particular it must not draw,
    // and the count stays at 1.
    ui::install(&grid);
    EXPECT_EQ(drawn, 1);
    // The level is only compared, not checked for a fixed value: it must be lower during the draw
    // and back where it was afterwards.
    EXPECT_LT(visibility_while_drawing, visible);
    EXPECT_EQ(mouse::visibility(), visible);
    EXPECT_EQ(ui::handle(&grid, 'x'), -1);
    EXPECT_EQ(ui::handle(&chart, 'x'), 0);
    EXPECT_EQ(handled, 1);
}

TEST_F(WidgetTest, ClosingAWidgetRepairsOnlyItsRectangle) {
    ui::show(&window);
    const auto before = ui_harness::snapshot();
    const char* text = "A drop-down";
    Label extra = ui::make_label(30, 100, &text);
    // The label is drawn directly and belongs to no window, so closing it must restore what the
    // window below showed there without closing that window.
    ui::draw(&extra);
    ASSERT_NE(ui_harness::snapshot(), before);
    ui::close(&extra);
    EXPECT_EQ(ui_harness::first_difference(ui_harness::snapshot(), before), "");
    EXPECT_EQ(ui::window_count(), 1);
}

}  // namespace

// The handler registry and one pass of the event loop, with plain widgets whose
// handle is recorded by a test hook.
#include "input/registry.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

#include "input/keys.h"
#include "input/mouse.h"
#include "platform/display.h"
#include "ui/widget.h"

namespace {

// One call of the handle hook. Entries are kept in call order, so comparing the targets checks
// both who was offered a code and in which sequence.
struct Offer {
    Widget* target;
    int key;
};
// These lists are globals and outlive a single test, so SetUp empties them; a leftover consumer
// would otherwise stop a later dispatch early.
std::vector<Offer> offers;
std::vector<Widget*> consumers;  // widgets whose handle consumes
std::vector<std::string> actions;

// Stands in for a widget's handle. It logs before it decides, so a consuming widget appears in
// offers too. -1 means consumed, which makes dispatch stop and return true; 0 lets the code pass
// on to the next row.
int record(Widget* w, int key) {
    offers.push_back({w, key});
    for (Widget* c : consumers)
        if (c == w) return -1;
    return 0;
}

// The kind is checked before the cast because only a widget of kind Group may be read as a Group.
// The array it returns ends with nullptr, and nullptr instead of an array means there are no
// members.
Widget* const* group_members(Widget* w) {
    return w->kind == WidgetKind::Group ? static_cast<Group*>(w)->members : nullptr;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        display::open(display::Backend::Scripted, 640, 350);
        scripted::reset();
        mouse::clear();
        mouse::reset();
        registry::clear();
        registry::set_handle_hook(record);
        registry::set_members_hook(group_members);
        // Leaves one base row at index 0 under everything a test adds, so the first barrier is row
        // 1 and the first handler after it row 2. The row numbers and counts expected below depend
        // on this.
        registry::set_count(1);
        offers.clear();
        consumers.clear();
        actions.clear();
    }
    void TearDown() override {
        // Rows hold plain pointers to the fixture's widgets, which die with the fixture, so the
        // table is emptied first.
        registry::clear();
        keys::reset();
        display::close();
    }
    // dispatch receives only a code, so the position has to reach the mouse module by a poll
    // before a mouse code is dispatched.
    void point_at(int x, int y) {
        scripted::set_mouse(x, y, false, false);
        mouse::poll();
    }
    std::vector<Widget*> offered_to() {
        std::vector<Widget*> v;
        for (auto& o : offers) v.push_back(o.target);
        return v;
    }

    Widget low{WidgetKind::Window, 0, 0, 10, 10};
    Widget top{WidgetKind::Window, 0, 0, 10, 10};
    // The buttons can have zero size because hit tests use the rectangle given at registration,
    // not the widget's own.
    Widget a{WidgetKind::PushButton, 0, 0, 0, 0};
    Widget b{WidgetKind::PushButton, 0, 0, 0, 0};
    Widget c{WidgetKind::PushButton, 0, 0, 0, 0};
};

// The rows are base, low, 'A' for a, top, range for b, range for c. The scan starts at c, goes on
// to b and ends at top's barrier, so a is not offered its own key.
TEST_F(RegistryTest, KeysReachOnlyTheTopWindowFromTheLastRowDown) {
    registry::push_barrier(&low);
    registry::register_key('A', &a);
    registry::push_barrier(&top);
    registry::register_key_range(32, 255, &b);
    registry::register_key_range(32, 255, &c);

    EXPECT_FALSE(registry::dispatch('A'));
    EXPECT_EQ(offered_to(), (std::vector<Widget*>{&c, &b}));

    offers.clear();
    consumers = {&c};
    EXPECT_TRUE(registry::dispatch('A'));
    EXPECT_EQ(offered_to(), (std::vector<Widget*>{&c}));
}

// The cases fit one rule: a typed code from 97 to 255 is lowered by 32, then compared with the
// registered code as it stands. Typed 'y' (121) becomes 89 and meets 'Y', while a row registered
// as 'y' stays 121 and is missed. 96 and 1072 lie outside that range and match unchanged.
TEST_F(RegistryTest, KeyHandlersCompareLoweredCodes) {
    struct Case {
        int registered, typed;
        bool reached;
    } cases[] = {
        {'Y', 'y', true},  {'Y', 'Y', true},   {'y', 'y', false}, {'y', 'Y', false},
        {'[', '{', true},  {'{', '{', false},  {223, 255, true},  {1072, 1072, true},
        {96, 96, true},    {'A' - 32, 'A', false},
    };
    for (const Case& k : cases) {
        // Each case needs a fresh table, or the row of an earlier case could answer. The base row
        // is put back as in SetUp.
        registry::clear();
        registry::set_count(1);
        offers.clear();
        registry::push_barrier(&top);
        registry::register_key(k.registered, &a);
        registry::dispatch(k.typed);
        EXPECT_EQ(!offers.empty(), k.reached) << "registered " << k.registered << " typed "
                                              << k.typed;
        if (!offers.empty()) {
            EXPECT_EQ(offers[0].key, k.typed) << "passed on as typed";
        }
    }
}

TEST_F(RegistryTest, MouseRegionsAreRelativeToTheOriginAndHitTestedHalfOpen) {
    registry::push_barrier(&top);
    // The origin has to be set before the region is registered, because the row stores the sum:
    // 100 + 10 = 110 and 50 + 5 = 55.
    registry::set_origin(100, 50);
    registry::register_mouse_region(10, 5, 20, 10, &a);  // absolute 110..129 x 55..64
    EXPECT_EQ(registry::row(2).a, 110);
    EXPECT_EQ(registry::row(2).b, 55);
    consumers = {&a};

    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{110, 55, true}, {129, 64, true}, {130, 55, false}, {110, 65, false},
                 {109, 60, false}};
    for (const Case& k : cases) {
        offers.clear();
        point_at(k.x, k.y);
        EXPECT_EQ(registry::dispatch(MouseLeftUp), k.inside) << k.x << "," << k.y;
    }
    // Keys never go to mouse regions, mouse codes never to key handlers.
    registry::register_key_range(0, 2000, &b);
    offers.clear();
    // (0, 0) lies outside a's region, so an empty list also shows that b's key range was passed
    // over.
    point_at(0, 0);
    registry::dispatch(MouseLeftDown);
    EXPECT_TRUE(offers.empty());
}

TEST_F(RegistryTest, StatusClickBecomesItsHotKeyUnlessARegionConsumesIt) {
    registry::register_hot_key(KeyF5, [] { actions.push_back("load"); });
    registry::register_status_button(10, 338, 72, 9, KeyF5);
    registry::push_barrier(&top);
    registry::register_mouse_region(0, 330, 40, 20, &a);

    point_at(50, 340);  // outside the dialog's region
    // The result is false although the action ran: it tells whether a widget consumed the code,
    // not whether a hot key was found.
    EXPECT_FALSE(registry::dispatch(MouseLeftDown));
    EXPECT_EQ(actions, std::vector<std::string>{"load"});

    actions.clear();
    EXPECT_FALSE(registry::dispatch(MouseLeftUp));  // only presses become keys
    EXPECT_TRUE(actions.empty());

    consumers = {&a};
    // x = 20 lies in both the region (0..39) and the status button (10..81), so here the consumer
    // decides which of them gets the click.
    point_at(20, 340);
    EXPECT_TRUE(registry::dispatch(MouseLeftDown));
    EXPECT_TRUE(actions.empty());

    consumers.clear();  // the region is there but lets the click pass
    EXPECT_FALSE(registry::dispatch(MouseLeftDown));
    EXPECT_EQ(actions, std::vector<std::string>{"load"});
}

TEST_F(RegistryTest, GlobalStatusButtonsAndKeys) {
    commands::Commands g;
    g.print = [] { actions.push_back("print"); };
    g.load = [] { actions.push_back("load"); };
    g.save = [] { actions.push_back("save"); };
    g.descriptions = [] { actions.push_back("descriptions"); };
    g.report = [] { actions.push_back("report"); };
    g.tab_report = [] { actions.push_back("tab report"); };
    g.undo = [] { actions.push_back("undo"); };
    g.redo = [] { actions.push_back("redo"); };
    registry::register_global_keys(g);
    registry::push_barrier(&top);
    // The points probe the edges: the load button covers x 10..81 and y 338..346, so 81 hits, 82
    // falls in the gap, and y 337 and 347 miss.
    struct Case {
        int x, y;
        const char* action;  // nullptr: none
    } clicks[] = {
        {10, 338, "load"},      {81, 346, "load"},          {82, 340, nullptr},
        {90, 340, "save"},      {200, 340, "print"},        {260, 340, "descriptions"},
        {533, 340, "report"},   {534, 340, nullptr},        {100, 337, nullptr},
        {100, 347, nullptr},
    };
    for (const Case& c : clicks) {
        actions.clear();
        point_at(c.x, c.y);
        registry::dispatch(MouseLeftDown);
        // A null action is turned into an empty list separately, since a std::string must not be
        // built from nullptr.
        EXPECT_EQ(actions, c.action ? std::vector<std::string>{c.action}
                                    : std::vector<std::string>{})
            << c.x << "," << c.y;
    }
    actions.clear();
    registry::dispatch(KeyAltF10);
    registry::dispatch(KeyAltF9);  // unset: nothing
    registry::dispatch(KeyCtrlZ);
    registry::dispatch(KeyCtrlY);
    EXPECT_EQ(actions, (std::vector<std::string>{"tab report", "undo", "redo"}));
    // A global key added to or dropped from register_global_keys changes this count.
    EXPECT_EQ(registry::hot_key_count(), 10);
}

TEST_F(RegistryTest, AtMostOneHotKeyRunsTheLastRegisteredFirst) {
    registry::register_hot_key(KeyF6, [] { actions.push_back("first"); });
    registry::register_hot_key(KeyF6, [] { actions.push_back("second"); });
    registry::push_barrier(&top);
    // An offer that is not consumed does not hold back the hot key, so a is asked once and
    // "second" still runs.
    registry::register_key(KeyF6, &a);  // offered, not consumed
    registry::dispatch(KeyF6);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(actions, std::vector<std::string>{"second"});
}

// Eight rows stand before the first removal. Removing g takes its own row and those of its members
// a and b, which leaves base, low, 'X', top and 'C'.
TEST_F(RegistryTest, RemoveWidgetTakesGroupMembersButNotTheWindowBarrier) {
    Widget* members[] = {&a, &b, nullptr};
    Group g = ui::make_group(0, 0, members, nullptr);
    registry::push_barrier(&low);
    registry::register_key('X', &c);
    registry::push_barrier(&top);
    registry::register_key('A', &a);
    registry::register_mouse_region(0, 0, 5, 5, &b);
    registry::register_key('G', &g);
    registry::register_key('C', &c);
    registry::remove_widget(&g);

    ASSERT_EQ(registry::count(), 5);
    EXPECT_EQ(registry::row(3).target, &top);
    EXPECT_EQ(registry::row(4).target, &c);

    // A window's barrier goes with its whole block, the blocks above stay.
    registry::remove_widget(&low);
    // low's barrier and the 'X' row above it are gone, so top moves down from row 3 to row 1.
    ASSERT_EQ(registry::count(), 3);
    EXPECT_EQ(registry::row(1).kind, registry::Barrier);
    EXPECT_EQ(registry::row(1).target, &top);
}

// Five rows shrink to three, then to one. The third call finds only the base row and leaves it.
TEST_F(RegistryTest, PopToBarrierStopsAfterOneBarrierAndKeepsTheBaseRow) {
    registry::push_barrier(&low);
    registry::register_key('X', &a);
    registry::push_barrier(&top);
    registry::register_key('Y', &b);
    registry::pop_to_barrier();
    EXPECT_EQ(registry::count(), 3);
    registry::pop_to_barrier();
    registry::pop_to_barrier();
    EXPECT_EQ(registry::count(), 1);
}

TEST_F(RegistryTest, FullTablesIgnoreFurtherRows) {
    registry::push_barrier(&top);
    // The base row and the barrier already take two places, so the last seven of these calls find
    // the table full and must change nothing.
    for (int i = 0; i < registry::MaxRows + 5; ++i) registry::register_key('A', &a);
    EXPECT_EQ(registry::count(), registry::MaxRows);
    for (int i = 0; i < registry::MaxHotKeys + 3; ++i) registry::register_hot_key(KeyF1, nullptr);
    EXPECT_EQ(registry::hot_key_count(), registry::MaxHotKeys);
    for (int i = 0; i < registry::MaxStatusButtons + 3; ++i)
        registry::register_status_button(0, 0, 1, 1, KeyF1);
    EXPECT_EQ(registry::status_button_count(), registry::MaxStatusButtons);
}

TEST_F(RegistryTest, EventLoopRunsUntilCtrlC) {
    registry::push_barrier(&top);
    registry::register_key_range(1, 255, &a);
    consumers = {&a};  // even a consumed Ctrl+C ends the loop
    registry::dispatch('q');
    registry::dispatch(KeyCtrlC);   // as a macro plays it
    // Ctrl+C is first offered to a like any other key, then the table is emptied with its base
    // row, which pop_to_barrier keeps.
    EXPECT_EQ(registry::count(), 0);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1].key, KeyCtrlC);
}

// Ctrl+C typed is an interrupt: the loop ends on it and offers it to nobody, nor any key
// after it.
TEST_F(RegistryTest, EventLoopEndsOnATypedCtrlCWithoutDispatchingIt) {
    registry::push_barrier(&top);
    registry::register_key_range(1, 255, &a);
    // The keys are queued before the call because event_loop returns only once the loop has ended.
    // 'z' is there to show that nothing behind Ctrl+C is dispatched.
    scripted::push_key('q');
    scripted::push_key(KeyCtrlC);
    scripted::push_key('z');
    registry::event_loop();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].key, 'q');
    // The interrupt is still pending after the loop returns, so the caller can tell why it ended.
    EXPECT_EQ(keys::pending_signal(), SIGINT);
}

}  // namespace

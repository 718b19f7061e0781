// Selectable items and the scrolling list: styles at the layout's pixels, keys and
// clicks, and the embedded scroll bar that moves the view but not the current item.
#include "ui/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/display.h"
#include "support/ui_harness.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

// Shows list boxes and items in a window, sends keys and clicks through the harness and checks the
// current item, the top row and the background colours. open() turns any set of widgets into a
// shown window, and make_list() builds the list that the row helpers expect at (40, 40). A list
// keeps two separate positions: current moves with keys and presses on rows and pulls top along,
// while the embedded scroll bar moves top alone. The item tests at the end record hook and action
// calls in globals, which each of them clears before the input it measures.
constexpr int WinX = 20, WinY = 30;

const char* const Names[10] = {"alpha", "beta", "gamma", "delta", "eps",
                               "zeta",  "eta",  "theta", "iota",  "kappa"};

class ListTest : public ui_harness::UiTest {
protected:
    // A window holding the widgets, shown at (WinX, WinY).
    void open(std::vector<Widget*> widgets) {
        members = widgets;
        // The null ends the member list. It has to be added before data() is taken, because
        // push_back may move the vector's storage.
        members.push_back(nullptr);
        window = Window{{WidgetKind::Window, WinX, WinY, 600, 300}, members.data()};
        ui::show(&window);
    }

    ListBox make_list(int count, int rows) {
        ListBox l = ui::make_list(40, 40, 10, rows);
        ui::list_set_items(&l, Names, count);
        return l;
    }

    // Background of visible row i of a list at (40, 40): left of where its text starts.
    int row_colour(int i) { return pixel(WinX + 42, WinY + 41 + i * ui::LineHeight); }
    // Counts rows that have the Selected background: 1 while the current item is in view, 0 once
    // it has scrolled out.
    int selected_row_count(int rows) {
        int n = 0;
        for (int i = 0; i < rows; ++i) n += row_colour(i) == colours::role[3];
        return n;
    }

    std::vector<Widget*> members;
    Window window{};
};

TEST_F(ListTest, SetItemsSizesTheListAndItsBar) {
    ListBox l = make_list(10, 5);
    // Ten characters of 8 pixels and 8 pixels of margin, 88 in all. The bar starts one pixel past
    // that.
    EXPECT_EQ(l.width, 10 * 8 + 8);
    EXPECT_EQ(l.height, 51);
    EXPECT_EQ(l.scroll_bar.kind, WidgetKind::VScrollBar);
    EXPECT_EQ(l.scroll_bar.x, 40 + 88 + 1);
    EXPECT_EQ(l.scroll_bar.width, 15);
    EXPECT_EQ(l.scroll_bar.height, 51);
    EXPECT_EQ(l.scroll_bar.page, 5);
    EXPECT_EQ(l.scroll_bar.total, 10);
    EXPECT_EQ(l.scroll_bar.owner, &l);
    EXPECT_STREQ(ui::list_current_text(&l), "alpha");
}

// Three items fit into five rows, so there is nothing to scroll and the bar has no thumb. The
// clicks go where the arrow boxes of a normal bar would be, to show that they do nothing here.
TEST_F(ListTest, ShortListHasAnEmptyBarThatIgnoresClicks) {
    ListBox l = make_list(3, 5);
    open({&l});
    EXPECT_EQ(l.top, 0);
    EXPECT_TRUE(l.scroll_bar.no_thumb);
    const int bar_x = WinX + l.scroll_bar.x, bar_y = WinY + l.scroll_bar.y;
    // Drawn empty: Plain background over its whole area, no outline or arrows.
    for (int y = 0; y <= l.height; y += 5)
        for (int x = 0; x <= 15; x += 3)
            ASSERT_EQ(pixel(bar_x + x, bar_y + y), colours::role[1]) << x << "," << y;

    ui_harness::click(bar_x + 7, bar_y + l.height - 3);  // the lower arrow box
    ui_harness::click(bar_x + 7, bar_y + 3);
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(l.current, 0);
    EXPECT_EQ(l.scroll_bar.position, 0);
    // Rows beyond the items are drawn empty in the Normal background.
    EXPECT_EQ(row_colour(0), colours::role[3]);
    EXPECT_EQ(row_colour(4), colours::role[8]);
}

// With five visible rows, five Downs reach item 5 and push top to 1. PgDn first goes to the last
// visible row (4), then a page on (8, top 4), then stops at 9 with top 5. PgUp from there goes to
// the first visible row, 5, and only the following Up scrolls to top 4. Keys are consumed even at
// the ends.
TEST_F(ListTest, KeysMoveCurrentAndKeepItVisible) {
    struct Case {
        std::vector<int> keys;
        int current, top;
    } cases[] = {
        {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 5, 1},
        {{KeyUp}, 0, 0},
        {{KeyPgDn}, 4, 0},
        {{KeyPgDn, KeyPgDn}, 8, 4},
        {{KeyPgDn, KeyPgDn, KeyPgDn}, 9, 5},  // the last page: last item in the last row
        {{KeyPgDn, KeyPgDn, KeyPgDn, KeyDown}, 9, 5},
        {{KeyPgDn, KeyPgDn, KeyPgDn, KeyPgUp}, 5, 5},
        {{KeyPgDn, KeyPgDn, KeyPgDn, KeyPgUp, KeyUp}, 4, 4},
    };
    for (const Case& c : cases) {
        ListBox l = make_list(10, 5);
        open({&l});
        for (int k : c.keys) EXPECT_TRUE(ui_harness::key(k));
        EXPECT_EQ(l.current, c.current) << "after " << c.keys.size() << " keys";
        EXPECT_EQ(l.top, c.top) << "after " << c.keys.size() << " keys";
        EXPECT_EQ(l.scroll_bar.position, l.top);
        EXPECT_EQ(row_colour(l.current - l.top), colours::role[3]);
        // Exactly one selected row proves that the row the cursor left was redrawn as Normal.
        EXPECT_EQ(selected_row_count(5), 1);
        ui::close(&window);
    }
}

TEST_F(ListTest, PressChoosesTheRowUnderThePointer) {
    ListBox l = make_list(10, 5);
    open({&l});
    ui_harness::key(KeyPgDn);
    ui_harness::key(KeyPgDn);  // top 4
    // The third visible row with top 4 is item 4 + 2 = 6.
    ui_harness::click(WinX + 60, WinY + 40 + 2 * ui::LineHeight + 5);
    EXPECT_EQ(l.current, 6);
    EXPECT_STREQ(ui::list_current_text(&l), "eta");
    // The bottom outline belongs to the last visible row, never to a hidden item.
    ui_harness::click(WinX + 60, WinY + 40 + l.height - 1);
    EXPECT_EQ(l.current, 8);
}

TEST_F(ListTest, ScrollBarScrollsWithoutChangingCurrent) {
    ListBox l = make_list(10, 5);
    open({&l});
    const int bar_x = WinX + l.scroll_bar.x + 7, bar_y = WinY + l.scroll_bar.y;
    ui_harness::click(bar_x, bar_y + l.height - 3);  // lower arrow: one item
    EXPECT_EQ(l.top, 1);
    EXPECT_EQ(l.current, 0);
    EXPECT_EQ(selected_row_count(5), 0) << "the current row has scrolled out of view";
    ui_harness::click(bar_x, bar_y + 3);  // upper arrow
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(row_colour(0), colours::role[3]);
    // Offset 51 - 12 = 39 is still on the track, just before the lower arrow box. A page of 5
    // takes top from 0 to 5, the last page of ten items.
    ui_harness::click(bar_x, bar_y + l.height - 12);  // track below the thumb: a page
    EXPECT_EQ(l.top, 5);
    EXPECT_EQ(l.current, 0);
    // The list shows the rows of the new top.
    ui_harness::click(WinX + 60, WinY + 45);
    EXPECT_EQ(l.current, 5);
}

// Over the rows or the bar, a notch scrolls one row as the bar's arrows do, and stops
// at either end; the current row stays.
TEST_F(ListTest, WheelScrollsTheListAsItsBarDoes) {
    ListBox l = make_list(10, 5);
    open({&l});
    struct Step {
        int x, notch, top;
    } steps[] = {
        {WinX + 60, display::WheelDown, 1},
        {WinX + l.scroll_bar.x + 7, display::WheelDown, 2},
        {WinX + 60, display::WheelRight, 3},
        {WinX + 60, display::WheelDown, 4},
        {WinX + 60, display::WheelDown, 5},
        {WinX + 60, display::WheelDown, 5},  // the last page
        {WinX + 60, display::WheelUp, 4},
        {WinX + 60, display::WheelLeft, 3},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(ui_harness::wheel(s.x, WinY + 45, s.notch));
        EXPECT_EQ(l.top, s.top);
        EXPECT_EQ(l.current, 0);
    }
    // What is shown is the new top: a press on the first row chooses it.
    ui_harness::click(WinX + 60, WinY + 45);
    EXPECT_EQ(l.current, 3);
    // Outside the list nothing takes it.
    EXPECT_FALSE(ui_harness::wheel(WinX + 400, WinY + 200, display::WheelDown));
    EXPECT_EQ(l.top, 3);
}

TEST_F(ListTest, ListOfAnUnselectedGroupMemberLetsMovesPass) {
    ListBox l = make_list(10, 5);
    l.id = 1;
    Widget* group_members[] = {&l, nullptr};
    Group g = ui::make_group(0, 0, group_members, nullptr);
    l.parent = &g;
    open({&g});
    EXPECT_FALSE(ui_harness::key(KeyDown));
    EXPECT_EQ(l.current, 0);
    EXPECT_EQ(row_colour(0), colours::role[8]) << "not the group's current member";
    g.current = 1;
    EXPECT_TRUE(ui_harness::key(KeyDown));
    EXPECT_EQ(l.current, 1);
}

// Items -------------------------------------------------------------------------------

std::vector<int> notified;
void record(Group*, int id, int) { notified.push_back(id); }
int actions = 0;
void act() { ++actions; }

TEST_F(ListTest, ItemStylesFollowIdAndParent) {
    messages::Slot text = "item";
    ListItem items[3] = {};
    Widget* group_members[] = {&items[0], &items[1], &items[2], nullptr};
    Group g = ui::make_group(0, 0, group_members, nullptr, 1);
    for (int i = 0; i < 3; ++i) {
        items[i].kind = WidgetKind::ListItem;
        items[i].x = 10;
        items[i].y = 40 + 12 * i;
        items[i].id = i == 2 ? -1 : i;
        items[i].parent = &g;
        items[i].text = &text;
        items[i].columns = 6;
    }
    open({&g});
    const int boxw = 6 * 8 + 8;
    struct Case {
        int item, colour;
        const char* what;
    } cases[] = {
        {0, colours::role[8], "another member: Normal"},
        {1, colours::role[3], "the group's current: Selected"},
        {2, colours::role[1], "id below 0: Plain"},
    };
    for (const Case& c : cases) {
        const int x = WinX + 10, y = WinY + 40 + 12 * c.item;
        EXPECT_EQ(pixel(x, y), c.colour) << c.what;
        EXPECT_EQ(pixel(x + boxw, y + ui::LineHeight), c.colour) << c.what << ", far corner";
    }
}

TEST_F(ListTest, ArrowReachesEveryKeyedItemOnce) {
    messages::Slot text = "x";
    ListItem items[3] = {};
    Widget* group_members[] = {&items[0], &items[1], &items[2], nullptr};
    Group g = ui::make_group(0, 0, group_members, record);
    for (int i = 0; i < 3; ++i) {
        items[i].kind = WidgetKind::KeyedItem;
        items[i].x = 10;
        items[i].y = 40 + 12 * i;
        items[i].id = i;
        items[i].parent = &g;
        items[i].text = &text;
        items[i].columns = 4;
        items[i].key = '1' + i;
    }
    open({&g});
    notified.clear();
    EXPECT_FALSE(ui_harness::key(KeyDown)) << "items let every code pass";
    std::vector<int> sorted = notified;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    notified.clear();
    ui_harness::key('2');
    EXPECT_EQ(notified, (std::vector<int>{1}));
}

// Unlike a keyed item, this one consumes the codes it receives even when they don't run the
// action, as Up and Down show.
TEST_F(ListTest, ActionItemRunsOnItsKeysAndConsumesEverything) {
    messages::Slot text = "Run";
    ListItem item{};
    item.kind = WidgetKind::ActionItem;
    item.x = 10;
    item.y = 40;
    item.text = &text;
    item.columns = 5;
    item.key = KeyF2;
    item.second_key = KeyRight;  // reaches the item through its Up..Down range
    item.action = act;
    open({&item});
    struct Case {
        int key;
        bool runs;
    } cases[] = {{KeyF2, true}, {KeyRight, true}, {KeyUp, false}, {KeyDown, false}};
    for (const Case& c : cases) {
        // Cleared for each key, so that a second run for one key would show as 2.
        actions = 0;
        EXPECT_TRUE(ui_harness::key(c.key)) << c.key;
        EXPECT_EQ(actions, c.runs ? 1 : 0) << c.key;
    }
    actions = 0;
    EXPECT_TRUE(ui_harness::click(WinX + 15, WinY + 45));
    EXPECT_EQ(actions, 1) << "the press runs it, the release is swallowed";
}

}  // namespace

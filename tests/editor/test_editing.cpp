// Editing the hierarchy through the view's keys and mode switches: cursor keys, naming,
// moving by keys and by drag, connecting with its refusals, delete and restore.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "platform/scripted.h"
#include "support/ui_harness.h"
#include "view_fixture.h"
#include "ui/box.h"
#include "ui/caret.h"
#include "ui/screen_state.h"
#include "ui/window_stack.h"

namespace {

using editor::view;
using model::Cell;

class EditingTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        editor::set_mode(editor::Browse);
    }

    static model::Element* at(int level, int position) { return model::element_at(m(), level, position); }
    static void keys(std::initializer_list<int> codes) {
        for (int k : codes) ui_harness::key(k);
    }
    static void type(const std::string& text) {
        for (char c : text) ui_harness::key((unsigned char)c);
    }
    // Screen centre of a box while the view shows level 0 and position 0 first.
    static int box_cx(int level) { return box_x(level) + 36; }
    static int box_cy(int position) { return box_y(position) + 5; }
};

struct CursorKeyCase {
    int key;
    Cell from, to;
};

TEST_F(EditingTest, CursorKeys) {
    // Elements: a goal linked to two criteria, a lone element far down.
    add(0, 2, "G");
    add(1, 1, "C1");
    add(1, 4, "C2");
    add(1, 7, "LONE");
    add(3, 30, "DEEP");
    link(0, 2, 1, 1);
    link(0, 2, 1, 4);
    const CursorKeyCase cases[] = {
        {KeyHome, {5, 5}, {0, 0}},
        {KeyUp, {2, 0}, {2, 0}},
        {KeyUp, {2, 9}, {2, 8}},
        {KeyPgUp, {2, 10}, {2, 0}},
        {KeyPgUp, {2, 30}, {2, 11}},
        {KeyLeft, {0, 3}, {0, 3}},
        {KeyRight, {19, 3}, {19, 3}},
        {KeyRight, {4, 3}, {5, 3}},
        {KeyEnd, {0, 0}, {3, 30}},
        {KeyDown, {0, 49}, {0, 49}},
        {KeyPgDn, {0, 40}, {0, 49}},
        {KeyPgDn, {0, 1}, {0, 20}},
        {KeyCtrlLeft, {3, 0}, {0, 0}},
        {KeyCtrlRight, {17, 0}, {19, 0}},
        {KeyCtrlRight, {1, 0}, {6, 0}},
        {KeyCtrlEnd, {0, 0}, {3, 30}},
        {KeyCtrlPgDn, {1, 0}, {1, 4}},  // the last element with links or parents
        {KeyCtrlPgUp, {1, 9}, {1, 1}},
        {KeyCtrlHome, {4, 4}, {0, 2}},
    };
    for (const CursorKeyCase& c : cases) {
        editor::set_cursor(c.from.level, c.from.position);
        EXPECT_TRUE(ui_harness::key(c.key)) << c.key;
        EXPECT_EQ(c.to, editor::cursor()) << "key " << c.key << " from " << c.from.level << ","
                                          << c.from.position;
    }
    // Ctrl+Home on an empty grid goes to (0, 0).
    editor::reset_view();
    editor::set_mode(editor::Browse);
    editor::set_cursor(3, 3);
    ui_harness::key(KeyCtrlHome);
    EXPECT_EQ((Cell{0, 0}), editor::cursor());
}

struct NamingCase {
    const char* existing;  // nullptr: empty cell
    const char* typed;
    int end_key;
    const char* stored;  // nullptr: the cell stays empty
};

TEST_F(EditingTest, NamingCreatesAndRenames) {
    const NamingCase cases[] = {
        {nullptr, "ABCDEFGHI", KeyEnter, "ABCDEFGH"},  // nine typed, eight kept
        {nullptr, "", KeyEnter, nullptr},              // nothing typed creates nothing
        {nullptr, "ABC", KeyEsc, nullptr},             // Esc empties first
        {nullptr, "AB  ", KeyEnter, "AB"},             // trailing blanks removed
        {nullptr, "ABC\b", KeyEnter, "AB"},            // Backspace
        {"OLD", "X", KeyEnter, "OLDX"},                // starts from the name
        {"OLD", "X", KeyEsc, "OLD"},                   // Esc keeps the old name
        {"LONGNAME", "Z", KeyEnter, "LONGNAME"},       // already at the box width
    };
    int level = 0;
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.existing) add(level, 0, c.existing);
        m().unchanged = 1;
        editor::set_cursor(level, 0);
        editor::toggle_naming();
        EXPECT_EQ(editor::Naming, editor::mode());
        EXPECT_EQ(110, screen_state::top());
        EXPECT_NE(ui::CaretState::Off, ui::caret_state());
        type(c.typed);
        ui_harness::key(c.end_key);
        EXPECT_EQ(editor::Browse, editor::mode());
        EXPECT_EQ(100, screen_state::top());
        EXPECT_EQ(ui::CaretState::Off, ui::caret_state());
        const model::Element* e = at(level, 0);
        if (c.stored) {
            ASSERT_NE(nullptr, e);
            EXPECT_STREQ(c.stored, e->name);
        } else {
            EXPECT_EQ(nullptr, e);
        }
        // Any name stored counts as a change, even the same one again.
        EXPECT_EQ(c.stored && c.end_key == KeyEnter ? 0 : 1, m().unchanged);
        ++level;
    }
}

TEST_F(EditingTest, NameBeingTypedIsStoredWhenTheModeEnds) {
    editor::set_cursor(2, 3);
    editor::toggle_naming();
    type("GOAL");
    editor::set_mode(editor::Select);  // as a menu title does
    ASSERT_NE(nullptr, at(2, 3));
    EXPECT_STREQ("GOAL", at(2, 3)->name);
    EXPECT_EQ(editor::Select, editor::mode());

    // F2 again ends naming too.
    editor::set_mode(editor::Browse);
    editor::set_cursor(2, 4);
    editor::toggle_naming();
    type("NEXT");
    editor::toggle_naming();
    EXPECT_EQ(editor::Browse, editor::mode());
    ASSERT_NE(nullptr, at(2, 4));
    EXPECT_STREQ("NEXT", at(2, 4)->name);
}

TEST_F(EditingTest, NamingTypesOnlyWhileTheCellIsInSight) {
    editor::set_cursor(0, 25);  // scrolls: the bars are active
    editor::toggle_naming();
    type("AB");
    ui_harness::click(1 + 583 + 7, 71 + 200);  // the vertical track below the thumb
    ASSERT_EQ(26, view().first_position);
    EXPECT_EQ(ui::CaretState::Off, ui::caret_state());
    type("C");
    ui_harness::click(1 + 583 + 7, 71 + 20);  // above the thumb: back a page
    ASSERT_EQ(6, view().first_position);
    EXPECT_NE(ui::CaretState::Off, ui::caret_state());
    ui_harness::key(KeyEnter);
    ASSERT_NE(nullptr, at(0, 25));
    EXPECT_STREQ("AB", at(0, 25)->name);
}

TEST_F(EditingTest, MovingPastALowerElementRemovesTheLinkAtTheEnd) {
    add(0, 0, "A");
    add(1, 0, "B");
    add(2, 1, "C");
    link(0, 0, 1, 0);
    link(1, 0, 2, 1);
    editor::set_cursor(1, 0);
    editor::toggle_moving();
    EXPECT_EQ(120, screen_state::top());
    keys({KeyRight, KeyRight});
    ASSERT_NE(nullptr, at(3, 0));
    EXPECT_EQ(nullptr, at(1, 0));
    EXPECT_EQ((Cell{3, 0}), editor::cursor());
    // Not during the move.
    EXPECT_EQ(1, at(3, 0)->link_count);
    EXPECT_EQ(1, at(0, 0)->link_level[0]);  // A still points at the old cell

    ui_harness::key(KeyEnter);
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_EQ(100, screen_state::top());
    EXPECT_EQ(0, at(3, 0)->link_count);                   // C is no longer below it
    EXPECT_EQ(1, model::is_connected(m(), 0, 0, 3, 0));  // the upper link followed
    EXPECT_EQ(1, at(0, 0)->link_count);
    EXPECT_EQ(0, m().unchanged);
}

TEST_F(EditingTest, MovingAboveAnUpperElementDropsItsLink) {
    add(0, 0, "A");
    add(2, 0, "B");
    add(3, 0, "C");
    link(0, 0, 2, 0);
    link(2, 0, 3, 0);
    editor::set_cursor(2, 0);
    editor::toggle_moving();
    keys({KeyLeft, KeyLeft, KeyDown});  // (0, 0) is occupied: stays at (1, 0), then (1, 1)
    ASSERT_NE(nullptr, at(1, 1));
    editor::toggle_moving();  // F3 ends it
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_EQ(1, model::is_connected(m(), 0, 0, 1, 1));
    EXPECT_EQ(1, model::is_connected(m(), 1, 1, 3, 0));

    // Then onto level 0: A's link cannot follow.
    editor::toggle_moving();
    keys({KeyLeft, KeyEsc});
    ASSERT_NE(nullptr, at(0, 1));
    EXPECT_EQ(0, at(0, 0)->link_count);
    EXPECT_EQ(1, model::is_connected(m(), 0, 1, 3, 0));
}

TEST_F(EditingTest, ElementBeingMovedShowsNoLinesUntilTheEnd) {
    // B's line to C runs along row 0 across levels 2 and 3; A is B's upper element.
    add(0, 1, "A");
    add(1, 0, "B");
    add(4, 0, "C");
    link(0, 1, 1, 0);
    link(1, 0, 4, 0);
    ui::draw(&main);
    auto line_at = [](int level, int row = 0) {  // in the gap left of the level's box
        return ui_harness::pixel(31 + 92 * level - 5, box_cy(row)) == 3;
    };
    ASSERT_TRUE(line_at(2));
    editor::set_cursor(1, 0);
    editor::toggle_moving();
    EXPECT_FALSE(line_at(2));
    // Left onto (0, 0): the emptied cell is one that B's own line crosses.
    ui_harness::key(KeyLeft);
    ASSERT_NE(nullptr, at(0, 0));
    EXPECT_FALSE(line_at(2));
    EXPECT_FALSE(line_at(3));
    editor::redraw_view();   // a whole redraw while moving, as a scroll does
    EXPECT_FALSE(line_at(2));
    EXPECT_FALSE(line_at(3));
    ui_harness::key(KeyEnter);
    EXPECT_TRUE(line_at(2));
    EXPECT_TRUE(line_at(3));

    // Back onto its own cell: the upper element's line to it crosses the cell just left.
    add(0, 5, "P");
    add(2, 5, "E");
    link(0, 5, 2, 5);
    ui::draw(&main);
    ASSERT_TRUE(line_at(2, 5));
    editor::set_cursor(2, 5);
    editor::toggle_moving();
    keys({KeyLeft, KeyRight});
    ASSERT_NE(nullptr, at(2, 5));
    EXPECT_FALSE(line_at(2, 5));
    ui_harness::key(KeyEnter);
    EXPECT_TRUE(line_at(2, 5));
}

TEST_F(EditingTest, DragMovesButIgnoresJumps) {
    add(0, 0, "A");
    add(1, 0, "B");
    link(0, 0, 1, 0);
    ui_harness::mouse_press(box_cx(1), box_cy(0));
    ASSERT_EQ((Cell{1, 0}), editor::cursor());
    auto drag = [](int x, int y) {
        scripted::set_mouse(x, y, true, false);
        const int code = mouse::poll();
        ASSERT_EQ(MouseLeftDrag, code);
        ui_harness::key(code);
    };
    drag(box_cx(1) + 1, box_cy(0));  // starts moving
    EXPECT_EQ(editor::Moving, editor::mode());
    drag(box_cx(2), box_cy(1));      // one level, one position
    EXPECT_NE(nullptr, at(2, 1));
    drag(box_cx(5), box_cy(1));      // three levels away: a jump
    EXPECT_NE(nullptr, at(2, 1));
    drag(box_cx(4), box_cy(3));      // two and two
    EXPECT_NE(nullptr, at(4, 3));
    ui_harness::mouse_release(box_cx(4), box_cy(3));
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_EQ(1, model::is_connected(m(), 0, 0, 4, 3));
}

TEST_F(EditingTest, DragBegunOutsideTheViewMovesNothing) {
    add(0, 0, "A");
    editor::set_cursor(0, 0);
    // Pressed beside the view (the title line of the main window), then dragged onto A.
    ui_harness::mouse_press(box_cx(0), 60);
    for (int y = 62; y <= box_cy(2); y += 4) {
        scripted::set_mouse(box_cx(0), y, true, false);
        const int code = mouse::poll();
        ASSERT_EQ(MouseLeftDrag, code);
        ui_harness::key(code);
    }
    ui_harness::mouse_release(box_cx(0), box_cy(2));
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_NE(nullptr, at(0, 0));
    EXPECT_EQ(100, screen_state::top());
}

TEST_F(EditingTest, ConnectingTogglesAndEndsOnTheSource) {
    add(0, 0, "G");
    add(1, 0, "X");
    add(1, 1, "Y");
    link(0, 0, 1, 1);
    editor::set_cursor(0, 0);
    editor::toggle_connecting();
    EXPECT_EQ(130, screen_state::top());
    ui_harness::key(KeyEnter);  // still on the source: nothing
    EXPECT_EQ(1, at(0, 0)->link_count);
    keys({KeyRight, KeyEnter, KeyDown, ' '});
    EXPECT_EQ(1, model::is_connected(m(), 0, 0, 1, 0));
    EXPECT_EQ(0, model::is_connected(m(), 0, 0, 1, 1));  // toggled off
    // Connecting within a level does nothing.
    ui_harness::key(KeyUp);
    EXPECT_EQ(editor::Connecting, editor::mode());
    // A click on a cell toggles; back onto the source ends the mode.
    ui_harness::click(box_cx(1), box_cy(1));
    EXPECT_EQ(1, model::is_connected(m(), 0, 0, 1, 1));
    keys({KeyLeft, KeyUp});
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_EQ((Cell{0, 0}), editor::cursor());
    EXPECT_EQ(100, screen_state::top());

    // Esc ends it with the cursor back on the source.
    editor::toggle_connecting();
    keys({KeyRight, KeyDown, KeyDown, KeyEsc});
    EXPECT_EQ(editor::Browse, editor::mode());
    EXPECT_EQ((Cell{0, 0}), editor::cursor());
}

struct RefusalCase {
    int links;        // lower elements the top already has
    bool compared;    // a comparison entered
    bool refused;
};

TEST_F(EditingTest, ConnectionRefusals) {
    const RefusalCase cases[] = {
        {10, false, false},  // an empty matrix takes an eleventh
        {10, true, true},    // one comparison refuses it
        {30, false, true},   // the most down connections
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.links);
        editor::reset_view();
        screen_state::clear();
        screen_state::push(100);
        editor::set_mode(editor::Browse);
        model::Element* top = add(0, 0, "TOP");
        for (int p = 0; p <= c.links; ++p) add(1, p, "LOW");
        for (int p = 0; p < c.links; ++p) link(0, 0, 1, p);
        if (c.compared) model::set_comparison(*top, 1, 2, 3);
        editor::set_cursor(0, 0);
        editor::toggle_connecting();
        editor::set_cursor(1, c.links);
        ui_harness::key(KeyEnter);
        const bool linked = model::is_connected(m(), 0, 0, 1, c.links);
        EXPECT_EQ(!c.refused, linked);
        if (c.refused) {
            EXPECT_TRUE(ui::is_open(ui::main_box()));
            EXPECT_EQ(999, screen_state::top());
            EXPECT_EQ(editor::Browse, editor::mode());
            ui::close(ui::main_box());
        }
        EXPECT_EQ(c.refused ? c.links : c.links + 1, top->link_count);
    }
}

TEST_F(EditingTest, ThreeDeletionsRestoredInReverseOrder) {
    add(0, 0, "FIRST");
    add(0, 1, "SECOND");
    add(1, 0, "THIRD");
    link(0, 0, 1, 0);
    for (Cell c : {Cell{0, 0}, Cell{0, 1}, Cell{1, 0}}) {
        editor::set_cursor(c.level, c.position);
        editor::delete_at_cursor();
        EXPECT_EQ(nullptr, at(c.level, c.position));
    }
    const char* expected[] = {"THIRD", "SECOND", "FIRST"};
    for (int i = 0; i < 3; ++i) {
        editor::set_cursor(3, i);
        editor::undelete_at_cursor();
        ASSERT_NE(nullptr, at(3, i)) << i;
        EXPECT_STREQ(expected[i], at(3, i)->name);
    }
    // FIRST came back to a level where its link to THIRD's old cell points nowhere.
    EXPECT_EQ(0, at(3, 2)->link_count);
    // An empty ring places nothing; an occupied cell takes nothing.
    editor::set_cursor(4, 0);
    editor::undelete_at_cursor();
    EXPECT_EQ(nullptr, at(4, 0));
    editor::set_cursor(3, 0);
    editor::delete_at_cursor();
    editor::set_cursor(3, 1);
    editor::undelete_at_cursor();
    EXPECT_STREQ("SECOND", at(3, 1)->name);
}

TEST_F(EditingTest, DeleteAndRestoreIgnoredWhileEditing) {
    add(0, 0, "A");
    add(1, 0, "B");
    editor::set_cursor(0, 0);
    editor::toggle_connecting();
    editor::delete_at_cursor();
    EXPECT_NE(nullptr, at(0, 0));
    editor::end_mode();
    editor::delete_at_cursor();
    EXPECT_EQ(nullptr, at(0, 0));
    editor::toggle_naming();
    editor::undelete_at_cursor();
    EXPECT_EQ(nullptr, at(0, 0));
}

TEST_F(EditingTest, SmallHierarchyBuiltFromTheKeyboard) {
    // Goal, two criteria, three alternatives, every criterion above every alternative.
    auto name = [](const char* text) {
        editor::toggle_naming();
        type(text);
        ui_harness::key(KeyEnter);
    };
    // From the cursor to the cell `down` rows lower (negative: higher) on the next level.
    auto connect_next = [](int down) {
        editor::toggle_connecting();
        ui_harness::key(KeyRight);
        for (int i = 0; i < (down < 0 ? -down : down); ++i) ui_harness::key(down < 0 ? KeyUp : KeyDown);
        ui_harness::key(KeyEnter);
        editor::toggle_connecting();
    };
    name("GOAL");
    keys({KeyRight});
    name("COST");
    keys({KeyDown});
    name("QUALITY");
    keys({KeyRight, KeyUp});
    name("A");
    keys({KeyDown});
    name("B");
    keys({KeyDown});
    name("C");
    keys({KeyHome});
    connect_next(0);
    connect_next(1);
    keys({KeyRight});
    for (int row = 0; row < 2; ++row) {
        for (int alternative = 0; alternative < 3; ++alternative) connect_next(alternative - row);
        keys({KeyDown});
    }
    EXPECT_EQ(6, model::count_elements(m()));
    EXPECT_EQ(2, at(0, 0)->link_count);
    EXPECT_EQ(3, at(1, 0)->link_count);
    EXPECT_EQ(3, at(1, 1)->link_count);
    EXPECT_STREQ("QUALITY", at(1, 1)->name);
    EXPECT_STREQ("C", at(2, 2)->name);
    EXPECT_EQ(100, screen_state::top());
    EXPECT_EQ(0, m().unchanged);
}

std::vector<std::pair<int, bool>> button_calls;

TEST_F(EditingTest, ModeButtonsFollowTheModes) {
    button_calls.clear();
    editor::set_mode_button_hook([](int mode, bool active) { button_calls.push_back({mode, active}); });
    add(0, 0, "A");
    editor::set_cursor(0, 0);
    editor::toggle_naming();
    editor::toggle_moving();  // ends naming first
    editor::toggle_moving();
    const std::vector<std::pair<int, bool>> expected = {
        {editor::Naming, true}, {editor::Naming, false}, {editor::Moving, true}, {editor::Moving, false}};
    EXPECT_EQ(expected, button_calls);
}

}  // namespace

// The grid: geometry, cell styles at their pixels, cursor moves with and without
// scrolling, typing into editable cells, toggles, the mouse and the scroll bar.
#include "ui/grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/display.h"
#include "support/ui_harness.h"
#include "ui/caret.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

// Builds a five-column grid over arrays owned by the fixture, drives it by keys, clicks and wheel,
// and checks the cursor, the scroll position, the arrays and the pixels. SetUp refills the arrays
// for each test, and open then defines the columns, sets up the grid and shows the window. Typing
// and toggling change the fixture's arrays directly, so the tests read results there. The cell
// helpers turn a column and row into screen positions using the grid's current offsets and top, so
// they follow scrolling.
constexpr int WinX = 20, WinY = 30;
// Relative to the window: on the screen the grid starts at 50, 70.
constexpr int GridX = 30, GridY = 40;
constexpr int Rows = 6;

// Toggle results are compared as pointers, not as text, so the grid has to store these very
// pointers in the cells.
const char* const Yes = "Yes";
const char* const No = "No";

// Columns: names (type 0), text (2), toggle (3), flagged text (4, rows 1 and 4 locked),
// notes (type 0).
class GridTest : public ui_harness::UiTest {
protected:
    // Text that can be typed into is copied to writable buffers; names and notes can point at
    // literals because their columns are never edited.
    void SetUp() override {
        UiTest::SetUp();
        for (int r = 0; r < Rows; ++r) {
            names[r] = "name";
            std::strcpy(text_buf[r], "ab");
            text[r] = text_buf[r];
            // Even rows start with No and odd rows with Yes, which the toggle test relies on for
            // rows 2 and 3.
            toggles[r] = r % 2 ? Yes : No;
            std::strcpy(flagged_buf[r], "f");
            flagged[r] = flagged_buf[r];
            flags[r] = r == 1 || r == 4 ? 0 : 1;
            notes[r] = "n";
        }
    }

    // Can be called again after the window is closed: the grid is made anew, so cursor and scroll
    // position start over, while the arrays keep what earlier keys did to them.
    void open(int row_count = Rows, int visible = 4) {
        grid = ui::make_grid(GridX, GridY, 5, visible);
        ui::grid_define_column(&grid, 0, ui::GridHidden, 6, names, nullptr);
        ui::grid_define_column(&grid, 1, ui::GridText, 5, text, nullptr);
        ui::grid_define_column(&grid, 2, ui::GridToggle, 4, toggles, nullptr);
        ui::grid_define_column(&grid, 3, ui::GridFlagged, 5, flagged, flags);
        ui::grid_define_column(&grid, 4, ui::GridHidden, 3, notes, nullptr);
        // The grid was made with 5 columns, so index 5 is out of range. It must not disturb the
        // widths checked in the layout test.
        ui::grid_define_column(&grid, 5, ui::GridText, 9, text, nullptr);  // ignored
        // Comes after the column definitions because the offsets and the total width follow from
        // the column widths.
        ui::grid_setup(&grid, row_count, Yes, No);
        members[0] = &grid;
        window = Window{{WidgetKind::Window, WinX, WinY, 600, 300}, members};
        ui::show(&window);
    }

    int cell_x(int c) const { return WinX + GridX + grid.column[c].offset; }
    // Rows are 11 pixels apart, 10 for the cell and 1 for the line above it. With top 1, row 2
    // gives 30 + 40 + 11 + 1 = 82. The result is a cell position only for rows in view.
    int cell_y(int r) const { return WinY + GridY + (r - grid.top) * 11 + 1; }
    // Background of a cell: its top-left pixel, left of where the text starts.
    int cell_colour(int c, int r) const { return pixel(cell_x(c) + 1, cell_y(r)); }
    // Reads top at the time of the click, so the row must be in view then.
    void click_cell(int c, int r) { ui_harness::click(cell_x(c) + 10, cell_y(r) + 5); }

    const char* names[Rows];
    // Five characters, the column width, plus the terminating zero.
    char text_buf[Rows][6];
    const char* text[Rows];
    const char* toggles[Rows];
    char flagged_buf[Rows][6];
    const char* flagged[Rows];
    unsigned char flags[Rows];
    const char* notes[Rows];
    Grid grid{};
    Widget* members[2] = {nullptr, nullptr};
    Window window{};
};

TEST_F(GridTest, SetupLaysOutColumnsAndScrollBar) {
    open();
    // Each column takes 8 pixels per character plus 19: the first is 6 wide, so the second starts
    // at 1 + 48 + 19 = 68.
    const int offsets[5] = {1, 68, 127, 178, 237};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(grid.column[c].offset, offsets[c]) << c;
    EXPECT_EQ(grid.width, 279);
    // Four visible rows of 11 pixels.
    EXPECT_EQ(grid.height, 44);
    EXPECT_EQ(grid.scroll_bar.x, GridX + 279 + 1);
    EXPECT_EQ(grid.scroll_bar.width, 15);
    EXPECT_EQ(grid.scroll_bar.page, 4);
    EXPECT_EQ(grid.scroll_bar.total, Rows);
    EXPECT_EQ(grid.scroll_bar.owner, &grid);
    EXPECT_EQ(grid.current_column, 1) << "the cursor never rests on a type-0 column";
    // grid_current_text returns the address of the cell's entry in the array, hence the
    // dereference before comparing pointers.
    EXPECT_EQ(*ui::grid_current_text(&grid), text[0]);

    const int r1 = colours::role[1], r2 = colours::role[2];
    EXPECT_EQ(pixel(WinX + GridX, WinY + GridY), r2) << "outline";
    EXPECT_EQ(pixel(WinX + GridX + 279, WinY + GridY + 44), r2) << "outline far corner";
    EXPECT_EQ(pixel(cell_x(1) - 5, cell_y(0) + 3), r1) << "gap before a column";
    // Row 0 covers offsets 1 to 10 and row 1 starts at 12, which leaves 11 for the line.
    EXPECT_EQ(pixel(cell_x(1) + 3, WinY + GridY + 11), r1) << "line between rows";
    struct Case {
        int c, r, colour;
        const char* what;
    } cases[] = {
        {0, 0, colours::role[1], "type 0: Plain"},
        {1, 0, colours::role[5], "current editable cell: Editing"},
        {1, 1, colours::role[8], "other cells: Normal"},
        {2, 0, colours::role[8], "toggle cell"},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_colour(c.c, c.r), c.colour) << c.what;
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Shown) << "the current editable cell has it";
}

TEST_F(GridTest, MovesStopAtTheFirstAndLastEnterableColumn) {
    struct Case {
        std::vector<int> keys;
        int column, row, top;
    } cases[] = {
        {{KeyLeft}, 1, 0, 0},  // column 0 is type 0
        {{KeyRight}, 2, 0, 0},
        {{KeyRight, KeyRight, KeyRight}, 3, 0, 0},  // column 4 is type 0
        {{KeyRight, KeyRight, KeyLeft, KeyLeft, KeyLeft}, 1, 0, 0},
        {{KeyUp}, 1, 0, 0},
        {{KeyDown, KeyDown, KeyDown, KeyDown}, 1, 4, 1},
        {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 1, 5, 2},
        {{KeyPgDn}, 1, 3, 0},
        {{KeyPgDn, KeyPgDn}, 1, 5, 2},
        {{KeyPgDn, KeyPgDn, KeyPgUp}, 1, 2, 2},
        {{KeyPgDn, KeyPgDn, KeyPgUp, KeyUp}, 1, 1, 1},
        {{KeyHome, KeyEnd}, 1, 0, 0},
    };
    // Each case starts from a fresh grid at column 1, row 0. With 4 of 6 rows in view, a first
    // KeyPgDn goes to the last visible row, 3; a second stops at row 5 with top 2. KeyPgUp then
    // goes to the first visible row, 2, and only the KeyUp after it scrolls, to top 1.
    for (const Case& c : cases) {
        open();
        for (int k : c.keys) EXPECT_TRUE(ui_harness::key(k));
        const auto what = ::testing::Message() << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(grid.current_column, c.column) << what;
        EXPECT_EQ(grid.current_row, c.row) << what;
        EXPECT_EQ(grid.top, c.top) << what;
        EXPECT_EQ(grid.scroll_bar.position, grid.top) << what;
        EXPECT_NE(cell_colour(c.column, c.row), colours::role[8]) << what << ": cursor drawn";
        // Closed before the next open, which reuses the same window and grid objects.
        ui::close(&window);
    }
}

TEST_F(GridTest, TypingIntoTextCells) {
    open();
    // "ab" has room for three more characters in a column of 5, so 'f' is dropped.
    for (int k : {'c', 'd', 'e', 'f'}) ui_harness::key(k);
    EXPECT_STREQ(text_buf[0], "abcde") << "up to the column width";
    ui_harness::key(KeyBackspace);
    ui_harness::key(' ');
    EXPECT_STREQ(text_buf[0], "abcd ") << "Space types a blank";
    // Seven presses for five characters: the two extra ones find empty text and change nothing.
    for (int i = 0; i < 7; ++i) ui_harness::key(KeyBackspace);
    EXPECT_STREQ(text_buf[0], "");
    EXPECT_STREQ(text_buf[1], "ab") << "other rows untouched";
}

TEST_F(GridTest, FlaggedColumnIsReadOnlyWhereTheFlagIsZero) {
    open();
    ui_harness::key(KeyRight);
    ui_harness::key(KeyRight);  // column 3, row 0: flag 1
    EXPECT_EQ(cell_colour(3, 0), colours::role[5]) << "Editing";
    ui_harness::key('x');
    EXPECT_STREQ(flagged_buf[0], "fx");
    // The flag is looked up per row, so moving down in the same column turns the cell read-only
    // and takes the caret away.
    ui_harness::key(KeyDown);  // row 1: flag 0
    EXPECT_EQ(cell_colour(3, 1), colours::role[3]) << "Selected, not Editing";
    EXPECT_EQ(cell_colour(3, 0), colours::role[8]) << "the cell left is Normal again";
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Off);
    ui_harness::key('x');
    ui_harness::key(KeyBackspace);
    EXPECT_STREQ(flagged_buf[1], "f");
}

TEST_F(GridTest, ToggleCells) {
    open();
    // A click moves to the toggle cell and toggles it in one step; another toggles back.
    click_cell(2, 2);
    EXPECT_EQ(grid.current_column, 2);
    EXPECT_EQ(grid.current_row, 2);
    EXPECT_EQ(toggles[2], Yes) << "it showed the second text: it gets the first";
    EXPECT_EQ(cell_colour(2, 2), colours::role[3]) << "current read-only cell: Selected";
    click_cell(2, 2);
    EXPECT_EQ(toggles[2], No) << "any other text gets the second";
    ui_harness::key(' ');
    EXPECT_EQ(toggles[2], Yes) << "Space toggles";
    ui_harness::key(KeyEnter);
    EXPECT_EQ(toggles[2], No) << "Enter toggles";
    ui_harness::key(KeyDown);
    ui_harness::key(KeyEnter);
    EXPECT_EQ(toggles[3], No) << "row 3 showed the first text";
    // Written straight into the array while row 4 is out of view; the toggle works on what the
    // array holds when Enter comes.
    toggles[4] = "?";
    ui_harness::key(KeyDown);
    ui_harness::key(KeyEnter);
    EXPECT_EQ(toggles[4], No) << "an unknown text gets the second";

    // A click on a type-0 column moves nothing; Enter on a text cell toggles nothing.
    click_cell(0, 1);
    EXPECT_EQ(grid.current_column, 2);
    EXPECT_EQ(grid.current_row, 4);
    click_cell(1, 1);
    EXPECT_EQ(grid.current_column, 1);
    ui_harness::key(KeyEnter);
    EXPECT_STREQ(text_buf[1], "ab");
}

TEST_F(GridTest, ScrollBarAndShortGrids) {
    open();
    const int bar_x = WinX + grid.scroll_bar.x + 7, bar_y = WinY + grid.scroll_bar.y;
    ui_harness::click(bar_x, bar_y + grid.height - 3);  // lower arrow box
    EXPECT_EQ(grid.top, 1);
    EXPECT_EQ(grid.current_row, 0) << "scrolling leaves the cursor";
    EXPECT_EQ(cell_colour(1, 1), colours::role[8]);
    // The wheel over the cells scrolls as the arrow boxes do, to the last page and back.
    const int wx = cell_x(1) + 5, wy = cell_y(grid.top) + 4;
    // 6 rows with 4 in view allow top to reach 2 at most, so the second notch is consumed without
    // moving.
    for (int want : {2, 2}) {
        EXPECT_TRUE(ui_harness::wheel(wx, wy, display::WheelDown));
        EXPECT_EQ(grid.top, want);
    }
    EXPECT_TRUE(ui_harness::wheel(wx, wy, display::WheelUp));
    EXPECT_EQ(grid.top, 1);
    EXPECT_EQ(grid.current_row, 0);
    ui::close(&window);

    open(2);  // fewer rows than visible rows
    EXPECT_TRUE(grid.scroll_bar.no_thumb);
    // bar_x and bar_y still hold, because the bar's place depends on the column widths and visible
    // rows, not on the row count.
    EXPECT_EQ(pixel(bar_x, bar_y + 5), colours::role[1]) << "empty scroll bar";
    EXPECT_EQ(cell_colour(1, 3), colours::role[8]) << "empty cell below the last row";
    EXPECT_EQ(pixel(cell_x(1) + 5, cell_y(3) + 4), colours::role[8]) << "without text";
    // With 2 rows the cursor stops at row 1, although the grid has room for 4.
    ui_harness::key(KeyDown);
    ui_harness::key(KeyDown);
    EXPECT_EQ(grid.current_row, 1);
    click_cell(1, 3);
    EXPECT_EQ(grid.current_row, 1) << "a click below the last row lands on the last";
}

TEST_F(GridTest, GridOfAnUnselectedGroupMemberShowsNoCursor) {
    Widget* group_members[] = {&grid, nullptr};
    // The group starts with member 1 as current, while the grid gets id 0 below, so the grid is
    // not the selected one at first.
    Group g = ui::make_group(0, 0, group_members, nullptr, 1);
    // Made after the group because it takes the group's address as parent. The member list could
    // already point at grid, since assigning to it does not move it.
    grid = ui::make_grid(GridX, GridY, 2, 3, 0, &g);
    ui::grid_define_column(&grid, 0, ui::GridText, 5, text, nullptr);
    ui::grid_define_column(&grid, 1, ui::GridReadOnly, 5, notes, nullptr);
    ui::grid_setup(&grid, Rows, Yes, No);
    members[0] = &g;
    window = Window{{WidgetKind::Window, WinX, WinY, 600, 300}, members};
    ui::show(&window);
    EXPECT_EQ(cell_colour(0, 0), colours::role[8]);
    g.current = 0;
    // Setting current directly draws nothing, so the window is drawn again before the pixel is
    // read.
    ui::draw(&window);
    EXPECT_EQ(cell_colour(0, 0), colours::role[5]);
    ui_harness::key(KeyRight);
    EXPECT_EQ(cell_colour(1, 0), colours::role[3]) << "type 1 takes the cursor, read-only";
}

}  // namespace

// The element diagram: where E and its lower elements are drawn, the cut at the window's
// lower edge, the repair of the pair, clicks in pair and single mode, keys in single mode,
// and the redraw of only the boxes whose highlight changed.
#include "ui/element_diagram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "model/model.h"
#include "support/ui_harness.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

constexpr int WinX = 20, WinY = 10, DiagramX = 10, DiagramY = 40;

class ElementDiagramTest : public ui_harness::UiTest {
protected:
    model::Model m{};
    ElementDiagram d{};
    int i = 0, j = 1;
    Widget* members[2] = {};
    Window window{};

    void SetUp() override {
        UiTest::SetUp();
        model::init_model(m);
    }
    void TearDown() override {
        model::clear_model(m);
        UiTest::TearDown();
    }

    // E at (0,0) over n elements L1..Ln; the diagram in a window `height` high.
    void open(int n, int selection, int height = 328) {
        m.grid[0][0] = model::create_element(0, 0, "E");
        for (int k = 0; k < n; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "L%d", k + 1);
            m.grid[1][k] = model::create_element(1, k, name);
            ASSERT_EQ(1, model::connect_elements(m, 0, 0, 1, k));
        }
        d = ui::make_element_diagram(DiagramX, DiagramY, height, &m, {0, 0}, &i, &j, selection);
        members[0] = &d;
        window = Window{{WidgetKind::Window, WinX, WinY, 600, height}, members};
        ui::show(&window);
    }

    // Screen position of lower box k / of E's box.
    int lower_x() const { return WinX + DiagramX + ui::DiagramColumnPitch; }
    int row_y(int row) const { return WinY + DiagramY + ui::DiagramRowPitch * row; }
    int lower_y(int k) const { return row_y(d.lower_top_row + k); }
    int fill_of(int k) const { return pixel(lower_x() + 60, lower_y(k) + 5); }
    void click_row(int row) { ui_harness::click(lower_x() + 30, row_y(row) + 4); }

    static int background(int style) { return colours::colour_pair(style).background; }
};

TEST_F(ElementDiagramTest, RowsOfEAndItsLowerElements) {
    const struct {
        int n, top_row, lower_top_row;
    } cases[] = {{2, 4, 4}, {3, 4, 3}, {4, 4, 3}, {7, 4, 1}, {8, 4, 1}, {9, 5, 1}, {10, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        model::clear_model(m);
        ui::reset_window_stack();
        i = 0;
        j = 1;
        open(c.n, ui::DiagramReplaceI);
        EXPECT_EQ(d.count, c.n);
        EXPECT_EQ(d.top_row, c.top_row);
        EXPECT_EQ(d.lower_top_row, c.lower_top_row);
        // E's box outline in column 0; the pair highlighted, the others normal.
        const int ex = WinX + DiagramX, ey = row_y(c.top_row);
        EXPECT_EQ(pixel(ex, ey + 5), colours::colour_pair(colours::Normal).foreground);
        EXPECT_EQ(pixel(ex + 60, ey + 5), background(colours::Normal));
        for (int k = 0; k < c.n; ++k)
            EXPECT_EQ(fill_of(k), background(k < 2 ? colours::Selected : colours::Normal)) << k;
        // The line from E's right edge meets each lower box's left edge at its middle.
        EXPECT_EQ(pixel(ex + ui::DiagramBoxWidth + 1, ey + 5), colours::role[3]);
        for (int k = 0; k < c.n; ++k) EXPECT_EQ(pixel(lower_x() - 1, lower_y(k) + 5), colours::role[3]) << k;
    }
}

TEST_F(ElementDiagramTest, BoxesStopAboveTheLastLineOfTheWindow) {
    // Window 107 high: boxes must end above y = 97 (window coordinates); the lower boxes
    // start at 52, 64, 76, 88, 100: the one at 88 is "..." and none is drawn below it.
    open(9, ui::DiagramReplaceI, 107);
    ASSERT_EQ(d.lower_top_row, 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fill_of(k), background(k < 2 ? colours::Selected : colours::Normal)) << k;
    const int dots_x = lower_x() + ui::Margin, dots_y = lower_y(3) + ui::TextInset;
    bool dots = false;
    for (int x = dots_x; x < dots_x + 24; ++x)
        for (int y = dots_y; y < dots_y + 8; ++y) dots = dots || pixel(x, y) == colours::role[2];
    EXPECT_TRUE(dots);
    EXPECT_EQ(pixel(lower_x() + 60, lower_y(3) + 5), colours::role[1]) << "no box where the dots are";
    for (int y = lower_y(3) + 10; y < WinY + 107; ++y) EXPECT_EQ(pixel(lower_x(), y), colours::role[1]) << y;
    // Lines end where the middle of the box lies more than 3 pixels above the lower edge:
    // the box at 88 (middle 93) gets its line, the one at 100 (middle 105) none.
    EXPECT_EQ(pixel(lower_x() - 1, lower_y(3) + 5), colours::role[3]);
    EXPECT_EQ(pixel(lower_x() - 1, lower_y(4) + 5), colours::role[1]);
}

TEST_F(ElementDiagramTest, PairRepair) {
    const struct {
        int i, j, n, ri, rj;
    } cases[] = {
        {2, 2, 4, 2, 3},  // the same element twice: j moves on
        {3, 3, 4, 3, 1},  // ... and past the end: back to 1
        {5, 6, 4, 0, 1},
        {0, 9, 4, 0, 1},
        {1, 3, 4, 1, 3},
    };
    open(4, ui::DiagramReplaceI);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
        i = c.i;
        j = c.j;
        ui::diagram_repair(&d);
        EXPECT_EQ(i, c.ri);
        EXPECT_EQ(j, c.rj);
    }
}

TEST_F(ElementDiagramTest, ClicksInPairModeAlternate) {
    open(6, ui::DiagramReplaceI);
    const int top = d.lower_top_row;
    const struct {
        int row;  // a row of the lower column, relative to its first box
        int i, j, selection;
    } steps[] = {
        {3, 1, 3, ui::DiagramReplaceI},   // i = 3 > j: swapped, the flag stays
        {0, 0, 3, ui::DiagramReplaceJ},   // i replaced, the flag flips
        {5, 0, 5, ui::DiagramReplaceI},
        {5, 0, 5, ui::DiagramReplaceI},   // already chosen: ignored
        {2, 2, 5, ui::DiagramReplaceJ},
        {-1, 2, 0, ui::DiagramReplaceJ},  // above the first box: row 0; j < i swaps back
        {8, 0, 5, ui::DiagramReplaceI},   // below the last box: the last row
    };
    i = 0;
    j = 1;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        click_row(top + s.row);
        ASSERT_LT(i, j);
        EXPECT_EQ(i, std::min(s.i, s.j));
        EXPECT_EQ(j, std::max(s.i, s.j));
        EXPECT_EQ(d.selection, s.selection);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(fill_of(k), background(k == i || k == j ? colours::Selected : colours::Normal)) << k;
    }
}

TEST_F(ElementDiagramTest, SingleModeTakesClicksAndArrows) {
    open(5, ui::DiagramSingle);
    i = 0;
    j = 4;
    const struct {
        int key;  // 0: a click on the row
        int row;
        int i;
    } steps[] = {
        {0, 3, 3}, {KeyDown, 0, 4}, {KeyDown, 0, 4}, {KeyUp, 0, 3},
        {0, 0, 0}, {KeyUp, 0, 0},   {0, 9, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.key << " " << s.row);
        if (s.key) ui_harness::key(s.key);
        else click_row(d.lower_top_row + s.row);
        EXPECT_EQ(i, s.i);
        EXPECT_EQ(j, 4) << "single mode leaves j alone";
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(fill_of(k), background(k == i ? colours::Selected : colours::Normal)) << k;
    }
}

TEST_F(ElementDiagramTest, ChangeRedrawsOnlyTheBoxesThatChangeHighlight) {
    open(6, ui::DiagramReplaceI);
    i = 1;
    j = 4;
    ui::draw(&d);
    const auto before = ui_harness::snapshot();
    i = 1;
    j = 2;  // box 4 loses its highlight, box 2 gains it, box 1 keeps it
    ui::diagram_draw_change(&d, 1, 4);
    const auto after = ui_harness::snapshot();
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            if (before[y * 640 + x] == after[y * 640 + x]) continue;
            const bool in_box = x >= lower_x() && x <= lower_x() + ui::DiagramBoxWidth &&
                                ((y >= lower_y(2) && y <= lower_y(2) + 10) ||
                                 (y >= lower_y(4) && y <= lower_y(4) + 10));
            ASSERT_TRUE(in_box) << x << "," << y;
        }
    EXPECT_EQ(fill_of(2), background(colours::Selected));
    EXPECT_EQ(fill_of(4), background(colours::Normal));
}

}  // namespace

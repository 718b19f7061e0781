// The PRIORITIES window frame and its pairwise mode on the scripted screen: the mode chosen
// at the opening, judgements by keys and mouse, the matrix, "Next", "Clear", the
// consistency line, closing, and what a redraw touches.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "input/registry.h"

#include "weighting/comparison_matrix.h"
#include "priorities_fixture.h"

namespace {

using priorities_test::PrioritiesTest;
using priorities_test::Wx;
using priorities_test::Wy;
namespace pw = priorities::pairwise;

// Matrix cell of row a, column b (0-based) in window coordinates: origin (264, 84).
constexpr int CellX(int b) { return 180 + mainwin::MatrixOffset + 10 * b; }
constexpr int CellY(int a) { return mainwin::MatrixOffset + 10 * a; }

int selected_fg() { return colours::colour_pair(colours::Selected).foreground; }
int normal_fg() { return colours::colour_pair(colours::Normal).foreground; }

TEST_F(PrioritiesTest, OpeningChoosesTheMode) {
    const struct {
        const char* what;
        int n;
        bool alternatives_below;  // the lower elements are alternatives
        int weighting;
        int mode;
    } cases[] = {
        {"undefined", 4, false, model::WeightUndefined, priorities::PairwiseMode},
        {"pairwise", 4, false, model::WeightPairwise, priorities::PairwiseMode},
        {"direct", 4, false, model::WeightDirect, priorities::DirectMode},
        {"direct, stale", 4, false, model::WeightDirectStale, priorities::DirectMode},
        {"eleven links", 11, false, model::WeightUndefined, priorities::DirectMode},
        {"value function", 3, true, model::WeightValueFunction, priorities::ValuefnMode},
        {"value function over criteria", 3, false, model::WeightValueFunction,
         priorities::PairwiseMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model::clear_model(m);
        build(c.n, !c.alternatives_below);
        goal->weighting = std::int16_t(c.weighting);
        open();
        ASSERT_TRUE(window_open());
        EXPECT_EQ(screen_state::top(), screens::Priorities);
        EXPECT_EQ(priorities::shared().mode, c.mode);
        EXPECT_EQ(priorities::shared().valuefn_enabled, c.alternatives_below);
        EXPECT_EQ(pw::pair_i(), 0);
        EXPECT_EQ(pw::pair_j(), 1);
        priorities::close();
        EXPECT_FALSE(window_open());
        EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
    }
}

TEST_F(PrioritiesTest, NothingOpensWithoutTwoLowerElements) {
    add(0, 0, "Goal");
    add(1, 0, "Only");
    ASSERT_EQ(1, model::connect_elements(m, 0, 0, 1, 0));
    for (model::Cell cell : {model::Cell{0, 0}, model::Cell{1, 0}, model::Cell{3, 3}}) {
        priorities::open(m, cell);
        EXPECT_FALSE(window_open());
        EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
    }
    EXPECT_EQ(m.unchanged, 1);
}

TEST_F(PrioritiesTest, ElevenLowerElementsRefusePairwise) {
    build(11);
    open();
    ASSERT_EQ(priorities::shared().mode, priorities::DirectMode);
    click(80 + 10, 30 + 4);  // "Pairwise"
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_line(0), "More than 10 connected elements, cannot compare pairwise");
    EXPECT_EQ(ui::main_box()->x, 20);
    EXPECT_EQ(ui::main_box()->y, 20);
    EXPECT_EQ(screen_state::top(), screens::Box);
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(screen_state::top(), screens::Priorities);
    EXPECT_EQ(priorities::shared().mode, priorities::DirectMode);
    // The "Direct" radio button is still the highlighted one.
    EXPECT_EQ(px(10 + 1, 30 + 1), colours::colour_pair(colours::Selected).background);
    EXPECT_EQ(px(80 + 1, 30 + 1), colours::colour_pair(colours::Normal).background);
}

TEST_F(PrioritiesTest, PairwiseTakesOverTheDirectWeightsBeingEdited) {
    build(3);
    goal->weighting = model::WeightDirect;
    goal->direct_weight[0] = 0.5f;
    goal->direct_weight[1] = 0.3f;
    goal->direct_weight[2] = 0.2f;
    set_codes({2, 4, 2});
    open();
    ASSERT_EQ(priorities::shared().mode, priorities::DirectMode);
    // What the editor holds now, as if typed: 2, 1, 1.
    WeightBars& editor = priorities::shared().direct_editor;
    editor.values[0] = 2;
    editor.values[1] = 1;
    editor.values[2] = 1;
    click(80 + 10, 30 + 4);  // "Pairwise"
    EXPECT_EQ(priorities::shared().mode, priorities::PairwiseMode);
    EXPECT_NEAR(goal->direct_weight[0], 0.5f, 1e-6f);
    EXPECT_NEAR(goal->direct_weight[1], 0.25f, 1e-6f);
    EXPECT_NEAR(goal->direct_weight[2], 0.25f, 1e-6f);
    // The element is weighted pairwise from now on: its complete matrix gives the weights.
    EXPECT_EQ(goal->weighting, model::WeightPairwise);
    EXPECT_NEAR(goal->pairwise_weight[0], 4.0f / 7.0f, 1e-4f);
    EXPECT_EQ(px(80 + 1, 30 + 1), colours::colour_pair(colours::Selected).background);
}

TEST_F(PrioritiesTest, StepThenSideStoresTheJudgementAndShowsItInTheMatrix) {
    build(4);
    open();
    // X or Y before any step stores nothing.
    ui_harness::key('Y');
    EXPECT_EQ(code(goal, 1, 2), 0);
    EXPECT_EQ(pw::selected_side(), 1);
    ui_harness::key('x');
    EXPECT_EQ(pw::selected_side(), 0);
    m.unchanged = 1;

    const struct {
        int key;
        int stored;
        char row_cell, column_cell;  // what cells (1,2) and (2,1) show
    } steps[] = {
        {'5', 5, '5', '/'},
        {'Y', -5, '/', '5'},  // element j strongly preferred
        {'x', 5, '5', '/'},
        {'y', -5, '/', '5'},
        {'9', -9, '/', '9'},
        {'X', 9, '9', '/'},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(char(s.key));
        ui_harness::key(s.key);
        EXPECT_EQ(code(goal, 1, 2), s.stored);
        EXPECT_EQ(glyph_at(CellX(1) + 1, CellY(0) + 1, selected_fg()), s.row_cell);
        EXPECT_EQ(glyph_at(CellX(0) + 1, CellY(1) + 1, selected_fg()), s.column_cell);
        EXPECT_EQ(pw::selected_step(), std::abs(s.stored));
        EXPECT_EQ(pw::selected_side(), s.stored < 0 ? 1 : 0);
    }
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_EQ(goal->weighting, model::WeightPairwiseStale) << "the matrix is incomplete";
    // Other cells show nothing yet, the diagonal "1".
    EXPECT_EQ(glyph_at(CellX(2) + 1, CellY(0) + 1, normal_fg()), 0);
    EXPECT_EQ(glyph_at(CellX(2) + 1, CellY(2) + 1, normal_fg()), '1');
    // A click on a scale line stores as its digit does.
    click(170 + 20, 220 + 10 * (9 - 3) + 4);
    EXPECT_EQ(code(goal, 1, 2), 3);
}

TEST_F(PrioritiesTest, ConsistencyTextAndVerdict) {
    const struct {
        float cr;
        int n;
        bool default_scale;
        const char* text;
        int verdict;
    } cases[] = {
        {0.15f, 4, true, "0.15", 1},
        {0.0123f, 4, true, "0.012", 0},  // cut to five characters
        {0.0004f, 4, true, "", 0},
        {0.001f, 4, true, "0.001", 0},
        {0.0999f, 4, true, "0.099", 0},
        {0.2f, 4, true, "0.2", 2},
        {0.25f, 5, true, "0.25", 2},
        {0.3f, 4, true, "0.3", 3},
        {1.75f, 4, true, "1.75", 3},
        {123456.0f, 4, true, "1.23e", 3},
        {-1.0f, 4, true, "", 4},  // the iteration did not converge
        {0.5f, 2, true, "", 0},   // two elements: CR counts as 0
        {0.15f, 4, false, "0.15", 0},  // CM: no verdict
        {-1.0f, 4, false, "", 0},
        // A scale of huge values overflows the measure; a value that is no number is a
        // failed computation, not a figure to print.
        {std::numeric_limits<float>::quiet_NaN(), 4, true, "", 4},
        {std::numeric_limits<float>::infinity(), 4, true, "", 4},
        {std::numeric_limits<float>::quiet_NaN(), 4, false, "", 0},
        {-std::numeric_limits<float>::infinity(), 4, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cr << " n=" << c.n << " default " << c.default_scale);
        const pw::Consistency got = pw::consistency_of(c.cr, c.n, c.default_scale);
        EXPECT_STREQ(got.text, c.text);
        EXPECT_EQ(got.verdict, c.verdict);
    }
}

TEST_F(PrioritiesTest, CompletingTheMatrixShowsWeightsAndVerdict) {
    build(3);
    set_codes({9, 0, 9});  // (1,2) = 9, (2,3) = 9, (1,3) missing
    open();
    const WeightBarsView& chart = priorities::shared().weights_chart;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(chart.values[k], 0.0f) << "incomplete: no weights";
    EXPECT_EQ(goal->pairwise_weight[0], 0.0f);
    ui_harness::key(KeyEnter);  // "Next" finds (1,3)
    EXPECT_EQ(pw::pair_i(), 0);
    EXPECT_EQ(pw::pair_j(), 2);
    ui_harness::key('9');
    ui_harness::key('Y');  // (1,3) = -9: a cycle of extremes
    EXPECT_EQ(code(goal, 1, 3), -9);
    EXPECT_EQ(goal->weighting, model::WeightPairwise);
    EXPECT_GT(goal->consistency, 0.3f);
    EXPECT_EQ(pw::verdict_index(), 3);
    EXPECT_NE(std::strlen(pw::consistency_text()), 0u);
    float sum = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(chart.values[k], goal->pairwise_weight[k]);
        sum += chart.values[k];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    // The verdict is drawn on its line, r + 10 = 135 for n = 3.
    bool text = false;
    for (int x = 220; x < 380; ++x)
        for (int y = 135; y < 145; ++y) text = text || px(x, y) == colours::role[2];
    EXPECT_TRUE(text);
}

TEST_F(PrioritiesTest, TwoElementsCompleteWithOneJudgementAndShowNoConsistency) {
    build(2);
    open();
    ui_harness::key('3');
    EXPECT_EQ(goal->weighting, model::WeightPairwise);
    EXPECT_NEAR(goal->pairwise_weight[0], 0.75f, 1e-5f);
    EXPECT_EQ(goal->consistency, 0.0f);
    EXPECT_STREQ(pw::consistency_text(), "");
    EXPECT_EQ(pw::verdict_index(), 0);
}

TEST_F(PrioritiesTest, NextFindsTheFirstMissingPairOrSaysAllAreDone) {
    build(5);
    // Every pair but (2,5).
    std::vector<int> codes(10, 2);
    codes[6] = 0;  // order (1,2) (1,3) (1,4) (1,5) (2,3) (2,4) (2,5) ...
    set_codes(codes);
    open();
    click(428 + 10, 260 + 4);  // "Next"
    EXPECT_EQ(pw::pair_i(), 1);
    EXPECT_EQ(pw::pair_j(), 4);
    EXPECT_EQ(pw::selected_step(), 0);
    EXPECT_FALSE(box_open());
    // The options name the pair; the matrix highlights its cells.
    EXPECT_EQ(glyph_at(30 + 4, 250 + 2, selected_fg(), "C"), 'C');
    EXPECT_EQ(glyph_at(30 + 12, 250 + 2, selected_fg(), "12345"), '2');
    EXPECT_EQ(glyph_at(30 + 12, 270 + 2, normal_fg(), "12345"), '5');
    EXPECT_EQ(px(CellX(4), CellY(1)), colours::colour_pair(colours::Selected).background);
    EXPECT_EQ(px(CellX(1), CellY(0)), colours::colour_pair(colours::Normal).background);

    ui_harness::key('4');
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_line(0), "All comparisons are done");
    EXPECT_EQ(ui::main_box()->x, 366);
    EXPECT_EQ(ui::main_box()->y, 246);
    EXPECT_EQ(screen_state::top(), screens::AllComparisonsDone);
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(screen_state::top(), screens::Priorities);
}

TEST_F(PrioritiesTest, ClearAsksThenEmptiesTheMatrix) {
    build(4);
    set_codes({2, 3, 4, 2, 3, 2});
    open();
    ASSERT_EQ(goal->weighting, model::WeightPairwise);
    m.unchanged = 1;
    click(520 + 10, 260 + 4);  // "Clear", answered "No"
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_line(0), " Clear the matrix ? ");
    EXPECT_EQ(screen_state::top(), screens::ClearMatrixQuestion);
    ui_harness::key(KeyEsc);
    EXPECT_EQ(code(goal, 1, 2), 2);
    EXPECT_EQ(screen_state::top(), screens::Priorities);
    EXPECT_EQ(m.unchanged, 1);

    click(520 + 10, 260 + 4);
    ui_harness::key(KeyEnter);  // "Yes"
    EXPECT_FALSE(box_open());
    EXPECT_EQ(screen_state::top(), screens::Priorities);
    for (int b = 2; b <= 4; ++b)
        for (int a = 1; a < b; ++a) EXPECT_EQ(code(goal, a, b), 0) << a << "," << b;
    const WeightBarsView& chart = priorities::shared().weights_chart;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(chart.values[k], 0.0f);
    EXPECT_EQ(pw::selected_step(), 0);
    EXPECT_EQ(pw::selected_side(), 0);
    EXPECT_STREQ(pw::consistency_text(), "");
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_EQ(glyph_at(CellX(1) + 1, CellY(0) + 1, selected_fg()), 0);
    // The element now has missing weights, as the hierarchy view's marks tell.
    EXPECT_EQ(goal->weighting, model::WeightPairwiseStale);
    EXPECT_EQ(model::validate_weights(*goal), 0);
    priorities::close();
    EXPECT_EQ(model::validate_weights(*goal), 0) << "closing stores no weights of an empty matrix";
}

TEST_F(PrioritiesTest, MatrixAndDiagramChooseThePair) {
    build(4);
    set_codes({2, -3, 4, 5, 6, -7});
    open();
    const struct {
        const char* what;
        int x, y;  // a click there (window coordinates), or a key
        int key;
        int i, j;
    } steps[] = {
        {"cell (3,1)", CellX(0) + 5, CellY(2) + 5, 0, 0, 2},
        {"diagonal", CellX(1) + 5, CellY(1) + 5, 0, 0, 2},
        {"Right", 0, 0, KeyRight, 0, 3},
        {"Right at the edge", 0, 0, KeyRight, 0, 3},
        {"Down", 0, 0, KeyDown, 1, 3},
        {"Down", 0, 0, KeyDown, 2, 3},
        {"Down stops below j", 0, 0, KeyDown, 2, 3},
        {"Left stops above i", 0, 0, KeyLeft, 2, 3},
        {"Up", 0, 0, KeyUp, 1, 3},
        {"Left", 0, 0, KeyLeft, 1, 2},
        {"cell (1,4)", CellX(3) + 5, CellY(0) + 5, 0, 0, 3},
        // The diagram's lower boxes: rows 3..6 at y = 40 + 12 * row, x 102..174.
        {"diagram C2 replaces i", 110, 40 + 12 * 4 + 5, 0, 1, 3},
        {"diagram C3 replaces j", 110, 40 + 12 * 5 + 5, 0, 1, 2},
        {"diagram C4 replaces i, swapped", 110, 40 + 12 * 6 + 5, 0, 2, 3},
        {"diagram on a chosen one", 110, 40 + 12 * 6 + 5, 0, 2, 3},
        {"diagram C1 replaces i", 110, 40 + 12 * 3 + 5, 0, 0, 3},
        {"diagram below the last box", 110, 40 + 12 * 9, 0, 0, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key) ui_harness::key(s.key);
        else click(s.x, s.y);
        ASSERT_EQ(pw::pair_i(), s.i);
        ASSERT_EQ(pw::pair_j(), s.j);
        // The options and the scale show the judgement of the pair a digit would store.
        const int c = code(goal, s.i + 1, s.j + 1);
        EXPECT_EQ(pw::selected_step(), std::abs(c));
        EXPECT_EQ(pw::selected_side(), c < 0 ? 1 : 0);
        const int side_fg[2] = {c < 0 ? normal_fg() : selected_fg(), c < 0 ? selected_fg() : normal_fg()};
        EXPECT_EQ(glyph_at(30 + 12, 250 + 2, side_fg[0], "1234"), '1' + s.i);
        EXPECT_EQ(glyph_at(30 + 12, 270 + 2, side_fg[1], "1234"), '1' + s.j);
        // Highlighted: the pair's cells and diagram boxes, nothing else.
        for (int a = 0; a < 4; ++a) {
            const bool pair = a == s.i || a == s.j;
            const int bg = colours::colour_pair(pair ? colours::Selected : colours::Normal).background;
            EXPECT_EQ(px(102 + 40, 40 + 12 * (3 + a) + 5), bg) << "box " << a;
            for (int b = 0; b < 4; ++b) {
                if (a == b) continue;
                const bool cur = (a == s.i && b == s.j) || (a == s.j && b == s.i);
                EXPECT_EQ(px(CellX(b), CellY(a)),
                          colours::colour_pair(cur ? colours::Selected : colours::Normal).background)
                    << a << "," << b;
            }
        }
    }
}

// Entering a judgement into an incomplete matrix touches only the pair's two cells, the
// scale lines whose selection changed and the X/Y options.
TEST_F(PrioritiesTest, AJudgementRedrawsOnlyWhatChanged) {
    build(4);
    set_codes({0, 3});
    open();
    ui_harness::key(KeyDown);  // nothing to move: i stays 0
    const auto before = ui_harness::snapshot();
    ui_harness::key('6');
    const auto after = ui_harness::snapshot();
    struct Box {
        int x1, y1, x2, y2;  // window coordinates, inclusive
    } allowed[] = {
        {CellX(1), CellY(0), CellX(1) + 9, CellY(0) + 9},
        {CellX(0), CellY(1), CellX(0) + 9, CellY(1) + 9},
        {170, 220 + 30, 170 + 176, 220 + 40},  // the line of step 6
    };
    int changed = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t k = std::size_t(y) * 640 + x;
            if (before[k] == after[k]) continue;
            ++changed;
            bool inside = false;
            for (const Box& b : allowed)
                inside = inside || (x - Wx >= b.x1 && x - Wx <= b.x2 && y - Wy >= b.y1 && y - Wy <= b.y2);
            ASSERT_TRUE(inside) << "pixel " << x << "," << y << " changed";
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(code(goal, 1, 2), 6);
}

TEST_F(PrioritiesTest, ClosingStoresTheWeightsAndCountsAsAChange) {
    build(3);
    set_codes({2, 4, 2});
    goal->direct_weight[0] = goal->direct_weight[1] = goal->direct_weight[2] = 0;
    open();
    const float w0 = goal->pairwise_weight[0];
    EXPECT_NEAR(w0, 4.0f / 7.0f, 1e-4f);
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_NEAR(goal->pairwise_weight[0], w0, 1e-6f);
    // The direct-weights editor held zeros: equal direct weights are stored.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(goal->direct_weight[k], 1.0f / 3.0f, 1e-6f);
}

// The chart keeps the weights it showed last; an element opened in another mode afterwards
// must not receive them.
TEST_F(PrioritiesTest, ClosingNeverStoresTheWeightsOfTheElementShownBefore) {
    build(3);
    set_codes({2, 4, 2});
    open();
    priorities::close();
    model::Element* c1 = model::element_at(m, 1, 0);
    c1->weighting = model::WeightDirect;
    c1->pairwise_weight[0] = 0.2f;
    c1->pairwise_weight[1] = 0.8f;
    priorities::open(m, {1, 0});
    ASSERT_EQ(priorities::shared().mode, priorities::DirectMode);
    priorities::close();
    EXPECT_EQ(c1->pairwise_weight[0], 0.2f);
    EXPECT_EQ(c1->pairwise_weight[1], 0.8f);
}

TEST_F(PrioritiesTest, NonStandardScaleShowsMeasureAndScaleColumn) {
    model::apply_scale_preset(model::NinthsScale);
    build(3);
    set_codes({9, -9, 9});
    open();
    EXPECT_TRUE(pw::scale_column_shown());
    EXPECT_EQ(pw::verdict_index(), 0) << "no verdict on a non-standard scale";
    EXPECT_GT(goal->consistency, 0.0f);
    // "CM =" at (260, r), r = 125 for n = 3; the labels of the steps 9 .. 1 beside the scale.
    EXPECT_EQ(glyph_at(260 + 8, 125, colours::role[2], "MR"), 'M');
    EXPECT_EQ(glyph_at(354, 222, colours::role[2], "9"), '9');
    EXPECT_EQ(glyph_at(354, 222 + 80, colours::role[2], "1"), '1');
    priorities::close();

    model::apply_scale_preset(model::DefaultScale);
    open();
    EXPECT_FALSE(pw::scale_column_shown());
    EXPECT_EQ(glyph_at(260 + 8, 125, colours::role[2], "MR"), 'R');
    EXPECT_EQ(pw::verdict_index(), 3);
}

TEST_F(PrioritiesTest, LoadRebuildReopensTheWindow) {
    build(4);
    const screens::Row& row = screens::row(screens::Priorities);
    ASSERT_NE(row.behaviour.reopen, nullptr);
    row.behaviour.reopen({m, {0, 0}});
    EXPECT_TRUE(window_open());
    EXPECT_EQ(screen_state::top(), screens::Priorities);
    priorities::close();
    // No element with lower elements there: the rebuild shows the menu only.
    row.behaviour.reopen({m, {2, 0}});
    EXPECT_FALSE(window_open());

    // A load while the window is open: the rebuild empties the screen and the stacks
    // without closing the window, the model gets new elements, and the window is opened
    // again for them.
    row.behaviour.reopen({m, {0, 0}});
    ASSERT_TRUE(window_open());
    ui::reset_window_stack();
    registry::reset();
    screen_state::clear();
    screen_state::push(screens::PrioritiesMenu);
    model::clear_model(m);
    build(3);
    row.behaviour.reopen({m, {0, 0}});
    EXPECT_TRUE(window_open());
    EXPECT_EQ(screen_state::top(), screens::Priorities);
    EXPECT_EQ(priorities::shared().element, goal);
    ui_harness::key('4');
    EXPECT_EQ(code(goal, 1, 2), 4);
    screens::reset();
}

TEST_F(PrioritiesTest, FramePlacesTitleAndModeButtons) {
    build(4);
    open();
    ui_harness::shot("pairwise4");
    EXPECT_EQ(ui::top_window()->x, 5);
    EXPECT_EQ(ui::top_window()->width, 615);
    EXPECT_EQ(ui::top_window()->height, 328);
    // Title bar (3,3) 607x15 in role 7: its last column is x = 610.
    EXPECT_EQ(px(610, 10), colours::role[7]);
    EXPECT_NE(px(611, 10), colours::role[7]);
    // "Valuefn" is drawn disabled over criteria that have lower elements.
    EXPECT_FALSE(priorities::shared().valuefn_enabled);
    click(165 + 10, 30 + 4);
    EXPECT_EQ(priorities::shared().mode, priorities::PairwiseMode);
}

}  // namespace

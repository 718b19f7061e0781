// Elements, links, the comparison block and the undelete ring.
#include "model/model.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace model;

namespace {

// Each test gets its own model, and an element placed in the grid belongs to that model:
// clear_model in TearDown is what releases it. Tests reach cells directly through m.grid as well
// as through the model functions, so a test that builds its own links or counts must leave the
// structure fit for that last clear_model.
struct HierarchyTest : ::testing::Test {
    Model m;
    // reset_state takes no model, so what it resets lives outside m and would otherwise carry over
    // from one test to the next.
    void SetUp() override {
        init_model(m);
        reset_state();
    }
    // Runs after ClearModelEmptiesGridAndRing too, so clear_model has to accept a model that is
    // already empty.
    void TearDown() override { clear_model(m); }
    // Writes straight into the grid without looking at what is there, so the cell must be empty or
    // its old element is lost. The level and position given to create_element are the same as the
    // cell's, which keeps the element and the grid in agreement.
    Element* put(int level, int position, const char* name = "e") {
        Element* e = create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
};

// Element with n links to level 1, positions 0..n-1, and every pair (i, j) coded
// with a number that tells the pair apart.
void fill_codes(Element& e) {
    // Pair (2,3) gets 23. The codes stay distinct and fit an int8_t up to 12 links, where the
    // largest is 10 * 11 + 12 = 122; with 13 links, (12,13) would give 133 and (1,13) would repeat
    // the 23 of (2,3).
    for (int j = 2; j <= e.link_count; ++j)
        for (int i = 1; i < j; ++i) e.comparison[pair_index(i, j)] = static_cast<std::int8_t>(10 * i + j);
}

}  // namespace

// The element is not put in the grid, so TearDown would not reach it and the test destroys it
// itself. The parameters can be compared exactly because 0, 0.5 and 1 have exact float values.
TEST_F(HierarchyTest, NewElementHasItsInitialValues) {
    Element* e = create_element(3, 7, "Price");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "Price");
    EXPECT_EQ(e->level, 3);
    EXPECT_EQ(e->position, 7);
    EXPECT_EQ(e->weighting, WeightUndefined);
    EXPECT_EQ(e->vf_curve, CurveSmoothX);
    const float params[7] = {0, 0.5f, 0, 0, 1, 0, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e->vf_param[i], params[i]) << i;
    EXPECT_EQ(vf_is_default(*e), 1);
    destroy_element(e);
}

// Link numbers start at 1 with i < j, and column j begins after the (j-1)(j-2)/2 pairs of the
// columns before it. For (3,4) that is 3 + 2 = 5; for (29,30) it is 406 + 28 = 434, the last cell
// of a block for 30 links.
TEST(PairIndex, RunsOverTheTriangleColumnByColumn) {
    EXPECT_EQ(pair_index(1, 2), 0);
    EXPECT_EQ(pair_index(1, 3), 1);
    EXPECT_EQ(pair_index(2, 3), 2);
    EXPECT_EQ(pair_index(1, 4), 3);
    EXPECT_EQ(pair_index(3, 4), 5);
    EXPECT_EQ(pair_index(29, 30), MaxPairs - 1);
}

// Links are kept sorted by level, then position, and the weights and pair codes are stored by link
// number. An insertion in the middle must therefore move all of them together, or a weight would
// end up with the wrong link.
TEST_F(HierarchyTest, InsertedLinkSortsIntoPlaceAndShiftsWeightsAndComparisons) {
    Element* e = put(0, 0);
    for (int p : {0, 2, 4}) insert_link(*e, 1, p);
    for (int i = 0; i < 3; ++i) {
        e->direct_weight[i] = 0.1f * (i + 1);
        e->pairwise_weight[i] = 0.2f * (i + 1);
    }
    fill_codes(*e);  // (1,2)=12 (1,3)=13 (2,3)=23
    e->weighting = WeightDirect;

    // Position 3 goes to index 2, so the old third link becomes the fourth: its direct weight 0.3
    // moves from index 2 to 3, code 13 moves from pair (1,3) to (1,4) and code 23 from (2,3) to
    // (2,4). The new link starts with weight 0 and code 0.
    insert_link(*e, 1, 3);  // between the 2nd and 3rd

    ASSERT_EQ(e->link_count, 4);
    const int positions[4] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->link_position[i], positions[i]) << i;
    EXPECT_FLOAT_EQ(e->direct_weight[3], 0.3f);
    EXPECT_EQ(e->direct_weight[2], 0.0f);
    EXPECT_FLOAT_EQ(e->pairwise_weight[3], 0.6f);
    EXPECT_EQ(get_comparison(*e, 1, 2), 12);
    EXPECT_EQ(get_comparison(*e, 1, 4), 13);
    EXPECT_EQ(get_comparison(*e, 2, 4), 23);
    for (int k : {1, 2, 4}) EXPECT_EQ(get_comparison(*e, k, 3), 0) << k;
    // The weights no longer cover all links, so a current weighting turns into its stale form
    // while the numbers themselves are kept.
    EXPECT_EQ(e->weighting, WeightDirectStale);

    // A link on a lower level sorts after every link of a higher one.
    insert_link(*e, 2, 0);
    EXPECT_EQ(e->link_level[4], 2);
    // Five links exist and the last is on level 2; position 9 on level 1 still goes before it,
    // pushing it to index 5.
    insert_link(*e, 1, 9);
    EXPECT_EQ(e->link_position[4], 9);
    EXPECT_EQ(e->link_level[5], 2);
}

// Old links 1, 3 and 4 become 1, 2 and 3, so codes 13, 14 and 34 must close up into pairs (1,2),
// (1,3) and (2,3), while the three codes that involve link 2 disappear. Removing the same link
// again returns 0.
TEST_F(HierarchyTest, RemovingLinkTwoOfFourKeepsTheOtherPairs) {
    Element* e = put(0, 0);
    for (int p = 0; p < 4; ++p) insert_link(*e, 1, p);
    fill_codes(*e);
    for (int i = 0; i < 4; ++i) e->direct_weight[i] = static_cast<float>(i);
    e->weighting = WeightPairwise;

    EXPECT_EQ(remove_link(*e, 1, 1), 1);

    ASSERT_EQ(e->link_count, 3);
    EXPECT_EQ(get_comparison(*e, 1, 2), 13);
    EXPECT_EQ(get_comparison(*e, 1, 3), 14);
    EXPECT_EQ(get_comparison(*e, 2, 3), 34);
    EXPECT_EQ(e->direct_weight[1], 2.0f);
    EXPECT_EQ(e->link_position[2], 3);
    EXPECT_EQ(e->weighting, WeightPairwiseStale);
    EXPECT_EQ(remove_link(*e, 1, 1), 0);
}

TEST_F(HierarchyTest, InsertAndRemoveAgreeOnAFullBlock) {
    // Build 30 links out of order, then take them away again in another order: the
    // codes of the remaining pairs must always follow their links.
    Element* e = put(0, 0);
    int order[MaxLinks];
    // 7 and 30 have no common factor, so the products modulo 30 give each position once: 0, 7, 14,
    // 21, 28, 5 and so on. Most insertions thus land between existing links.
    for (int i = 0; i < MaxLinks; ++i) order[i] = (i * 7) % MaxLinks;
    for (int i = 0; i < MaxLinks; ++i) {
        insert_link(*e, 1, order[i]);
        // the new link's pairs are 0; give them codes from the cell positions
        int n = e->link_count;
        // The code depends on the positions of the two links, not on their numbers, so it stays
        // right however the links are renumbered. It lies between 1 and 9, which leaves 0 to mark
        // a pair not coded yet. Positions 7 and 14 give (7 + 28) % 9 + 1 = 9.
        for (int a = 1; a <= n; ++a)
            for (int b = a + 1; b <= n; ++b)
                if (get_comparison(*e, a, b) == 0)
                    set_comparison(*e, a, b, (e->link_position[a - 1] + 2 * e->link_position[b - 1]) % 9 + 1);
    }
    // A failing ASSERT_EQ leaves just this lambda, so the test goes on with the next removal.
    auto check_all = [&] {
        for (int a = 1; a <= e->link_count; ++a)
            for (int b = a + 1; b <= e->link_count; ++b)
                ASSERT_EQ(get_comparison(*e, a, b), (e->link_position[a - 1] + 2 * e->link_position[b - 1]) % 9 + 1)
                    << a << "," << b;
    };
    check_all();
    insert_link(*e, 1, 0);  // full: refused
    EXPECT_EQ(e->link_count, MaxLinks);
    // An even i times 11, modulo 30, is an even position: 0, 22, 14, 6, 28 and so on, without
    // repeats. Fifteen links go and those at odd positions stay.
    for (int i = 0; i < MaxLinks; i += 2) {
        remove_link(*e, 1, (i * 11) % MaxLinks);
        check_all();
    }
}

TEST_F(HierarchyTest, RelinkKeepsWeightsAndComparisonsWithTheOthers) {
    Element* e = put(0, 0);
    for (int p : {0, 1, 2, 3}) insert_link(*e, 1, p);
    for (int i = 0; i < 4; ++i) e->direct_weight[i] = static_cast<float>(i + 1);
    fill_codes(*e);  // 12 13 23 14 24 34
    e->pairwise_weight[1] = 0.7f;

    // The link to (1,1) now leads to (1,5). Old links 1, 3, 4, 2 become 1, 2, 3, 4, and the moved
    // link takes its weights 2.0 and 0.7 along to index 3.
    relink(*e, 1, 1, 1, 5);  // link 2 becomes the last one

    const int positions[4] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e->link_position[i], positions[i]) << i;
    EXPECT_EQ(e->direct_weight[3], 2.0f);
    EXPECT_FLOAT_EQ(e->pairwise_weight[3], 0.7f);
    EXPECT_EQ(get_comparison(*e, 1, 4), 12);   // old (1,2)
    EXPECT_EQ(get_comparison(*e, 4, 2), 23);   // old (2,3) read from the moved link's side
    EXPECT_EQ(get_comparison(*e, 4, 3), 24);
    EXPECT_EQ(get_comparison(*e, 1, 2), 13);   // pairs without the moved link unchanged
    EXPECT_EQ(get_comparison(*e, 2, 3), 34);
}

// The two cells may be named in either order, but the link is stored once, in the element on the
// higher level. That is why (0,0) has a link count of 1 and the element at (2,4) has 0 after a
// call that names the lower one first.
TEST_F(HierarchyTest, ConnectAndDisconnectWorkInEitherOrder) {
    put(0, 0);
    put(0, 1);
    Element* low = put(2, 4);
    EXPECT_EQ(connect_elements(m, 0, 0, 0, 1), 0);  // same level
    EXPECT_EQ(connect_elements(m, 0, 0, 1, 1), 0);  // empty cell
    EXPECT_EQ(connect_elements(m, 2, 4, 0, 0), 1);  // lower first
    EXPECT_EQ(connect_elements(m, 0, 0, 2, 4), 0);  // already linked
    EXPECT_EQ(is_connected(m, 2, 4, 0, 0), 1);
    EXPECT_EQ(m.grid[0][0]->link_count, 1);
    EXPECT_EQ(low->link_count, 0);
    EXPECT_EQ(disconnect_elements(m, 0, 0, 2, 4), 1);
    EXPECT_EQ(disconnect_elements(m, 0, 0, 2, 4), 0);
    EXPECT_EQ(is_connected(m, 0, 0, 2, 4), 0);
}

TEST_F(HierarchyTest, ConnectRefusesTheThirtyFirstLink) {
    put(0, 0);
    for (int p = 0; p < 31; ++p) put(1 + p / MaxPositions, p);
    // ASSERT_EQ ends the test at the first refused link, so the expectation after the loop is
    // reached with exactly 30 links on (0,0).
    for (int p = 0; p < 30; ++p) ASSERT_EQ(connect_elements(m, 0, 0, 1, p), 1);
    EXPECT_EQ(connect_elements(m, 0, 0, 1, 30), 0);
}

// An element with children gets its value from them, so its own ratings go as soon as the first
// link is made.
TEST_F(HierarchyTest, FirstChildDropsTheRatings) {
    Element* alt = put(1, 0);
    put(2, 0);
    set_rating(*alt, "Cost", 5.0f);
    ASSERT_EQ(alt->rating_count, 1);
    connect_elements(m, 1, 0, 2, 0);
    EXPECT_EQ(alt->rating_count, 0);
    // A link compared with itself reads 1 although no comparison was entered; the pairs in the
    // block run over i < j.
    EXPECT_EQ(get_comparison(*alt, 1, 1), 1);
}

// The ring holds four elements. Deleting A to E pushes A out, and the rest return as E, D, C, B,
// which is what 'E' - i spells out. A restored element takes the level and position of its new
// cell.
TEST_F(HierarchyTest, FiveDeletionsFreeTheFirstAndFourComeBackNewestFirst) {
    for (int p = 0; p < 5; ++p) put(1, p, "x")->name[0] = static_cast<char>('A' + p);
    for (int p = 0; p < 5; ++p) delete_element(m, 1, p);
    EXPECT_EQ(count_elements(m), 0);
    for (int i = 0; i < 4; ++i) {
        undelete_element(m, 2, i);
        ASSERT_NE(m.grid[2][i], nullptr) << i;
        EXPECT_EQ(m.grid[2][i]->name[0], 'E' - i);
        EXPECT_EQ(m.grid[2][i]->level, 2);
        EXPECT_EQ(m.grid[2][i]->position, i);
    }
    undelete_element(m, 2, 4);
    EXPECT_EQ(m.grid[2][4], nullptr);
}

TEST_F(HierarchyTest, UndeleteIntoAnOccupiedCellDoesNothing) {
    put(1, 0, "A");
    put(1, 1, "B");
    delete_element(m, 1, 0);
    const int index = m.ring_index;
    // The refusal must come before the ring is touched; otherwise A would be used up here and the
    // next call could not bring it back.
    undelete_element(m, 1, 1);
    EXPECT_EQ(m.ring_index, index);
    EXPECT_STREQ(m.grid[1][1]->name, "B");
    undelete_element(m, 1, 0);
    EXPECT_STREQ(m.grid[1][0]->name, "A");
}

TEST_F(HierarchyTest, DeletionCutsTheParentsAndRestorationPrunesLinks) {
    put(0, 0, "Goal");
    Element* c = put(1, 0, "Crit");
    put(2, 0, "A");
    put(2, 1, "B");
    put(3, 0, "Deep");
    connect_elements(m, 0, 0, 1, 0);
    connect_elements(m, 1, 0, 2, 0);
    connect_elements(m, 1, 0, 2, 1);
    connect_elements(m, 1, 0, 3, 0);
    // Gives the element a current weighting, so that the pruning of its links on restoration shows
    // as WeightDirectStale.
    c->weighting = WeightDirect;

    delete_element(m, 1, 0);
    EXPECT_EQ(m.grid[0][0]->link_count, 0);
    // The pointer c stays usable because the ring keeps the element itself; the same address comes
    // back into the grid at (2,2).
    EXPECT_EQ(c->link_count, 3);  // keeps its own links while deleted

    delete_element(m, 2, 1);                  // a target becomes empty
    undelete_element(m, 0, 0);                // the goal is still there: nothing
    EXPECT_STREQ(m.grid[0][0]->name, "Goal");
    undelete_element(m, 2, 1);                // B back first (newest)
    EXPECT_STREQ(m.grid[2][1]->name, "B");
    delete_element(m, 2, 1);
    undelete_element(m, 2, 5);  // B again, into another cell
    undelete_element(m, 2, 2);  // Crit now on level 2
    ASSERT_EQ(m.grid[2][2], c);
    // (2,0) is not below level 2 and (2,1) is empty: only (3,0) stays.
    ASSERT_EQ(c->link_count, 1);
    EXPECT_EQ(c->link_level[0], 3);
    EXPECT_EQ(c->weighting, WeightDirectStale);
    EXPECT_EQ(m.grid[0][0]->link_count, 0);  // the parent's link is not restored
}

// The deleted element must go together with the grid, or the later undelete would bring it back
// into a cleared model.
TEST_F(HierarchyTest, ClearModelEmptiesGridAndRing) {
    put(0, 0);
    put(1, 1);
    delete_element(m, 1, 1);
    clear_model(m);
    EXPECT_EQ(count_elements(m), 0);
    EXPECT_EQ(m.ring_index, 0);
    undelete_element(m, 1, 1);
    EXPECT_EQ(count_elements(m), 0);
}

// The refusals are, in order, an occupied destination, a level outside the grid and an empty
// source. A successful move must change the element's own level and position along with the grid
// cell.
TEST_F(HierarchyTest, MoveNeedsAnOccupiedSourceAndAnEmptyDestination) {
    put(0, 0);
    put(0, 1);
    EXPECT_EQ(move_element(m, 0, 0, 0, 1), 0);
    EXPECT_EQ(move_element(m, 0, 0, MaxLevels, 0), 0);
    EXPECT_EQ(move_element(m, 1, 0, 1, 1), 0);
    EXPECT_EQ(move_element(m, 0, 0, 3, 4), 1);
    EXPECT_EQ(m.grid[3][4]->level, 3);
    EXPECT_EQ(m.grid[3][4]->position, 4);
    EXPECT_EQ(m.grid[0][0], nullptr);
}

TEST_F(HierarchyTest, RenameTrimsAndCarriesTheChildrenRatings) {
    put(0, 0, "Cost");
    Element* a = put(1, 0, "A");
    connect_elements(m, 0, 0, 1, 0);
    set_rating(*a, "Cost", 3.0f);
    set_rating(*a, "Other", 4.0f);

    // The child stores its rating under the parent's name. Without renaming that entry too, the
    // lookup through the parent, now called "Price", would miss the 3.0; "Other" does not match
    // the old name and stays.
    rename_element(m, 0, 0, "Price    ");
    EXPECT_STREQ(m.grid[0][0]->name, "Price");
    float v = 0;
    EXPECT_EQ(find_rating(*a, *m.grid[0][0], v), 1);
    EXPECT_EQ(v, 3.0f);
    EXPECT_STREQ(rating_name(*a, 1), "Other");

    rename_element(m, 0, 0, "   ");  // empty after trimming: nothing
    EXPECT_STREQ(m.grid[0][0]->name, "Price");
    // Fourteen letters are cut to the first ten.
    rename_element(m, 0, 0, "ABCDEFGHIJKLMN");
    EXPECT_STREQ(m.grid[0][0]->name, "ABCDEFGHIJ");
}

TEST_F(HierarchyTest, QueriesOverTheGrid) {
    EXPECT_EQ(deepest_level(m), -1);
    EXPECT_EQ(last_used_position(m), -1);
    Cell top{9, 9};
    EXPECT_EQ(find_top_element(m, top), 0);

    put(0, 3);  // unconnected
    put(1, 2);
    put(1, 5);
    put(2, 7);
    put(2, 1);
    put(2, 4);
    EXPECT_EQ(find_top_element(m, top), 1);
    EXPECT_EQ(top, (Cell{0, 3}));  // nothing linked yet: the first element at all

    connect_elements(m, 1, 5, 2, 4);
    connect_elements(m, 1, 5, 2, 1);
    connect_elements(m, 1, 2, 2, 4);
    EXPECT_EQ(find_top_element(m, top), 1);
    // (0,3) is on a higher level but has no links, so once links exist it is passed over for the
    // first linked element.
    EXPECT_EQ(top, (Cell{1, 2}));
    EXPECT_EQ(deepest_level(m), 2);
    EXPECT_EQ(last_used_position(m), 7);

    CellList parents = parents_of(m, 2, 4);
    ASSERT_EQ(parents.count, 2);
    // Parents come in grid order and children in link order, not in the order of connecting: (1,5)
    // was linked before (1,2), and (2,4) before (2,1).
    EXPECT_EQ(parents.cell[0], (Cell{1, 2}));
    EXPECT_EQ(parents.cell[1], (Cell{1, 5}));
    CellList children = children_of(m, 1, 5);
    ASSERT_EQ(children.count, 2);
    EXPECT_EQ(children.cell[0], (Cell{2, 1}));
    EXPECT_EQ(children_of(m, 4, 4).count, 0);

    EXPECT_EQ(first_connected_on_level(m, 2), 1);
    EXPECT_EQ(last_connected_on_level(m, 2), 4);  // (2,7) has no parent
    EXPECT_EQ(first_connected_on_level(m, 0), 3); // nothing connected: leftmost
    EXPECT_EQ(last_connected_on_level(m, 5), 0);

    EXPECT_EQ(climb_first_parents(m, Cell{2, 4}), (Cell{1, 2}));
    EXPECT_EQ(descend_first_children(m, Cell{1, 5}), (Cell{2, 1}));
    // The walk must go strictly downwards and stay inside the grid, so either bad link ends it at
    // the starting cell. The link count goes back to 0 afterwards, before further queries and
    // TearDown see the element.
    Element* odd = m.grid[0][3];  // a first link that leads up, then one off the grid
    odd->link_count = 1;
    odd->link_level[0] = 0;
    EXPECT_EQ(descend_first_children(m, Cell{0, 3}), (Cell{0, 3}));
    odd->link_level[0] = MaxLevels + 5;
    EXPECT_EQ(descend_first_children(m, Cell{0, 3}), (Cell{0, 3}));
    odd->link_count = 0;
    // The children of (1,5) have no children of their own, which makes it a lowest criterion;
    // (2,4) has no links at all and does not count as one.
    EXPECT_EQ(is_lowest_criterion(m, *m.grid[1][5]), 1);
    EXPECT_EQ(is_lowest_criterion(m, *m.grid[2][4]), 0);
}

// Pairwise weights depend on the comparison scale, direct ones do not, so just the first element
// changes.
TEST_F(HierarchyTest, ScaleChangeMarksCurrentPairwiseWeightsStale) {
    put(0, 0)->weighting = WeightPairwise;
    put(0, 1)->weighting = WeightDirect;
    mark_pairwise_stale(m);
    EXPECT_EQ(m.grid[0][0]->weighting, WeightPairwiseStale);
    EXPECT_EQ(m.grid[0][1]->weighting, WeightDirect);
}

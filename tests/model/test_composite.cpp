// Composite priorities, conversions, sensitivity and the priority-plane queries.
#include "model/model.h"
#include "files/model_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace model;

namespace {

// The results the computations fill, as a window owning them would hold them.
CompositeResults composite;
// These objects are reused by the tests without being cleared, so a test may read them only after
// its own call has filled them. References such as s below see whatever the latest call wrote.
SensitivityResults sensitivity_results;
PlaneResults plane;
AttributeList attributes;

// Fixture with one model per test, built cell by cell through m.grid. The builders expect an empty
// model, so a test that tries several hierarchies calls clear_model between them.
struct CompositeTest : ::testing::Test {
    Model m;
    void SetUp() override {
        init_model(m);
        reset_state();
    }
    void TearDown() override { clear_model(m); }

    // m replaced by examples/NAME.MOD.
    ::testing::AssertionResult load_example(const char* name) {
        clear_model(m);
        init_model(m);
        const std::string path = std::string(KADRO_SOURCE_DIR) + "/examples/" + name + ".MOD";
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return ::testing::AssertionFailure() << path;
        std::string text;
        char buffer[4096];
        // The loop stops when fread returns 0, so the file length need not be known; binary mode
        // keeps the line ends as they are stored.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        if (model_file::read_model_text(text.data(), text.size(), m) != 0) return ::testing::AssertionFailure() << name;
        return ::testing::AssertionSuccess();
    }

    Element* add(int level, int position, const char* name = "e") {
        // The cell is overwritten without a look at what it held, so callers pick empty cells. The
        // new element has no links until connect_elements or weigh adds them.
        Element* e = create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    // Links from `upper` with current direct weights, in the order given.
    void weigh(int level, int position, std::vector<std::pair<Cell, float>> links) {
        Element* e = m.grid[level][position];
        for (auto& [c, w] : links) connect_elements(m, level, position, c.level, c.position);
        // Each weight is stored where the link to its target cell is found, so the result does not
        // depend on the index connect_elements gave that link.
        for (auto& [c, w] : links)
            for (int i = 0; i < e->link_count; ++i)
                if (e->link_level[i] == c.level && e->link_position[i] == c.position) e->direct_weight[i] = w;
        // Set last, once the weights are in place, to declare them current direct weights.
        e->weighting = WeightDirect;
    }
    // Goal 0.6/0.4 over two criteria; the criteria weigh the two alternatives 0.7/0.3 and 0.2/0.8.
    void worked_model() {
        add(0, 0, "Goal");
        add(1, 0, "C1");
        add(1, 1, "C2");
        add(2, 0, "A1");
        add(2, 1, "A2");
        weigh(0, 0, {{{1, 0}, 0.6f}, {{1, 1}, 0.4f}});
        weigh(1, 0, {{{2, 0}, 0.7f}, {{2, 1}, 0.3f}});
        weigh(1, 1, {{{2, 0}, 0.2f}, {{2, 1}, 0.8f}});
    }
    // Goal -> C (one link) -> three alternatives.
    Element* single_criterion(float w1, float w2, float w3, int weighting = WeightDirect) {
        add(0, 0, "Goal");
        Element* c = add(1, 0, "C");
        for (int p = 0; p < 3; ++p) add(2, p, "A");
        // The goal's only link counts as 1, so the composite priorities of the alternatives are
        // exactly the weights C passes on.
        connect_elements(m, 0, 0, 1, 0);
        weigh(1, 0, {{{2, 0}, w1}, {{2, 1}, w2}, {{2, 2}, w3}});
        if (weighting == WeightPairwise) {
            // The weights are written in as if already computed; no comparisons are entered, so a
            // test can choose the pairwise weights freely.
            for (int i = 0; i < 3; ++i) c->pairwise_weight[i] = c->direct_weight[i];
            c->weighting = WeightPairwise;
        }
        return c;
    }
    // An attribute over three alternatives, linear through (1/2, 1/2): value = rating on 0..1.
    Element* attribute_over(const std::vector<float>& ratings) {
        add(0, 0, "Goal");
        Element* a = add(1, 0, "Size");
        connect_elements(m, 0, 0, 1, 0);
        for (std::size_t p = 0; p < ratings.size(); ++p) {
            add(2, static_cast<int>(p), "A");
            connect_elements(m, 1, 0, 2, static_cast<int>(p));
            // Ratings are tied to the attribute by name, so this string has to equal the name
            // given to the element above.
            set_rating(*m.grid[2][p], "Size", ratings[p]);
        }
        // The range and the shape stay as create_element left them; a test that needs others
        // changes vf_param or vf_shape on the returned element.
        a->weighting = WeightValueFunction;
        a->vf_curve = CurveLinearY;
        return a;
    }
    // With X and Y on the same level an element contributes only to itself, so its composite
    // priority stands on the diagonal.
    float diagonal(int i) const { return composite.contribution[i][i]; }
};

// Independent reference: the literal walk over every path, link by link.
struct PathWalk {
    // Not const, because walk turns a single link into a direct weight of 1 in the model itself
    // and validate_weights takes the elements as modifiable.
    Model& m;
    int x, y;
    float table[MaxPositions][MaxPositions] = {};
    // Stays null when the walk ends in CannotCalculate, since an empty cell has no element to
    // name.
    Element* failed = nullptr;

    // Turns a grid position into a dense table index by counting the reached elements before it.
    // With positions 3 and 5 reached, position 5 gets index 1; an unreached element at 4 takes no
    // row.
    int index_on(int level, int position) const {  // position order among the reached ones
        int n = 0;
        for (int p = 0; p < position; ++p) n += reached[level][p];
        return n;
    }
    bool reached[MaxLevels][MaxPositions] = {};
    void mark(int l, int p) {
        // The recursion ends below the deeper of the two levels, at empty cells and at elements
        // already marked, so shared children are visited once.
        if (l > std::max(x, y) || !m.grid[l][p] || reached[l][p]) return;
        reached[l][p] = true;
        Element* e = m.grid[l][p];
        for (int i = 0; i < e->link_count; ++i) mark(e->link_level[i], e->link_position[i]);
    }
    // d is the table index of the element this path met on the upper of the two levels, or -1
    // before that; prod is the product of the link weights so far. The first error stops the whole
    // walk, so failed is the first faulty element in link order.
    int walk(int l, int p, int d, float prod) {
        // Tested before the cell is looked up, so an empty cell below both levels is no error.
        if (l > x && l > y) return 0;
        Element* e = m.grid[l][p];
        if (!e) return CannotCalculate;
        if (e->link_count == 1 && e->weighting != WeightValueFunction) {
            e->weighting = WeightDirect;
            e->direct_weight[0] = 1.0f;
        }
        // An element without links simply ends its path and needs no weights. The comma
        // expressions record the element and return the code in one step.
        if (!validate_weights(*e) && e->link_count > 0) return failed = e, UndefinedWeights;
        if (e->consistency < 0) return failed = e, WeightsNotComputable;
        // The level nearer the top is met first and supplies d; the deeper one closes the entry
        // and ends the path. A path that skips the upper level arrives with d = -1, runs on past
        // both levels and adds nothing.
        if (x < y) {
            if (l == y && d >= 0) return table[d][index_on(l, p)] += prod, 0;
            if (l == x) d = index_on(l, p);
        } else {
            // Y has to be tested before X here: when both are the same level, d is set and used on
            // the same element, which fills the diagonal.
            if (l == y) d = index_on(l, p);
            if (l == x && d >= 0) return table[index_on(l, p)][d] += prod, 0;
        }
        for (int i = 0; i < e->link_count; ++i) {
            float w = e->weighting == WeightPairwise ? e->pairwise_weight[i] : e->direct_weight[i];
            int r = walk(e->link_level[i], e->link_position[i], d, prod * w);
            if (r) return r;
        }
        return 0;
    }
    int run(int top_level, int top_position) {
        // mark has to finish first, because index_on counts the reached flags.
        mark(top_level, top_position);
        return walk(top_level, top_position, -1, 1.0f);
    }
};

}  // namespace

TEST_F(CompositeTest, WorkedGoalGivesEqualPrioritiesAndItsContributions) {
    worked_model();
    ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
    ASSERT_EQ(composite.x_count, 2);
    // A1 gets 0.6 * 0.7 + 0.4 * 0.2 = 0.5 and A2 gets 0.6 * 0.3 + 0.4 * 0.8 = 0.5.
    EXPECT_NEAR(diagonal(0), 0.5f, 1e-6);
    EXPECT_NEAR(diagonal(1), 0.5f, 1e-6);

    ASSERT_EQ(composite_table(m, 0, 0, 2, 1, composite), CompositeOk);  // X alternatives, Y criteria
    // One product per path: 0.6 * 0.7 = 0.42 and 0.4 * 0.2 = 0.08 for A1, 0.6 * 0.3 = 0.18 and 0.4
    // * 0.8 = 0.32 for A2. Each row adds up to that alternative's priority of 0.5.
    const float by_criterion[2][2] = {{0.42f, 0.08f}, {0.18f, 0.32f}};
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(composite.contribution[a][c], by_criterion[a][c], 1e-6) << a << c;
    EXPECT_STREQ(composite.y_elements[1]->name, "C2");
    // The element list is closed by a null pointer after its y_count entries.
    EXPECT_EQ(composite.y_elements[2], nullptr);

    ASSERT_EQ(composite_table(m, 0, 0, 1, 2, composite), CompositeOk);  // the other way round: [criterion][alternative]
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(composite.contribution[c][a], by_criterion[a][c], 1e-6);
}

TEST_F(CompositeTest, ComputeCompositesStoresEveryLevel) {
    worked_model();
    add(2, 5, "Loose")->composite = 0.25f;  // not reached: keeps its value
    ASSERT_EQ(compute_composites(m), 1);
    // Compared exactly: the top is given 1 and not a sum that could round.
    EXPECT_EQ(m.grid[0][0]->composite, 1.0f);
    EXPECT_NEAR(m.grid[1][0]->composite, 0.6f, 1e-6);
    EXPECT_NEAR(m.grid[1][1]->composite, 0.4f, 1e-6);
    EXPECT_NEAR(m.grid[2][0]->composite, 0.5f, 1e-6);
    EXPECT_NEAR(m.grid[2][1]->composite, 0.5f, 1e-6);
    EXPECT_EQ(m.grid[2][5]->composite, 0.25f);

    // Without elements there is no top to start from, which is reported as 0.
    Model empty;
    init_model(empty);
    EXPECT_EQ(compute_composites(empty), 0);
}

TEST_F(CompositeTest, SingleLinkTakesTheFullWeight) {
    add(0, 0, "Goal");
    add(1, 0, "C");
    add(2, 0, "A");
    connect_elements(m, 0, 0, 1, 0);
    connect_elements(m, 1, 0, 2, 0);
    // The weights start undefined, yet an element with one link can be computed: the table call
    // itself stores a direct weight of 1, as the checks below show.
    ASSERT_EQ(m.grid[1][0]->weighting, WeightUndefined);
    ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
    EXPECT_EQ(diagonal(0), 1.0f);
    EXPECT_EQ(m.grid[1][0]->weighting, WeightDirect);
    EXPECT_EQ(m.grid[1][0]->direct_weight[0], 1.0f);
}

// Under AhpToValue a weight w becomes (w - min) / (max - min). For 0.5, 0.3, 0.2 that is 1, 0.1 /
// 0.3 = 0.3333 and 0. Equal weights leave no range to divide by and all become 0.
TEST_F(CompositeTest, AhpToValueRescalesTheLowestCriteria) {
    const struct {
        float w[3];
        float passed[3];
    } cases[] = {
        {{0.5f, 0.3f, 0.2f}, {1.0f, 0.333333f, 0.0f}},
        {{0.4f, 0.4f, 0.4f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        clear_model(m);
        single_criterion(c.w[0], c.w[1], c.w[2], WeightPairwise);
        m.conversion_mode = AhpToValue;
        ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(diagonal(i), c.passed[i], 1e-6) << i;
        float w = -1;
        // link_weight has to give the same converted weight as the table, here for the middle
        // link.
        EXPECT_EQ(link_weight(m, *m.grid[1][0], 1, w), CompositeOk);
        EXPECT_NEAR(w, c.passed[1], 1e-6);
    }
    // Not a lowest criterion: the goal's weights pass unchanged.
    clear_model(m);
    worked_model();
    m.conversion_mode = AhpToValue;
    float w;
    link_weight(m, *m.grid[0][0], 1, w);
    EXPECT_FLOAT_EQ(w, 0.4f);
}

// Each value is divided by the sum over the alternatives: 0.1, 0.2, 0.2 add up to 0.5 and become
// 0.2, 0.4, 0.4. A sum of 0 gives zeros instead of a division.
TEST_F(CompositeTest, ValueToNormalisedDividesByTheSumOfValues) {
    const struct {
        std::vector<float> ratings;
        std::vector<float> passed;
    } cases[] = {
        {{0.2f, 0.3f, 0.5f}, {0.2f, 0.3f, 0.5f}},
        {{0.1f, 0.2f, 0.2f}, {0.2f, 0.4f, 0.4f}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        clear_model(m);
        attribute_over(c.ratings);
        m.conversion_mode = ValueToNormalised;
        ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(diagonal(i), c.passed[i], 1e-6) << i;
    }
    clear_model(m);
    attribute_over({0.1f, 0.2f, 0.2f});  // without the conversion the values themselves
    m.conversion_mode = NoConversion;
    ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
    EXPECT_NEAR(diagonal(1), 0.2f, 1e-6);
}

TEST_F(CompositeTest, ErrorCodesNameTheFailingElements) {
    // missing rating
    attribute_over({0.1f, 0.2f, 0.3f});
    // One alternative loses its rating, and the failure is reported from three sides: the
    // alternative, the attribute element and the attribute's name.
    remove_rating(*m.grid[2][1], "Size");
    EXPECT_EQ(composite_table(m, 0, 0, 2, 2, composite), MissingRating);
    EXPECT_EQ(composite.failed_element, m.grid[2][1]);
    EXPECT_EQ(composite.failed_attribute, m.grid[1][0]);
    EXPECT_STREQ(composite.failed_attribute_name, "Size");

    // empty top
    EXPECT_EQ(composite_table(m, 5, 5, 2, 2, composite), NoElementChosen);

    // The remaining cases share this one model, so each fault is undone before the next is set;
    // otherwise the earlier error would be the one reported.
    clear_model(m);
    worked_model();
    // a level below the grid holds nothing
    EXPECT_EQ(composite_table(m, 0, 0, MaxLevels, MaxLevels, composite), CompositeOk);
    EXPECT_EQ(composite.x_count, 0);
    // A level past the grid is accepted as an empty axis, while the Y axis still lists the two
    // criteria.
    EXPECT_EQ(composite_table(m, 0, 0, MaxLevels + 5, 1, composite), CompositeOk);
    EXPECT_EQ(composite.y_count, 2);

    // undefined weights
    m.grid[1][1]->weighting = WeightUndefined;
    EXPECT_EQ(composite_table(m, 0, 0, 2, 2, composite), UndefinedWeights);
    EXPECT_EQ(composite.failed_element, m.grid[1][1]);
    EXPECT_EQ(compute_composites(m), 0);

    // weights that could not be computed
    m.grid[1][1]->weighting = WeightDirect;
    // A negative consistency marks weights that could not be computed, and it counts even though
    // the weighting itself says direct.
    m.grid[1][0]->consistency = -1.0f;
    EXPECT_EQ(composite_table(m, 0, 0, 2, 2, composite), WeightsNotComputable);
    EXPECT_EQ(composite.failed_element, m.grid[1][0]);
    m.grid[1][0]->consistency = 0.0f;

    // a link to an empty cell, and one that leads up (only a hand-made file has those)
    Element* a1 = m.grid[2][0];
    // The pointer is kept in a1 so that the cell can be filled again; both criteria keep their
    // links to the empty cell meanwhile.
    m.grid[2][0] = nullptr;
    EXPECT_EQ(composite_table(m, 0, 0, 2, 2, composite), CannotCalculate);
    EXPECT_EQ(composite_table(m, 0, 0, 1, 1, composite), CompositeOk);  // not below the levels asked for
    m.grid[2][0] = a1;
    Element* c2 = m.grid[1][1];
    // C2's second link now leads back to the goal, which closes a cycle. The computation has to
    // refuse it, as following it would never reach the bottom.
    c2->link_level[1] = 0;
    c2->link_position[1] = 0;
    EXPECT_EQ(composite_table(m, 0, 0, 2, 2, composite), CannotCalculate);
}

TEST_F(CompositeTest, ManyPathsAgreeWithAWalkOverEveryPath) {
    // A fixed seed repeats the same models on every run, so a failing round can be traced again.
    std::mt19937 rng(7);
    int faults = 0;
    for (int round = 0; round < 40; ++round) {
        clear_model(m);
        // The rounds range over 3 to 6 levels and widths of 2 to 6.
        const int levels = 3 + round % 4;
        const int width = 2 + round % 5;
        // Odd levels start at position 3, so a mix-up of grid positions and dense table indices
        // would show.
        for (int l = 0; l < levels; ++l)
            for (int p = 0; p < (l == 0 ? 1 : width); ++p) add(l, p + (l % 2) * 3);  // gaps in positions
        for (int l = 0; l + 1 < levels; ++l)
            for (int p = 0; p < MaxPositions; ++p) {
                Element* e = m.grid[l][p];
                if (!e) continue;
                // A link to the next level is made in about two cases of three, to a deeper level
                // in one of four, so paths of different lengths meet in the same elements.
                for (int t = l + 1; t < levels; ++t)
                    for (int q = 0; q < MaxPositions; ++q)
                        if (m.grid[t][q] && (t == l + 1 ? rng() % 3 != 0 : rng() % 4 == 0))
                            connect_elements(m, l, p, t, q);
                for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = 0.1f + 0.1f * static_cast<float>(rng() % 9);
                e->weighting = e->link_count ? WeightDirectStale : WeightUndefined;
            }
        // Some rounds get a fault somewhere: undefined weights or a vanished child.
        if (round % 3 == 1) {
            // Picks a level strictly between the goal and the last one, where missing weights can
            // matter; elements on the last level have no links to weigh.
            int l = 1 + static_cast<int>(rng() % (levels - 2));
            m.grid[l][(l % 2) * 3]->weighting = WeightUndefined;
        }
        if (round % 5 == 2) {
            // Here the last level may be hit as well, since a missing alternative is a fault for
            // its parents.
            int l = 1 + static_cast<int>(rng() % (levels - 1));
            int p = (l % 2) * 3 + static_cast<int>(rng() % width);
            destroy_element(m.grid[l][p]);
            m.grid[l][p] = nullptr;  // the parents keep their links to the empty cell
        }
        // All pairs of levels are tried, including X above Y, X below Y and both the same.
        for (int x = 0; x < levels; ++x)
            for (int y = 0; y < levels; ++y) {
                SCOPED_TRACE(testing::Message() << "round " << round << " X " << x << " Y " << y);
                PathWalk ref{m, x, y};
                int expected = ref.run(0, 0);
                int got = composite_table(m, 0, 0, x, y, composite);
                ASSERT_EQ(got, expected);
                faults += got != CompositeOk;
                if (got) {
                    // CannotCalculate comes from a link to an empty cell, for which the reference
                    // has no element to compare.
                    if (got != CannotCalculate) {
                        EXPECT_EQ(composite.failed_element, ref.failed);
                    }
                    continue;
                }
                // Summed level by level the floats may round otherwise in their last bits,
                // far below the five decimals a report or a chart shows.
                for (int i = 0; i < composite.x_count; ++i)
                    for (int j = 0; j < composite.y_count; ++j)
                        ASSERT_NEAR(composite.contribution[i][j], ref.table[i][j], 1e-6) << i << "," << j;
            }
    }
    // Guards against a change in the generator that would leave the error paths untested.
    EXPECT_GT(faults, 20);  // the faulty rounds did fail somewhere
}

TEST_F(CompositeTest, CountlessPathsAreSummedLevelByLevel) {
    // Every cell filled, 30 links each (below level 1 some skip a level): far too many
    // paths to walk one by one, yet the table must come out at once and add up.
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) add(l, p);
    for (int l = 0; l + 1 < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            for (int k = 0; k < MaxLinks; ++k) {
                // The last 5 of 30 links jump a level. Level 0 is left out so that the goal's
                // whole weight passes level 1, on which the total of 1 below depends; the second
                // bound keeps the target inside the grid.
                const bool skip = k >= 25 && l > 0 && l + 2 < MaxLevels;
                connect_elements(m, l, p, skip ? l + 2 : l + 1, (p + 7 * k) % MaxPositions);
            }
            Element* e = m.grid[l][p];
            // Weights from 1 to 5 do not add up to 1. Marked stale, they are normalised before
            // use, which the total below confirms.
            for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = 1.0f + static_cast<float>((p + i) % 5);
            e->weighting = WeightDirectStale;
        }
    const int last = MaxLevels - 1;
    ASSERT_EQ(composite_table(m, 0, 0, last, 1, composite), CompositeOk);
    ASSERT_EQ(composite.x_count, MaxPositions);
    std::vector<float> through_criteria(MaxPositions);
    double total = 0;
    for (int a = 0; a < composite.x_count; ++a) {
        // Adding an alternative's row over the criteria gives its composite priority, because no
        // path gets past level 1.
        for (int c = 0; c < composite.y_count; ++c) through_criteria[a] += composite.contribution[a][c];
        total += through_criteria[a];
    }
    EXPECT_NEAR(total, 1.0, 1e-4);  // all of the goal's weight passes level 1 and ends on the last

    // The same priorities are reached in two more ways, through the diagonal of a one-level table
    // and through compute_composites, and have to agree with the row sums.
    ASSERT_EQ(composite_table(m, 0, 0, last, last, composite), CompositeOk);
    for (int a = 0; a < composite.x_count; ++a) EXPECT_NEAR(diagonal(a), through_criteria[a], 1e-6) << a;

    ASSERT_EQ(compute_composites(m), 1);
    EXPECT_EQ(m.grid[0][0]->composite, 1.0f);
    for (int a = 0; a < MaxPositions; ++a) EXPECT_NEAR(m.grid[last][a]->composite, through_criteria[a], 1e-6) << a;
}

TEST_F(CompositeTest, SensitivityPlainPathRestoresTheWeights) {
    Element* c = single_criterion(0.5f, 0.3f, 0.2f);
    ASSERT_EQ(sensitivity(m, 1, 0, 0, sensitivity_results), CompositeOk);
    const SensitivityResults& s = sensitivity_results;
    ASSERT_EQ(s.point_count, 2);
    ASSERT_EQ(s.alternative_count, 3);
    EXPECT_EQ(s.present_value, 0.5f);
    // At weight 0 the other two share everything in their proportion 0.3 : 0.2, which gives 0.6
    // and 0.4; at weight 1 nothing is left for them.
    const float at[2][3] = {{0, 0.6f, 0.4f}, {1, 0, 0}};
    for (int t = 0; t < 2; ++t)
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(s.priority[t][a], at[t][a], 1e-6) << t << a;
    // Compared exactly, since the weights have to come back as they were; scaling them back by
    // arithmetic could change the last bits.
    EXPECT_EQ(c->direct_weight[0], 0.5f);
    EXPECT_EQ(c->direct_weight[1], 0.3f);
    EXPECT_EQ(c->direct_weight[2], 0.2f);
}

TEST_F(CompositeTest, SensitivityOnARatingRunsOverTheAttributeRange) {
    Element* a = attribute_over({0.1f, 0.2f, 0.4f});
    // On a value-function element the analysis varies the rating of the chosen alternative from
    // VfMin to VfMax, here 0 to 0.5, and not a weight from 0 to 1.
    a->vf_param[VfMin] = 0.0f;
    a->vf_param[VfMax] = 0.5f;  // value = 2 * rating
    ASSERT_EQ(sensitivity(m, 1, 0, 2, sensitivity_results), CompositeOk);
    const SensitivityResults& s = sensitivity_results;
    // The present value is the rating 0.4, not its value 0.8.
    EXPECT_EQ(s.present_value, 0.4f);
    EXPECT_NEAR(s.priority[0][2], 0.0f, 1e-3);
    EXPECT_NEAR(s.priority[1][2], 1.0f, 1e-3);
    // The other alternatives keep their ratings: 0.1 stays at the value 0.2 wherever the varied
    // rating stands.
    EXPECT_NEAR(s.priority[1][0], 0.2f, 1e-3);
    float r;
    // The analysis has to put the original rating back as well.
    ASSERT_EQ(find_rating(*m.grid[2][2], *a, r), 1);
    EXPECT_EQ(r, 0.4f);
}

TEST_F(CompositeTest, SensitivityConvertedPathSamplesAroundTheOtherWeights) {
    Element* c = single_criterion(0.5f, 0.3f, 0.2f);
    // Rescaling by the smallest and largest weight bends the curves where the varied weight passes
    // one of the others, so the two end points no longer describe them and more points are taken.
    m.conversion_mode = AhpToValue;
    ASSERT_EQ(sensitivity(m, 1, 0, 0, sensitivity_results), CompositeOk);
    const SensitivityResults& s = sensitivity_results;
    // 0 .. 0.15 by 0.05, 0.19 and 0.2 around the smallest other weight, 0.3, then on to 1.
    const float head[] = {0, 0.05f, 0.1f, 0.15f, 0.19f, 0.2f, 0.3f, 0.35f};
    ASSERT_GE(s.point_count, 8);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(s.x[i], head[i], 1e-6) << i;
    EXPECT_EQ(s.x[s.point_count - 1], 1.0f);
    EXPECT_LE(s.point_count, MaxSensitivityPoints);
    // Every point agrees with a table computed from scratch with that weight.
    const SensitivityResults copy = s;
    for (int i = 0; i < copy.point_count; ++i) {
        // Only this weight moves; 0.3 and 0.2 stay as they are, because the rescaling depends on
        // the smallest and largest weight and not on the sum.
        c->direct_weight[0] = copy.x[i];
        ASSERT_EQ(composite_table(m, 0, 0, 2, 2, composite), CompositeOk);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(copy.priority[i][a], diagonal(a), 1e-6) << i << " " << a;
    }
    // At x = 0 the weights (0, 0.3, 0.2) convert to 0, 1, 2/3.
    EXPECT_NEAR(copy.priority[0][2], 2 / 3.0f, 1e-6);
    c->direct_weight[0] = 0.5f;
    ASSERT_EQ(sensitivity(m, 1, 0, 0, sensitivity_results), CompositeOk);
    EXPECT_EQ(c->direct_weight[0], 0.5f);
}

TEST_F(CompositeTest, SensitivityRefusalsAndRestoreAfterAnError) {
    Element* c = single_criterion(0.5f, 0.3f, 0.2f);
    EXPECT_EQ(sensitivity(m, 9, 9, 0, sensitivity_results), NoElementChosen);
    // C has links 0 to 2, so index 3 names none.
    EXPECT_EQ(sensitivity(m, 1, 0, 3, sensitivity_results), CannotCalculate);
    EXPECT_EQ(sensitivity(m, 0, 0, 0, sensitivity_results), CannotCalculate);  // one link only
    c->weighting = WeightUndefined;
    EXPECT_EQ(sensitivity(m, 1, 0, 0, sensitivity_results), UndefinedWeights);
    EXPECT_EQ(sensitivity_results.failed_element, c);
    c->weighting = WeightDirect;

    // A second criterion whose weights are missing makes every point fail.
    add(1, 1, "Bad");
    connect_elements(m, 0, 0, 1, 1);
    // Two links are needed here: with a single one the element would be given the weight 1 and
    // nothing would fail.
    connect_elements(m, 1, 1, 2, 0);
    connect_elements(m, 1, 1, 2, 1);
    // With a second link the goal no longer takes the full weight by itself and has to be weighted
    // explicitly.
    m.grid[0][0]->weighting = WeightDirect;
    m.grid[0][0]->direct_weight[0] = 0.5f;
    m.grid[0][0]->direct_weight[1] = 0.5f;
    EXPECT_EQ(sensitivity(m, 1, 0, 1, sensitivity_results), UndefinedWeights);
    // The error arises while C's weights are being varied, so this checks that they are restored
    // on the failing way out too.
    EXPECT_EQ(c->direct_weight[0], 0.5f);
    EXPECT_EQ(c->direct_weight[1], 0.3f);
    EXPECT_EQ(c->direct_weight[2], 0.2f);
}

TEST_F(CompositeTest, AlternativesOutOfReachOfTheTopGetNoPriority) {
    // Two goals share the middle alternative; the first goal does not reach the first.
    add(0, 0, "G1");
    add(0, 1, "G2");
    for (int p = 0; p < 3; ++p) add(1, p, "A");
    weigh(0, 0, {{{1, 1}, 0.7f}, {{1, 2}, 0.3f}});
    weigh(0, 1, {{{1, 0}, 0.5f}, {{1, 1}, 0.5f}});

    ASSERT_EQ(plane_values(m, 0, 0, nullptr, nullptr, plane), CompositeOk);
    ASSERT_EQ(plane.alternative_count, 3);
    // The first alternative is out of G1's reach but still keeps its place in the list, with
    // priority 0, so the indices match the level's elements.
    const float plane_a[3] = {0, 0.7f, 0.3f};
    for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(plane.a[a], plane_a[a]) << a;

    ASSERT_EQ(sensitivity(m, 0, 0, 0, sensitivity_results), CompositeOk);
    const SensitivityResults& s = sensitivity_results;
    ASSERT_EQ(s.alternative_count, 3);
    // Link 0 of G1 leads to the middle alternative. At weight 0 the last one takes everything, at
    // 1 the middle one does, and the first stays at 0.
    const float at[2][3] = {{0, 0, 1}, {0, 1, 0}};
    for (int t = 0; t < 2; ++t)
        for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(s.priority[t][a], at[t][a]) << t << " " << a;
}

TEST_F(CompositeTest, PlaneValuesAndCommonAttributes) {
    add(0, 0, "Goal");
    Element* cost = add(1, 0, "Cost");
    Element* size = add(1, 1, "Size");
    add(2, 0, "A");
    add(2, 1, "B");
    weigh(0, 0, {{{1, 0}, 0.5f}, {{1, 1}, 0.5f}});
    for (int p = 0; p < 2; ++p) {
        connect_elements(m, 1, 0, 2, p);
        connect_elements(m, 1, 1, 2, p);
    }
    cost->weighting = size->weighting = WeightValueFunction;
    cost->vf_curve = size->vf_curve = CurveLinearY;
    // Size keeps the increasing default. With Cost decreasing, a rating r on 0..1 has the value 1
    // - r.
    cost->vf_shape = ShapeDecreasing;
    set_rating(*m.grid[2][0], "Size", 0.2f);
    set_rating(*m.grid[2][0], "Cost", 0.4f);
    set_rating(*m.grid[2][0], "Colour", 1.0f);  // B lacks it
    set_rating(*m.grid[2][1], "Cost", 0.8f);
    set_rating(*m.grid[2][1], "Size", 0.6f);

    // Only attributes rated on both alternatives count, so Colour drops out. The order is that of
    // the first alternative's ratings, Size before Cost, not the order of the criteria.
    ASSERT_EQ(common_attributes(m, 0, 0, attributes), 2);
    EXPECT_STREQ(attributes.name[0], "Size");
    EXPECT_STREQ(attributes.name[1], "Cost");
    EXPECT_EQ(attribute_direction(attributes, "Cost"), ShapeDecreasing);
    EXPECT_EQ(attribute_direction(attributes, "Size"), ShapeIncreasing);
    EXPECT_EQ(attribute_direction(attributes, ""), 0);

    // A null name asks for the composite priority on that axis, an attribute name for its ratings.
    ASSERT_EQ(plane_values(m, 0, 0, nullptr, "Cost", plane), CompositeOk);
    ASSERT_EQ(plane.alternative_count, 2);
    // A: 0.5 * (1 - 0.4) + 0.5 * 0.2 = 0.4; B: 0.5 * 0.2 + 0.5 * 0.6 = 0.4
    EXPECT_NEAR(plane.a[0], 0.4f, 1e-6);
    EXPECT_NEAR(plane.a[1], 0.4f, 1e-6);
    // The plane shows the rating itself, 0.8, not the value 0.2 that the decreasing function makes
    // of it.
    EXPECT_EQ(plane.b[1], 0.8f);

    EXPECT_EQ(plane_values(m, 0, 0, "Colour", nullptr, plane), MissingRating);
    EXPECT_EQ(plane.failed_element, m.grid[2][1]);
    EXPECT_STREQ(plane.failed_attribute_name, "Colour");
    EXPECT_EQ(plane_values(m, 3, 3, nullptr, nullptr, plane), NoElementChosen);
}

// The example models: every table a report or a chart can show has the digits of a walk
// over every path (link weights with their conversions, products added in path order).
TEST_F(CompositeTest, ExampleTablesShowTheDigitsOfAWalkOverEveryPath) {
    // Unlike PathWalk this reference takes its weights from link_weight, so conversions are
    // included, and its indices from the table under test. It checks no errors itself, because it
    // runs only after composite_table has succeeded.
    struct Walk {
        Model& m;
        int x, y;
        int index[MaxLevels][MaxPositions];
        float sum[MaxPositions][MaxPositions] = {};
        void go(int l, int p, int d, float prod) {
            if (l > x && l > y) return;
            const Element* e = m.grid[l][p];
            const int here = index[l][p];
            if (x < y) {
                if (l == y && d >= 0) return void(sum[d][here] += prod);
                if (l == x) d = here;
            } else {
                // As in PathWalk, Y comes before X so that a one-level table fills its diagonal.
                if (l == y) d = here;
                if (l == x && d >= 0) return void(sum[here][d] += prod);
            }
            for (int i = 0; i < e->link_count; ++i) {
                float w = 0;
                link_weight(m, *e, i, w);
                go(e->link_level[i], e->link_position[i], d, prod * w);
            }
        }
    };
    // The texts are compared instead of the floats: sums may differ in their last bits as long as
    // the printed five and three decimals are the same.
    auto digits = [](float v) {
        char text[64];
        std::snprintf(text, sizeof text, "%10.5f %5.3f %-8.3f", v, v, v);
        return std::string(text);
    };
    int compared = 0;
    for (const char* name : {"BUYCAR", "JOB", "PLANT"}) {
        ASSERT_TRUE(load_example(name));
        Cell top;
        ASSERT_TRUE(find_top_element(m, top)) << name;
        const int deepest = deepest_level(m);
        // Levels above the top element cannot be reached from it, so both axes start at its own
        // level.
        for (int x = top.level; x <= deepest; ++x)
            for (int y = top.level; y <= deepest; ++y) {
                // An example may lack weights or ratings for some pair of levels; such tables are
                // skipped, and the count at the end makes sure enough remain.
                if (composite_table(m, top.level, top.position, x, y, composite) != CompositeOk) continue;
                Walk walk{m, x, y, {}};
                // Indices start at -1, and just the elements listed by the table get a real one,
                // keyed by their grid position.
                for (auto& row : walk.index)
                    for (int& i : row) i = -1;
                for (int i = 0; i < composite.x_count; ++i) walk.index[x][composite.x_elements[i]->position] = i;
                for (int j = 0; j < composite.y_count; ++j) walk.index[y][composite.y_elements[j]->position] = j;
                walk.go(top.level, top.position, -1, 1.0f);
                for (int i = 0; i < composite.x_count; ++i)
                    for (int j = 0; j < composite.y_count; ++j, ++compared)
                        EXPECT_EQ(digits(composite.contribution[i][j]), digits(walk.sum[i][j]))
                            << name << " X " << x << " Y " << y << " [" << i << "][" << j << "]";
            }
    }
    EXPECT_GT(compared, 50);
}

// The stepped analysis only recomputes what the varied element passes on: on models where
// other criteria share its alternatives and several paths lead to it, every point still
// agrees with a table computed from scratch with that weight.
TEST_F(CompositeTest, SteppedSensitivityAgreesWithFreshTablesOnSharedHierarchies) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        clear_model(m);
        init_model(m);
        const int widths[4] = {1, 3, 4, 6};
        for (int l = 0; l < 4; ++l)
            for (int p = 0; p < widths[l]; ++p) add(l, p);
        for (int l = 0; l < 3; ++l)
            for (int p = 0; p < widths[l]; ++p) {
                Element* e = m.grid[l][p];
                // The first condition gives every element above the last level at least one link;
                // the rest are drawn with a chance of two in three.
                for (int q = 0; q < widths[l + 1]; ++q)
                    if (q == p % widths[l + 1] || rng() % 3 != 0) connect_elements(m, l, p, l + 1, q);
                for (int i = 0; i < e->link_count; ++i)
                    e->direct_weight[i] = 0.05f + 0.1f * static_cast<float>(rng() % 9);
                e->weighting = WeightDirectStale;
            }
        // This conversion is what makes the analysis step through many points instead of giving
        // the two ends.
        m.conversion_mode = AhpToValue;
        const int p = static_cast<int>(rng() % 4);
        Element* e = m.grid[2][p];
        // Brings the stale weights up to date before one is saved and varied. Otherwise a later
        // validation would normalise the values written in the loop and the tables would no longer
        // match the points.
        ASSERT_EQ(validate_weights(*e), 1);
        // With a single link the weight is fixed at 1 and sensitivity refuses it.
        if (e->link_count < 2) continue;
        const int k = static_cast<int>(rng() % static_cast<unsigned>(e->link_count));
        ASSERT_EQ(sensitivity(m, 2, p, k, sensitivity_results), CompositeOk) << round;
        const SensitivityResults s = sensitivity_results;
        const float saved = e->direct_weight[k];
        for (int i = 0; i < s.point_count; ++i) {
            e->direct_weight[k] = s.x[i];
            ASSERT_EQ(composite_table(m, 0, 0, 3, 3, composite), CompositeOk);
            for (int a = 0; a < s.alternative_count; ++a)
                EXPECT_NEAR(s.priority[i][a], diagonal(a), 1e-6) << round << " point " << i << " alt " << a;
        }
        e->direct_weight[k] = saved;
    }
}

namespace {

// A hierarchy of `levels` levels `width` wide, every element linked to some of the next level
// and, with `skip`, some of the one after it, weighted directly.
void random_hierarchy(Model& m, std::mt19937& rng, int levels, int width, bool skip) {
    // Cells are filled directly, so m has to be empty. With skip an element can get up to 2 *
    // width links, which has to stay within MaxLinks; the widest call below makes at most 24.
    for (int l = 0; l < levels; ++l)
        for (int p = 0; p < (l == 0 ? 1 : width); ++p) m.grid[l][p] = create_element(l, p, "e");
    for (int l = 0; l + 1 < levels; ++l)
        for (int p = 0; p < (l == 0 ? 1 : width); ++p) {
            Element* e = m.grid[l][p];
            for (int q = 0; q < width; ++q) {
                // The first condition leaves no element above the last level without a link.
                if (q == p % width || rng() % 3 != 0) connect_elements(m, l, p, l + 1, q);
                if (skip && l + 2 < levels && rng() % 4 == 0) connect_elements(m, l, p, l + 2, q);
            }
            for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = 0.05f + 0.1f * static_cast<float>(rng() % 9);
            // Mixes weights that still have to be normalised with ones already declared current,
            // so both states are covered.
            e->weighting = rng() % 2 ? WeightDirectStale : WeightDirect;
        }
}

// Bit for bit: the same alternatives, present value, points and priorities.
void expect_same_results(const SensitivityResults& a, const SensitivityResults& b, const std::string& where) {
    // The counts come first and are asserted, because they set the lengths of the byte comparisons
    // below; a failure here leaves this helper but not the calling test.
    ASSERT_EQ(a.alternative_count, b.alternative_count) << where;
    ASSERT_EQ(a.point_count, b.point_count) << where;
    EXPECT_EQ(a.alternative_level, b.alternative_level) << where;
    // Bytes are compared because == would treat 0 and -0 as equal and would reject a NaN that is
    // the same on both sides.
    EXPECT_EQ(std::memcmp(&a.present_value, &b.present_value, sizeof(float)), 0) << where;
    EXPECT_EQ(std::memcmp(a.alternatives, b.alternatives, sizeof(Element*) * a.alternative_count), 0) << where;
    EXPECT_EQ(std::memcmp(a.x, b.x, sizeof(float) * a.point_count), 0) << where;
    // Row by row, since only the first alternative_count entries of a row are filled for this
    // model.
    for (int i = 0; i < a.point_count; ++i)
        EXPECT_EQ(std::memcmp(a.priority[i], b.priority[i], sizeof(float) * a.alternative_count), 0)
            << where << " point " << i;
    EXPECT_EQ(a.failed_element, b.failed_element) << where;
}

}  // namespace

// Every link of an element at once gives what the analysis of each link alone gives, to the
// last bit, and leaves the same weights behind: on the examples, on dense hierarchies with
// links that skip a level under each conversion, and where some element's weights fail.
TEST_F(CompositeTest, SensitivityOfEveryLinkIsTheLinkByLinkAnalysisBitForBit) {
    auto all_links = std::make_unique<SensitivityResults[]>(MaxLinks);
    auto alone = std::make_unique<SensitivityResults>();
    // codes[k] and all_links[k] belong to link k of the element being checked.
    int codes[MaxLinks];
    int compared = 0;
    auto check_model = [&](const std::string& name) {
        for (int l = 0; l < MaxLevels; ++l)
            for (int p = 0; p < MaxPositions; ++p) {
                Element* e = m.grid[l][p];
                if (!e || e->link_count == 0) continue;
                // Validation may rewrite stale weights, so it runs before the snapshot; after
                // that, any difference comes from sensitivity_links.
                validate_weights(*e);
                const Element before = *e;
                // sensitivity_links is told its top, while sensitivity finds one without being
                // given it, so the top climbed from this element is passed to make the two
                // comparable.
                sensitivity_links(m, climb_first_parents(m, {l, p}), l, p, all_links.get(), codes);
                const Element after = *e;
                EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << name;
                for (int k = 0; k < e->link_count; ++k, ++compared) {
                    const std::string where = name + " @" + std::to_string(l) + "," + std::to_string(p) + " link " +
                                              std::to_string(k);
                    // Refusals count too: an element with a single link has to give the same error
                    // code both ways.
                    EXPECT_EQ(codes[k], sensitivity(m, l, p, k, *alone)) << where;
                    expect_same_results(all_links[k], *alone, where);
                }
            }
    };
    for (const char* name : {"BUYCAR", "JOB", "PLANT"}) {
        ASSERT_TRUE(load_example(name));
        for (int mode : {NoConversion, AhpToValue, ValueToNormalised}) {
            m.conversion_mode = mode;
            check_model(std::string(name) + " mode " + std::to_string(mode));
        }
    }
    std::mt19937 rng(11);
    for (int round = 0; round < 6; ++round) {
        clear_model(m);
        init_model(m);
        // Odd rounds add links that skip a level. Rounds 2 and 5 use AhpToValue, so that
        // conversion is met both without and with such links.
        random_hierarchy(m, rng, 6, 12, round % 2 == 1);
        m.conversion_mode = round % 3 == 2 ? AhpToValue : NoConversion;
        check_model("dense " + std::to_string(round));
    }
    // A criterion below without usable weights fails every link the same way.
    m.grid[3][4]->weighting = WeightUndefined;
    check_model("undefined");
    // Makes sure the loops met a large number of links and did not pass by comparing little.
    EXPECT_GT(compared, 2000);
}

// A table carried on from the varied element is the fresh table to the last bit, also under
// the conversion that rescales the element's own weights, and after another computation.
TEST_F(CompositeTest, VariedTablesAreFreshTablesBitForBit) {
    std::mt19937 rng(5);
    // varied has to survive from vary_begin to the later vary_again calls, so the fresh tables go
    // into an object of their own.
    auto varied = std::make_unique<CompositeResults>();
    auto fresh = std::make_unique<CompositeResults>();
    for (int round = 0; round < 6; ++round) {
        clear_model(m);
        init_model(m);
        random_hierarchy(m, rng, 5, 10, true);
        m.conversion_mode = round % 2 ? AhpToValue : NoConversion;
        // Picks an element on levels 1 to 3, between the goal and the alternatives on level 4.
        Element* e = m.grid[1 + round % 3][static_cast<int>(rng() % 10)];
        // The weights have to be current before one is saved and overwritten; stale ones could
        // still be normalised afterwards.
        ASSERT_EQ(validate_weights(*e), 1);
        const int k = static_cast<int>(rng() % static_cast<unsigned>(e->link_count));
        const float saved = e->direct_weight[k];
        for (int step = 0; step <= 20; ++step) {
            e->direct_weight[k] = static_cast<float>(step) / 20.0f;
            // The first step opens the variation and the later ones carry it on. As the fresh
            // table is computed in between, vary_again also has to work after a variation has
            // ended.
            const int r = step == 0 ? vary_begin(m, {0, 0}, 4, *e, *varied) : vary_again(m, *varied);
            ASSERT_EQ(r, CompositeOk);
            ASSERT_EQ(composite_table(m, 0, 0, 4, 4, *fresh), CompositeOk);   // ends the variation
            ASSERT_EQ(varied->x_count, fresh->x_count);
            // Only the diagonal is compared, which holds the alternatives' priorities when both
            // axes are level 4.
            for (int i = 0; i < fresh->x_count; ++i)
                EXPECT_EQ(std::memcmp(&varied->contribution[i][i], &fresh->contribution[i][i], sizeof(float)), 0)
                    << round << " step " << step << " alt " << i;
            // Odd steps go on to the other case, where vary_again follows vary_begin directly.
            if (step % 2 == 0) continue;
            // Carried on with no computation in between.
            ASSERT_EQ(vary_begin(m, {0, 0}, 4, *e, *varied), CompositeOk);
            // Moves the weight to the mirrored value, for example from 0.25 to 0.75 at step 5, so
            // the carried table has something to recompute.
            e->direct_weight[k] = 1.0f - e->direct_weight[k];
            ASSERT_EQ(vary_again(m, *varied), CompositeOk);
            // Copied before the next computation, so the comparison uses exactly what vary_again
            // delivered.
            const CompositeResults kept = *varied;
            ASSERT_EQ(composite_table(m, 0, 0, 4, 4, *fresh), CompositeOk);
            for (int i = 0; i < fresh->x_count; ++i)
                EXPECT_EQ(std::memcmp(&kept.contribution[i][i], &fresh->contribution[i][i], sizeof(float)), 0)
                    << round << " step " << step << " alt " << i << " carried";
            // Returns to this step's weight after the mirrored one.
            e->direct_weight[k] = static_cast<float>(step) / 20.0f;
        }
        e->direct_weight[k] = saved;
    }
}

// Pairwise weights and consistency, the comparison scale, direct weights and ratings.
#include "model/model.h"

#include <cmath>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace model;

namespace {

// TearDown destroys whatever e points at by then, so a test may swap in another element. One made
// beside it, like attr in RatingsByName, is the test's own to destroy.
struct WeightsTest : ::testing::Test {
    Element* e = nullptr;
    void SetUp() override {
        // The scale is shared by the whole program, so a preset or typed values from an earlier
        // test would still be in force without this.
        reset_state();
        e = create_element(0, 0, "E");
    }
    void TearDown() override { destroy_element(e); }

    // n links and the codes of the pairs (1,2), (1,3), (2,3), (1,4), ... in pair_index order
    void pairwise(int n, std::vector<int> codes) {
        for (int p = 0; p < n; ++p) insert_link(*e, 1, p);
        // Writing the array directly bypasses set_comparison and its marking of current weights as
        // stale, so the next line has to set the mark itself.
        for (std::size_t i = 0; i < codes.size(); ++i) e->comparison[i] = static_cast<std::int8_t>(codes[i]);
        e->weighting = WeightPairwiseStale;
    }
};

}  // namespace

TEST_F(WeightsTest, WorkedMatrices) {
    struct Case {
        const char* what;
        int n;
        std::vector<int> codes;
        std::vector<float> weights;
        float consistency;
    };
    // Codes stand in pair_index order, so in the last case 1 beats 2, 2 beats 3 and 3 beats 1,
    // each by 9. Every row sums to 91/9 = 10.11, and (10.11 - 3) / 2 / 0.58 gives about 6.13,
    // against 0 for the two cases without a contradiction.
    const Case cases[] = {
        {"two links, code 3", 2, {3}, {0.75f, 0.25f}, 0.0f},
        {"consistent 4:2:1", 3, {2, 4, 2}, {4 / 7.0f, 2 / 7.0f, 1 / 7.0f}, 0.0f},
        // circulant 9 / 9 / -9: eigenvector (1,1,1), lambda = 1 + 9 + 1/9
        {"inconsistent 9 9 -9", 3, {9, -9, 9}, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, (91 / 9.0f - 3) / 2 / 0.58f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroy_element(e);
        e = create_element(0, 0, "E");
        pairwise(c.n, c.codes);
        ASSERT_EQ(validate_weights(*e), 1);
        EXPECT_EQ(e->weighting, WeightPairwise);
        for (int i = 0; i < c.n; ++i) EXPECT_NEAR(e->pairwise_weight[i], c.weights[i], 1e-5) << i;
        EXPECT_NEAR(e->consistency, c.consistency, 1e-4);
    }
}

TEST_F(WeightsTest, NonStandardScaleStoresTheConsistencyMeasure) {
    apply_scale_preset(NinthsScale);
    ASSERT_EQ(is_default_scale(), 0);
    // For links 1 and 2 the direct entry is 9, while the way round through link 3 gives 1/9 * 1/9
    // = 1/81. These are the two ends in the term worked out below.
    pairwise(3, {9, -9, 9});
    ASSERT_EQ(compute_pairwise(*e), 1);
    // v(9) is 9 on this scale too; M = 9 or 81 per pair, so each term is
    // (9 - 1/81) / (10 * (1 + 1/81)) = 728 / 820.
    EXPECT_NEAR(e->consistency, 728.0f / 820.0f, 1e-5);
}

TEST_F(WeightsTest, NoConvergenceGivesMinusOne) {
    // A zero value for code 1 puts zeros on the diagonal: the iteration swings
    // between two vectors for ever.
    const float values[9] = {9, 8, 7, 6, 5, 4, 3, 2, 0};
    set_scale_values(values);
    // The matrix has rows 0, 2 and 0.5, 0. Equal weights 0.5, 0.5 turn into 1, 0.25, that is 0.8,
    // 0.2 after normalising, and these into 0.4, 0.4, which is equal again.
    pairwise(2, {2});
    EXPECT_EQ(compute_pairwise(*e), 1);  // weights stored, but not usable
    // Neither the return value nor the weighting tells of the failure: a caller has to look for -1
    // here before using the weights.
    EXPECT_EQ(e->consistency, -1.0f);
    EXPECT_EQ(e->weighting, WeightPairwise);
}

// A scale holding 0 (the scale rules allow it, a file may carry it) makes entries of the
// matrix infinite: a failed computation, not NaN weights taken for converged ones.
TEST_F(WeightsTest, InfiniteEntriesFailTheComputation) {
    const float values[9] = {9, 8, 7, 6, 5, 4, 3, 2, 0};
    set_scale_values(values);
    // Code 1 now has the value 0 and a negative code takes the reciprocal, so the pair (2,3)
    // becomes 1/0, as does the mirror entry of (1,2).
    pairwise(3, {1, 2, -1});
    EXPECT_EQ(compute_pairwise(*e), 1);
    EXPECT_EQ(e->consistency, -1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(e->pairwise_weight[i])) << i;
}

TEST_F(WeightsTest, ComputeRefusesMissingCodesAndMoreThanTenLinks) {
    // Code 0 means not compared yet. The weighting stays stale, so the work is still marked as
    // pending for when the code is filled in.
    pairwise(3, {2, 0, 2});
    EXPECT_EQ(validate_weights(*e), 0);
    EXPECT_EQ(e->weighting, WeightPairwiseStale);

    destroy_element(e);
    e = create_element(0, 0, "E");
    // Eleven links make 11 * 10 / 2 = 55 pairs. All have a code, so only the number of links can
    // be the ground for refusal.
    pairwise(11, std::vector<int>(55, 1));
    EXPECT_EQ(compute_pairwise(*e), 0);
}

TEST_F(WeightsTest, ComparisonAccessors) {
    pairwise(3, {0, 0, 0});
    set_comparison(*e, 3, 1, 4);  // reversed: stored negated
    EXPECT_EQ(e->comparison[pair_index(1, 3)], -4);
    EXPECT_EQ(get_comparison(*e, 3, 1), 4);
    EXPECT_EQ(get_comparison(*e, 1, 3), -4);
    EXPECT_EQ(get_comparison(*e, 2, 2), 1);
    set_comparison(*e, 2, 2, 5);  // a link against itself: nothing
    EXPECT_EQ(e->comparison[0], 0);

    e->weighting = WeightPairwise;
    set_comparison(*e, 3, 1, 4);  // same code: stays current
    EXPECT_EQ(e->weighting, WeightPairwise);
    set_comparison(*e, 1, 2, 2);
    EXPECT_EQ(e->weighting, WeightPairwiseStale);
    // Direct weights do not depend on the codes, so a changed comparison must not make them stale.
    e->weighting = WeightDirect;
    set_comparison(*e, 1, 2, 3);
    EXPECT_EQ(e->weighting, WeightDirect);
}

TEST_F(WeightsTest, ValidateByWeightingCode) {
    // Only the two stale codes change, each into the current form of its own kind once the pending
    // work is done.
    const struct {
        int code;
        int result;
        int after;
    } cases[] = {
        {WeightPairwise, 1, WeightPairwise},
        {WeightDirect, 1, WeightDirect},
        {WeightValueFunction, 1, WeightValueFunction},
        {WeightUndefined, 0, WeightUndefined},
        {WeightDirectStale, 1, WeightDirect},
        {WeightPairwiseStale, 1, WeightPairwise},  // codes below are complete
    };
    pairwise(2, {1});
    for (const auto& c : cases) {
        e->weighting = static_cast<std::int16_t>(c.code);
        EXPECT_EQ(validate_weights(*e), c.result) << c.code;
        EXPECT_EQ(e->weighting, c.after) << c.code;
    }
}

TEST(ComparisonScale, PresetsAndTheirLabels) {
    reset_state();
    EXPECT_EQ(is_default_scale(), 1);
    EXPECT_STREQ(comparison_scale.scale_label[0], "9");
    // Ninths are 9 / (10 - code), so code 3 is 9/7 = 1.286. Balanced values are w / (1 - w) with w
    // rising from 0.5 to 0.9 in steps of 0.05: code 8 is 0.85 / 0.15 = 5.667.
    const struct {
        int preset;
        const char* labels[9];  // code 9 first
    } cases[] = {
        {NinthsScale, {"9", "4.5", "3", "2.25", "1.8", "1.5", "1.286", "1.125", "1"}},
        {BalancedScale, {"9", "5.667", "4", "3", "2.333", "1.857", "1.5", "1.222", "1"}},
        {DefaultScale, {"9", "8", "7", "6", "5", "4", "3", "2", "1"}},
    };
    for (const auto& c : cases) {
        apply_scale_preset(c.preset);
        for (int i = 0; i < 9; ++i) EXPECT_STREQ(comparison_scale.scale_label[i], c.labels[i]) << c.preset << " " << i;
        EXPECT_EQ(is_default_scale(), c.preset == DefaultScale);
    }
    EXPECT_EQ(code_value(9), 9.0f);
    EXPECT_EQ(code_value(1), 1.0f);
}

TEST(ComparisonScale, TypedValuesAreMadeNonNegativeAndNonIncreasing) {
    reset_state();
    const float typed[9] = {9, -4, 5, 3, 3, 2.5f, 2, 1.5f, 1};
    // The sign goes first, -4 becoming 4, and then each value is held to the one before it, so 5
    // drops to 4.
    set_scale_values(typed);
    const float expected[9] = {9, 4, 4, 3, 3, 2.5f, 2, 1.5f, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(comparison_scale.scale_value[i], expected[i]) << i;
    EXPECT_STREQ(comparison_scale.scale_label[5], "2.5");
    EXPECT_EQ(is_default_scale(), 0);
}

TEST_F(WeightsTest, DirectWeightsNormalise) {
    // The sum of 2, 1, 1 is 4, giving 2/4, 1/4, 1/4. A sum of 0 cannot be divided by, so the links
    // share equally.
    const struct {
        std::vector<float> typed;
        std::vector<float> normalised;
    } cases[] = {
        {{2, 1, 1}, {0.5f, 0.25f, 0.25f}},
        {{0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
    };
    for (const auto& c : cases) {
        destroy_element(e);
        e = create_element(0, 0, "E");
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            insert_link(*e, 1, static_cast<int>(i));
            e->direct_weight[i] = c.typed[i];
        }
        e->weighting = WeightDirectStale;
        EXPECT_EQ(validate_weights(*e), 1);
        EXPECT_EQ(e->weighting, WeightDirect);
        for (std::size_t i = 0; i < c.typed.size(); ++i) EXPECT_FLOAT_EQ(e->direct_weight[i], c.normalised[i]);
    }
    destroy_element(e);
    e = create_element(0, 0, "E");
    insert_link(*e, 1, 0);
    e->weighting = WeightDirectStale;
    normalise_direct(*e);  // one link: nothing happens
    EXPECT_EQ(e->weighting, WeightDirectStale);
}

TEST_F(WeightsTest, RatingsByName) {
    // Trailing blanks do not count in the lookup, so this name finds the rating stored as Cost.
    Element* attr = create_element(0, 1, "Cost  ");
    float v = 0;
    EXPECT_EQ(set_rating(*e, "Cost   ", 7.5f), 1);
    EXPECT_STREQ(rating_name(*e, 0), "Cost");
    EXPECT_EQ(find_rating(*e, *attr, v), 1);
    EXPECT_EQ(v, 7.5f);
    EXPECT_EQ(find_rating_named(*e, "cost", v), 0);  // case counts

    set_rating(*e, "Cost", 8.0f);  // existing entry updated
    EXPECT_EQ(e->rating_count, 1);
    set_rating(*e, "B", 2.0f);
    set_rating(*e, "C", 3.0f);
    // The last entry moves into the gap: Cost, B, C becomes C, B. An index kept from before a
    // removal may point at another rating.
    remove_rating(*e, "Cost ");
    ASSERT_EQ(e->rating_count, 2);
    EXPECT_STREQ(rating_name(*e, 0), "C");
    EXPECT_EQ(rating_value(*e, 0), 3.0f);

    EXPECT_EQ(rename_rating(*e, "C", "Colour"), 1);
    EXPECT_EQ(find_rating_named(*e, "Colour", v), 1);
    EXPECT_EQ(set_rating(*e, "LongerThanTen", 1.0f), 1);
    EXPECT_STREQ(rating_name(*e, 2), "LongerThan");

    for (int i = e->rating_count; i < MaxRatings; ++i)
        EXPECT_EQ(set_rating(*e, std::to_string(i).c_str(), 1.0f), 1);
    EXPECT_EQ(set_rating(*e, "One more", 1.0f), 0);
    EXPECT_EQ(set_rating(*e, "B", 9.0f), 1);  // a full list still takes updates

    insert_link(*attr, 1, 0);
    EXPECT_EQ(set_rating(*attr, "X", 1.0f), 0);  // an element with links holds no ratings
    destroy_element(attr);
}

TEST(Ratings, CompleteWhenEveryValueFunctionParentHasOne) {
    reset_state();
    Model m;
    init_model(m);
    m.grid[0][0] = create_element(0, 0, "Cost");
    m.grid[0][1] = create_element(0, 1, "Looks");
    m.grid[1][0] = create_element(1, 0, "A");
    connect_elements(m, 0, 0, 1, 0);
    connect_elements(m, 0, 1, 1, 0);
    m.grid[0][0]->weighting = WeightValueFunction;
    // Ratings are matched by the parent's name: A needs one called Cost.
    EXPECT_EQ(ratings_complete(m, *m.grid[1][0]), 0);
    set_rating(*m.grid[1][0], "Cost", 1.0f);
    EXPECT_EQ(ratings_complete(m, *m.grid[1][0]), 1);  // Looks is not a value function
    EXPECT_EQ(ratings_complete(m, *m.grid[0][0]), 1);
    clear_model(m);
}

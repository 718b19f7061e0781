// The Direct mode of the PRIORITIES window: which mode the window opens in, equal bars for
// unset weights, "Norm.", "Import Pw.", typed weights, and the stores on leaving and closing.
#include "priorities_fixture.h"

namespace {

using priorities_test::PrioritiesTest;

// Key code that a test sends to switch the editor from bars to numbers. It has to match the code
// the window assigns to that shortcut.
constexpr int AltG = 1034;

// Reference to the live editor of the shared window state. Tests read the bars through it and also
// write values past the keyboard, so a write takes effect without any commit step.
WeightBars& editor() { return priorities::shared().direct_editor; }

// Only as many entries as the expectation holds are compared. The raw pointer must reach at least
// that far, and an empty expectation would check nothing.
void expect_values(const float* got, const std::vector<float>& want, const char* what) {
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << what << " [" << i << "]";
}

// The stored weighting picks the mode, with two exceptions in the table: eleven criteria open in
// Direct although the weighting is pairwise, and a value function over criteria opens in Pairwise.
TEST_F(PrioritiesTest, OpeningChoosesTheMode) {
    struct Case {
        const char* what;
        int criteria;
        model::Cell cell;
        int weighting;
        int mode;
    };
    const Case cases[] = {
        {"pairwise, stale", 3, {0, 0}, model::WeightPairwiseStale, priorities::PairwiseMode},
        {"undefined", 3, {0, 0}, model::WeightUndefined, priorities::PairwiseMode},
        {"direct", 3, {0, 0}, model::WeightDirect, priorities::DirectMode},
        {"direct, stale", 3, {0, 0}, model::WeightDirectStale, priorities::DirectMode},
        {"more than ten lower elements", 11, {0, 0}, model::WeightPairwise, priorities::DirectMode},
        {"value function over alternatives", 3, {1, 0}, model::WeightValueFunction,
         priorities::ValuefnMode},
        {"value function over criteria", 3, {0, 0}, model::WeightValueFunction,
         priorities::PairwiseMode},
        {"direct over alternatives", 3, {1, 0}, model::WeightDirect, priorities::DirectMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop runs inside a single test, so the fixture is restarted by hand. The previous
        // row leaves its window open and its model changed.
        TearDown();
        SetUp();
        build(c.criteria);
        model::Element* e = model::element_at(m, c.cell.level, c.cell.position);
        // Must be set before opening, because opening reads it to choose the mode.
        e->weighting = std::int16_t(c.weighting);
        priorities::open(m, c.cell);
        ASSERT_TRUE(priorities::is_open());
        EXPECT_EQ(priorities::shared().mode, c.mode);
        // Opening in Direct marks the weights stale whatever the weighting was, including the
        // pairwise row that lands here because of its eleven criteria.
        if (c.mode == priorities::DirectMode) {
            EXPECT_EQ(e->weighting, model::WeightDirectStale);
        }
        if (c.mode == priorities::ValuefnMode) {
            EXPECT_EQ(e->weighting, model::WeightValueFunction);
        }
    }
}

TEST_F(PrioritiesTest, DirectLayoutAndEqualBarsForUnsetWeights) {
    build(4);
    goal->weighting = model::WeightDirectStale;  // direct weights all 0
    open();
    ui_harness::shot("priorities-direct");
    EXPECT_EQ(editor().count, 4);
    expect_values(editor().values, {0.25f, 0.25f, 0.25f, 0.25f}, "bars");
    // Opening writes the equal shares through to the element as well. With four unset weights each
    // becomes 1/4 before any key or click.
    expect_values(goal->direct_weight, {0.25f, 0.25f, 0.25f, 0.25f}, "element");
    // Four bars of one height: the same row is the top of each.
    const int top = editor().y + editor().area_height - 1 - int(editor().area_height * 0.25f) + 1;
    for (int i = 0; i < 4; ++i) {
        // Bars start one unit inside the area and repeat every four units, so bar 2 begins 1 + 4 *
        // 2 = 9 units from the left edge.
        const int left = editor().x + editor().unit + 4 * editor().unit * i;
        EXPECT_EQ(px(left + 1, top), colours::role[2]) << i;
        // Two rows higher the colour must already differ. Together with the check above, this pins
        // the bar's top to within two rows.
        EXPECT_EQ(px(left + 1, top - 2), colours::role[1]) << i;
    }
}

TEST_F(PrioritiesTest, NormScalesTheBarsToSumOne) {
    struct Case {
        std::vector<float> bars, normalised;
    };
    // {2, 1, 1} is divided by its sum 4. In the second row the sum is already 1, and after 0.0004
    // drops to 0 the others are not scaled again: 0.5 / 0.9996 would give 0.5002 and fail the
    // tolerance. A sum of 0 falls back to equal shares.
    const Case cases[] = {
        {{2, 1, 1}, {0.5f, 0.25f, 0.25f}},
        {{0.5f, 0.4996f, 0.0004f}, {0.5f, 0.4996f, 0.0f}},  // below 0.0005 becomes 0
        {{0, 0, 0}, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        build(3);
        goal->weighting = model::WeightDirect;
        open();
        for (std::size_t i = 0; i < c.bars.size(); ++i) editor().values[i] = c.bars[i];
        click(405 + 10, 165 + 5);  // "Norm."
        expect_values(editor().values, c.normalised, "bars");
        // The button stores into the element at once, without waiting for the window to close.
        expect_values(goal->direct_weight, c.normalised, "element");
    }
}

TEST_F(PrioritiesTest, TypedWeightsAreNormalised) {
    build(3);
    goal->weighting = model::WeightDirect;
    goal->direct_weight[0] = 0.2f;
    goal->direct_weight[1] = 0.3f;
    goal->direct_weight[2] = 0.5f;
    open();
    ui_harness::key(AltG);  // "G": numbers instead of bars
    ASSERT_TRUE(editor().numeric);
    for (const char* typed : {"2", "1", "1"}) {
        // Clears the number shown, so that the typed digit replaces it instead of being appended.
        for (int k = 0; k < 6; ++k) ui_harness::key(KeyBackspace);
        for (const char* p = typed; *p; ++p) ui_harness::key(*p);
        // Takes the typed number over and moves to the next one. The third press matters too,
        // since the last weight is checked below.
        ui_harness::key(KeyRight);
    }
    // Typing alone does not scale: the editor holds the raw 2, 1, 1 until "Norm." divides by 4.
    expect_values(editor().values, {2, 1, 1}, "typed");
    click(405 + 10, 165 + 5);
    expect_values(editor().values, {0.5f, 0.25f, 0.25f}, "after Norm.");
}

TEST_F(PrioritiesTest, ImportPairwiseWeights) {
    struct Case {
        const char* what;
        int code;            // of the pair (1, 2)
        bool weights_stored;  // the pairwise weights were computed before
        std::vector<float> direct;
    };
    // Code 3 means the first element is preferred 3 to 1, giving 3/4 and 1/4. Code -4 turns the
    // preference round, giving 1/5 and 4/5. Code 0 is a pair not yet judged, and the import then
    // falls back to equal bars.
    const Case cases[] = {
        {"incomplete matrix", 0, false, {0.5f, 0.5f}},
        {"complete matrix", 3, true, {0.75f, 0.25f}},
        // As read from a file: a complete matrix whose weights were never computed.
        {"complete, never computed", 3, false, {0.75f, 0.25f}},
        {"complete, element preferred", -4, true, {0.2f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build(2);
        set_codes({c.code});
        goal->weighting = model::WeightPairwiseStale;
        if (c.weights_stored) model::compute_pairwise(*goal);
        // Set back to direct after the computation, so that the window opens in Direct mode, where
        // the import button is.
        goal->weighting = model::WeightDirectStale;
        open();
        ASSERT_EQ(priorities::shared().mode, priorities::DirectMode);
        click(405 + 10, 145 + 5);  // "Import Pw."
        expect_values(editor().values, c.direct, "bars");
        expect_values(goal->direct_weight, c.direct, "element");
        EXPECT_EQ(editor().weight_set, ui::DirectSet);
        EXPECT_EQ(goal->weighting, model::WeightDirectStale);
        // The equal bars of an incomplete matrix must not leak into the stored pairwise weights,
        // which stay 0.
        if (c.code == 0) expect_values(goal->pairwise_weight, {0, 0}, "pairwise");
    }
}

// Direct weights read from a file need not be fractions ("dirwg( 40 25 15 20 )"): opening
// and closing the window without a change keeps their proportions, in whichever mode.
TEST_F(PrioritiesTest, WeightsAboveOneKeepTheirProportions) {
    struct Case {
        const char* what;
        int weighting;
        std::vector<float> stored, shown;
    };
    // Weights are scaled on opening only when some exceed 1: 40 of a sum of 100 shows as 0.4, and
    // 2 of a sum of 4 as 0.5. The last row sums to 0.9 and is shown unscaled.
    const Case cases[] = {
        {"direct", model::WeightDirectStale, {40, 25, 15, 20}, {0.4f, 0.25f, 0.15f, 0.2f}},
        {"pairwise", model::WeightPairwiseStale, {2, 1, 0.5f, 0.5f}, {0.5f, 0.25f, 0.125f, 0.125f}},
        {"fractions stay as they are", model::WeightPairwiseStale, {0.5f, 0.2f, 0.1f, 0.1f},
         {0.5f, 0.2f, 0.1f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build(4);
        for (int k = 0; k < 4; ++k) goal->direct_weight[k] = c.stored[std::size_t(k)];
        goal->weighting = std::int16_t(c.weighting);
        open();
        // Holds for the pairwise rows too: the direct editor is filled on opening even when
        // another mode is shown.
        expect_values(editor().values, c.shown, "bars");
        ui_harness::key(KeyEsc);
        ASSERT_FALSE(priorities::is_open());
        float sum = 0;
        for (float v : c.shown) sum += v;
        std::vector<float> closed;
        // Closing does normalise to a sum of 1, so the row summing to 0.9 ends with 0.5 / 0.9 =
        // 0.5556 as its first weight.
        for (float v : c.shown) closed.push_back(v / sum);
        expect_values(goal->direct_weight, closed, "element after closing");
    }
}

TEST_F(PrioritiesTest, LeavingAndClosingStoreTheEditor) {
    for (bool by_close : {false, true}) {
        SCOPED_TRACE(by_close ? "closing" : "to Pairwise");
        TearDown();
        SetUp();
        build(3);
        goal->weighting = model::WeightDirect;
        open();
        // Set after opening, so that only the store on closing can account for the flag being
        // cleared.
        m.unchanged = 1;
        editor().values[0] = 3;
        editor().values[1] = 1;
        editor().values[2] = 0;
        if (by_close) {
            ui_harness::key(KeyEsc);
            EXPECT_FALSE(priorities::is_open());
            EXPECT_EQ(m.unchanged, 0);
            EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
        } else {
            click(80 + 10, 30 + 5);  // "Pairwise"
            EXPECT_EQ(priorities::shared().mode, priorities::PairwiseMode);
        }
        // Both ways out normalise while storing: 3, 1, 0 is divided by 4. The bars were written
        // directly into the editor, so nothing had stored them earlier.
        expect_values(goal->direct_weight, {0.75f, 0.25f, 0}, "element");
    }
}

}  // namespace

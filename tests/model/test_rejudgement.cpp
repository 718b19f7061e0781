// The best single re-judgement of a comparison matrix, held against a brute force in double
// precision: every pair, every code, the principal eigenvalue by a power iteration of its own.
#include "model/model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include <vector>

using namespace model;

namespace {

const double RandomIndex[11] = {0, 0, 0, 0.58, 0.90, 1.12, 1.24, 1.32, 1.41, 1.45, 1.49};

// The scale values of codes 1..9 as the presets define them.
double scale_value(int preset, int k) {
    if (preset == NinthsScale) return 9.0 / (10 - k);
    if (preset == BalancedScale) {
        const double a = 0.5 + 0.05 * (k - 1);
        return a / (1 - a);
    }
    return k;
}

// codes[i][j], 0-based, the reciprocal already filled in.
using Codes = std::vector<std::vector<int>>;

Codes square(int n, const std::vector<int>& pair_codes) {
    Codes c(n, std::vector<int>(n, 1));
    std::size_t p = 0;
    for (int j = 1; j < n; ++j)
        for (int i = 0; i < j; ++i) {
            c[i][j] = pair_codes[p++];
            c[j][i] = -c[i][j];
        }
    return c;
}

// CR from the largest eigenvalue (default scale), or CM.
double oracle_consistency(const Codes& c, int preset) {
    const int n = int(c.size());
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = c[i][j] > 0 ? scale_value(preset, c[i][j]) : 1 / scale_value(preset, -c[i][j]);
    if (preset != DefaultScale) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                double mij = 0, mji = 0;
                for (int k = 0; k < n; ++k) {
                    mij = std::max(mij, a[i][k] * a[k][j]);
                    mji = std::max(mji, a[j][k] * a[k][i]);
                }
                const double x = mij, y = 1 / mji;
                sum += (x - y) / ((1 + x) * (1 + y));
            }
        return 2 * sum / (n * (n - 1));
    }
    std::vector<double> w(n, 1.0 / n), next(n);
    double lambda = 0;
    for (int pass = 0; pass < 100000; ++pass) {
        double total = 0;
        for (int i = 0; i < n; ++i) {
            next[i] = 0;
            for (int j = 0; j < n; ++j) next[i] += a[i][j] * w[j];
            total += next[i];
        }
        const double previous = lambda;
        lambda = total;  // w sums to 1
        for (int i = 0; i < n; ++i) w[i] = next[i] / total;
        if (pass > 0 && std::fabs(lambda - previous) < 1e-13 * lambda) break;
    }
    return n > 2 ? (lambda - n) / (n - 1) / RandomIndex[n] : 0;
}

int place(int code) { return code > 0 ? code - 1 : code + 1; }

// Ranks the codes of a pair by how far they move the present one: steps along
// -9 .. -2, +-1, 2 .. 9, then the present side, then the milder one.
std::vector<int> by_nearness(int present) {
    std::vector<int> codes;
    for (int d = 0; d <= 16; ++d) {
        std::vector<int> at;
        for (int code = -9; code <= 9; ++code)
            if (code != 0 && code != present && std::abs(place(code) - place(present)) == d) at.push_back(code);
        std::stable_sort(at.begin(), at.end(), [&](int x, int y) {
            const bool xs = (x > 0) == (present > 0), ys = (y > 0) == (present > 0);
            if (xs != ys) return xs;
            return std::abs(place(x)) < std::abs(place(y));
        });
        codes.insert(codes.end(), at.begin(), at.end());
    }
    return codes;
}

struct Expected {
    bool found = false;
    int a = 0, b = 0, code = 0;
    double consistency = 0;
};

Expected brute_force(int n, const std::vector<int>& pair_codes, int preset) {
    Expected best;
    const Codes c = square(n, pair_codes);
    const double present = oracle_consistency(c, preset);
    std::vector<std::vector<double>> values;  // per pair, in by_nearness order
    double lowest = INFINITY;
    for (int j = 1; j < n; ++j)
        for (int i = 0; i < j; ++i) {
            values.emplace_back();
            for (int code : by_nearness(c[i][j])) {
                Codes changed = c;
                changed[i][j] = code;
                changed[j][i] = -code;
                values.back().push_back(oracle_consistency(changed, preset));
                lowest = std::min(lowest, values.back().back());
            }
        }
    if (!(lowest < present - RejudgementTie)) return best;
    std::size_t p = 0;
    for (int j = 1; j < n; ++j)
        for (int i = 0; i < j; ++i, ++p) {
            const std::vector<int> order = by_nearness(c[i][j]);
            for (std::size_t k = 0; k < order.size(); ++k)
                if (values[p][k] <= lowest + RejudgementTie) return {true, i + 1, j + 1, order[k], values[p][k]};
        }
    return best;
}

struct RejudgementTest : ::testing::Test {
    Element* e = nullptr;
    void SetUp() override {
        reset_state();
        e = create_element(0, 0, "E");
    }
    void TearDown() override {
        destroy_element(e);
        reset_state();
    }
    void pairwise(int n, const std::vector<int>& codes) {
        destroy_element(e);
        e = create_element(0, 0, "E");
        for (int p = 0; p < n; ++p) insert_link(*e, 1, p);
        for (std::size_t i = 0; i < codes.size(); ++i) e->comparison[i] = static_cast<std::int8_t>(codes[i]);
        e->weighting = WeightPairwiseStale;
    }
};

// Codes of the pairs (1,2), (1,3), (2,3), (1,4), ... of a 10 x 10 matrix judged with no
// pattern at all.
std::vector<int> scattered_ten() {
    std::vector<int> codes;
    for (int j = 2; j <= 10; ++j)
        for (int i = 1; i < j; ++i) {
            const int v = (i * 7 + j * 3) % 17 - 8;
            codes.push_back(v == 0 ? 5 : v);
        }
    return codes;
}

// Weights 8, 4, 2, 1, 1 judged consistently but for two pairs.
std::vector<int> five_with_two_errors() { return {2, 4, 2, 8, 7, 2, 3, 4, 2, 1}; }

// Weights 3, 3, 3, 9, 1 judged consistently: float32 puts its CR a hair below 0.
std::vector<int> five_below_zero() { return {1, 1, 1, -3, -3, -3, 3, 3, 3, 9}; }
std::vector<int> five_below_zero_but(int first) {
    std::vector<int> codes = five_below_zero();
    codes[0] = first;
    return codes;
}

}  // namespace

TEST_F(RejudgementTest, BestSingleChangeAgainstBruteForce) {
    struct Case {
        const char* what;
        int n;
        std::vector<int> codes;
        int preset;
        Expected known;  // where the answer is known by hand; found false: only the oracle
    };
    const Case cases[] = {
        // Price, Safety, Comfort, RunCosts weighted 4, 2, 1, 2, but Price/Comfort judged 9
        // for Comfort: the others say Price 4.
        {"one judgement reversed", 4, {2, -9, 2, 2, 1, -2}, DefaultScale, {true, 1, 3, 4, 0}},
        // Weights 8, 4, 2, 1, but Juice/Water judged 5 for Water: the others say Juice 2.
        {"reversed, later pair", 4, {2, 4, 2, 8, 4, -5}, DefaultScale, {true, 3, 4, 2, 0}},
        {"one judgement too strong", 4, {9, 4, 2, 8, 4, 2}, DefaultScale, {true, 1, 2, 2, 0}},
        // Weights 9, 3, 1 with the outer pair judged 2: the step the others ask for is 9.
        {"step 9", 3, {3, 2, 3}, DefaultScale, {true, 1, 3, 9, 0}},
        // A cycle: each of the three pairs alone can close it; the first pair is named.
        {"tie between pairs", 3, {2, -2, 2}, DefaultScale, {true, 1, 2, -4, 0}},
        // Equal weights but for (3,4): codes 1 and -1 both fit; -1 keeps the present side.
        {"tie between codes", 4, {1, 1, 1, 1, 1, -3}, DefaultScale, {true, 3, 4, -1, 0}},
        {"5 x 5", 5, five_with_two_errors(), DefaultScale, {}},
        {"10 x 10", 10, scattered_ten(), DefaultScale, {}},
        {"consistent", 4, {2, 4, 2, 8, 4, 2}, DefaultScale, {}},
        {"consistent, CR just below 0", 5, five_below_zero(), DefaultScale, {}},
        // Its fix comes out just below 0 too, and is no failed computation.
        {"reversed, fix just below 0", 5, five_below_zero_but(-9), DefaultScale, {true, 1, 2, -1, 0}},
        {"CM, 9/9 - 9/1 scale", 4, {7, 8, 9, 4, -9, 5}, NinthsScale, {}},
        {"CM, balanced scale, 5 x 5", 5, five_with_two_errors(), BalancedScale, {}},
        {"two links", 2, {5}, DefaultScale, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        apply_scale_preset(c.preset);
        pairwise(c.n, c.codes);
        const Expected want = brute_force(c.n, c.codes, c.preset);
        if (c.known.found) {
            EXPECT_TRUE(want.found);
            EXPECT_EQ(want.a, c.known.a);
            EXPECT_EQ(want.b, c.known.b);
            EXPECT_EQ(want.code, c.known.code);
        }
        Element before;
        std::memcpy(&before, e, sizeof before);
        const Rejudgement got = best_rejudgement(*e);
        EXPECT_EQ(std::memcmp(&before, e, sizeof before), 0);
        ASSERT_EQ(got.found, want.found);
        if (!want.found) continue;
        EXPECT_EQ(got.a, want.a);
        EXPECT_EQ(got.b, want.b);
        EXPECT_EQ(got.code, want.code);
        // float32 power iteration stopped at a relative change of 2e-6
        EXPECT_NEAR(got.consistency, want.consistency, 1e-4 + 1e-4 * want.consistency);
        // and the window shows exactly that value once the change is made; float32 may
        // put a consistent matrix a hair below 0, which is told as 0
        set_comparison(*e, got.a, got.b, got.code);
        ASSERT_EQ(compute_pairwise(*e), 1);
        EXPECT_EQ(std::max(e->consistency, 0.0f), got.consistency);
    }
}

TEST_F(RejudgementTest, NoHintForAnIncompleteOrUnusableMatrix) {
    const struct {
        const char* what;
        int n;
        std::vector<int> codes;
    } cases[] = {
        {"a pair not compared", 4, {2, -9, 0, 2, 1, -2}},
        {"eleven links", 11, std::vector<int>(55, 2)},
        {"a code out of range", 3, {2, 12, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pairwise(c.n, c.codes);
        EXPECT_FALSE(best_rejudgement(*e).found);
    }
}

// A scale value so large that the iteration overflows: the present matrix fails ("Calc.
// error"); the change that removes the huge entry is the hint, and no failed candidate is
// ever taken for a low value.
TEST_F(RejudgementTest, AFailedComputationIsWorseThanAnyValue) {
    const float values[9] = {3e38f, 8, 7, 6, 5, 4, 3, 2, 1};
    set_scale_values(values);
    pairwise(3, {2, 9, 2});
    ASSERT_EQ(compute_pairwise(*e), 1);
    ASSERT_EQ(e->consistency, -1.0f);
    const Rejudgement r = best_rejudgement(*e);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.a, 1);
    EXPECT_EQ(r.b, 3);
    EXPECT_EQ(r.code, 4);
    EXPECT_EQ(r.consistency, 0.0f);
}

// Optimal completion of incomplete pairwise matrices: the published 4x4 case, and a search
// over a grid of the missing entries that finds no smaller principal eigenvalue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "model/model.h"

namespace {

model::PairwiseMatrix matrix(int n, std::initializer_list<std::tuple<int, int, double>> known) {
    model::PairwiseMatrix a{};
    a.n = n;
    for (int i = 0; i < n; ++i) {
        a.a[i][i] = 1.0f;
        a.known[i][i] = true;
    }
    for (auto [i, j, v] : known) {
        a.a[i][j] = float(v);
        a.a[j][i] = float(1.0 / v);
        a.known[i][j] = a.known[j][i] = true;
    }
    return a;
}

// lambda_max in double by plain power iteration.
double lambda_max(const double a[10][10], int n) {
    double x[10], lambda = 0;
    for (int i = 0; i < n; ++i) x[i] = 1.0;
    for (int pass = 0; pass < 500; ++pass) {
        double y[10], total = 0;
        for (int i = 0; i < n; ++i) {
            y[i] = 0;
            for (int j = 0; j < n; ++j) y[i] += a[i][j] * x[j];
            total += y[i];
        }
        double xs = 0;
        for (int i = 0; i < n; ++i) xs += x[i];
        lambda = total / xs;
        for (int i = 0; i < n; ++i) x[i] = y[i] / total;
    }
    return lambda;
}

TEST(Completion, PublishedFourByFour) {
    // a/b 1, a/c 5, a/d 2, b/c 3, b/d 4; c/d missing.
    auto a = matrix(4, {{0, 1, 1}, {0, 2, 5}, {0, 3, 2}, {1, 2, 3}, {1, 3, 4}});
    float w[4], cr = -1;
    EXPECT_EQ(model::matrix_weights(a, false, w, cr), 0);   // incomplete: no weights
    ASSERT_EQ(model::complete_matrix(a), 1);
    EXPECT_NEAR(a.a[2][3], 0.7303, 5e-5);
    EXPECT_FLOAT_EQ(a.a[3][2], 1.0f / a.a[2][3]);
    ASSERT_EQ(model::matrix_weights(a, false, w, cr), 1);
    const double published[4] = {0.3738, 0.3920, 0.0985, 0.1357};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], published[i], 5e-5) << i;
    EXPECT_GT(cr, 0.0f);
}

TEST(Completion, NoGridPointHasASmallerEigenvalue) {
    // 5x5 with (0,4) and (2,3) missing; the grid runs over 1/9..9 in both.
    auto a = matrix(5, {{0, 1, 3}, {0, 2, 7}, {0, 3, 2}, {1, 2, 2}, {1, 3, 0.5},
                        {1, 4, 4}, {2, 4, 0.25}, {3, 4, 5}});
    ASSERT_EQ(model::complete_matrix(a), 1);
    double d[10][10];
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) d[i][j] = a.a[i][j];
    const double found = lambda_max(d, 5);
    double best = 1e30;
    for (int s = -40; s <= 40; ++s)
        for (int t = -40; t <= 40; ++t) {
            d[0][4] = std::pow(9.0, s / 40.0);
            d[4][0] = 1.0 / d[0][4];
            d[2][3] = std::pow(9.0, t / 40.0);
            d[3][2] = 1.0 / d[2][3];
            best = std::fmin(best, lambda_max(d, 5));
        }
    EXPECT_LE(found, best + 1e-6);
    EXPECT_GT(found, 5.0);   // the known judgements are inconsistent
}

TEST(Completion, RefusesComparisonsThatDoNotConnect) {
    auto a = matrix(4, {{0, 1, 2}, {2, 3, 3}});
    const auto before = a;
    EXPECT_EQ(model::complete_matrix(a), 0);
    EXPECT_EQ(std::memcmp(&a, &before, sizeof a), 0);
}

}  // namespace

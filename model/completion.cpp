// Completion of a pairwise matrix with missing comparisons: the missing entries that make
// the principal eigenvalue of the completed matrix least. The eigenvalue is a convex
// function of the logarithms of the entries, so minimising it over one missing entry at a
// time, round after round, reaches the one optimum of a connected matrix.
#include <cmath>

#include "model/model.h"

namespace model {

namespace {

constexpr int N = MaxPairwiseLinks;

struct Work {
    int n;
    double a[N][N];
    double x[N];  // the last eigenvector, the start of the next iteration
};

// Principal eigenvalue of a positive matrix, to nearly double precision: power iteration
// until the Collatz-Wielandt bounds min (Ax)_i / x_i <= lambda <= max (Ax)_i / x_i meet.
double lambda_max(Work& w) {
    const int n = w.n;
    double lo = 0.0, hi = 0.0;
    for (int pass = 0; pass < 10000; ++pass) {
        double y[N];
        double total = 0.0;
        lo = INFINITY;
        hi = 0.0;
        for (int i = 0; i < n; ++i) {
            double s = 0.0;
            for (int j = 0; j < n; ++j) s += w.a[i][j] * w.x[j];
            y[i] = s;
            total += s;
            const double r = s / w.x[i];
            if (r < lo) lo = r;
            if (r > hi) hi = r;
        }
        for (int i = 0; i < n; ++i) w.x[i] = y[i] / total;
        if (hi - lo <= 1e-14 * hi) break;
    }
    return 0.5 * (lo + hi);
}

double lambda_at(Work& w, int i, int j, double t) {
    w.a[i][j] = std::exp(t);
    w.a[j][i] = std::exp(-t);
    return lambda_max(w);
}

// The t = log a[i][j] with the least eigenvalue, the others fixed: a bracket grown from
// the present value, then golden sections (the function is convex in t).
double best_log(Work& w, int i, int j, double t) {
    double step = 0.5;
    double a = t - step, b = t + step;
    double fm = lambda_at(w, i, j, t);
    double fa = lambda_at(w, i, j, a), fb = lambda_at(w, i, j, b);
    for (int k = 0; k < 60 && fa < fm; ++k) {  // downhill to the left
        b = t;
        fb = fm;
        t = a;
        fm = fa;
        step *= 2.0;
        a = t - step;
        fa = lambda_at(w, i, j, a);
    }
    for (int k = 0; k < 60 && fb < fm; ++k) {
        a = t;
        fa = fm;
        t = b;
        fm = fb;
        step *= 2.0;
        b = t + step;
        fb = lambda_at(w, i, j, b);
    }
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = lambda_at(w, i, j, c), fd = lambda_at(w, i, j, d);
    while (b - a > 1e-10) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = lambda_at(w, i, j, c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = lambda_at(w, i, j, d);
        }
    }
    return 0.5 * (a + b);
}

bool connected(const PairwiseMatrix& m) {
    bool seen[N] = {true};
    int stack[N] = {0}, top = 1, count = 1;
    while (top > 0) {
        const int i = stack[--top];
        for (int j = 0; j < m.n; ++j)
            if (!seen[j] && m.known[i][j]) {
                seen[j] = true;
                stack[top++] = j;
                ++count;
            }
    }
    return count == m.n;
}

}  // namespace

int complete_matrix(PairwiseMatrix& m) {
    if (m.n < 1 || m.n > N || !connected(m)) return 0;
    Work w;
    w.n = m.n;
    int missing[N * N][2];
    int count = 0;
    double t[N * N];
    for (int i = 0; i < m.n; ++i) {
        w.x[i] = 1.0 / m.n;
        for (int j = 0; j < m.n; ++j) {
            if (i == j) {
                w.a[i][j] = 1.0;
            } else if (m.known[i][j] && m.known[j][i]) {
                // Only positive finite judgements have a logarithm to move.
                if (!(m.a[i][j] > 0.0f) || !std::isfinite(m.a[i][j])) return 0;
                w.a[i][j] = m.a[i][j];
            } else if (i < j) {  // missing either way round
                missing[count][0] = i;
                missing[count][1] = j;
                t[count] = 0.0;
                w.a[i][j] = w.a[j][i] = 1.0;
                ++count;
            }
        }
    }
    for (int round = 0; round < 500 && count > 0; ++round) {
        double moved = 0.0;
        for (int k = 0; k < count; ++k) {
            const int i = missing[k][0], j = missing[k][1];
            const double best = best_log(w, i, j, t[k]);
            w.a[i][j] = std::exp(best);
            w.a[j][i] = std::exp(-best);
            moved = std::fmax(moved, std::fabs(best - t[k]));
            t[k] = best;
        }
        if (moved < 1e-9) break;
    }
    for (int k = 0; k < count; ++k) {
        const int i = missing[k][0], j = missing[k][1];
        m.a[i][j] = static_cast<float>(std::exp(t[k]));
        m.a[j][i] = static_cast<float>(std::exp(-t[k]));
        m.known[i][j] = m.known[j][i] = true;
    }
    return 1;
}

}  // namespace model

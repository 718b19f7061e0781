// Pairwise comparisons: the scale, the reciprocal matrix, principal-eigenvector weights
// by power iteration, and the consistency ratio or measure.
#include "model/model.h"

#include <cmath>
#include <cstdio>

namespace model {

namespace {

const float RandomIndex[11] = {0, 0, 0, 0.58f, 0.90f, 1.12f, 1.24f, 1.32f, 1.41f, 1.45f, 1.49f};

constexpr int MaxPasses = 500;
constexpr float Converged = 2.0e-6f;

// Work matrix of the consistency measure; static as the computation always had it.
struct PairwiseWork {
    float m[MaxPairwiseLinks][MaxPairwiseLinks];
};
PairwiseWork work;

float matrix_entry(const Element& e, int i, int j) {  // 0-based
    if (i == j) return code_value(1);
    int c = get_comparison(e, i + 1, j + 1);
    if (c >= 1) return code_value(c);
    return 1.0f / code_value(-c);
}

float consistency_measure(const float a[MaxPairwiseLinks][MaxPairwiseLinks], int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            float best = a[i][0] * a[0][j];
            for (int k = 1; k < n; ++k) {
                float v = a[i][k] * a[k][j];
                if (v > best) best = v;
            }
            work.m[i][j] = best;
        }
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            float x = work.m[i][j];
            float y = 1.0f / work.m[j][i];
            sum += (x - y) / ((1.0f + x) * (1.0f + y));
        }
    return 2.0f * sum / static_cast<float>(n * (n - 1));
}

// Power iteration on a complete matrix; weights normalised to sum 1. `measure`: the
// consistency measure of a non-standard scale instead of the ratio.
void eigenvector(const float a[MaxPairwiseLinks][MaxPairwiseLinks], int n, bool measure, float* weights,
                 float& consistency) {
    float w[MaxPairwiseLinks], y[MaxPairwiseLinks];
    for (int i = 0; i < n; ++i) w[i] = 1.0f;
    float lambda = -100.0f;
    int passes = 0;
    for (;;) {
        float previous = lambda;
        lambda = 1.0e30f;
        bool finite = true;
        for (int i = 0; i < n; ++i) {
            float s = 0.0f;
            for (int j = 0; j < n; ++j) s += a[i][j] * w[j];
            y[i] = s;
            finite = finite && std::isfinite(s);
            if (s < lambda) lambda = s;
        }
        for (int i = 0; i < n; ++i) {
            w[i] = y[i] / lambda;
            finite = finite && std::isfinite(w[i]);
        }
        // A scale value of 0 makes entries infinite; no comparison with NaN would ever end
        // the passes as failed, so such a pass is the failure.
        if (!finite) {
            for (int i = 0; i < n; ++i) weights[i] = 0.0f;
            consistency = -1.0f;
            return;
        }
        float r = std::fabs((lambda - previous) / lambda);
        if (r <= Converged) break;
        bool more = passes < MaxPasses;
        ++passes;
        if (!more) break;
    }

    float total = 0.0f;
    for (int i = 0; i < n; ++i) total += w[i];
    for (int i = 0; i < n; ++i) weights[i] = w[i] / total;

    float cr = 0.0f;
    if (n > 2) {
        float ci = (lambda - static_cast<float>(n)) / static_cast<float>(n - 1);
        cr = ci / RandomIndex[n];
    }
    consistency = cr;
    if (passes >= MaxPasses) {
        consistency = -1.0f;
        return;
    }
    if (!measure) return;
    consistency = consistency_measure(a, n);
}

}  // namespace

// The default scale from the start, before any configuration is read.
ComparisonScale comparison_scale = [] {
    ComparisonScale s;
    for (int i = 0; i < 9; ++i) {
        s.scale_value[i] = static_cast<float>(9 - i);
        std::snprintf(s.scale_label[i], sizeof s.scale_label[i], "%d", 9 - i);
    }
    return s;
}();

void ComparisonScale::reset() {
    for (int i = 0; i < 9; ++i) scale_value[i] = static_cast<float>(9 - i);
    regenerate_scale_labels();
}

void regenerate_scale_labels() {
    for (int i = 0; i < 9; ++i) {
        char text[24];
        std::snprintf(text, sizeof text, "%.4g", static_cast<double>(comparison_scale.scale_value[i]));
        std::snprintf(comparison_scale.scale_label[i], sizeof comparison_scale.scale_label[i], "%.9s", text);
    }
}

void apply_scale_preset(int preset) {
    for (int k = 1; k <= 9; ++k) {
        double v = k;
        if (preset == NinthsScale) {
            v = 9.0 / (10 - k);
        } else if (preset == BalancedScale) {
            double a = 0.5 + 0.05 * (k - 1);
            v = a / (1.0 - a);
        }
        comparison_scale.scale_value[9 - k] = static_cast<float>(v);
    }
    regenerate_scale_labels();
}

void set_scale_values(const float values[9]) {
    for (int i = 0; i < 9; ++i) {
        float v = std::fabs(values[i]);
        if (!(v == v)) v = 0.0f;  // NaN
        if (i > 0 && v > comparison_scale.scale_value[i - 1]) v = comparison_scale.scale_value[i - 1];
        comparison_scale.scale_value[i] = v;
    }
    regenerate_scale_labels();
}

float code_value(int code) {
    if (code < 1 || code > 9) return 1.0f;
    return comparison_scale.scale_value[9 - code];
}

int is_default_scale() {
    for (int k = 1; k <= 9; ++k)
        if (comparison_scale.scale_value[9 - k] != static_cast<float>(k)) return 0;
    return 1;
}

int get_comparison(const Element& e, int a, int b) {
    if (a == b) return 1;
    if (a < b) return e.comparison[pair_index(a, b)];
    return -e.comparison[pair_index(b, a)];
}

void set_comparison(Element& e, int a, int b, int code) {
    if (a == b || a < 1 || b < 1 || a > MaxLinks || b > MaxLinks) return;
    if (a > b) {
        int t = a;
        a = b;
        b = t;
        code = -code;
    }
    std::int8_t& stored = e.comparison[pair_index(a, b)];
    if (stored == code) return;
    stored = static_cast<std::int8_t>(code);
    if (e.weighting == WeightPairwise) e.weighting = WeightPairwiseStale;
}

PairwiseMatrix comparison_matrix(const Element& e) {
    PairwiseMatrix a{};
    a.n = e.link_count < MaxPairwiseLinks ? e.link_count : MaxPairwiseLinks;
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < a.n; ++j) {
            a.known[i][j] = i == j || get_comparison(e, i + 1, j + 1) != 0;
            a.a[i][j] = a.known[i][j] ? matrix_entry(e, i, j) : 0.0f;
        }
    return a;
}

int matrix_weights(const PairwiseMatrix& a, bool measure, float* weights, float& consistency) {
    if (a.n < 0 || a.n > MaxPairwiseLinks) return 0;
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < a.n; ++j)
            if (!a.known[i][j]) return 0;
    if (a.n >= 2) {
        eigenvector(a.a, a.n, measure, weights, consistency);
    } else {
        if (a.n == 1) weights[0] = 1.0f;
        consistency = 0.0f;
    }
    return 1;
}

int compute_pairwise(Element& e) {
    const int n = e.link_count;
    if (n > MaxPairwiseLinks) return 0;
    if (e.weighting == WeightPairwise) return 1;
    for (int p = 0; p < n * (n - 1) / 2; ++p)
        if (e.comparison[p] == 0) return 0;
    // A code outside -9..9 cannot come from the editor; the reader refuses it too.
    for (int p = 0; p < n * (n - 1) / 2; ++p)
        if (e.comparison[p] < -9 || e.comparison[p] > 9) return 0;
    if (n >= 2) {
        const PairwiseMatrix a = comparison_matrix(e);
        eigenvector(a.a, n, !is_default_scale(), e.pairwise_weight, e.consistency);
    }
    if (e.weighting == WeightPairwiseStale) e.weighting = WeightPairwise;
    return 1;
}

int validate_weights(Element& e) {
    switch (e.weighting) {
    case WeightPairwise:
    case WeightDirect:
    case WeightValueFunction:
        return 1;
    case WeightPairwiseStale:
        return compute_pairwise(e);
    case WeightDirectStale:
        normalise_direct(e);
        return 1;
    default:
        return 0;
    }
}

}  // namespace model

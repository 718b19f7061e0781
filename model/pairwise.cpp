// Pairwise comparisons: the scale, the reciprocal matrix, principal-eigenvector weights
// by power iteration, and the consistency ratio or measure.
#include "model/model.h"
#include "model/internal.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace model {

namespace {

// Indexed by the link count itself, up to MaxPairwiseLinks. The zeros for 0 to 2 links must never
// be used as divisors, which is why eigenvector tests n > 2.
const float RandomIndex[11] = {0, 0, 0, 0.58f, 0.90f, 1.12f, 1.24f, 1.32f, 1.41f, 1.45f, 1.49f};

constexpr int MaxPasses = 500;
constexpr float Converged = 2.0e-6f;

// Work matrix of the consistency measure; static as the computation always had it.
struct PairwiseWork {
    float m[MaxPairwiseLinks][MaxPairwiseLinks];
};
PairwiseWork work;

using Matrix = float[MaxPairwiseLinks][MaxPairwiseLinks];

float code_entry(int c) {
    if (c >= 1) return code_value(c);
    return 1.0f / code_value(-c);
}

void build_matrix(const Element& e, Matrix a) {
    const int n = e.link_count;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[i][j] = i == j ? code_value(1) : code_entry(get_comparison(e, i + 1, j + 1));
}

float consistency_measure(const Matrix a, int n) {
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

// Weights of the n x n matrix (n >= 2) into w and its consistency, CR or with `measure` CM;
// -1 when the passes did not converge or an entry overflowed (the weights are then all 0).
float eigenvector(const Matrix a, int n, float w[], bool measure) {
    float y[MaxPairwiseLinks];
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
            for (int i = 0; i < n; ++i) w[i] = 0.0f;
            return -1.0f;
        }
        float r = std::fabs((lambda - previous) / lambda);
        if (r <= Converged) break;
        bool more = passes < MaxPasses;
        ++passes;
        if (!more) break;
    }

    float total = 0.0f;
    for (int i = 0; i < n; ++i) total += w[i];
    for (int i = 0; i < n; ++i) w[i] = w[i] / total;

    float cr = 0.0f;
    if (n > 2) {
        float ci = (lambda - static_cast<float>(n)) / static_cast<float>(n - 1);
        cr = ci / RandomIndex[n];
    }
    if (passes >= MaxPasses) return -1.0f;
    if (!measure) return cr;
    return consistency_measure(a, n);
}

// Codes stored as the editor and the reader allow: every pair compared, each within -9..9.
bool codes_complete(const Element& e) {
    const int n = e.link_count;
    for (int p = 0; p < n * (n - 1) / 2; ++p)
        if (e.comparison[p] == 0 || e.comparison[p] < -9 || e.comparison[p] > 9) return false;
    return true;
}

// A consistency that can be compared: a failed computation (-1, or a measure that
// overflowed) is worse than any other. A consistent matrix can come out a hair below 0 in
// float32, which is no failure: the window too shows a failure only from -0.1 down.
float comparable(float c) { return c > -0.1f && std::isfinite(c) ? c : INFINITY; }

// Place of a code on the line of judgements, ... -3 -2 (+-1) 2 3 ...: both codes 1 and -1
// say "equally preferred" and sit in the middle.
int line_place(int code) { return code > 0 ? code - 1 : code + 1; }

// Whether `code` is a smaller change of `present` than `other`: fewer steps along the line,
// then on the side the present judgement takes, then the milder judgement.
bool nearer(int code, int other, int present) {
    const int d = std::abs(line_place(code) - line_place(present)),
              e = std::abs(line_place(other) - line_place(present));
    if (d != e) return d < e;
    const bool same = (code > 0) == (present > 0), other_same = (other > 0) == (present > 0);
    if (same != other_same) return same;
    return std::abs(line_place(code)) < std::abs(line_place(other));
}

}  // namespace

// The default scale from the start, before any configuration is read.
ComparisonScale comparison_scale = [] {
    ComparisonScale s;
    for (int i = 0; i < 9; ++i) {
        s.scale_value[i] = static_cast<float>(9 - i);
        // Written directly, because regenerate_scale_labels works on comparison_scale, which is
        // still being initialised here.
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
        // Cuts to nine characters, since "%.4g" can give more and a label slot holds ten bytes
        // with the terminator.
        std::snprintf(comparison_scale.scale_label[i], sizeof comparison_scale.scale_label[i], "%.9s", text);
    }
}

// An unknown preset gives the default scale. Code 5 becomes 9 / 5 = 1.8 with NinthsScale and 0.7 /
// 0.3 = 2.33 with BalancedScale; codes 1 and 9 keep the values 1 and 9 in both.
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
        // Compares with the value just stored, so a cut carries on downwards: 9, 7, 8 is stored as
        // 9, 7, 7.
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

// Only pairs with the smaller number first are stored; the reverse order is the same code with its
// sign flipped. 0 means not yet compared.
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
    record_owned(e);
    stored = static_cast<std::int8_t>(code);
    if (e.weighting == WeightPairwise) e.weighting = WeightPairwiseStale;
}

int compute_pairwise(Element& e) {
    const int n = e.link_count;
    if (n > MaxPairwiseLinks) return 0;
    if (e.weighting == WeightPairwise) return 1;
    // A code outside -9..9 cannot come from the editor; the reader refuses it too.
    if (!codes_complete(e)) return 0;
    record_owned(e, false);
    if (n >= 2) {
        float a[MaxPairwiseLinks][MaxPairwiseLinks];
        build_matrix(e, a);
        e.consistency = eigenvector(a, n, e.pairwise_weight, !is_default_scale());
    }
    if (e.weighting == WeightPairwiseStale) e.weighting = WeightPairwise;
    return 1;
}

PairwiseMatrix comparison_matrix(const Element& e) {
    PairwiseMatrix m{};
    m.n = e.link_count < MaxPairwiseLinks ? e.link_count : MaxPairwiseLinks;
    for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j) {
            const int c = get_comparison(e, i + 1, j + 1);
            m.known[i][j] = i == j || c != 0;
            // The entries build_matrix gives, 0 where nothing was judged.
            m.a[i][j] = i == j ? code_value(1) : c != 0 ? code_entry(c) : 0.0f;
        }
    return m;
}

int matrix_weights(const PairwiseMatrix& m, bool measure, float* weights, float& consistency) {
    if (m.n < 0 || m.n > MaxPairwiseLinks) return 0;
    for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j)
            if (!m.known[i][j]) return 0;
    if (m.n >= 2) {
        consistency = eigenvector(m.a, m.n, weights, measure);
    } else {
        if (m.n == 1) weights[0] = 1.0f;
        consistency = 0.0f;
    }
    return 1;
}

Rejudgement best_rejudgement(const Element& e) {
    Rejudgement best;
    const int n = e.link_count;
    if (n < 2 || n > MaxPairwiseLinks || !codes_complete(e)) return best;
    float a[MaxPairwiseLinks][MaxPairwiseLinks], w[MaxPairwiseLinks];
    build_matrix(e, a);
    const bool measure = !is_default_scale();
    const float present = comparable(eigenvector(a, n, w, measure));

    // Every value first, then the choice: which values tie depends on the lowest of all.
    float value[MaxPairwiseLinks * (MaxPairwiseLinks - 1) / 2][19];
    float lowest = INFINITY;
    for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i) {
            const int c = get_comparison(e, i, j);
            float* row = value[pair_index(i, j)];
            for (int code = -9; code <= 9; ++code) {
                row[code + 9] = INFINITY;
                if (code == 0 || code == c) continue;
                a[i - 1][j - 1] = code_entry(code);
                a[j - 1][i - 1] = code_entry(-code);
                row[code + 9] = comparable(eigenvector(a, n, w, measure));
                if (row[code + 9] < lowest) lowest = row[code + 9];
            }
            a[i - 1][j - 1] = code_entry(c);
            a[j - 1][i - 1] = code_entry(-c);
        }
    if (!(lowest < present - RejudgementTie)) return best;

    for (int j = 2; j <= n && !best.found; ++j)
        for (int i = 1; i < j && !best.found; ++i) {
            const int c = get_comparison(e, i, j);
            const float* row = value[pair_index(i, j)];
            int chosen = 0;
            for (int code = -9; code <= 9; ++code) {
                if (!(row[code + 9] <= lowest + RejudgementTie)) continue;
                if (chosen == 0 || nearer(code, chosen, c)) chosen = code;
            }
            if (chosen == 0) continue;
            best.found = true;
            best.a = i;
            best.b = j;
            best.code = chosen;
            // A hair below 0 is a consistent matrix, told as 0 rather than as -0.000.
            best.consistency = row[chosen + 9] > 0.0f ? row[chosen + 9] : 0.0f;
        }
    return best;
}

// Brings stale weights up to date as a side effect, so the element may change. 0 means that the
// weights are undefined or the comparisons unusable.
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

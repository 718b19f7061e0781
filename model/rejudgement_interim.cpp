// Interim best single re-judgement, until the model's own arrives: every pair, every code,
// the consistency of the matrix with that one judgement replaced.
#include <cstdlib>

#include "model/model.h"

namespace model {

// Replaces one code at a time in a copy of the element, has compute_pairwise work out the
// consistency, and keeps the lowest result that beats the present one.
Rejudgement best_rejudgement(const Element& e) {
    Rejudgement best;
    const int n = e.link_count;
    if (n < 3 || n > MaxPairwiseLinks) return best;
    Element trial = e;
    trial.weighting = WeightPairwiseStale;
    if (!compute_pairwise(trial) || trial.consistency < 0.0f) return best;
    float lowest = trial.consistency;
    for (int b = 2; b <= n; ++b)
        for (int a = 1; a < b; ++a) {
            const int present = get_comparison(e, a, b);
            for (int code = -9; code <= 9; ++code) {
                if (code == 0 || code == present) continue;
                trial = e;
                set_comparison(trial, a, b, code);
                // compute_pairwise returns at once for WeightPairwise without recomputing, so the
                // copy is marked stale before the call.
                trial.weighting = WeightPairwiseStale;
                if (!compute_pairwise(trial) || trial.consistency < 0.0f) continue;
                const bool nearer = best.found && best.a == a && best.b == b &&
                                    std::abs(code - present) < std::abs(best.code - present);
                // On equal consistency only a closer code for the same pair wins: with 3 present,
                // 5 replaces 6. Between pairs the earlier one stays.
                if (trial.consistency < lowest || (trial.consistency == lowest && nearer)) {
                    lowest = trial.consistency;
                    best = Rejudgement{true, a, b, code, lowest};
                }
            }
        }
    return best;
}

}  // namespace model

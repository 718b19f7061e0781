// The hint's search for the best single re-judgement on the largest matrix that can be
// compared pairwise: 10 x 10, 45 pairs times 17 other codes, each a power iteration of its
// own. The matrices are the slowest found among several thousand random 10 x 10 ones.
#include "model/model.h"

#include <benchmark/benchmark.h>

using namespace model;

namespace {

// Extreme judgements in every direction: many passes before each iteration settles.
const int Extreme[45] = {9,  9,  9,  -9, 9,  -9, -9, -9, -9, -9, 9,  -9, 9, 9,  -9,
                         -9, -9, 9,  -9, -9, 9,  -9, 9,  9,  -9, -9, 9,  -9, 9, 9,
                         -9, 9,  9,  9,  9,  -9, -9, -9, 9,  9,  9,  9,  9,  9, -9};

struct Ten {
    Element* e;
    explicit Ten(int preset) {
        reset_state();
        apply_scale_preset(preset);
        e = create_element(0, 0, "E");
        for (int p = 0; p < MaxPairwiseLinks; ++p) insert_link(*e, 1, p);
        for (int p = 0; p < 45; ++p) e->comparison[p] = static_cast<std::int8_t>(Extreme[p]);
    }
    ~Ten() {
        destroy_element(e);
        reset_state();
    }
};

void BM_BestRejudgementTen(benchmark::State& state) {
    Ten ten(DefaultScale);
    for (auto _ : state) benchmark::DoNotOptimize(best_rejudgement(*ten.e));
}
BENCHMARK(BM_BestRejudgementTen)->Unit(benchmark::kMicrosecond);

// A non-standard scale adds the consistency measure, n^3 products, to every candidate.
void BM_BestRejudgementTenMeasure(benchmark::State& state) {
    Ten ten(NinthsScale);
    for (auto _ : state) benchmark::DoNotOptimize(best_rejudgement(*ten.e));
}
BENCHMARK(BM_BestRejudgementTenMeasure)->Unit(benchmark::kMicrosecond);

}  // namespace

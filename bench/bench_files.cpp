// Saving the densest model the limits allow: 20 levels of 50 elements, every element
// above the last level linked to 30 elements further down with all 435 comparisons,
// direct weights and a value function that are not round numbers, and 30 ratings on each
// alternative. Some 700 000 numbers; the file is over 1.5 MB.
#include "densest_model.h"
#include "files/model_file.h"
#include "model/model.h"
#include "platform/dosfs.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace model;

namespace {

struct DenseModel {
    Model m;
    DenseModel() {
        init_model(m);
        densest::build(m, densest::Links::SomeDeeper);
        for (int l = 0; l + 1 < MaxLevels; ++l)
            for (int p = 0; p < MaxPositions; ++p) {
                Element* e = m.grid[l][p];
                for (int i = 0; i < e->link_count; ++i)
                    e->direct_weight[i] = static_cast<float>(1 + (p + i) % 5) / 7.0f;
                for (int k = 0; k < MaxPairs; ++k) e->comparison[k] = static_cast<std::int8_t>((k + p) % 19 - 9);
                for (int i = 0; i < 7; ++i) e->vf_param[i] = static_cast<float>(i + 1) / 3.0f;
                e->weighting = WeightDirectStale;
            }
        for (int p = 0; p < MaxPositions; ++p) {
            Element* alternative = m.grid[MaxLevels - 1][p];
            for (int i = 0; i < MaxRatings; ++i) {
                char name[9];
                std::snprintf(name, sizeof name, "attr%d", i);
                set_rating(*alternative, name, 1234.5f / static_cast<float>(i + p + 1));
            }
        }
    }
    ~DenseModel() { clear_model(m); }
};

DenseModel& dense() {
    static DenseModel model;
    return model;
}

// The writer's whole work, CR LF line ends included, into a stream that writes nowhere:
// the disk's share (the save ends with a sync) is left out, it says nothing of the writer.
void BM_SaveDenseModel(benchmark::State& state) {
    const Model& m = dense().m;
    for (auto _ : state) {
        dosfs::File* f = dosfs::open("nul", "w");
        benchmark::DoNotOptimize(model_file::write_model(f, m));
        dosfs::close(f);
    }
    state.counters["bytes"] = static_cast<double>(model_file::format_model(m).size());
}
BENCHMARK(BM_SaveDenseModel)->Unit(benchmark::kMillisecond);

// The text alone, as the writer lays it out.
void BM_FormatDenseModel(benchmark::State& state) {
    const Model& m = dense().m;
    for (auto _ : state) benchmark::DoNotOptimize(model_file::format_model(m));
}
BENCHMARK(BM_FormatDenseModel)->Unit(benchmark::kMillisecond);

}  // namespace

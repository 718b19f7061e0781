// Model computations on the densest model the limits allow: 20 levels of 50 elements,
// every element above the last level linked to 30 elements further down (mostly the
// next level, some deeper), so the number of paths from the top is astronomical.
#include "densest_model.h"
#include "model/model.h"

#include <benchmark/benchmark.h>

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
                for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = 1.0f + static_cast<float>((p + i) % 5);
                e->weighting = WeightDirectStale;
            }
    }
    ~DenseModel() { clear_model(m); }
};

DenseModel& dense() {
    static DenseModel model;
    return model;
}

CompositeResults table;
SensitivityResults sensitivity_table;

void BM_CompositeTable(benchmark::State& state) {
    Model& m = dense().m;
    m.conversion_mode = NoConversion;
    for (auto _ : state) {
        // The alternatives (level 19) against the 50 criteria of level 1: a sum 50 wide
        // carried over every link below level 1.
        int r = composite_table(m, 0, 0, MaxLevels - 1, 1, table);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CompositeTable)->Unit(benchmark::kMillisecond);

void BM_CompositeTableDiagonal(benchmark::State& state) {
    Model& m = dense().m;
    m.conversion_mode = NoConversion;
    for (auto _ : state) benchmark::DoNotOptimize(composite_table(m, 0, 0, MaxLevels - 1, MaxLevels - 1, table));
}
BENCHMARK(BM_CompositeTableDiagonal)->Unit(benchmark::kMillisecond);

void BM_ComputeComposites(benchmark::State& state) {
    Model& m = dense().m;
    m.conversion_mode = NoConversion;
    for (auto _ : state) benchmark::DoNotOptimize(compute_composites(m));
}
BENCHMARK(BM_ComputeComposites)->Unit(benchmark::kMillisecond);

// A mid-size model: five fully connected levels of 30, some 840 000 paths (once the
// largest number of paths still summed one path at a time).
struct BushyModel {
    Model m;
    BushyModel() {
        init_model(m);
        const int levels = 5, width = 30;
        for (int l = 0; l < levels; ++l)
            for (int p = 0; p < (l ? width : 1); ++p) m.grid[l][p] = create_element(l, p, "e");
        for (int l = 0; l + 1 < levels; ++l)
            for (int p = 0; p < (l ? width : 1); ++p) {
                for (int q = 0; q < width; ++q) connect_elements(m, l, p, l + 1, q);
                Element* e = m.grid[l][p];
                for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = 1.0f + static_cast<float>((p + i) % 5);
                e->weighting = WeightDirectStale;
            }
    }
    ~BushyModel() { clear_model(m); }
};

BushyModel& bushy() {
    static BushyModel model;
    return model;
}

void BM_CompositeTableMidSize(benchmark::State& state) {
    BushyModel& bushy = ::bushy();
    for (auto _ : state) benchmark::DoNotOptimize(composite_table(bushy.m, 0, 0, 4, 4, table));
}
BENCHMARK(BM_CompositeTableMidSize)->Unit(benchmark::kMillisecond);

void BM_SensitivityConverted(benchmark::State& state) {
    Model& m = dense().m;
    m.conversion_mode = AhpToValue;
    // A lowest criterion: its 30 links reach the alternatives, so every point is a full
    // aggregation of the model; the weights below give the most points.
    const int level = MaxLevels - 2;
    Element* e = m.grid[level][0];
    validate_weights(*e);
    float saved[MaxLinks];
    for (int i = 0; i < e->link_count; ++i) {
        saved[i] = e->direct_weight[i];
        e->direct_weight[i] = 0.01f + 0.03f * static_cast<float>(i);
    }
    int points = 0;
    for (auto _ : state) {
        int r = sensitivity(m, level, 0, 0, sensitivity_table);
        benchmark::DoNotOptimize(r);
        points = sensitivity_table.point_count;
    }
    state.counters["points"] = points;
    // The other benchmarks share the model: leave it as it was.
    for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = saved[i];
    m.conversion_mode = NoConversion;
}
BENCHMARK(BM_SensitivityConverted)->Unit(benchmark::kMillisecond);

// The same on the mid-size model, where every point once meant a walk over 840 000 paths.
void BM_SensitivityConvertedMidSize(benchmark::State& state) {
    Model& m = bushy().m;
    m.conversion_mode = AhpToValue;
    Element* e = m.grid[3][0];   // a lowest criterion over the 30 alternatives
    validate_weights(*e);
    float saved[MaxLinks];
    for (int i = 0; i < e->link_count; ++i) {
        saved[i] = e->direct_weight[i];
        e->direct_weight[i] = 0.01f + 0.03f * static_cast<float>(i);
    }
    int points = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sensitivity(m, 3, 0, 0, sensitivity_table));
        points = sensitivity_table.point_count;
    }
    state.counters["points"] = points;
    for (int i = 0; i < e->link_count; ++i) e->direct_weight[i] = saved[i];
    m.conversion_mode = NoConversion;
}
BENCHMARK(BM_SensitivityConvertedMidSize)->Unit(benchmark::kMillisecond);

}  // namespace

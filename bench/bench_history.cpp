// The undo history on the densest model: what 100 steps keep, and the time of one undo.
// The steps are the heavy kinds: deleting an element with 30 parents (each loses a link
// and its judgements), moving one, renaming an attribute whose 30 alternatives keep ratings
// under its name, a judgement, a title.
#include "densest_model.h"
#include "model/history.h"
#include "model/model.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace model;

namespace {

struct DenseHistory {
    Model m;
    DenseHistory() {
        init_model(m);
        densest::build(m, densest::Links::NextLevel);
        for (int l = 0; l + 1 < MaxLevels; ++l)
            for (int p = 0; p < MaxPositions; ++p) {
                Element* e = m.grid[l][p];
                for (int j = 2; j <= e->link_count; ++j)
                    for (int i = 1; i < j; ++i) e->comparison[pair_index(i, j)] = std::int8_t(1 + (i + j) % 9);
                e->weighting = WeightPairwiseStale;
            }
        // The alternatives rate every attribute above them.
        for (int p = 0; p < MaxPositions; ++p)
            for (int k = 0; k < MaxLinks; ++k) {
                const Element* a = m.grid[MaxLevels - 2][(p + MaxPositions - k) % MaxPositions];
                set_rating(*m.grid[MaxLevels - 1][p], a->name, float(k));
            }
        enable_history(m);
    }
    ~DenseHistory() {
        clear_model(m);
        disable_history();
    }
    // Step i of a run of 100: a different element each time.
    void step(int i) {
        begin_step(m);
        const int l = 1 + i % (MaxLevels - 2), p = (7 * i) % MaxPositions;
        switch (i % 5) {
        case 0: delete_element(m, l, p); break;
        case 1:  // into the cell the step before emptied
            move_element(m, l, p, 1 + (i - 1) % (MaxLevels - 2), (7 * (i - 1)) % MaxPositions);
            break;
        case 2: rename_element(m, MaxLevels - 2, p, ("r" + std::to_string(i)).c_str()); break;
        case 3:
            if (Element* e = m.grid[l][p]) set_comparison(*e, 1, 2, -5);
            break;
        default: set_title(m, std::to_string(i).c_str()); break;
        }
    }
};

void BM_HistoryOf100Steps(benchmark::State& state) {
    std::size_t bytes = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* h = new DenseHistory;
        state.ResumeTiming();
        for (int i = 0; i < HistorySteps; ++i) h->step(i);
        begin_step(h->m);
        bytes = history_bytes();
        steps = history_steps();
        state.PauseTiming();
        delete h;
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
    state.counters["KiB"] = double(bytes) / 1024.0;
    state.counters["bytes_per_step"] = double(bytes) / HistorySteps;
}
BENCHMARK(BM_HistoryOf100Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each step a weight of the top element changed, then a report (F10): the composite
// priorities it brings up to date under the whole hierarchy join the step.
void BM_HistoryOf100WeightsEachReported(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* h = new DenseHistory;
        for (int l = 0; l < MaxLevels; ++l)
            for (int p = 0; p < MaxPositions; ++p) {
                Element& e = *h->m.grid[l][p];
                e.weighting = e.link_count ? WeightDirect : WeightUndefined;
                for (int k = 0; k < e.link_count; ++k) e.direct_weight[k] = 1.0f / float(e.link_count);
            }
        compute_composites(h->m);
        forget_history(h->m);
        state.ResumeTiming();
        for (int i = 0; i < HistorySteps; ++i) {
            begin_step(h->m);
            Element& top = *h->m.grid[0][0];
            will_change(top);
            top.direct_weight[0] = 0.5f + 0.004f * float(i);
            for (int k = 1; k < top.link_count; ++k) top.direct_weight[k] = (1 - top.direct_weight[0]) / 29;
            begin_step(h->m);
            compute_composites(h->m);
        }
        begin_step(h->m);
        bytes = history_bytes();
        state.PauseTiming();
        delete h;
        state.ResumeTiming();
    }
    state.counters["KiB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_HistoryOf100WeightsEachReported)->Unit(benchmark::kMillisecond)->Iterations(3);

// One undo of a deletion with 30 parents, and its redo to keep the history as it was.
void BM_UndoAndRedoOfADeletion(benchmark::State& state) {
    DenseHistory h;
    for (int i = 0; i < HistorySteps; ++i) h.step(i);
    begin_step(h.m);
    delete_element(h.m, 10, 10);
    begin_step(h.m);
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo(h.m));
        benchmark::DoNotOptimize(redo(h.m));
    }
}
BENCHMARK(BM_UndoAndRedoOfADeletion)->Unit(benchmark::kMicrosecond);

}  // namespace

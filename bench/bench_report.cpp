// kadro --report end to end (read the file, weights, composites, every threshold, the JSON)
// on the densest model the limits allow, every element weighted directly: links to the
// next level (0), some to the level after it (1), and links to the next level under the
// AHP->value conversion (2), where the lowest criteria's thresholds follow a curve.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "cli/report.h"
#include "densest_model.h"
#include "files/model_file.h"

namespace {

void BM_ReportDensest(benchmark::State& state) {
    model::Model m;
    model::init_model(m);
    densest::build(m, state.range(0) == 1 ? densest::Links::SomeDeeper : densest::Links::NextLevel, "e%d_%d");
    if (state.range(0) == 2) m.conversion_mode = model::AhpToValue;
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            model::Element& e = *m.grid[l][p];
            for (int k = 0; k < e.link_count; ++k) e.direct_weight[k] = float(1 + (k * 7 + p) % 11);
            if (e.link_count) e.weighting = model::WeightDirectStale;
        }
    char dir[] = "/tmp/kadro_bench_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        state.SkipWithError("no scratch directory");
        return;
    }
    model_file::save_model_file("DENSE.MOD", m);
    model::clear_model(m);
    char a0[] = "kadro", a1[] = "--report", a2[] = "--format=json", a3[] = "DENSE";
    char* argv[] = {a0, a1, a2, a3};
    std::string out, err;
    for (auto _ : state) {
        out.clear();
        err.clear();
        const cli::ModelNames names{startup::ModelNameSize, startup::tested_name, startup::cut_model_name};
        if (cli::produce(4, argv, names, out, err) != 0) state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size());
    std::remove("DENSE.MOD");
    rmdir(dir);
}
BENCHMARK(BM_ReportDensest)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

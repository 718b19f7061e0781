// The program's main windows and charts, started in-process as main() starts it (on the
// scripted screen) with an example model, driven by the keys a user types, against the
// golden pictures in tests/goldens.
#include "app/startup.h"
#include "app/wiring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench/densest_model.h"
#include "editor/hierarchy_view.h"
#include "input/macro.h"
#include "input/registry.h"
#include "platform/dosfs.h"
#include "platform/scripted.h"
#include "support/golden.h"
#include "support/ui_harness.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

// A picture is taken after its keys (macro notation) and its action; a null name takes none.
struct Step {
    const char* picture;
    const char* keys;
    void (*action)() = nullptr;
};

std::vector<Step> script;
std::vector<std::pair<std::string, golden::Image>> taken;
startup::Hooks program;

void type(const char* keys) {
    macro::Reader r;
    const std::string text = keys;
    macro::reader_init(r, text.data(), text.size());
    for (KeyCode c = macro::read_code(r); !r.ended; c = macro::read_code(r)) {
        r.last = c;
        if (c != NoKey) registry::dispatch(c);
    }
}

// In place of the event loop: the script's keys, one picture after each step.
void run_script() {
    for (const Step& s : script) {
        type(s.keys);
        if (s.action) s.action();
        if (s.picture) taken.emplace_back(s.picture, golden::screen());
    }
}

class Pictures : public ::testing::Test {
protected:
    std::filesystem::path dir, old_cwd;

    void SetUp() override {
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/kadro-pictures-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        for (const char* name : {"BUYCAR.MOD", "JOB.MOD"})
            std::filesystem::copy_file(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, dir / name);
        taken.clear();
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }

    // The whole program on `model`; the title screen takes a key first.
    void run(const char* model, std::vector<Step> steps) {
        script = std::move(steps);
        ui_harness::install();   // as main() does
        program = wiring::startup_hooks();
        startup::Hooks h = program;
        h.read_configuration = [] {
            if (program.read_configuration) program.read_configuration();
            scripted::push_key(' ');
        };
        h.event_loop = run_script;
        std::string name = model;
        char* argv[] = {const_cast<char*>("kadro"), name.data()};
        startup::Options o;
        o.backend = display::Backend::Scripted;
        ASSERT_EQ(startup::run(2, argv, h, o), 0);
        ASSERT_EQ(taken.size(), [&] {
            std::size_t n = 0;
            for (const Step& s : script) n += s.picture != nullptr;
            return n;
        }());
        for (const auto& [picture, image] : taken) EXPECT_TRUE(golden::matches(picture, image));
    }
};

TEST_F(Pictures, PairwiseWeightsAndTheCompositeChartInBothModes) {
    run("BUYCAR", {{"main_window", ""},
                   {"priorities_pairwise", "<aP><aP>"},
                   {nullptr, "<es><es>"},
                   {"composite_bars", "<aA><aC>B"},
                   {"composite_numbers", "<aG>"},
                   {nullptr, "<es><es>"}});
}

TEST_F(Pictures, DirectWeightsValueFunctionSensitivityAndPlane) {
    run("JOB", {{"priorities_direct", "<aP><aP>"},
                {nullptr, "<es>"},
                {"priorities_valuefn", "<ri><aP>"},
                {nullptr, "<es><es>"},
                {"sensitivity", "<aA><aS>"},
                {nullptr, "<es>"},
                {"plane", "<le><aR><dn><aY><dn*2>"},
                {nullptr, "<es><es>"}});
}

// The busiest view: the densest model the limits allow, every connection drawn, at the
// top left, scrolled into the middle of the grid, and there while connecting.
TEST_F(Pictures, BusiestHierarchyView) {
    run("BUYCAR", {{nullptr, "<aM>",
                    [] {
                        model::Model& m = *editor::view().model;
                        model::clear_model(m);
                        densest::build(m, densest::Links::SomeDeeper, "E%d.%d");
                        ui::redraw_all();
                    }},
                   {"busiest_view", "<ho>"},
                   {"busiest_view_middle", "", [] { editor::set_cursor(10, 25); }},
                   {"busiest_view_connecting", "<f4>"},
                   {nullptr, "<es><es>"}});
}

}  // namespace

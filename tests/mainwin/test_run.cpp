// The whole program in-process on the scripted display: start-up with the real layers,
// a keystroke macro driving the main window, and the model it leaves behind.
#include "app/wiring.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/colours.h"
#include "base/messages.h"
#include "app/startup.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "input/macro.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "mainwin/main_window.h"
#include "mainwin/menus.h"
#include "model/model.h"
#include "platform/dosfs.h"
#include "platform/scripted.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

// Fixture that runs each test in its own temporary directory. startup::run executes inside the
// test process, so SetUp resets the process-wide state of files, input, colours, messages, screen
// and windows that an earlier run may have changed.
class Run : public ::testing::Test {
protected:
    std::filesystem::path dir, old_cwd;

    void SetUp() override {
        old_cwd = std::filesystem::current_path();
        // mkdtemp writes the generated name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/kadro-run-XXXXXX";
        dir = mkdtemp(tmpl);
        // The tests pass bare file names such as "-RUNbuild.kdm" and "buycar", which resolve
        // against the working directory.
        std::filesystem::current_path(dir);
        dosfs::reset();
        scripted::reset();
        registry::clear();
        macro::reset();
        keys::reset();
        mouse::clear();
        colours::reset();
        messages::reset();
        screen_state::reset();
        ui::reset_window_stack();
        editor::attach_model(fixture_model());
        editor::reset();
        mainwin::reset();
        ui_harness::install();
    }
    void TearDown() override {
        macro::reset();
        // The old directory is restored before dir is deleted; otherwise the process would stand
        // in a removed directory and current_path() in the next SetUp would fail.
        std::filesystem::current_path(old_cwd);
        dosfs::reset();
        std::filesystem::remove_all(dir);
    }
    void write(const char* name, const std::string& content) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(dir / name) << content;
    }

    // args is taken by value because argv points into the strings' own writable buffers, which
    // have to live until startup::run returns.
    int run(std::vector<std::string> args, startup::Hooks hooks = wiring::startup_hooks()) {
        std::vector<char*> argv;
        static char program[] = "kadro";
        argv.push_back(program);
        for (auto& a : args) argv.push_back(a.data());
        startup::Options o;
        o.backend = display::Backend::Scripted;
        return startup::run(int(argv.size()), argv.data(), hooks, o);
    }
};

std::string name_at(int level, int position) {
    // An empty cell gives "", so a table of expected names can also demand that a cell holds no
    // element.
    model::Element* e = model::element_at(shown_model(), level, position);
    return e ? e->name : "";
}

TEST_F(Run, MacroBuildsAHierarchyFromAnEmptyModel) {
    // Goal, two criteria, three alternatives; every criterion joins every alternative.
    write("build.kdm",
          "<0>@ no pauses; this first entry ends the title screen\n"
          "<aM>\n"
          "<f2>Goal<rt><ri>\n"
          "<f2>Price<rt><dn><f2>Safety<rt><ri><up>\n"
          "<f2>Compact<rt><dn><f2>Estate<rt><dn><f2>Hybrid<rt>\n"
          "<ho><f4><ri><rt><dn><rt><es>\n"
          "<ri><f4><ri><rt><dn><rt><dn><rt><es>\n"
          "<dn><f4><ri><up><rt><dn><rt><dn><rt><es>\n");
    EXPECT_EQ(run({"-RUNbuild.kdm"}), 0);

    const char* names[3][3] = {{"Goal", "", ""}, {"Price", "Safety", ""},
                               {"Compact", "Estate", "Hybrid"}};
    // Rows are levels and columns positions; the "" entries check that the macro created nothing
    // beyond the six elements.
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p) EXPECT_EQ(name_at(l, p), names[l][p]) << l << "," << p;
    const model::Model& m = shown_model();
    EXPECT_TRUE(model::is_connected(m, 0, 0, 1, 0));
    EXPECT_TRUE(model::is_connected(m, 0, 0, 1, 1));
    for (int c = 0; c < 2; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(model::is_connected(m, 1, c, 2, a)) << c << a;
    EXPECT_EQ(model::count_elements(m), 6);
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_EQ(mainwin::open_menu_index(), mainwin::ModelMenu);
    EXPECT_FALSE(macro::playing());
}

TEST_F(Run, NamedModelIsLoadedIntoTheMainWindow) {
    // The argument below is lower case and has no extension, so the test also covers finding
    // BUYCAR.MOD from "buycar".
    std::filesystem::copy_file(std::filesystem::path(KADRO_SOURCE_DIR) / "examples/BUYCAR.MOD",
                               dir / "BUYCAR.MOD");
    write("go.kdm", "<0>");
    EXPECT_EQ(run({"-RUNgo.kdm", "buycar"}), 0);
    EXPECT_STRNE(shown_model().title, "");
    EXPECT_GT(model::count_elements(shown_model()), 0);
    EXPECT_EQ(mainwin::open_menu_index(), mainwin::FileMenu);
    EXPECT_EQ(screen_state::top(), 0);
}

TEST_F(Run, CloseButtonEndsTheTitleScreenAndAsksTheQuitQuestionLater) {
    // Once the display is open: the close button, after a key for the title screen or not.
    static void (*read_configuration)();
    // Static, like the saved hook, so that the lambda can use it without a capture and still
    // convert to a plain function pointer.
    static bool title_key;
    startup::Hooks hooks = wiring::startup_hooks();
    read_configuration = hooks.read_configuration;
    hooks.read_configuration = [] {
        read_configuration();
        // The key is queued before the quit request, so that it can end the title screen first.
        if (title_key) scripted::push_key('x');
        scripted::request_quit();
    };
    title_key = false;
    EXPECT_EQ(run({}, hooks), 0);
    EXPECT_EQ(ui::window_count(), 0);   // the main window never opened

    // A second run in the same test needs fresh state and a new directory; the framework's own
    // TearDown later removes that one.
    TearDown();
    SetUp();
    title_key = true;
    EXPECT_EQ(run({}, hooks), 0);   // the input runs dry with the question open
    EXPECT_EQ(screen_state::top(), 510);
    EXPECT_EQ(ui::top_window(), ui::main_box());
}

}  // namespace

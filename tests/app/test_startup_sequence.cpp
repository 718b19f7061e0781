// The start-up sequence run in-process on the scripted display, with every later step
// replaced by a hook that notes when it ran.
#include "app/startup.h"

#include "base/colours.h"
#include "base/messages.h"
#include "app/title.h"
#include "input/keys.h"
#include "input/macro.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/dosfs.h"
#include "platform/scripted.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Steps in the order they ran. The tests compare the whole list, so an extra, missing or misplaced
// step fails as surely as a wrong one.
std::vector<std::string> calls;
KeyCode title_key;   // typed once the display is open
void note(const char* what) { calls.push_back(what); }

startup::Hooks recording_hooks() {
    startup::Hooks h;
    // The key is queued from inside the run, so it is waiting when the title screen comes up after
    // the "view" step. A title_key of 0 queues nothing.
    h.read_configuration = [] {
        note("config");
        if (title_key) scripted::push_key(title_key);
    };
    h.init_hierarchy_view = [] { note("view"); };
    h.register_global_keys = [] { note("keys"); };
    h.open_main_window = [] { note("main"); };
    h.load_model = [](const char* name, const char* file) {
        calls.push_back(std::string("load ") + name + " " + file);
    };
    h.startup_notes = [] { note("notes"); };
    h.show_macro_indicator = [] { note("indicator"); };
    // Returning at once lets the run go on to its shutdown. The plain "loop" entry also asserts
    // that the registry holds exactly one entry at this point; any other count changes the text
    // and fails the comparison.
    h.event_loop = [] {
        calls.push_back(registry::count() == 1 ? "loop" : "loop with rows");
    };
    return h;
}

class Sequence : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path old_cwd;

    // The modules keep their state for the whole process, so each test starts by resetting it. The
    // tests name their files without a path, hence the move into a fresh directory.
    void SetUp() override {
        calls.clear();
        title_key = 0;
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/kadro-seq-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        dosfs::reset();
        scripted::reset();
        registry::clear();
        macro::reset();
        keys::reset();
        mouse::clear();
        colours::reset();
        messages::reset();
    }
    void TearDown() override {
        macro::reset();
        // Leave the temporary directory before it is deleted, or the next test would start from a
        // working directory that no longer exists.
        std::filesystem::current_path(old_cwd);
        dosfs::reset();
        std::filesystem::remove_all(dir);
    }
    void write(const char* name, const char* content) { std::ofstream(dir / name) << content; }

    // Taking args by value gives writable strings that live until startup::run returns, so the
    // char pointers in argv stay valid throughout.
    int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        static char program[] = "kadro";
        argv.push_back(program);
        for (auto& a : args) argv.push_back(a.data());
        startup::Options o;
        o.backend = display::Backend::Scripted;
        return startup::run(int(argv.size()), argv.data(), recording_hooks(), o);
    }
};

TEST_F(Sequence, StepsRunInOrder) {
    write("plan.mod", "");
    title_key = 'x';
    // The argument has no extension and the file on disk is lower case, yet the load hook gets
    // "plan" and "plan.MOD". With a model given and no macro playing, neither "notes" nor
    // "indicator" appears.
    EXPECT_EQ(run({"plan"}), 0);
    const std::vector<std::string> expected = {"config", "view", "keys", "main",
                                               "load plan plan.MOD", "loop"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(mouse::visibility(), -1) << "pointer shown at step 8, hidden at the end";
}

TEST_F(Sequence, NotesOnlyWithoutAModelAndIndicatorDuringPlayback) {
    write("tour.kdm", "q");
    // No key is pushed here: the macro's own "q" gets the run past the title screen.
    EXPECT_EQ(run({"-RUNtour.kdm"}), 0);
    const std::vector<std::string> expected = {"config", "view", "keys", "main",
                                               "notes", "indicator", "loop"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Sequence, MissingModelStopsBeforeTheTitle) {
    testing::internal::CaptureStdout();
    // The unknown switch does not stop the name after it from being taken as the model. The run
    // ends with 1 before "keys" and "main".
    EXPECT_EQ(run({"-junk", "NoSuch"}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "model file NoSuch.mod not found");
    const std::vector<std::string> expected = {"config", "view"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Sequence, CtrlCOnTheTitleScreenEndsTheRun) {
    title_key = KeyCtrlC;
    // Leaving at the title is a normal end, so the result is 0, unlike the 1 for a missing model,
    // although both log the same two steps.
    EXPECT_EQ(run({}), 0);
    const std::vector<std::string> expected = {"config", "view"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(mouse::visibility(), -1);
}

TEST_F(Sequence, WithoutAConfigurationHookTheInitialSettingsApply) {
    std::vector<std::string> args = {"kadro"};
    char* argv[] = {args[0].data()};
    startup::Options o;
    o.backend = display::Backend::Scripted;
    // Called directly because run() would pass the recording hooks. Every hook is empty here, so
    // the run has to get by without them and still select the English texts.
    EXPECT_EQ(startup::run(1, argv, startup::Hooks{}, o), 0);
    EXPECT_STREQ(messages::text(0), "OK");
    EXPECT_STREQ(messages::text(2), "Yes");
    EXPECT_EQ(colours::current_scheme(), colours::InitialScheme);
}

TEST_F(Sequence, TheTitleScreenTakesTheFirstMacroKey) {
    write("tour.kdm", "ab");
    ASSERT_TRUE(display::open(display::Backend::Scripted, 640, 350));
    scripted::push_key('k');   // the keyboard is not read while the macro plays
    ASSERT_TRUE(macro::start_playback("tour.kdm"));
    // Getting 'a' rather than 'k' shows that the macro goes before the keyboard. The unread 'b'
    // keeps playback active afterwards.
    EXPECT_EQ(title::show(), 'a');
    EXPECT_TRUE(macro::playing());
    display::close();
}

}  // namespace

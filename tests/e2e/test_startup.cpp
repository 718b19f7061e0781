// The start-up of the real program: graphics failures, the command line and the title
// screen, run under the dummy video driver in a directory of its own.
#include "support/e2e.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

const char* const NoGraphics =
    "Graphics hardware not detected\n"
    "Sorry, this program requires Hercules, EGA or VGA graphics\n\n";

TEST(Startup, NoGraphicsHardwareEndsWithTheSorryLine) {
    e2e::Sandbox box;
    e2e::RunOptions no_display;
    no_display.video_driver = nullptr;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        e2e::RunOptions options;
    } cases[] = {
        {"no display", {}, no_display},
        {"adapter NONE", {"-ADAPTER:NONE"}, {}},
        {"adapter none, model named", {"-ADAPTER:none", "plan"}, {}},
    };
    for (const auto& c : cases) {
        auto r = e2e::run(box, c.args, c.options);
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, NoGraphics) << c.what;
    }
}

TEST(Startup, UnknownAdapterIsRefused) {
    e2e::Sandbox box;
    auto r = e2e::run(box, {"-ADAPTER:CGA"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("unknown adapter \"CGA\""), std::string::npos) << r.out;
}

TEST(Startup, MissingModelFileEndsTheRun) {
    e2e::Sandbox box;
    box.write("go.kdm", "x");
    struct Case {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"nosuch"}, "model file nosuch.mod not found"},
        {{"nosuch.xyz"}, "model file nosuch.xyz not found"},
        {{"-RUNgo.kdm", "-junk", "dir\\plan"}, "model file dir\\plan.mod not found"},
        {{"nosuch", "-ADAPTER:HERC"}, "model file nosuch.mod not found"},
    };
    for (const auto& c : cases) {
        auto r = e2e::run(box, c.args);
        EXPECT_FALSE(r.timed_out) << c.args[0];
        EXPECT_EQ(r.exit_code, 1) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];   // no line feed after it
    }
    // A name too long for the model name buffer is refused with a message of its own.
    auto r = e2e::run(box, {std::string(125, 'a')});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("too long"), std::string::npos) << r.out;
}

// The macro's first key ends the title screen. Until a main window is wired in, the run
// then ends with exit 0.
TEST(Startup, MacroKeyEndsTheTitleScreen) {
    e2e::Sandbox box;
    box.write("go.kdm", "x");
    box.write("plan.mod", "");
    box.write("abc.xyz", "");
    const std::vector<std::string> cases[] = {
        {"-RUNgo.kdm"},
        {"-RUNgo.kdm", "PLAN"},          // names are found whatever their case
        {"-RUNgo.kdm", "abc.xyz", "nosuch"},   // only the first model name counts
        {"-run", "-RUNgo.kdm", "-runx"},  // lower-case options are ignored, not models
        {"-ADAPTER:HERC", "-RUNgo.kdm"},
        {"-ADAPTER:EGAMONO", "-RUNgo.kdm"},
        {"-ADAPTER:ega64", "-RUNgo.kdm"},
    };
    for (const auto& args : cases) {
        auto r = e2e::run(box, args);
        EXPECT_FALSE(r.timed_out) << args.back();
        EXPECT_EQ(r.exit_code, 0) << args.back() << "\n" << r.out << r.err;
    }
}

// What a killed run was writing is swept away at the next start, and only that: the
// temporary of a live process (the test itself) and other hidden files stay.
TEST(Startup, TemporariesOfEndedRunsAreRemoved) {
    e2e::Sandbox box;
    box.write("go.kdm", "x");
    const std::string live = ".plan.MOD.~kd" + std::to_string(getpid()) + ".1";
    box.write(".plan.MOD.~kd999999999.a1B2c3", "half a model");   // beyond any process id
    box.write(live, "being written");
    box.write(".plan.MOD.a1B2c3", "someone else's");
    const auto r = e2e::run(box, {"-RUNgo.kdm"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(box.exists(".plan.MOD.~kd999999999.a1B2c3"));
    EXPECT_TRUE(box.exists(live));
    EXPECT_TRUE(box.exists(".plan.MOD.a1B2c3"));
}

TEST(Startup, RecordingOptionAndPlayback) {
    e2e::Sandbox box;
    box.write("go.kdm", "x");
    // -REC empties its file and records into it; a later -RUN ends that recording first.
    box.write("rec.kdm", "old keys");
    auto r = e2e::run(box, {"-RECrec.kdm", "-RUNgo.kdm"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(box.read("rec.kdm").find("old keys"), std::string::npos);
    // During playback -REC does nothing: its file is left as it was.
    box.write("rec.kdm", "old keys");
    r = e2e::run(box, {"-RUNgo.kdm", "-RECrec.kdm"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(box.read("rec.kdm"), "old keys");
}

}  // namespace

// --help and --version answer on standard output and end the run before graphics start:
// the runs below have no display at all, so a start of graphics would print the
// "Sorry" line and exit 1 instead.
#include "app/startup.h"
#include "support/e2e.h"

#include <gtest/gtest.h>

namespace {

TEST(Help, AnswersWithoutGraphics) {
    e2e::Sandbox box;
    e2e::RunOptions no_display;
    no_display.video_driver = nullptr;
    const std::string usage = startup::UsageText;
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--help"}, usage},
        {{"--version"}, "kadro 3.14\n"},
        // Wherever it stands, and before anything else on the line is acted on.
        {{"nosuch", "--version"}, "kadro 3.14\n"},
        {{"-ADAPTER:CGA", "--help"}, usage},
        {{"-RECrec.kdm", "--help", "--version"}, usage},
        {{"--version", "--help"}, "kadro 3.14\n"},
    };
    for (const auto& c : cases) {
        auto r = e2e::run(box, c.args, no_display);
        EXPECT_FALSE(r.timed_out) << c.args[0];
        EXPECT_EQ(r.exit_code, 0) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
    }
    EXPECT_FALSE(box.exists("rec.kdm"));   // -REC was not acted on
}

TEST(Help, LookalikesStillStartTheProgram) {
    // Not help: the program starts as with any unknown option, here finds no display.
    e2e::Sandbox box;
    e2e::RunOptions no_display;
    no_display.video_driver = nullptr;
    for (const char* arg : {"-help", "--HELP", "--versions"}) {
        auto r = e2e::run(box, {arg}, no_display);
        EXPECT_EQ(r.exit_code, 1) << arg;
        EXPECT_NE(r.out.find("Graphics hardware not detected"), std::string::npos) << arg;
    }
}

}  // namespace

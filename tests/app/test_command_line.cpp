/*
 * Checks how the command line becomes something the program can act on, by tables of arguments and
 * expected results. One argument is sorted into a kind; a model argument yields the file to test
 * for, the model's name and the file to load; a line with --open is rewritten into plain arguments
 * plus a folder, which must then sort correctly in turn.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// -RUN, -REC and -ADAPTER: match by prefix, since their value follows in the same argument, while
// --help and --version must match whole. A bare -RUN still counts as Run, but -ADAPTER without its
// colon is ignored.
TEST(CommandLine, ArgumentKinds) {
    struct Case {
        const char* arg;
        startup::ArgKind kind;
    } cases[] = {
        {"-RUNtour.kdm", startup::ArgKind::Run},
        {"-RUN", startup::ArgKind::Run},
        {"-RECmy.kdm", startup::ArgKind::Rec},
        {"-ADAPTER:HERC", startup::ArgKind::Adapter},
        {"-ADAPTER", startup::ArgKind::Ignored},
        {"-run", startup::ArgKind::Ignored},     // options are upper case only
        {"-Rec", startup::ArgKind::Ignored},
        {"-", startup::ArgKind::Ignored},
        {"plan", startup::ArgKind::Model},
        {"c:\\work\\plan", startup::ArgKind::Model},
        {"--help", startup::ArgKind::Help},
        {"--version", startup::ArgKind::Version},
        {"--HELP", startup::ArgKind::Ignored},   // exactly as written, like the others
        {"-help", startup::ArgKind::Ignored},
        {"--helpme", startup::ArgKind::Ignored},
        {"--version=1", startup::ArgKind::Ignored},
        {"-h", startup::ArgKind::Ignored},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind, startup::classify(c.arg)) << c.arg;
}

// The name is the last path part cut at its first dot, so a.b.c gives a; a drive prefix stays. The
// existence test keeps a typed extension, but the loaded file takes .MOD in its place, still in
// the typed folder.
TEST(CommandLine, ModelNames) {
    struct Case {
        const char* arg;
        const char* tested;   // opened for the existence test
        const char* name;     // model name afterwards
        const char* loaded;   // file the load reads
    } cases[] = {
        {"abc", "abc.mod", "abc", "abc.MOD"},
        {"abc.xyz", "abc.xyz", "abc", "abc.MOD"},
        {"c:\\work\\plan", "c:\\work\\plan.mod", "plan", "c:\\work\\plan.MOD"},
        {"..\\models\\plan.mod", "..\\models\\plan.mod", "plan", "..\\models\\plan.MOD"},
        {"./models/plan.mod", "./models/plan.mod", "plan", "./models/plan.MOD"},
        {"a.b.c", "a.b.c", "a", "a.MOD"},
        {"plan.", "plan.", "plan", "plan.MOD"},
        {"c:plan", "c:plan.mod", "c:plan", "c:plan.MOD"},
        // A dot in a directory neither stops ".mod" nor cuts the name.
        {"..\\models\\plan", "..\\models\\plan.mod", "plan", "..\\models\\plan.MOD"},
        {"v1.2/plan", "v1.2/plan.mod", "plan", "v1.2/plan.MOD"},
    };
    for (const auto& c : cases) {
        char tested[startup::ModelNameSize], name[startup::ModelNameSize],
            loaded[startup::ModelNameSize];
        ASSERT_TRUE(startup::tested_name(c.arg, tested, sizeof tested)) << c.arg;
        EXPECT_STREQ(tested, c.tested);
        startup::cut_model_name(c.arg, name, loaded);
        EXPECT_STREQ(name, c.name) << c.arg;
        EXPECT_STREQ(loaded, c.loaded) << c.arg;
    }
}

TEST(CommandLine, LongestModelNameThatFits) {
    char out[startup::ModelNameSize];
    const std::string fits(startup::ModelNameSize - 5, 'a');   // + ".mod" + terminator
    ASSERT_TRUE(startup::tested_name(fits.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), fits + ".mod");
    EXPECT_FALSE(startup::tested_name((fits + "a").c_str(), out, sizeof out));
    // With a dot nothing is appended, so the whole buffer may be used.
    const std::string dotted = std::string(startup::ModelNameSize - 6, 'a') + ".xyz1";
    EXPECT_TRUE(startup::tested_name(dotted.c_str(), out, sizeof out));
    EXPECT_FALSE(startup::tested_name((dotted + "2").c_str(), out, sizeof out));
    // Fits as given, but cut at a late dot the loaded name + ".MOD" would not.
    const std::string late_dot = std::string(startup::ModelNameSize - 4, 'a') + ".x";
    // With its terminator the argument takes ModelNameSize - 1 bytes, but the part before the dot
    // plus .MOD and terminator needs ModelNameSize + 1.
    EXPECT_FALSE(startup::tested_name(late_dot.c_str(), out, sizeof out));
}

}  // namespace

// The first --open puts its file name ahead of the other arguments and hands back the folder
// apart; a second one only drops out, leaving its path in place. Without a file the folder is
// HOME, and a path ending in a slash is refused.
TEST(CommandLine, OpenTakesTheModelOutOfItsFolder) {
    setenv("HOME", "/home/someone", 1);
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> args;
        std::string folder;
        bool ok;
    } cases[] = {
        {{"kadro", "--open", "/data/cars/BUYCAR.MOD"}, {"kadro", "BUYCAR.MOD"}, "/data/cars", true},
        {{"kadro", "--open", "plan.mod"}, {"kadro", "plan.mod"}, "", true},
        {{"kadro", "--open", "/plan.mod"}, {"kadro", "plan.mod"}, "/", true},
        {{"kadro", "-RUNa.kdm", "other", "--open", "m/x.mod"}, {"kadro", "x.mod", "-RUNa.kdm", "other"}, "m", true},
        {{"kadro", "--open", "m/-RECplan.mod"}, {"kadro", "./-RECplan.mod"}, "m", true},  // no option
        {{"kadro", "--open", "a/x.mod", "--open", "b/y.mod"}, {"kadro", "x.mod", "b/y.mod"}, "a", true},
        {{"kadro", "--open"}, {"kadro"}, "/home/someone", true},
        {{"kadro", "--open", "models/"}, {}, "", false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        std::string folder;
        const bool ok = startup::open_arguments(int(c.argv.size()), const_cast<char**>(c.argv.data()), args, folder);
        EXPECT_EQ(ok, c.ok) << c.argv.back();
        if (!ok) continue;
        EXPECT_EQ(args, c.args) << c.argv.back();
        EXPECT_EQ(folder, c.folder) << c.argv.back();
        // The file name must still sort as a model once its folder is gone: -RECplan.mod alone
        // would be Rec, hence the ./ before it. A list without arguments is checked with a lone
        // dash instead.
        EXPECT_EQ(startup::classify(args.size() > 1 ? args[1].c_str() : "-"),
                  args.size() > 1 ? startup::ArgKind::Model : startup::ArgKind::Ignored);
    }
}

// The program as a desktop starts it: a model opened by its path (its folder becomes the
// working directory), the language of the locale, macro problems on standard error, and
// in a real X window the title, the icon and the mouse wheel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "support/e2e.h"
#include "support/xwindow.h"

namespace {

const char* const Plan =
    "KADRO 3+\r\nModel \"Plan\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Goal\" @0,0 \"\"\r\n  use: undef\r\n  conn( @1,0 @1,1 )\r\n]\r\n"
    "[ \"Cost\" @1,0 \"\"\r\n  use: undef\r\n]\r\n[ \"Risk\" @1,1 \"\"\r\n  use: undef\r\n]\r\n)\r\n";

std::string config(int language, const char* printer_output) {
    return "KADRO 3+ config file\n2," + std::to_string(language) + "\n10,'" + printer_output + "'\n";
}

// The report without its first line (the date and time).
std::string undated(const std::string& report) {
    const auto end = report.find('\n');
    return end == std::string::npos ? "" : report.substr(end + 1);
}

TEST(OpenOption, StartsInTheModelsFolderWithItsSettingsAndSavesThere) {
    e2e::Sandbox box(config(1, "here.pcx").c_str());
    mkdir(box.path("models").c_str(), 0755);
    box.write("models/PLAN.MOD", Plan);
    box.write("models/kd.cnf", config(1, "there.pcx"));
    // Rename the goal, print the whole screen, a report, quit saving the change.
    box.write("go.kdm", "<0>x<aM><f2>Zed<rt><af9><rt><rt><f0><rt><aX><rt><rt>");
    const e2e::Result r = e2e::run(box, {"-RUN" + box.path("go.kdm"), "--open", "models/PLAN.MOD"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_NE(box.read("models/PLAN.MOD").find("\"GoalZed\" @0,0"), std::string::npos)
        << box.read("models/PLAN.MOD");
    EXPECT_TRUE(box.exists("models/there.pcx"));  // the printer of the model's kd.cnf
    EXPECT_TRUE(box.exists("models/kd.out"));
    for (const char* name : {"PLAN.MOD", "here.pcx", "there.pcx", "kd.out"})
        EXPECT_FALSE(box.exists(name)) << name << " landed in the starting folder";
}

// A file name is no option: opening "-RECplan.mod" loads it and deletes nothing.
TEST(OpenOption, AFileNamedLikeAnOptionIsTheModel) {
    e2e::Sandbox box;
    mkdir(box.path("m").c_str(), 0755);
    box.write("m/plan.mod", Plan);
    box.write("m/-RECplan.mod", Plan);
    box.write("go.kdm", "<0>x<f0><rt>");
    const e2e::Result r = e2e::run(box, {"-RUN" + box.path("go.kdm"), "--open", "m/-RECplan.mod"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(box.read("m/plan.mod"), Plan);
    EXPECT_NE(box.read("m/kd.out").find("-RECplan"), std::string::npos) << box.read("m/kd.out");
}

// A file manager's names are UTF-8; inside, as every name the load dialog lists, they are
// code page 437: the report names the model in the code page, and a save finds the file.
TEST(OpenOption, AModelNamedOutsideAsciiIsNamedInTheCodePage) {
    e2e::Sandbox box;
    mkdir(box.path("m").c_str(), 0755);
    box.write("m/P\u00e4\u00e4t\u00f6s.MOD", Plan);
    box.write("go.kdm", "<0>x<aM><f2>Zed<rt><f0><rt><aX><rt><rt>");
    const e2e::Result r = e2e::run(box, {"-RUN" + box.path("go.kdm"), "--open", "m/P\u00e4\u00e4t\u00f6s.MOD"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(box.read("m/kd.out").find("File        P\x84\x84t\x94s\r\n"), std::string::npos)
        << box.read("m/kd.out");
    EXPECT_NE(box.read("m/P\u00e4\u00e4t\u00f6s.MOD").find("\"GoalZed\""), std::string::npos);
}

TEST(OpenOption, WithoutAPathStartsAtHome) {
    e2e::Sandbox box;
    mkdir(box.path("home").c_str(), 0755);
    box.write("go.kdm", "<0>x<f0><rt>");  // a report where the run is
    e2e::RunOptions options;
    options.env = {"HOME=" + box.path("home")};
    const e2e::Result r = e2e::run(box, {"-RUN" + box.path("go.kdm"), "--open"}, options);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(box.exists("home/kd.out"));
    EXPECT_FALSE(box.exists("kd.out"));
}

TEST(OpenOption, AMissingPathOrFolderIsAnError) {
    e2e::Sandbox box;
    const e2e::Result gone = e2e::run(box, {"--open", "nowhere/PLAN.MOD"});
    EXPECT_EQ(gone.exit_code, 1);
    EXPECT_NE(gone.err.find("nowhere"), std::string::npos) << gone.err;
    const e2e::Result folder_only = e2e::run(box, {"--open", "models/"});
    EXPECT_EQ(folder_only.exit_code, 1);
    EXPECT_NE(folder_only.err.find("--open"), std::string::npos) << folder_only.err;
}

// Each run writes the model report; runs in the same language write the same report.
TEST(Locale, ChoosesTheLanguageWhenKdCnfNamesNone) {
    struct Case {
        const char* kd_cnf;  // nullptr: none
        std::vector<std::string> env;
        const char* language;  // of the report
    } cases[] = {
        {nullptr, {}, "en"},
        {nullptr, {"LANG=fi_FI.UTF-8"}, "fi"},
        {nullptr, {"LANG=sv_SE.UTF-8"}, "sv"},
        {nullptr, {"LANG=de_DE.UTF-8"}, "en"},
        {nullptr, {"LANG=fil_PH.UTF-8"}, "en"},  // Filipino: the language is "fil", not "fi"
        {nullptr, {"LANG=fi"}, "fi"},
        {nullptr, {"LANG=sv_FI@euro"}, "sv"},
        {nullptr, {"LANG=sv_SE.UTF-8", "LC_MESSAGES=fi_FI"}, "fi"},
        {nullptr, {"LC_MESSAGES=fi_FI", "LC_ALL=C"}, "en"},
        {nullptr, {"LANG=fi_FI", "LC_ALL="}, "fi"},  // an empty one does not count
        {"KADRO 3+ config file\n", {"LANG=sv_SE"}, "sv"},  // a header only names none
        {"KADRO 3+ config file\n2,7\n", {"LANG=sv_SE"}, "sv"},  // nor does one out of range
        {"KADRO 3+ config file\n2,1\n", {"LANG=fi_FI"}, "en"},  // kd.cnf wins
        {"KADRO 3+ config file\n2,0\n", {}, "fi"},
        {"KADRO 3+ config file\n2,2\n", {"LC_ALL=fi_FI"}, "sv"},
    };
    std::string reports[3];  // fi, en, sv: from the kd.cnf cases that name their language
    const auto report = [](const char* kd_cnf, const std::vector<std::string>& env) {
        e2e::Sandbox box(kd_cnf);
        box.write("PLAN.MOD", Plan);
        box.write("go.kdm", "<0>x<f0><rt>");
        e2e::RunOptions options;
        options.env = env;
        const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "PLAN"}, options);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return undated(box.read("kd.out"));
    };
    for (int language = 0; language < 3; ++language)
        reports[language] =
            report(("KADRO 3+ config file\n2," + std::to_string(language) + "\n").c_str(), {});
    ASSERT_NE(reports[0], reports[1]);
    ASSERT_NE(reports[1], reports[2]);
    ASSERT_NE(reports[0], reports[2]);
    for (const Case& c : cases) {
        const int want = std::string(c.language) == "fi" ? 0 : std::string(c.language) == "en" ? 1 : 2;
        std::string env;
        for (const std::string& e : c.env) env += e + " ";
        EXPECT_EQ(report(c.kd_cnf, c.env), reports[want]) << (c.kd_cnf ? c.kd_cnf : "no kd.cnf, ") << env;
    }
}

TEST(MacroProblems, AreNamedOnStandardErrorAndTheRunGoesOn) {
    e2e::Sandbox box;
    box.write("PLAN.MOD", Plan);
    const e2e::Result missing = e2e::run(box, {"-RUNmissing.kdm", "PLAN"});
    EXPECT_EQ(missing.exit_code, 0);
    EXPECT_NE(missing.err.find("cannot open the macro file missing.kdm: No such file"), std::string::npos)
        << missing.err;

    // F10 written as "f10": skipped, the rest plays (the report of <f0> is written).
    box.write("go.kdm", "<0>x\n<f10><rt>\n<f0><rt>\n");
    const e2e::Result unknown = e2e::run(box, {"-RUNgo.kdm", "PLAN"});
    EXPECT_EQ(unknown.exit_code, 0);
    EXPECT_NE(unknown.err.find("go.kdm, line 2: unknown key name <f10>"), std::string::npos) << unknown.err;
    EXPECT_TRUE(box.exists("kd.out"));

    box.write("cut.kdm", "<0>x\n\n<f0 1234567890>\n");
    const e2e::Result cut = e2e::run(box, {"-RUNcut.kdm", "PLAN"});
    EXPECT_EQ(cut.exit_code, 0);
    EXPECT_NE(cut.err.find("cut.kdm, line 3: \"<f0 1234567\" has no \">\" within 10 bytes"), std::string::npos)
        << cut.err;
}

// --- a real X window ----------------------------------------------------------------------

// A goal over thirty alternatives: more rows than the hierarchy view shows.
std::string tall_model() {
    std::string conn, elements;
    for (int i = 0; i < 30; ++i) {
        conn += " @1," + std::to_string(i);
        elements += "[ \"A" + std::to_string(i) + "\" @1," + std::to_string(i) + " \"\"\r\n  use: undef\r\n]\r\n";
    }
    return "KADRO 3+\r\nModel \"Tall\"\r\nConvmode: Noconv\r\n(\r\n[ \"Goal\" @0,0 \"\"\r\n  use: undef\r\n"
           "  conn(" + conn + " )\r\n]\r\n" + elements + ")\r\n";
}

// The numbers after "=" in an xprop line.
std::vector<unsigned long> numbers(const std::string& line) {
    std::vector<unsigned long> out;
    const auto at = line.find('=');
    if (at == std::string::npos) return out;
    std::stringstream s(line.substr(at + 1));
    for (std::string item; std::getline(s, item, ',');) out.push_back(std::stoul(item));
    return out;
}

TEST(RealWindow, TitleFollowsTheModelTheIconIsTheProgramsAndTheWheelScrolls) {
    for (const char* p : {"Xvfb", "xdotool", "xprop", "convert"})
        if (!xwindow::have(p)) GTEST_SKIP() << "needs " << p;
    e2e::Sandbox box;
    box.write("TALL.MOD", tall_model());
    xwindow::XRun run;
    ASSERT_TRUE(run.start_server()) << "Xvfb did not start";
    ASSERT_TRUE(run.start_program({KADRO_BINARY, "TALL"}, box.dir)) << "no window appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(run.title(), "KADRO");  // the title screen: no model yet

    // The icon: 48 x 48 ARGB, pixel for pixel the installed icon.
    const std::vector<unsigned long> icon = numbers(run.property("_NET_WM_ICON"));
    ASSERT_EQ(icon.size(), 2u + 48 * 48);
    EXPECT_EQ(icon[0], 48u);
    EXPECT_EQ(icon[1], 48u);
    e2e::Sandbox tools;
    const e2e::Result rgba = e2e::run_program(
        "/usr/bin/convert", tools, {std::string(KADRO_SOURCE_DIR) + "/packaging/kadro.png", "-depth", "8", "rgba:-"});
    ASSERT_EQ(rgba.out.size(), 48u * 48 * 4);
    int differing = 0;
    for (int i = 0; i < 48 * 48; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(rgba.out.data()) + 4 * i;
        const unsigned long argb = (unsigned long)p[3] << 24 | p[0] << 16 | p[1] << 8 | p[2];
        differing += icon[2 + i] != argb;
    }
    EXPECT_EQ(differing, 0);

    run.keys("Escape");  // past the title screen: the model is loaded
    EXPECT_EQ(run.title(), "KADRO \u2013 TALL");

    // Five notches down over the view scroll it by five rows, so the first row shown is
    // position 5: a click there and a name typed make an element at (0, 5), not at the goal.
    run.keys("alt+m");
    run.wheel(60, 81, true, 5);
    run.click(60, 81);
    run.keys("F2 W Return");
    // Save under another name: the title follows.
    run.keys("F6 BackSpace BackSpace BackSpace BackSpace T A L L E R Return");
    EXPECT_EQ(run.title(), "KADRO \u2013 TALLER");
    run.keys("alt+x Return");
    EXPECT_EQ(run.wait_exit(), 0) << "the program did not end well";
    const std::string saved = box.read("TALLER.MOD");
    EXPECT_NE(saved.find("[ \"W\" @0,5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[ \"Goal\" @0,0"), std::string::npos) << saved;
}

// A small change (the cursor moving) reaches the window by a path of its own; what the
// window then shows must be what a whole repaint of it shows.
TEST(RealWindow, ASmallChangeShowsWhatAWholeRepaintShows) {
    for (const char* p : {"Xvfb", "xdotool", "import"})
        if (!xwindow::have(p)) GTEST_SKIP() << "needs " << p;
    e2e::Sandbox box;
    box.write("PLAN.MOD", Plan);
    xwindow::XRun run;
    ASSERT_TRUE(run.start_server()) << "Xvfb did not start";
    ASSERT_TRUE(run.start_program({KADRO_BINARY, "PLAN"}, box.dir)) << "no window appeared";
    e2e::Sandbox tools;
    const auto shot = [&] {
        return e2e::run_program("/usr/bin/import", tools,
                                {"-display", run.display, "-window", run.window, "-depth", "8", "rgb:-"})
            .out;
    };
    run.keys("Escape alt+m");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string before = shot();
    run.keys("Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string moved = shot();
    ASSERT_FALSE(moved.empty());
    EXPECT_NE(moved, before) << "the cursor did not move in the window";
    // Mapped again, the window is exposed and drawn whole.
    run.x("windowunmap --sync " + run.window);
    run.x("windowmap --sync " + run.window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(shot(), moved) << "the small change shows otherwise than a whole repaint";
    run.keys("alt+x Return");
    EXPECT_EQ(run.wait_exit(), 0);
}

}  // namespace

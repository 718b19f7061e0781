// The real program under the dummy video driver: edits made and undone (Ctrl+Z, "<cz>")
// or redone (Ctrl+Y, "<cy>") by macro, then saved. Each saved model is compared with the
// one a second run saves after making only the edits that should remain.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/pcx_picture.h"

namespace {

const char* const Cars =
    "KADRO 3+\r\nModel \"Cars\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Car\" @0,0 \"\"\r\n  use: pairwise\r\n  conn( @1,0 @1,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 2 )\r\n]\r\n"
    "[ \"Price\" @1,0 \"\"\r\n  use: pairwise\r\n  conn( @2,0 @2,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 3 )\r\n]\r\n"
    "[ \"Safety\" @1,1 \"\"\r\n  use: pairwise\r\n  conn( @2,0 @2,1 )\r\n  dirwg( 0 0 )\r\n"
    "  comp( 4 )\r\n]\r\n"
    "[ \"Compact\" @2,0 \"\"\r\n  use: undef\r\n  attrib( [ \"Price\" 8000 ] )\r\n]\r\n"
    "[ \"Estate\" @2,1 \"\"\r\n  use: undef\r\n  attrib( [ \"Price\" 15000 ] )\r\n]\r\n"
    ")\r\n";

// The same with the goal weighted directly.
std::string direct_cars() {
    std::string m = Cars;
    m.replace(m.find("use: pairwise"), 13, "use: direct");
    m.replace(m.find("dirwg( 0 0 )"), 12, "dirwg( 0.5 0.5 )");
    return m;
}

// The model file the run saves as OUT after `keys` (then it quits).
std::string saved_after(const std::string& model, const std::string& keys) {
    e2e::Sandbox box;
    box.write("CARS.MOD", model);
    box.write("go.kdm", "<0>" + keys + "\n<f6><bs*8>OUT<rt><aX><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "CARS"});
    if (r.timed_out || r.exit_code != 0 || !box.exists("OUT.MOD")) return "no saved model: " + r.out + r.err;
    return box.read("OUT.MOD");
}

// Rename the goal, create Van beside it, connect Van to Price.
const std::string Rename = "<aM><f2><bs*8>Auto<rt>";
const std::string Create = "<dn><dn><f2>Van<rt>";
const std::string Connect = "<f4><ri><up><up><rt><es>";

struct Case {
    const char* what;
    bool direct;
    std::string keys, expected;
};

TEST(Undo, EditsUndoneAndRedoneSaveTheModelOfTheEditsThatRemain) {
    const std::vector<Case> cases = {
        {"two of three edits of the main window undone", false,
         Rename + Create + Connect + "<cz><cz>", Rename},
        {"redo after two undos", false, Rename + Create + Connect + "<cz><cz><cy>", Rename + Create},
        {"a new change after an undo drops the redo", false,
         Rename + Create + "<cz><f2>Bus<rt><cy>", Rename + "<dn><dn><f2>Bus<rt>"},
        {"a deleted element comes back with its links and its parent's judgement", false,
         "<aM><ri><f8><cz>", ""},
        {"a moved element goes back with its links", false, "<aM><ri><dn><f3><dn><dn><rt><cz>", ""},
        {"a judgement undone in the window", false, "<aP><aP>5<cz><es>", "<aP><aP><es>"},
        {"a judgement undone after closing the window, with what closing stored", false,
         "<aP><aP>5<es><cz>", ""},
        {"a direct-weight change undone in the window", true, "<aP><aP><up*3><cz><es>",
         "<aP><aP><up*2><es>"},
        {"a weight's number typed, undone as one step", true, "<aP><aP><aG><bs*5>0.3<cz><es>",
         "<aP><aP><aG><es>"},
        {"a rating undone after its window closed", false, "<aP><ri><aR><bs*8>7<es><cz>", ""},
        {"a value-function field undone in the window", false,
         "<aP><ri><aP><aV><bs*10>20000<rt><cz><es>", "<aP><ri><aP><aV><es>"},
        {"a title undone in the main window", false, "<aO>Family<rt><cz>", ""},
        {"a load starts an empty history", false, Rename + "<f5><rt><rt><cz>", Rename},
        {"windows opened and closed make no step", false,
         Rename + "<aP><aP><es><ri><aR><es><af2><es><aO><es><cz>", ""},
    };
    // Every run takes a second or so; they run side by side.
    std::vector<std::future<std::string>> got, want;
    for (const Case& c : cases) {
        const std::string model = c.direct ? direct_cars() : std::string(Cars);
        got.push_back(std::async(std::launch::async, saved_after, model, c.keys));
        want.push_back(std::async(std::launch::async, saved_after, model, c.expected));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string expected = want[i].get();
        EXPECT_EQ(got[i].get(), expected) << cases[i].what;
        EXPECT_EQ(expected.rfind("KADRO 3+", 0), 0u) << cases[i].what << ": " << expected;
    }
}

// Random edits through the windows as a user makes them, with undos and redos among them;
// then everything undone saves the model as loaded, and everything redone as edited. An
// edit that bypassed the history, or a step recorded wrongly, would show in the file.
TEST(Undo, RandomEditsThroughTheWindowsAllUndoneAndAllRedone) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/BUYCAR.MOD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string model = text.str();
    // "@" a number, "#" a digit. A judgement that completes a matrix opens a box: Enter.
    const std::vector<std::string> snippets = {
        "<ri>", "<le>", "<dn>", "<up>", "<aM><f2><bs*8>R@<rt>", "<aM><f2>N@<rt>", "<aM><f8>",
        "<aM><f7>", "<aM><f4><dn><rt><es>", "<aM><f4><up><rt><es>", "<aM><f3><dn><rt>",
        "<aM><f3><ri><rt>", "<aP><aP>#<rt><es>", "<aP><aP>#<tb>#<rt><es>", "<aP><aP><aD><up*2><es>",
        "<aP><aP><aD><aG><bs*6>0.#<es>", "<aP><aP><aV><bs*10>#0<rt><rt><es>", "<aP><aR><bs*8>#<es>",
        "<aP><aR><dn><bs*8>##<es>", "<af2>d@<es>", "<aO>T@<rt>", "<aE><aV><aB><es><es>", "<cz>",
        "<cz>", "<cy>", "<aP><aP>#<cz><rt><es>", "<aP><aP><aD><up*2><cz><es>"};
    const std::string back = "<rt><es><rt><es><es><es><aM>";  // to a menu, whatever is open
    std::mt19937 random(30);
    struct Run {
        std::string keys;
        std::future<std::string> base, edited, undone, redone;
    };
    std::vector<Run> runs(4);
    for (Run& r : runs) {
        const int n = 20 + int(random() % 20);
        for (int i = 0; i < n; ++i) {
            for (char c : snippets[random() % snippets.size()]) {
                if (c == '@') r.keys += std::to_string(i);
                else if (c == '#') r.keys += char('1' + random() % 9);
                else r.keys += c;
            }
        }
        const auto run = [&model](std::string keys) {
            return std::async(std::launch::async, saved_after, model, keys);
        };
        r.base = run(back);
        r.edited = run(r.keys + back + "<cy*150>");
        r.undone = run(r.keys + back + "<cz*150>");
        r.redone = run(r.keys + back + "<cz*150><cy*150>");
    }
    for (Run& r : runs) {
        const std::string base = r.base.get(), edited = r.edited.get();
        ASSERT_EQ(base.rfind("KADRO 3+", 0), 0u) << base;
        EXPECT_NE(edited, base) << r.keys;
        EXPECT_EQ(r.undone.get(), base) << r.keys;
        EXPECT_EQ(r.redone.get(), edited) << r.keys;
    }
}

// What a window holds but has not stored yet (typed text, marks, a choice) is the newest
// change: Ctrl+Z takes it back and leaves the steps alone; Ctrl+Y keeps it.
TEST(Undo, TypingNotYetStoredIsTakenBackBeforeAnyStep) {
    const std::vector<Case> cases = {
        {"a value-function field", false, Rename + "<aP><ri><aP><aV><bs*10>20000<cz><rt><es>",
         Rename + "<aP><ri><aP><aV><es>"},
        {"the title dialog", false, Rename + "<aO>Family<cz><rt>", Rename},
        {"a rating", false, Rename + "<aP><ri><aR><bs*8>7<cz><es>", Rename + "<aP><ri><aR><es>"},
        {"a mark of the visible elements", false, Rename + "<aA><aC><aS> <cz><es>",
         Rename + "<aA><aC><aS><es>"},
        {"a conversion mode chosen", false, Rename + "<aE><aV><aA><cz><es>", Rename + "<aE><aV><es>"},
        {"the second Ctrl+Z undoes the step before", false, Rename + "<aO>Family<cz><cz><rt>", ""},
        {"Ctrl+Y keeps the typing", false, Rename + "<cz><aO>Family<cy><rt>", "<aO>Family<rt>"},
    };
    std::vector<std::future<std::string>> got, want;
    for (const Case& c : cases) {
        got.push_back(std::async(std::launch::async, saved_after, std::string(Cars), c.keys));
        want.push_back(std::async(std::launch::async, saved_after, std::string(Cars), c.expected));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i].get(), want[i].get()) << cases[i].what;
}

// A bar changed is in the model before the next key: F6 with the window open saves it, and
// F5 asks to save it first instead of loading over it.
TEST(Undo, BarsChangedInAnOpenWindowAreUnsavedWork) {
    const std::string changed = saved_after(direct_cars(), "<aP><aP><up*3><es>");
    ASSERT_EQ(changed.rfind("KADRO 3+", 0), 0u) << changed;
    ASSERT_NE(changed, saved_after(direct_cars(), "")) << "the bars changed nothing";
    EXPECT_EQ(saved_after(direct_cars(), "<aP><aP><up*3><f5><rt><es><es>"), changed)
        << "F5 loaded over the bars without asking";

    e2e::Sandbox box;
    box.write("CARS.MOD", direct_cars());
    box.write("go.kdm", "<0><aP><aP><up*3><f6><bs*8>OPEN<rt><es><f6><bs*8>CLOSED<rt><aX><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "CARS"});
    ASSERT_FALSE(r.timed_out);
    ASSERT_TRUE(box.exists("OPEN.MOD")) << r.out << r.err;
    EXPECT_EQ(box.read("OPEN.MOD"), box.read("CLOSED.MOD")) << "F6 saved the weights of before";
}

// An undo inside a window shows its result there at once: the whole screen printed after a
// change and its undo is the screen printed before the change.
TEST(Undo, InsideAWindowTheScreenIsAsBeforeTheChange) {
    const struct {
        const char* window;
        std::string before, change;
    } cases[] = {
        {"PRIORITIES, a judgement", "<aP><aP>", "5<cz>"},
        {"PRIORITIES, a value-function field", "<aP><ri><aP><aV>", "<bs*10>20000<rt><cz>"},
        {"the ratings window, a rating stored before it opened", "<aP><ri><aR>", "<bs*8>7<es><aR><cz>"},
        {"the descriptions window, a description", "<af2>", "Cheap<cz>"},
        {"the title dialog, a title stored before it opened", "<aO>", "Family<rt><aO><cz>"},
        {"the main window, a deletion", "<aM><ri>", "<f8><cz>"},
        {"the conversion modes, a mode chosen before they opened", "<aE><aV>", "<aA><es><aV><cz>"},
        {"the visible elements, a mark stored before they opened", "<aA><aC><aS>", " <es><aS><cz>"},
    };
    const auto print = [](const char* file) { return "<af9><bs*12>" + std::string(file) + "<rt><rt>"; };
    std::vector<std::future<std::pair<std::string, std::string>>> runs;
    for (const auto& c : cases) {
        const std::string keys = c.before + print("A.PCX") + c.change + print("B.PCX");
        runs.push_back(std::async(std::launch::async, [keys] {
            e2e::Sandbox box("KADRO 3+ config file\n2,1\n10,'x.pcx'\n");
            box.write("CARS.MOD", Cars);
            box.write("go.kdm", "<0>" + keys + "\n");
            e2e::run(box, {"-RUNgo.kdm", "CARS"});
            return std::make_pair(box.read("A.PCX"), box.read("B.PCX"));
        }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto [before, after] = runs[i].get();
        pcx_picture::Picture a, b;
        ASSERT_TRUE(pcx_picture::decode(before, a)) << cases[i].window;
        ASSERT_TRUE(pcx_picture::decode(after, b)) << cases[i].window;
        EXPECT_TRUE(a.pixel == b.pixel) << cases[i].window;
    }
}

// Undoing back to the saved model leaves it unchanged: Quit asks nothing more, so the keys
// after it find no program (the question would have taken Esc, and the save a new name).
TEST(Undo, UndoingBackToTheSavedModelLeavesNothingToSave) {
    const struct {
        const char* what;
        std::string undo;
        bool asked;
    } cases[] = {
        {"back to the saved point", "<cz>", false},
        {"past it", "<cz><cz>", true},
        {"not back", "", true},
    };
    for (const auto& c : cases) {
        e2e::Sandbox box;
        box.write("CARS.MOD", Cars);
        box.write("go.kdm", "<0>" + Rename + "<f6><rt>" + Create + c.undo +
                                "<aX><rt><es><f6><bs*8>ASKED<rt><aX><rt><rt>\n");
        const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "CARS"});
        ASSERT_FALSE(r.timed_out) << c.what;
        EXPECT_EQ(box.exists("ASKED.MOD"), c.asked) << c.what << r.out << r.err;
        EXPECT_NE(box.read("CARS.MOD").find("\"Auto\""), std::string::npos) << c.what;
    }
}

}  // namespace

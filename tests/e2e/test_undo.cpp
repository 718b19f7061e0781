// The real program under the dummy video driver: edits made and undone (Ctrl+Z, "<cz>")
// or redone (Ctrl+Y, "<cy>") by macro, then saved. Each saved model is compared with the
// one a second run saves after making only the edits that should remain.
#include <gtest/gtest.h>

#include <future>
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

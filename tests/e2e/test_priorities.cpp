// The real program and the PRIORITIES window: a comparison matrix entered by keys in a
// macro (headless), and one pair entered by the mouse in a real X window (Xvfb and
// xdotool), each saved and read back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"
#include "support/xwindow.h"

namespace {

// A goal over four criteria, nothing compared yet.
const char* const Four =
    "KADRO 3+\r\nModel \"Four\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Goal\" @0,0 \"\"\r\n  use: undef\r\n  conn( @1,0 @1,1 @1,2 @1,3 )\r\n]\r\n"
    "[ \"C1\" @1,0 \"\"\r\n  use: undef\r\n]\r\n"
    "[ \"C2\" @1,1 \"\"\r\n  use: undef\r\n]\r\n"
    "[ \"C3\" @1,2 \"\"\r\n  use: undef\r\n]\r\n"
    "[ \"C4\" @1,3 \"\"\r\n  use: undef\r\n]\r\n)\r\n";

// Judgements consistent with the weights 2, 8, 1, 4 (sum 15), in the order "Next" visits
// the pairs: (1,2) C2 4 times C1, (1,3) 2, (1,4) C4 twice C1, (2,3) 8, (2,4) 2, (3,4) C4 4.
// The file lists the pairs (1,2) (1,3) (2,3) (1,4) (2,4) (3,4).
const char* const SavedComp = "  comp( -4 2 8 -2 2 -4 )";

// Four with the goal weighted by `use` and holding `record` after its links.
std::string four_with(const std::string& use, const std::string& record) {
    std::string model = Four;
    const std::string conn = "conn( @1,0 @1,1 @1,2 @1,3 )\r\n";
    model.replace(model.find("use: undef"), 10, "use: " + use);
    model.insert(model.find(conn) + conn.size(), "  " + record + "\r\n");
    return model;
}

std::string line_with(const std::string& text, const std::string& start) {
    std::size_t p = text.find(start);
    if (p == std::string::npos) return "";
    return text.substr(p, text.find('\r', p) - p);
}

// The saved model read back and its top element's weights computed, then `check` of it.
template <class Check>
void check_saved_top(const std::string& text, Check check) {
    model::Model m;
    model::init_model(m);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0);
    model::Element* top = model::element_at(m, 0, 0);
    if (top && model::validate_weights(*top) == 1)
        check(*top);
    else
        ADD_FAILURE() << "no top element with usable weights";
    model::clear_model(m);
}

// The goal of the saved file: its comparisons, and the weights they give.
void check_saved(const std::string& text) {
    SCOPED_TRACE(text);
    EXPECT_EQ(line_with(text, "  comp("), SavedComp);
    EXPECT_EQ(line_with(text, "  use: pairwise"), "  use: pairwise");
    // Closing stored the direct-weights editor, untouched and so equal weights.
    EXPECT_EQ(line_with(text, "  dirwg("), "  dirwg( 0.25 0.25 0.25 0.25 )");
    check_saved_top(text, [](const model::Element& goal) {
        const float expected[4] = {2 / 15.0f, 8 / 15.0f, 1 / 15.0f, 4 / 15.0f};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(goal.pairwise_weight[k], expected[k], 1e-5f) << k;
        EXPECT_NEAR(goal.consistency, 0.0f, 1e-4f);
    });
}

TEST(Priorities, KeysEnterAFullMatrixThatIsSaved) {
    e2e::Sandbox box;
    box.write("FOUR.MOD", Four);
    box.write("go.kdm",
              "<0>@ PRIORITIES menu, its Priorities item for the goal at the cursor\n"
              "<aP><aP>\n"
              "@ a step, its side where j is preferred, Enter for the next missing pair\n"
              "4Y<rt>2<rt>2y<rt>8<rt>2<rt>4y\n"
              "@ close; quit: yes; not saved, save now: yes\n"
              "<es><aX><rt><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "FOUR"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    check_saved(box.read("FOUR.MOD"));
}

// A load while the window is open rebuilds the screen: the window opens again for the
// element at the cursor of the loaded model and takes judgements there.
TEST(Priorities, LoadWhileOpenReopensTheWindow) {
    e2e::Sandbox box;
    box.write("FOUR.MOD", Four);
    box.write("go.kdm",
              "<0><aP><aP>3\n"
              "@ load the file again (the 3 is not kept); then a judgement in the new window\n"
              "<f5><rt><rt>5\n"
              "<es><aX><rt><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "FOUR"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string text = box.read("FOUR.MOD");
    EXPECT_EQ(line_with(text, "  comp("), "  comp( 5 0 0 0 0 0 )") << text;
}

// Direct weights as a file may hold them, not fractions: opening and closing the window
// (a change is then counted, so the quit asks to save) keeps their proportions.
TEST(Priorities, OpeningAndClosingKeepsDirectWeightsOfAFile) {
    e2e::Sandbox box;
    box.write("FOUR.MOD", four_with("direct", "dirwg( 40 25 15 20 )"));
    box.write("go.kdm", "<0><aP><aP><es><aX><rt><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "FOUR"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string text = box.read("FOUR.MOD");
    EXPECT_EQ(line_with(text, "  dirwg("), "  dirwg( 0.4 0.25 0.15 0.2 )") << text;
}

// The consistency lines of the weights reports in kd.out, in the order written.
std::vector<std::string> report_consistency(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t p = text.find("    CR = "); p != std::string::npos; p = text.find("    CR = ", p + 1))
        lines.push_back(text.substr(p + 4, text.find('\r', p) - p - 4));
    return lines;
}

// The example car model with Price/Comfort judged 9 for Comfort, then the hint followed:
// OK and the digit it names; a second hint has nothing left to name.
TEST(Priorities, FollowingTheHintMakesTheMatrixConsistent) {
    e2e::Sandbox box;
    std::filesystem::copy_file(std::string(KADRO_SOURCE_DIR) + "/examples/BUYCAR.MOD", box.path("BUYCAR.MOD"));
    box.write("go.kdm",
              "<0><aP><aP>\n"
              "@ Price / Comfort: extremely preferred, Comfort; report\n"
              "<ri>9Y<f0><rt>\n"
              "@ the hint, its box closed, its digit; report\n"
              "<aH><rt>4<f0><rt>\n"
              "@ again: no box this time, so F10 reports the window once more\n"
              "<aH><f0><rt>\n"
              "<es><aX><rt><rt>\n");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "BUYCAR"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(report_consistency(box.read("kd.out")),
              (std::vector<std::string>{"CR = 0.716  very inconsistent", "CR = 0.000  ", "CR = 0.000  "}));
    const std::string text = box.read("BUYCAR.MOD");
    EXPECT_EQ(line_with(text, "  comp("), "  comp( 2 4 2 2 1 -2 )") << text;
    check_saved_top(text, [](const model::Element& car) { EXPECT_LT(car.consistency, 0.1f); });
}

// --- a real X window ----------------------------------------------------------------------

TEST(Priorities, MouseEntersAPairInARealWindow) {
    if (!xwindow::have("Xvfb") || !xwindow::have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    e2e::Sandbox box;
    box.write("FOUR.MOD", Four);
    // The keys leave the last pair, (3,4), for the mouse.
    box.write("go.kdm", "<0><aP><aP>4Y<rt>2<rt>2y<rt>8<rt>2\n");
    xwindow::XRun run;
    ASSERT_TRUE(run.start_server()) << "Xvfb did not start";
    ASSERT_TRUE(run.start_program({KADRO_BINARY, "-RUNgo.kdm", "FOUR"}, box.dir)) << "no window appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the macro plays

    // The window is at (5,5); the matrix cells start at (264,84) in it. The cell of row 4,
    // column 3 chooses the pair (3,4); then step 4 on the scale and the Y option.
    run.click(5 + 264 + 10 * 2 + 5, 5 + 84 + 10 * 3 + 5);
    run.click(5 + 170 + 40, 5 + 220 + 10 * (9 - 4) + 4);
    run.click(5 + 30 + 20, 5 + 270 + 4);
    // Close, quit, save.
    run.keys("Escape alt+x Return Return");
    EXPECT_EQ(run.wait_exit(), 0) << "the program did not end well";
    check_saved(box.read("FOUR.MOD"));
}

}  // namespace

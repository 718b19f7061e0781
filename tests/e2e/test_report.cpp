// Text reports written by the real program under the dummy video driver: the file is read
// back the way a spreadsheet or an editor with a fixed-width font would read it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

// Goal 0.6 / 0.4 over Price and Comfort; Price 0.7 / 0.3 and Comfort 0.2 / 0.8 over the
// alternatives Alpha and Beta.
const char* const Cars =
    "KADRO 3+\r\nModel \"Cars\"\r\n(\r\n"
    "[ \"Goal\" @0,0 \"The goal\" use: direct conn( @1,0 @1,1 ) dirwg( 0.6 0.4 ) ]\r\n"
    "[ \"Price\" @1,0 \"\" use: direct conn( @2,0 @2,1 ) dirwg( 0.7 0.3 ) ]\r\n"
    "[ \"Comfort\" @1,1 \"\" use: direct conn( @2,0 @2,1 ) dirwg( 0.2 0.8 ) ]\r\n"
    "[ \"Alpha\" @2,0 \"Small and quick\" ]\r\n"
    "[ \"Beta\" @2,1 \"\" ]\r\n)\r\n";

e2e::Result run_macro(const e2e::Sandbox& box, const std::string& keys) {
    box.write("go.kdm", "<0>" + keys);
    e2e::RunOptions options;
    options.timeout_ms = 10000;
    return e2e::run(box, {"-RUNgo.kdm", "CARS"}, options);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "a line without CR LF at the end";
    return lines;
}

std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, '\t');) {
        const auto a = cell.find_first_not_of(' ');
        const auto b = cell.find_last_not_of(' ');
        cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return cells;
}

double number(const std::string& cell) {
    char* end = nullptr;
    const double v = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == 0) << "not a number: '" << cell << "'";
    return v;
}

TEST(ReportRuns, TabLayoutCompositeReportReadsBackAsColumns) {
    e2e::Sandbox box;
    box.write("CARS.MOD", Cars);
    // ANALYSIS, "Composite priorities" for the goal, the criteria as segments ("B"), Alt+F10,
    // "Add" (Enter).
    const auto r = run_macro(box, "x<aA><aC>B<af0><rt><es><aX><rt>");
    ASSERT_FALSE(r.timed_out) << r.out << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    ASSERT_TRUE(box.exists("kd.out"));
    const std::vector<std::string> lines = lines_of(box.read("kd.out"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("KADRO 3+  ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "COMPOSITE PRIORITIES");

    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "Priorities") ++at;
    ASSERT_LT(at + 4, lines.size());
    EXPECT_EQ(cells_of(lines[at + 2]), (std::vector<std::string>{"", "Alpha", "Beta"}));
    struct Row {
        const char* name;
        double alpha, beta;
    };
    const Row rows[] = {{"Price", 0.42, 0.18}, {"Comfort", 0.08, 0.32}};
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> cells = cells_of(lines[at + 3 + i]);
        ASSERT_EQ(cells.size(), 3u) << lines[at + 3 + i];
        EXPECT_EQ(cells[0], rows[i].name);
        EXPECT_NEAR(number(cells[1]), rows[i].alpha, 1e-5);
        EXPECT_NEAR(number(cells[2]), rows[i].beta, 1e-5);
    }
    EXPECT_EQ(lines[at + 5], "");
}

TEST(ReportRuns, ColumnarModelReportFromTheMenuLinesUpAndIsAppended) {
    e2e::Sandbox box;
    box.write("CARS.MOD", Cars);
    box.write("kd.out", "earlier\r\n");
    // F10 on the FILE menu, "Add" (Enter), quit.
    const auto r = run_macro(box, "x<f0><rt><aX><rt>");
    ASSERT_FALSE(r.timed_out) << r.out << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::vector<std::string> lines = lines_of(box.read("kd.out"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(lines[1], "MODEL REPORT");  // appended: no second preamble
    std::size_t at = 0;
    while (at < lines.size() && lines[at].rfind("    ----- ", 0) != 0) ++at;
    ASSERT_LT(at + 5, lines.size());
    // Every weight starts in the column of the "Weight" heading.
    const std::size_t weight = lines[at - 1].find("Weight");
    const char* const expected[] = {"1.000", "0.600", "0.400", "0.500", "0.500"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(lines[at + 1 + i]);
        EXPECT_EQ(lines[at + 1 + i].substr(weight, 5), expected[i]);
    }
    EXPECT_EQ(lines[at + 4].substr(lines[at - 1].find("Description"), 15), "Small and quick");
}

// Each window writes its own report; "Add" puts them one after the other under one
// preamble.
TEST(ReportRuns, EachWindowAddsItsOwnReport) {
    e2e::Sandbox box;
    box.write("CARS.MOD", Cars);
    const auto r = run_macro(box,
                             "x<aP><aP><f0><rt><es>"     // PRIORITIES window of the goal (direct)
                             "<ri><ri><aR><f0><rt><es>"  // ratings of Alpha
                             "<af2><af0><rt><es>"        // element descriptions, tabs
                             "<aX><rt>");
    ASSERT_FALSE(r.timed_out) << r.out << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::vector<std::string> lines = lines_of(box.read("kd.out"));
    std::vector<std::string> titles;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i + 1].empty() && i + 2 < lines.size() && lines[i + 2] == "Model") titles.push_back(lines[i]);
    EXPECT_EQ(titles, (std::vector<std::string>{"PRIORITIES - Direct", "PERFORMANCE OF ALTERNATIVE", "MODEL REPORT"}));
    const std::string text = box.read("kd.out");
    EXPECT_EQ(text.rfind("KADRO 3+  "), 0u);  // one preamble
    EXPECT_NE(text.find("    Price       0.600\r\n    Comfort     0.400\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    Price                                                   \r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("3   \tAlpha     \tAl    \t0.500   \tSmall and quick"), std::string::npos) << text;
}

}  // namespace

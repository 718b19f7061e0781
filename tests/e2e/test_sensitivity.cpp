// The real program opens the sensitivity analysis on the job-offer example: the third
// alternative's salary is varied through the chooser and the window printed to a PCX
// file, whose pixels show the choice, the caption and the present salary; and the
// analysis leaves the model it varies as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/e2e.h"
#include "support/pcx_picture.h"

namespace {

const char* const Config = "KADRO 3+ config file\n2,1\n10,'sens.pcx'\n";

std::string example(const char* name) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

e2e::Result run_keys(const e2e::Sandbox& box, const std::string& keys) {
    box.write("JOB.MOD", example("JOB.MOD"));
    box.write("go.kdm", "<0>" + keys);
    return e2e::run(box, {"-RUNgo.kdm", "JOB"});
}

// Window coordinates of the picture: F9 prints the interior inside the 3-pixel border.
constexpr int Border = 3;
constexpr int Text = 2, Selected = 3;  // colour roles: text, the Selected background
constexpr int X = 239, Y = 240, PW = 291, PH = 190;

TEST(Sensitivity, RatingOfTheThirdAlternativeChosenAndPrinted) {
    e2e::Sandbox box(Config);
    // ANALYSIS, the cursor onto Salary, the window, the third lower element, print.
    const e2e::Result r = run_keys(box, "<aA><ri><aS><dn><dn><f9><rt><rt><es>");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    pcx_picture::Picture p;
    ASSERT_TRUE(pcx_picture::decode(box.read("sens.pcx"), p));
    EXPECT_EQ(p.width, 624);
    EXPECT_EQ(p.height, 324);
    const auto at = [&](int x, int y) { return p.at(x - Border, y - Border); };
    // The chooser's third box (Hometown) highlighted, the first not.
    EXPECT_EQ(at(172, 30 + 12 * 5 + 5), Selected);
    EXPECT_NE(at(172, 30 + 12 * 3 + 5), Selected);
    EXPECT_TRUE(p.text_at(285 - Border, 265 - Border, "Salary of alternative Hometown", Text));
    // Hometown earns 3000 on the range 2500..5000: the present line a fifth of the way in.
    const int line = X + int(500.0 * PW / 2500.0);
    EXPECT_EQ(p.count(line - Border, Y - PH - Border, line - Border, Y - Border, Text), PH + 1);
    EXPECT_TRUE(p.text_at(X - 16 - Border, Y + 4 - Border, "2500", Text));
}

TEST(Sensitivity, LeavesTheWeightsAndRatingsItVariesAsTheyWere) {
    // The same save after the composite priorities (which make the stale direct weights
    // current) and after an analysis of every lower element of the goal and of Salary.
    e2e::Sandbox plain(Config), analysed(Config);
    const e2e::Result a = run_keys(plain, "<aA><aC><es><f6><rt>");
    const e2e::Result b = run_keys(analysed, "<aA><aS><dn*3><up><es><ri><aS><dn*2><es><f6><rt>");
    EXPECT_FALSE(a.timed_out);
    EXPECT_FALSE(b.timed_out);
    const std::string saved = plain.read("JOB.MOD");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(analysed.read("JOB.MOD"), saved);
}

}  // namespace

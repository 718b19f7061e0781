// The real program opens the priority plane on the job-offer example, puts the salary on
// the x axis and the commute (a decreasing value function) on the y axis, and prints the
// window to a PCX file, whose pixels show the caption, the inverted axis and each
// alternative's square where its two ratings put it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/e2e.h"
#include "support/pcx_picture.h"

namespace {

std::string example(const char* name) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr int Border = 3;  // F9 prints the interior inside the window's 3-pixel border
constexpr int Text = 2;
constexpr int Ox = 124, Oy = 270, XSpan = 296, YSpan = 210;

TEST(Plane, SalaryAgainstCommuteOnTheJobOffers) {
    e2e::Sandbox box("KADRO 3+ config file\n2,1\n10,'plane.pcx'\n");
    box.write("JOB.MOD", example("JOB.MOD"));
    // ANALYSIS, pRiority plane at the goal; X: Salary; Y (Alt+Y): Commute; print.
    box.write("go.kdm", "<0><aA><aR><dn><aY><dn*2><f9><rt><rt><es>");
    const e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "JOB"});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    pcx_picture::Picture p;
    ASSERT_TRUE(pcx_picture::decode(box.read("plane.pcx"), p));
    const auto text_at = [&](int x, int y, const char* text) {
        return p.text_at(x - Border, y - Border, text, Text);
    };
    EXPECT_TRUE(text_at(90, 30, "Commute of alternatives/Salary of alternatives"));
    EXPECT_TRUE(text_at(260, 290, "Salary"));
    EXPECT_TRUE(text_at(15, 70, "Commute"));
    // Commutes 10..55 minutes: the axis runs from 60 at the origin up to 0.
    EXPECT_TRUE(text_at(Ox - 4 - 16, Oy - 4, "60"));
    EXPECT_TRUE(text_at(Ox - 4 - 8, Oy - YSpan - 4, "0"));
    // Salaries 3000..4200 on 0..5000, commutes on 60..0.
    struct Alternative {
        const char* name;
        double salary, commute;
        int role;  // fill colour of its square: role 9 + k
    } alternatives[] = {{"City", 4200, 55, 9}, {"Suburb", 3600, 25, 10}, {"Hometown", 3000, 10, 11}};
    for (const Alternative& a : alternatives) {
        SCOPED_TRACE(a.name);
        const int px = Ox + int(a.salary * XSpan / 5000.0);
        const int py = Oy - int((a.commute - 60.0) * YSpan / -60.0) - 6;
        EXPECT_GT(p.count(px - Border, py - Border, px + 6 - Border, py + 6 - Border, a.role), 0);
        EXPECT_TRUE(text_at(px + 8, py - 1, a.name));
    }
}

}  // namespace

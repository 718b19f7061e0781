// The real program under the dummy video driver: ratings typed in an attribute's window and
// a description typed in the descriptions window are unsaved work, so quitting offers to
// save them, and the saved file holds both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"

namespace {

const char* const Plan =
    "KADRO 3+\r\nModel \"Plan\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Goal\" @0,0 \"\"\r\n  use: undef\r\n  conn( @1,0 )\r\n]\r\n"
    "[ \"Price\" @1,0 \"\"\r\n  use: undef\r\n  conn( @2,0 @2,1 )\r\n]\r\n"
    "[ \"Alpha\" @2,0 \"\"\r\n  use: undef\r\n  attrib( [ \"Price\" 5 ] )\r\n]\r\n"
    "[ \"Beta\" @2,1 \"\"\r\n  use: undef\r\n]\r\n)\r\n";

float rating(const model::Model& m, int level, int position, const char* name) {
    const model::Element* e = model::element_at(m, level, position);
    float v = -1;
    if (!e || !model::find_rating_named(*e, name, v)) return -1;
    return v;
}

TEST(Ratings, TypedRatingsAndDescriptionAreOfferedForSavingOnQuit) {
    e2e::Sandbox box;
    box.write("PLAN.MOD", Plan);
    box.write("go.kdm",
              "<0>@ PRIORITIES, the cursor to Price, its ratings window\n"
              "<aP><ri><aR>\n"
              "@ Alpha's 5 becomes 1 000 (read as 1000), Beta gets 12.5\n"
              "<bs>1 000<dn>12.5<es>\n"
              "@ the descriptions window: the goal's description, with trailing blanks\n"
              "<af2>Cheapest first   <es>\n"
              "@ quit: yes; not saved, save now: yes\n"
              "<aX><rt><rt>\n");
    e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "PLAN"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;

    const std::string text = box.read("PLAN.MOD");
    model::Model m;
    model::init_model(m);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0) << text;
    EXPECT_EQ(rating(m, 2, 0, "Price"), 1000.0f) << text;
    EXPECT_EQ(rating(m, 2, 1, "Price"), 12.5f) << text;
    ASSERT_NE(model::element_at(m, 0, 0), nullptr);
    EXPECT_STREQ(model::element_at(m, 0, 0)->description, "Cheapest first") << text;
    model::clear_model(m);
}

// F10 in the ratings window (and in the visible-elements dialog, which shares its screen
// code) writes a report; Enter is "Add", which creates kd.out.
TEST(Ratings, TextReportOfTheWindowOnTop) {
    const struct {
        const char* keys;
        std::vector<std::string> lines;
    } cases[] = {
        {"<aP><ri><aR><bs>8<f0><rt><es>",
         {"PERFORMANCE OF ALTERNATIVES", "    Alpha       8                                           ",
          "    Beta                                                    "}},
        {"<aP><ri><ri><aR><f0><rt><es>",
         {"PERFORMANCE OF ALTERNATIVE\r\n", "    Price       5                                           "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        e2e::Sandbox box;
        box.write("PLAN.MOD", Plan);
        box.write("go.kdm", std::string("<0>") + c.keys);
        e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "PLAN"});
        ASSERT_FALSE(r.timed_out);
        const std::string out = box.read("kd.out");
        for (const std::string& line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

}  // namespace

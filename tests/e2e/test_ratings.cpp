// The real program under the dummy video driver: ratings typed in an attribute's window and
// a description typed in the descriptions window are unsaved work, so quitting offers to
// save them, and the saved file holds both.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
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

std::string job_model() {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/JOB.MOD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "name value ..." of each alternative's ratings, in their order.
std::string ratings_of(const std::string& text) {
    model::Model m;
    model::init_model(m);
    if (model_file::read_model_text(text.data(), text.size(), m) != 0) return "unreadable";
    std::string out;
    for (int p = 0; p < 3; ++p) {
        const model::Element* e = model::element_at(m, 2, p);
        if (!e) continue;
        out += e->name;
        out += ":";
        for (int i = 0; i < e->rating_count; ++i) {
            char item[40];
            std::snprintf(item, sizeof item, " %s %g", model::rating_name(*e, i), double(model::rating_value(*e, i)));
            out += item;
        }
        out += "\n";
    }
    model::clear_model(m);
    return out;
}

// F6 while a range question waits saves the window's rows as it shows them, the one asked
// about as typed and those after it too; the answer then goes on as before.
TEST(Ratings, SavedWhileARangeQuestionWaitsHoldsEveryRow) {
    const std::string Suburb = "Suburb: Salary 3600 Commute 25 Holidays 30 Prospect 6\n";
    const std::string Hometown = "Hometown: Salary 3000 Commute 10 Holidays 38 Prospect 4\n";
    const struct {
        const char* keys;      // a row typed out of range, a later row, Esc
        const char* answer;
        std::string waiting;   // saved while the question waits
        std::string answered;  // saved after the answer
    } cases[] = {
        {"<ri><ri><aR><dn><dn><bs*15>41<dn><bs*15>9<es>", "<rt>",
         "City: Salary 4200 Commute 55 Holidays 41 Prospect 9\n" + Suburb,
         "City: Salary 4200 Commute 55 Holidays 40 Prospect 9\n" + Suburb},
        {"<ri><ri><aR><dn><dn><bs*15>41<dn><bs*15>9<es>", "<es>",
         "City: Salary 4200 Commute 55 Holidays 41 Prospect 9\n" + Suburb,
         "City: Salary 4200 Commute 55 Holidays 41 Prospect 9\n" + Suburb},
        {"<ri><dn><dn><aR><bs*15>41<dn><bs*15>33<es>", "<rt>",
         "City: Salary 4200 Commute 55 Holidays 41 Prospect 8\n"
         "Suburb: Salary 3600 Commute 25 Holidays 33 Prospect 6\n",
         "City: Salary 4200 Commute 55 Holidays 40 Prospect 8\n"
         "Suburb: Salary 3600 Commute 25 Holidays 33 Prospect 6\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + c.answer);
        e2e::Sandbox box;
        box.write("JOB.MOD", job_model());
        box.write("go.kdm", std::string("<0>x<aP><ho>") + c.keys + "<f6><bs*12>WAIT<rt>" + c.answer +
                                "<f6><bs*12>DONE<rt>");
        e2e::Result r = e2e::run(box, {"-RUNgo.kdm", "JOB"});
        ASSERT_FALSE(r.timed_out);
        EXPECT_EQ(ratings_of(box.read("WAIT.MOD")), c.waiting + Hometown);
        EXPECT_EQ(ratings_of(box.read("DONE.MOD")), c.answered + Hometown);
    }
}

}  // namespace

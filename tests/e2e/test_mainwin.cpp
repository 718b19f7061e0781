// The real program under the dummy video driver: a macro builds a small hierarchy in the
// MODEL menu of an empty model and saves it; the saved file is read back.
#include <gtest/gtest.h>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"

namespace {

std::string name_at(const model::Model& m, int level, int position) {
    const model::Element* e = model::element_at(m, level, position);
    return e ? e->name : "";
}

TEST(MainWindow, MacroBuildsAndSavesAHierarchy) {
    e2e::Sandbox box;
    // Goal, two criteria, three alternatives; every criterion joins every alternative.
    box.write("build.kdm",
              "<0>@ no pauses; this first entry ends the title screen\n"
              "<aM>\n"
              "<f2>Goal<rt><ri>\n"
              "<f2>Price<rt><dn><f2>Safety<rt><ri><up>\n"
              "<f2>Compact<rt><dn><f2>Estate<rt><dn><f2>Hybrid<rt>\n"
              "<ho><f4><ri><rt><dn><rt><es>\n"
              "<ri><f4><ri><rt><dn><rt><dn><rt><es>\n"
              "<dn><f4><ri><up><rt><dn><rt><dn><rt><es>\n"
              "<aO>Small car<rt>\n"
              "<f6><bs*6>small<rt>\n");
    auto r = e2e::run(box, {"-RUNbuild.kdm"});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    ASSERT_TRUE(box.exists("small.MOD")) << r.out << r.err;

    const std::string text = box.read("small.MOD");
    model::Model m;
    model::init_model(m);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0)
        << model_file::read_message() << "\n" << text;
    EXPECT_STREQ(m.title, "Small car");
    const char* names[3][3] = {{"Goal", "", ""}, {"Price", "Safety", ""},
                               {"Compact", "Estate", "Hybrid"}};
    for (int l = 0; l < 3; ++l)
        for (int p = 0; p < 3; ++p) EXPECT_EQ(name_at(m, l, p), names[l][p]) << l << "," << p;
    EXPECT_TRUE(model::is_connected(m, 0, 0, 1, 0));
    EXPECT_TRUE(model::is_connected(m, 0, 0, 1, 1));
    for (int c = 0; c < 2; ++c)
        for (int a = 0; a < 3; ++a) EXPECT_TRUE(model::is_connected(m, 1, c, 2, a)) << c << a;
    EXPECT_EQ(model::count_elements(m), 6);
    model::clear_model(m);
}

}  // namespace

TEST(MainWindow, SaveDuringAMoveWritesTheLinksOfTheFinishedMove) {
    e2e::Sandbox box;
    // A goal above two criteria, the second with an alternative below it.
    box.write("TWO.MOD",
              "KADRO 3+\r\nModel \"Two\"\r\nConvmode: Noconv\r\n(\r\n"
              "[ \"Goal\" @0,0 \"\"\r\n  use: pairwise\r\n  conn( @1,0 @1,1 )\r\n"
              "  dirwg( 0 0 )\r\n  comp( 0 )\r\n]\r\n"
              "[ \"First\" @1,0 \"\"\r\n  use: undef\r\n]\r\n"
              "[ \"Second\" @1,1 \"\"\r\n  use: undef\r\n]\r\n)\r\n");
    // Second moved one row down with F3; F6 while it is still moving.
    box.write("move.kdm", "<0><aM><ri><dn><f3><dn><f6><bs*8>MOVED<rt>\n");
    auto r = e2e::run(box, {"-RUNmove.kdm", "TWO"});
    ASSERT_FALSE(r.timed_out);
    ASSERT_TRUE(box.exists("MOVED.MOD")) << r.out << r.err;
    const std::string text = box.read("MOVED.MOD");
    model::Model m;
    model::init_model(m);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0) << text;
    EXPECT_EQ(name_at(m, 1, 2), "Second");
    EXPECT_EQ(name_at(m, 1, 1), "");
    EXPECT_TRUE(model::is_connected(m, 0, 0, 1, 2)) << text;
    EXPECT_EQ(m.grid[0][0]->link_count, 2) << text;   // no link left to the empty cell
    model::clear_model(m);
}

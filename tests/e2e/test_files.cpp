// The file commands in the real program under the dummy video driver: macros save, load,
// quit with and without unsaved work, and meet files that cannot be read or written.
// Every macro ends the run with the quit command; a question that did not come (or one
// too many) leaves the program waiting for keys, and the run times out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../files/temp_dir.h"
#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"

namespace {

const char* const Plan =
    "KADRO 3+\nModel \"Plan\"\n(\n[ \"Goal\" @0,0 \"\" conn( @1,0 @1,1 ) ]\n"
    "[ \"Cost\" @1,0 \"\" ]\n[ \"Risk\" @1,1 \"\" ]\n)\n";
const char* const Other =
    "KADRO 3+\nModel \"Other\"\n(\n[ \"Top\" @0,0 \"\" conn( @1,0 ) ]\n[ \"Leaf\" @1,0 \"\" ]\n)\n";

// The model a file holds; a failed read fails the test.
struct Read {
    model::Model m;
    explicit Read(const std::string& text) {
        model::init_model(m);
        EXPECT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0)
            << model_file::read_message() << "\n" << text;
    }
    ~Read() { model::clear_model(m); }
    std::string name(int level, int position) const {
        const model::Element* e = model::element_at(m, level, position);
        return e ? e->name : "";
    }
};

e2e::Result run_written(const e2e::Sandbox& box, std::vector<std::string> args) {
    args.insert(args.begin(), "-RUNgo.kdm");
    e2e::RunOptions options;
    options.timeout_ms = 10000;
    return e2e::run(box, args, options);
}

e2e::Result run_macro(const e2e::Sandbox& box, const std::string& keys,
                      std::vector<std::string> args = {}) {
    box.write("go.kdm", "<0>" + keys);
    return run_written(box, std::move(args));
}

int regular_files(const e2e::Sandbox& box) {
    int n = 0;
    for (auto& entry : std::filesystem::directory_iterator(box.dir)) n += entry.is_regular_file();
    return n;
}

#define EXPECT_RAN(r)                                 \
    do {                                              \
        EXPECT_FALSE((r).timed_out) << (r).out << (r).err; \
        EXPECT_EQ((r).exit_code, 0) << (r).out << (r).err; \
    } while (0)

TEST(FileCommandRuns, BuiltHierarchySavedWithF6HoldsWhatWasTyped) {
    e2e::Sandbox box;
    auto r = run_macro(box,
                       "x<aM>"
                       "<f2>Goal<rt><ri><f2>Price<rt><dn><f2>Comfort<rt><ri><f2>Seat<rt>"
                       "<ho><f4><ri><rt><dn><rt><es>"
                       "<ri><dn><f4><ri><rt><es>"
                       "<aO>Choosing a car<rt>"
                       "<f6><bs*6>car<rt>"
                       "<aX><rt>");   // saved, so only "Do you really want to quit ?"
    EXPECT_RAN(r);
    ASSERT_TRUE(box.exists("car.MOD"));
    Read saved(box.read("car.MOD"));
    EXPECT_STREQ(saved.m.title, "Choosing a car");
    EXPECT_EQ(model::count_elements(saved.m), 4);
    EXPECT_EQ(saved.name(0, 0), "Goal");
    EXPECT_EQ(saved.name(1, 0), "Price");
    EXPECT_EQ(saved.name(1, 1), "Comfort");
    EXPECT_EQ(saved.name(2, 1), "Seat");
    const model::Element* goal = model::element_at(saved.m, 0, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->link_count, 2);
    EXPECT_TRUE(model::is_connected(saved.m, 0, 0, 1, 0));
    EXPECT_TRUE(model::is_connected(saved.m, 0, 0, 1, 1));
    EXPECT_TRUE(model::is_connected(saved.m, 1, 1, 2, 1));
    EXPECT_EQ(model::element_at(saved.m, 1, 0)->link_count, 0);
    EXPECT_EQ(model::element_at(saved.m, 2, 1)->link_count, 0);
    EXPECT_NE(box.read("car.MOD").find("\r\n"), std::string::npos);
}

TEST(FileCommandRuns, ChangedModelFromTheListIsSavedWhenQuitting) {
    e2e::Sandbox box;
    box.write("alpha.MOD", Other);
    box.write("PLAN.MOD", Plan);
    // The list holds alpha, PLAN; Down chooses PLAN. F8 deletes the top element.
    auto r = run_macro(box, "x<f5><dn><rt><aM><f8><aX><rt><rt>");
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("alpha.MOD"), Other);
    EXPECT_EQ(regular_files(box), 3);   // PLAN.MOD replaced, no twin of another case
    Read saved(box.read("PLAN.MOD"));
    EXPECT_STREQ(saved.m.title, "Plan");
    EXPECT_EQ(model::count_elements(saved.m), 2);
    EXPECT_EQ(saved.name(0, 0), "");
}

TEST(FileCommandRuns, QuitWithoutSavingLeavesTheFile) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    // Changed: both questions, "No" to the second; unchanged: one question only.
    auto r = run_macro(box, "x<aM><f8><aX><rt><aN>", {"plan"});
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("plan.MOD"), Plan);
    r = run_macro(box, "x<aX><rt>", {"plan"});
    EXPECT_RAN(r);
}

TEST(FileCommandRuns, LoadOfNonModelThenSaveLeavesTheOldModelsFile) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    box.write("junk.MOD", "not a model at all\r\n");
    // The error box, then F6: the dialog offers "noname", not the name of the model the
    // failed load emptied, so Enter cannot put the empty model over plan.
    auto r = run_macro(box, "x<f5><bs*4>junk<rt><rt><f6><rt><aX><rt>", {"plan"});
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("junk.MOD"), "not a model at all\r\n");
    EXPECT_EQ(box.read("plan.MOD"), Plan);
    ASSERT_TRUE(box.exists("noname.MOD"));
    Read saved(box.read("noname.MOD"));
    EXPECT_EQ(model::count_elements(saved.m), 0);
    EXPECT_STREQ(saved.m.title, "");
}

TEST(FileCommandRuns, F6WhileANameIsTypedSavesTheName) {
    e2e::Sandbox box;
    // No Enter after the name: F6 stores it as confirming it would, so the model is
    // saved with it, and quitting asks only the one question.
    auto r = run_macro(box, "x<aM><f2>Goal<f6><bs*6>named<rt><aX><rt>");
    EXPECT_RAN(r);
    ASSERT_TRUE(box.exists("named.MOD"));
    Read saved(box.read("named.MOD"));
    EXPECT_EQ(model::count_elements(saved.m), 1);
    EXPECT_EQ(saved.name(0, 0), "Goal");
}

TEST(FileCommandRuns, CommandLinePathKeepsOnlyItsLastComponent) {
    e2e::Sandbox box;
    std::filesystem::create_directory(box.path("models"));
    box.write("models/PLAN.MOD", Plan);
    auto r = run_macro(box, "x<aM><f8><f6><rt><aX><rt>", {"models\\plan"});
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("models/PLAN.MOD"), Plan);
    ASSERT_TRUE(box.exists("plan.MOD"));   // the current directory
    Read saved(box.read("plan.MOD"));
    EXPECT_EQ(model::count_elements(saved.m), 2);
}

TEST(FileCommandRuns, UnwritableNameKeepsTheDialogOpen) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    box.write("f", "a file, not a directory");
    // "f\p" cannot be written: the box, then the dialog again for another name.
    auto r = run_macro(box, "x<aM><f8><f6><bs*4>f\\p<rt><rt><bs*3>good<rt><aX><rt>", {"plan"});
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("plan.MOD"), Plan);
    EXPECT_EQ(box.read("f"), "a file, not a directory");
    ASSERT_TRUE(box.exists("good.MOD"));
    Read saved(box.read("good.MOD"));
    EXPECT_EQ(model::count_elements(saved.m), 2);
}

TEST(FileCommandRuns, FailureDuringTheWriteKeepsTheExistingFile) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    // The disk fills after 64 bytes. Save fails; so does the save before quitting, and the
    // program stays until "No" is chosen.
    box.write("go.kdm", "<0>x<aM><f8><f6><rt><rt><es><aX><rt><rt><rt><aX><rt><aN>");
    e2e::Result r;
    {
        FileSizeLimit limit(64);
        r = run_written(box, {"plan"});
    }
    EXPECT_RAN(r);
    EXPECT_EQ(box.read("plan.MOD"), Plan);
    EXPECT_EQ(regular_files(box), 2);   // plan.MOD and the macro: no temporary left behind
}

TEST(FileCommandRuns, SaveDoesNotFollowALinkPlantedInASharedStickyDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create a link owned by another user";
    struct Case {
        const char* what;
        uid_t link_owner;
        bool followed;
    } cases[] = {
        {"another user's link", 65534, false},
        {"our own link", 0, true},
    };
    for (const Case& c : cases) {
        e2e::Sandbox box;
        std::filesystem::create_directory(box.path("elsewhere"));
        box.write("elsewhere/victim", "precious");
        ASSERT_EQ(symlink(box.path("elsewhere/victim").c_str(), box.path("T.MOD").c_str()), 0);
        ASSERT_EQ(lchown(box.path("T.MOD").c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(chmod(box.dir.c_str(), 01777), 0);   // as /tmp is
        // Save as T; when it fails, Enter closes "Saving unsuccessful" and Esc the dialog.
        auto r = run_macro(box, c.followed ? "x<f6><bs*6>T<rt>" : "x<f6><bs*6>T<rt><rt><es>");
        EXPECT_RAN(r);
        EXPECT_TRUE(std::filesystem::is_symlink(box.path("T.MOD"))) << c.what;
        if (c.followed)
            EXPECT_EQ(box.read("elsewhere/victim").substr(0, 9), "KADRO 3+\r") << c.what;
        else
            EXPECT_EQ(box.read("elsewhere/victim"), "precious") << c.what;
    }
}

}  // namespace

// The recovery file written when a signal ends the run: its name among the files present,
// what it holds, and the line that names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "files/model_file.h"
#include "files/recovery.h"
#include "model/model.h"
#include "temp_dir.h"

namespace {

// Returned as a sorted set because a directory is listed in no fixed order, so tests can compare
// it whole.
std::set<std::string> names_in(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.insert(e.path().filename().string());
    return names;
}

struct Recovery : ::testing::Test {
    TempDir dir;
    model::Model m;
    void SetUp() override {
        model::init_model(m);
        std::snprintf(m.title, sizeof m.title, "Kept");
        m.grid[0][0] = model::create_element(0, 0, "Goal");
        // Marks the model as having unsaved changes; with 1 here keep_unsaved_work writes nothing.
        m.unchanged = 0;
    }
    void TearDown() override { model::clear_model(m); }
};

// The new number is one above the highest present: 001 and 007 give 008, and the gap between is
// left alone. With 999 taken there is none above, so a free one is used, 002 when 001 exists.
TEST_F(Recovery, TakesTheNumberAfterTheHighestAndReplacesNothing) {
    struct Case {
        std::vector<std::string> present;
        std::string written;
    } cases[] = {
        {{}, "RECOV001.MOD"},
        {{"RECOV001.MOD", "RECOV007.MOD"}, "RECOV008.MOD"},
        {{"recov003.mod"}, "RECOV004.MOD"},                       // any case
        {{"RECOVERY.MOD", "RECOV01.MOD", "RECOV12X.MOD"}, "RECOV001.MOD"},  // not recovery names
        {{"RECOV999.MOD", "RECOV001.MOD"}, "RECOV002.MOD"},       // past the last: a free one
    };
    for (const Case& c : cases) {
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove(e.path());
        for (const std::string& name : c.present) put_file(dir.path / name, "older");
        std::string written;
        ASSERT_TRUE(files::write_recovery(m, written)) << c.written;
        EXPECT_EQ(written, (dir.path / c.written).string());
        for (const std::string& name : c.present) EXPECT_EQ(slurp(dir.path / name), "older") << name;
        // The files that were there plus the new one, so a leftover temporary or a renamed file
        // makes the comparison fail.
        std::set<std::string> expected(c.present.begin(), c.present.end());
        expected.insert(c.written);
        EXPECT_EQ(names_in(dir), expected) << c.written;   // nothing else left behind
    }
}

// In a folder everyone may write to (sticky, as /tmp), a dangling RECOV001.MOD link of
// another user may not be followed, and is not ours to replace: the next number is taken.
TEST_F(Recovery, ALinkThatMayNotBeFollowedIsPassedOver) {
    if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
    std::filesystem::permissions(dir.path, std::filesystem::perms(01777));
    const std::filesystem::path link = dir.path / "RECOV001.MOD";
    std::filesystem::create_symlink(dir.path / "nowhere", link);
    ASSERT_EQ(lchown(link.c_str(), 12345, 12345), 0);
    std::string written;
    ASSERT_TRUE(files::write_recovery(m, written));
    EXPECT_EQ(written, (dir.path / "RECOV002.MOD").string());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
}

TEST_F(Recovery, TheFileLoadsBackAsTheModel) {
    std::string written;
    ASSERT_TRUE(files::write_recovery(m, written));
    model::Model back;
    model::init_model(back);
    const std::string text = slurp(written);
    ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), back), 0) << text;
    EXPECT_STREQ(back.title, "Kept");
    ASSERT_NE(model::element_at(back, 0, 0), nullptr);
    EXPECT_STREQ(model::element_at(back, 0, 0)->name, "Goal");
    // This model is local, so TearDown does not clear it.
    model::clear_model(back);
}

TEST_F(Recovery, OnlyAChangedModelIsWrittenAndTheLineNamesIt) {
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    // Reads everything from the start and stops at the end of the file, so what is written next
    // goes behind it and the same stream can be used again.
    auto said = [err] {
        std::string text;
        std::rewind(err);
        for (int c; (c = std::fgetc(err)) != EOF;) text += char(c);
        return text;
    };
    m.unchanged = 1;
    EXPECT_EQ(files::keep_unsaved_work(m, "plan", err), 0);
    EXPECT_EQ(said(), "");
    EXPECT_TRUE(names_in(dir).empty());

    m.unchanged = 0;
    EXPECT_EQ(files::keep_unsaved_work(m, "plan", err), 0);
    EXPECT_EQ(said(), "kadro: the unsaved changes to plan are kept in " + (dir.path / "RECOV001.MOD").string() + "\n");

    // Every number taken: nothing is replaced, and the line says the changes are lost.
    for (int n = 1; n <= files::MaxRecoveryNumber; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "RECOV%03d.MOD", n);
        put_file(dir.path / name, "older");
    }
    // Goes back to the start so that the new line is written over the old one. The rest of a
    // longer line could remain behind it, which is why the check looks for the beginning of the
    // message and not for the whole text.
    std::rewind(err);
    EXPECT_EQ(files::keep_unsaved_work(m, "plan", err), 1);
    EXPECT_NE(said().find("kadro: the unsaved changes to plan could not be kept in"), std::string::npos) << said();
    EXPECT_EQ(slurp(dir.path / "RECOV001.MOD"), "older");
    // As many files as numbers: the failed attempt left nothing extra.
    EXPECT_EQ(int(names_in(dir).size()), files::MaxRecoveryNumber);
    std::fclose(err);
}

}  // namespace

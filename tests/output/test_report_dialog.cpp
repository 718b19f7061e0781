// The TEXT Report dialog in process: which screens have a report, the output name, "Write"
// and "Add", devices, and outputs that cannot be written.
#include "output/report_dialog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "files/commands.h"
#include "files/temp_dir.h"
#include "input/keys.h"
#include "model/model.h"
#include "output/png_file.h"
#include "output/report.h"
#include "platform/gfx.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

namespace fs = std::filesystem;

// Reports are built with bare line feeds and stored with CR LF, so "a\nb" becomes "a\r\nb" here.
// Pass only text with bare line feeds: an existing "\r\n" would come out as "\r\r\n".
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The time comes from the clock, so the preamble is matched by shape instead of by text. The tests
// search with match_continuous, which pins it to the first byte; head.length() is then the offset
// where the report begins.
const std::regex Preamble("KADRO 3\\+  (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                          "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                          "[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\r\n\r\n\r\n");

// Each test starts from a goal over two elements, an open file menu and an output directory of its
// own. Expected reports are built straight from `m`, so what the dialog writes is checked against
// the same model it was given.
class ReportDialog : public ui_harness::UiTest {
protected:
    TempDir dir;
    model::Model m;

    void SetUp() override {
        ui_harness::UiTest::SetUp();
        model::init_model(m);
        model::reset_state();
        files::reset();
        // Has to stay the same as the name model_report() passes, or the expected and written
        // reports differ.
        std::snprintf(files::state.model_name, sizeof files::state.model_name, "JOB");
        editor::attach_model(m);  // the model the report is given
        report::reset_report();
        model::Element* goal = add(0, 0, "Goal");
        add(1, 0, "A");
        add(1, 1, "B");
        // Elements are addressed by level and position, so they must be in the grid before they
        // are connected: (0, 0) is the goal, (1, 0) is A and (1, 1) is B.
        model::connect_elements(m, 0, 0, 1, 0);
        model::connect_elements(m, 0, 0, 1, 1);
        goal->direct_weight[0] = 3;
        goal->direct_weight[1] = 1;
        goal->weighting = model::WeightDirectStale;
        // The screen on top decides whether there is a report, so one that has a report must be
        // there before report_command runs. The tests also expect to come back to it, at depth 1.
        screen_state::push(screens::FileMenu);
    }
    void TearDown() override {
        ui::reset_window_stack();
        model::clear_model(m);
        screens::reset();
        // `m` dies with the fixture, so the editor is given the shared model again before that
        // happens.
        editor::attach_model(fixture_model());
        ui_harness::UiTest::TearDown();
    }

    model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    bool dialog_open() { return ui::is_open(report::report_dialog()); }
    // The cast keeps bytes from 0x80 up positive where char is signed; without it they would reach
    // key() as negative codes.
    void type(const char* text) {
        for (const char* c = text; *c; ++c) ui_harness::key(static_cast<unsigned char>(*c));
    }
    // The entry may still hold the name left by an earlier report. Twelve backspaces are enough
    // for the names used here, the longest being 11 characters ("ONELINE.MOD"); raise the count
    // before using a longer one.
    void replace_name(const char* name) {
        for (int i = 0; i < 12; ++i) ui_harness::key(KeyBackspace);
        type(name);
    }
    // The window's "Write" button, 64x10 at (63, 50) in the window at (30, 30).
    void press_write() { ui_harness::click(30 + 63 + 20, 30 + 50 + 5); }
    std::string model_report() {
        std::string r;
        report::model_report(m, "JOB", false, r);
        return crlf(r);
    }
};

TEST_F(ReportDialog, F10OnAMenuOpensTheDialogAndAddWritesThePreambleAndTheReport) {
    report::report_command(false);
    ASSERT_TRUE(dialog_open());
    EXPECT_EQ(screen_state::top(), screens::ReportDialog);
    EXPECT_STREQ(ui::slot_text(static_cast<Label*>(report::report_dialog()->members[3])->text), "TEXT Report");

    ui_harness::key(KeyEnter);  // "Add"
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(screen_state::top(), screens::FileMenu);
    // The dialog put its own screen on the stack; depth 1 shows that it was taken off again and
    // nothing else was left above the menu.
    EXPECT_EQ(screen_state::depth(), 1);
    const std::string written = slurp(dir.path / "kd.out");
    std::smatch head;
    ASSERT_TRUE(std::regex_search(written, head, Preamble, std::regex_constants::match_continuous)) << written;
    // Comparing the whole rest of the file also catches extra bytes after the report, which a
    // search for a piece of it would miss.
    EXPECT_EQ(written.substr(head.length()), model_report());
    EXPECT_NE(written.find("Goal"), std::string::npos);
}

TEST_F(ReportDialog, AddAppendsDirectlyAfterThePreviousReportAndWriteReplacesTheFile) {
    const std::string report = model_report();
    report::report_command(false);
    ui_harness::key(KeyEnter);  // Add to a file that does not exist yet: with the preamble
    report::report_command(false);
    ui_harness::key(KeyEnter);  // Add to it: no second preamble
    std::string written = slurp(dir.path / "kd.out");
    std::smatch head;
    ASSERT_TRUE(std::regex_search(written, head, Preamble, std::regex_constants::match_continuous));
    // Two copies back to back: neither a preamble nor a separator may stand between them.
    EXPECT_EQ(written.substr(head.length()), report + report);

    report::report_command(false);  // the append flag is cleared on opening
    press_write();
    EXPECT_FALSE(dialog_open());
    written = slurp(dir.path / "kd.out");
    ASSERT_TRUE(std::regex_search(written, head, Preamble, std::regex_constants::match_continuous));
    EXPECT_EQ(written.substr(head.length()), report);
    EXPECT_EQ(dir.file_count(), 1);  // nothing left beside it
}

// "Write" over a model or kd.cnf asks first; "no" keeps the file and the dialog, "yes"
// writes. Over a report, or any other file, it writes at once.
TEST_F(ReportDialog, WriteAsksBeforeReplacingAModelOrTheSettingsFile) {
    // The content decides, not the name. "KADRO 3+" also begins an earlier report, which is
    // replaced without asking, so that prefix alone must not bring up the question.
    const struct {
        const char* name;
        const char* content;
        bool asks;
    } cases[] = {
        {"BUYCAR.MOD", "KADRO 3+\r\nModel \"Car\"\r\n", true},
        {"ONELINE.MOD", "KADRO 3+ Model \"Car\"\r\n", true},   // the reader takes blanks there
        {"OLD.MOD", "KADRO Model \"Car\"\r\n", true},        // no version characters
        {"kd.cnf", "KADRO 3+ config file\r\n2,1\r\n", true},
        {"old.out", "KADRO 3+  Sun Jan 03 09:00:00 2027\r\n\r\n\r\nMODEL REPORT", false},
        {"notes.txt", "KADRO is a program", false},
        {"KADRO", "KADRO ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_file(dir.path / c.name, c.content);
        // "No" comes first because it must leave the file untouched for the "yes" round. Files
        // that raise no question are simply written twice.
        for (bool yes : {false, true}) {
            report::report_command(false);
            replace_name(c.name);
            press_write();
            if (!c.asks) {
                EXPECT_FALSE(dialog_open());
                EXPECT_NE(slurp(dir.path / c.name), c.content);
                // Puts the content back, so that the second round again starts from the file under
                // test and not from a report.
                put_file(dir.path / c.name, c.content);
                continue;
            }
            // Stops the test if no box came up, since the keys below would otherwise go to the
            // dialog.
            ASSERT_EQ(screen_state::top(), screens::Box);
            EXPECT_EQ(ui_harness::main_box_text(), std::string(c.name) + " is a KADRO file, replace it ?");
            EXPECT_EQ(slurp(dir.path / c.name), c.content);
            if (!yes) {
                ui_harness::key(KeyEsc);
                EXPECT_TRUE(dialog_open());
                EXPECT_EQ(slurp(dir.path / c.name), c.content);
                // The first Esc only answered the question; this one closes the dialog, so the
                // next round opens it from the file menu again.
                ui_harness::key(KeyEsc);
                continue;
            }
            ui_harness::key(KeyEnter);
            EXPECT_FALSE(dialog_open());
            EXPECT_EQ(screen_state::top(), screens::FileMenu);
            EXPECT_NE(slurp(dir.path / c.name).find("MODEL REPORT"), std::string::npos);
            put_file(dir.path / c.name, c.content);
        }
    }
}

TEST_F(ReportDialog, TabsLayoutAndOutputNameAreKeptForTheNextReport) {
    report::report_command(true);
    EXPECT_STREQ(ui::slot_text(static_cast<Label*>(report::report_dialog()->members[3])->text),
                 "TEXT Report/tabs");
    replace_name("res.txt");
    ui_harness::key(KeyEnter);
    EXPECT_STREQ(report::output_name(), "res.txt");
    std::string tabs;
    report::model_report(m, "JOB", true, tabs);
    const std::string written = slurp(dir.path / "res.txt");
    // Compares the end of the file only, which leaves the preamble in front of the report out of
    // it.
    EXPECT_EQ(written.substr(written.size() - crlf(tabs).size()), crlf(tabs));
    EXPECT_FALSE(fs::exists(dir.path / "kd.out"));

    report::report_command(false);
    EXPECT_STREQ(report::output_name(), "res.txt");
}

TEST_F(ReportDialog, PrinterDeviceNamedWithAColonGetsTheReportAndTheEntryLosesTheColon) {
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::create_directory(dir.path / "bin");
    const fs::path queue = dir.path / "bin" / "lpr";
    {
        std::ofstream s(queue);
        s << "#!/bin/sh\nfor last; do :; done\n/bin/cat \"$last\" > \"" << (dir.path / "job").string() << "\"\n";
    }
    chmod(queue.c_str(), 0755);
    // PATH holds nothing but this directory, so a real lpr cannot be reached; that is also why the
    // script calls cat by its full path.
    setenv("PATH", (dir.path / "bin").c_str(), 1);

    report::report_command(false);
    replace_name("PRN:");
    press_write();
    // Restored before the checks, because a failing ASSERT leaves the test at once and would pass
    // the changed PATH on to later tests.
    setenv("PATH", old_path.c_str(), 1);

    EXPECT_STREQ(report::output_name(), "PRN");
    EXPECT_FALSE(ui::is_open(ui::main_box()));
    const std::string job = slurp(dir.path / "job");
    std::smatch head;
    ASSERT_TRUE(std::regex_search(job, head, Preamble, std::regex_constants::match_continuous)) << job;
    EXPECT_EQ(job.substr(head.length()), model_report());
    EXPECT_FALSE(fs::exists(dir.path / "PRN"));
}

// At namespace scope so that the report function below can count without capturing anything.
int reports_made = 0;

TEST_F(ReportDialog, OutputThatCannotBeOpenedSaysSavingUnsuccessfulAndWritesNothing) {
    // Making a report may change the model (weights being edited are taken over): it is
    // not made at all when the output cannot be opened. The test owns the row here.
    screens::reset();
    screens::define(screens::FileMenu, {nullptr, [](const screens::Context&, std::string& out, bool) {
                                            ++reports_made;
                                            out += "report\n";
                                        }, nullptr});
    reports_made = 0;
    for (const char* name : {"", "NODIR\\R.OUT"}) {
        SCOPED_TRACE(name);
        report::report_command(false);
        replace_name(name);
        ui_harness::key(KeyEnter);
        EXPECT_FALSE(dialog_open());
        ASSERT_TRUE(ui::is_open(ui::main_box()));
        EXPECT_EQ(ui_harness::main_box_text(), "Saving unsuccessful");
        EXPECT_EQ(screen_state::top(), screens::Box);
        // A backslash is an ordinary file name character on POSIX systems. If it were not taken as
        // a directory separator, a file called "NODIR\R.OUT" would appear here and the count would
        // be 1.
        EXPECT_EQ(dir.file_count(), 0);
        ui_harness::key(KeyEnter);  // OK
        EXPECT_EQ(screen_state::top(), screens::FileMenu);
    }
    EXPECT_EQ(reports_made, 0);
}

// A disk that fills up during "Add": an existing file keeps its bytes, a new one is not
// left half written; once there is room, "Add" puts the report right after those bytes.
TEST_F(ReportDialog, AddThatCannotBeWrittenWholeLeavesNothingHalfWritten) {
    // Has no final line end and holds bytes that are not text, so an append that trims, converts
    // or stops at 0x1A shows up in the comparisons.
    const std::string earlier = "earlier\r\nno line end \x1a\xff";
    put_file(dir.path / "kd.out", earlier);
    // Makes sure the limits below really cut the report short, as each leaves room for at most 100
    // bytes more.
    ASSERT_GT(model_report().size(), 200u);
    {
        // The earlier content is 23 bytes, so the limit is 123: writing starts, then fails partway
        // through the report.
        FileSizeLimit limit(earlier.size() + 100);
        report::report_command(false);
        ui_harness::key(KeyEnter);  // "Add"
    }
    EXPECT_EQ(ui_harness::main_box_text(), "Saving unsuccessful");
    EXPECT_EQ(slurp(dir.path / "kd.out"), earlier);
    ui_harness::key(KeyEnter);  // OK
    report::report_command(false);
    ui_harness::key(KeyEnter);
    EXPECT_EQ(slurp(dir.path / "kd.out"), earlier + model_report());

    fs::remove(dir.path / "kd.out");
    {
        // A new file gets the preamble first, 40 bytes with its line ends, so the limit is hit
        // about 60 bytes into the report.
        FileSizeLimit limit(100);
        report::report_command(false);
        ui_harness::key(KeyEnter);
    }
    EXPECT_EQ(ui_harness::main_box_text(), "Saving unsuccessful");
    EXPECT_EQ(dir.file_count(), 0);
    ui_harness::key(KeyEnter);
}

// Screens without a report: quiet where a key press must not disturb what is going on,
// a message everywhere else.
TEST_F(ReportDialog, ScreensWithoutAReport) {
    struct Case {
        int code;
        bool message;
    };
    const Case cases[] = {
        {screens::Naming, false},      {screens::Moving, false},      {screens::Connecting, false},
        {screens::Box, false},         {screens::Empty, false},       {screens::Sensitivity, true},
        {screens::Plane, true},        {screens::ReportDialog, true}, {screens::LoadDialog, true},
        {screens::AllComparisonsDone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        screen_state::clear();
        // Empty stands for a stack with nothing on it, so it is tested by pushing nothing after
        // the clear.
        if (c.code != screens::Empty) screen_state::push(c.code);
        const int depth = screen_state::depth();
        report::report_command(false);
        EXPECT_FALSE(dialog_open());
        EXPECT_EQ(ui::is_open(ui::main_box()), c.message);
        if (c.message) {
            EXPECT_EQ(ui_harness::main_box_text(), "No text report available here");
            EXPECT_EQ(screen_state::top(), screens::Box);
            ui_harness::key(KeyEnter);  // OK
        }
        // Holds for both kinds: a quiet screen never changed the stack, and a message box has been
        // taken off again by OK.
        EXPECT_EQ(screen_state::depth(), depth);
    }
}

// KADRO_SHOT=dir writes the screen as dir/name.png, for looking at the layout.
void shot(const char* name) {
    const char* dir = std::getenv("KADRO_SHOT");
    // Without the variable nothing is written, so ordinary runs leave no pictures behind.
    if (!dir) return;
    FILE* f = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb");
    if (!f) return;
    print::Picture p{[](const void*, int x, int y) { return ui_harness::pixel(x, y); }, nullptr};
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i);
    {
        // The sink writes through `f`, so its block ends before the file is closed.
        print::Sink sink([](void* c, const std::uint8_t* d, std::size_t n) { std::fwrite(d, 1, n, static_cast<FILE*>(c)); }, f);
        print::write_png(p, {0, 0, 640, 350}, rgb, 16, sink);
    }
    std::fclose(f);
}

TEST_F(ReportDialog, DialogLayout) {
    report::report_command(false);
    shot("report_dialog");
    // Window at (30, 30) 280x70; title bar (3, 3) 272x15 in the title colour.
    const int bar = colours::role[7];
    EXPECT_EQ(ui_harness::pixel(30 + 3, 30 + 3), bar);
    // The bar's last pixel: 272 wide from 3 ends at column 274, and 15 high from 3 ends at row 17,
    // both counted from the window's corner.
    EXPECT_EQ(ui_harness::pixel(30 + 3 + 271, 30 + 3 + 14), bar);
    EXPECT_NE(ui_harness::pixel(30 + 3 + 273, 30 + 3 + 7), bar);
    // "Write" and "Add" answer where they are drawn.
    ui_harness::click(30 + 137 + 32, 30 + 50 + 5);
    EXPECT_FALSE(dialog_open());
    EXPECT_TRUE(fs::exists(dir.path / "kd.out"));
}

TEST_F(ReportDialog, EscClosesTheDialogWithoutWriting) {
    report::report_command(false);
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(screen_state::top(), screens::FileMenu);
    // Zero files also rules out an output that was opened early and left empty.
    EXPECT_EQ(dir.file_count(), 0);
}

TEST(ReportPreamble, EnglishNamesZeroPaddedDayAndThreeLineEnds) {
    // Weekday and month count from 0, so 4 is Thu and 11 is Dec; the year is given in full. The
    // weekday is printed as passed, not worked out: 5 December 2026 is a Saturday. Line ends are
    // still bare here and become CR LF in the file.
    EXPECT_EQ(report::preamble_text(4, 11, 5, 7, 8, 9, 2026), "KADRO 3+  Thu Dec 05 07:08:09 2026\n\n\n");
    EXPECT_EQ(report::preamble_text(0, 0, 31, 23, 59, 0, 1999), "KADRO 3+  Sun Jan 31 23:59:00 1999\n\n\n");
}

}  // namespace

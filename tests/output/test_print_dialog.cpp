// The print commands in-process: where F9 and Alt+F9 act, the dialog and its output field,
// the rectangle read, the result boxes and the ScreenState entries.
#include "output/print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../files/temp_dir.h"
#include "base/colours.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "platform/gfx.h"
#include "setup/config.h"
#include "support/pcx_picture.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

// A window standing for the one on top: its interior holds stripes of several colours.
struct TestWindow {
    // The window keeps pointers into bars and members of this same object, so a TestWindow must
    // stay in place while it is shown. A copy would still point at the bars of the object it was
    // made from.
    FilledBar bars[4];
    Widget* members[5];
    Window window;
    TestWindow(int x, int y, int w, int h) {
        // The bars store the addresses of these colours, not their values, so the array has to
        // outlive the constructor.
        static int role_colours[4] = {3, 9, 12, 2};
        for (int i = 0; i < 4; ++i) {
            // The stripes start at x = 5, 25, 45 and 65 and are 12 wide, which leaves 8 pixels of
            // window background between neighbours.
            bars[i] = FilledBar{{WidgetKind::FilledBar, 5 + 20 * i, 5, 12, h - 12}, &role_colours[i]};
            members[i] = &bars[i];
        }
        // The null pointer ends the member list; that is why members has one slot more than there
        // are bars.
        members[4] = nullptr;
        window = Window{{WidgetKind::Window, x, y, w, h}, members};
    }
};

// The picture of a PCX file; an empty one when it is none.
pcx_picture::Picture pcx(const std::string& file) {
    pcx_picture::Picture p;
    // Resetting the picture drops whatever a failed decode left in it, so a size check in a test
    // cannot pass on half-read data.
    if (!pcx_picture::decode(file, p)) p = pcx_picture::Picture{};
    return p;
}

// The tests give relative output names and read them back through dir.path, so they depend on
// relative paths landing in the temporary directory while dir lives.
class PrintDialog : public ui_harness::UiTest {
protected:
    TempDir dir;
    TestWindow top{20, 20, 300, 150};

    void SetUp() override {
        UiTest::SetUp();
        print::reset();
        config::reset();
        // The printer is set after config::reset(), so that the reset cannot undo it.
        set_printer(print::PcxColour, "pic.pcx");
    }
    // Writes the settings directly, without the dialog. snprintf cuts an output name longer than
    // OutputSize - 1 characters and still terminates it.
    void set_printer(int type, const char* output) {
        config::settings.printer_type = type;
        std::snprintf(config::settings.printer_output, config::OutputSize, "%s", output);
    }
    // The window stack and ScreenState are separate, so both get an entry. Tests that call this in
    // a loop have to undo both before the next pass.
    void open_top(int state) {
        ui::show(&top.window);
        screen_state::push(state);
    }
    bool dialog_open() { return ui::is_open(print::print_dialog()); }
    std::string file(const char* name) { return slurp(dir.path / name); }
};

TEST_F(PrintDialog, F9ActsOnlyWherePrintingIsAllowedAltF9Everywhere) {
    const int allowed[] = {screens::FileMenu, screens::ModelMenu, screens::PrioritiesMenu,
                           screens::AnalysisMenu, screens::Priorities, screens::Composite,
                           screens::Sensitivity, screens::Plane, screens::Descriptions,
                           screens::Ratings};
    const int refused[] = {screens::Box, screens::LoadDialog, screens::SaveDialog,
                           screens::ReportDialog, screens::Settings, screens::PrintDialog};
    for (int code : allowed) {
        screen_state::reset();
        // Only the code is pushed and no window is shown: the choice between acting and refusing
        // follows the top ScreenState entry.
        screen_state::push(code);
        print::print_command();
        EXPECT_TRUE(dialog_open()) << code;
        EXPECT_EQ(screen_state::top(), screens::PrintDialog) << code;
        ui_harness::key(KeyEsc);
        EXPECT_FALSE(dialog_open()) << code;
        EXPECT_EQ(screen_state::top(), code);
    }
    for (int code : refused) {
        screen_state::reset();
        screen_state::push(code);
        // Comparing snapshots shows that a refused F9 does not change a single pixel, besides
        // leaving the stack at one entry.
        auto before = ui_harness::snapshot();
        print::print_command();
        EXPECT_FALSE(dialog_open()) << code;
        EXPECT_EQ(screen_state::depth(), 1) << code;
        EXPECT_EQ(ui_harness::first_difference(before, ui_harness::snapshot()), "") << code;
        // The same code that refused F9 lets Alt+F9 through. This holds for the PrintDialog code
        // too, because here it is just an entry with no dialog open.
        print::print_screen_command();
        EXPECT_TRUE(dialog_open()) << code;
        ui_harness::key(KeyEsc);
        // Esc has to drop the whole-screen request, or it would carry over to the next print.
        EXPECT_FALSE(print::whole_screen_request());
    }
    // An empty stack allows it too.
    screen_state::reset();
    print::print_command();
    EXPECT_TRUE(dialog_open());
}

TEST_F(PrintDialog, PrintsTheTopWindowsInteriorWithoutTheDialog) {
    open_top(screens::Priorities);
    const auto before = ui_harness::snapshot();
    print::print_command();
    // The dialog's title bar (30 + 3, 30 + 3) covers the window now.
    EXPECT_EQ(ui_harness::pixel(35, 34), colours::role[7]);
    ui_harness::key(KeyEnter);

    EXPECT_EQ(ui_harness::main_box_text(), "Printing done");
    EXPECT_EQ(ui::main_box()->x, 30);
    EXPECT_EQ(screen_state::top(), screens::Box);
    // The window's 300 x 150 lose 3 pixels on each side: 300 - 6 = 294 and 150 - 6 = 144. Picture
    // pixel (0, 0) is screen pixel (23, 23), found in the snapshot at 23 * 640 + 23 = 14743.
    const pcx_picture::Picture p = pcx(file("pic.pcx"));
    ASSERT_EQ(p.width, 294);
    ASSERT_EQ(p.height, 144);
    // Interior from (3, 3) of the window: what the window showed before the dialog.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            ASSERT_EQ(p.at(x, y), before[std::size_t(20 + 3 + y) * 640 + 20 + 3 + x]) << x << "," << y;
    ui_harness::key(KeyEnter);  // the box closes onto the window
    EXPECT_EQ(screen_state::top(), screens::Priorities);
}

TEST_F(PrintDialog, WholeScreenRequestLastsOnlyForOnePrint) {
    open_top(screens::Priorities);
    print::print_screen_command();
    EXPECT_TRUE(print::whole_screen_request());
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(print::whole_screen_request());
    // Plain F9 after the cancelled Alt+F9 must print the window, 294 wide, and not the screen.
    print::print_command();
    ui_harness::key(KeyEnter);
    EXPECT_EQ(pcx(file("pic.pcx")).width, 294);

    // Closes the result box of the print before, so that the next command starts from the
    // Priorities window again.
    ui_harness::key(KeyEnter);
    print::print_screen_command();
    // A second Alt+F9 while the dialog is open opens nothing more.
    print::print_screen_command();
    // The two entries are the window's and the dialog's; a second dialog would have made three.
    EXPECT_EQ(screen_state::depth(), 2);
    ui_harness::key(KeyEnter);
    const pcx_picture::Picture whole = pcx(file("pic.pcx"));
    EXPECT_EQ(whole.width, 638);
    EXPECT_EQ(whole.height, 346);
    EXPECT_FALSE(print::whole_screen_request());
    // The box is selected again: drawing goes through its viewport.
    const Window* box = ui::main_box();
    EXPECT_EQ(gfx::viewport().left, box->x);
    EXPECT_EQ(gfx::viewport().top, box->y);
}

// On a menu screen the picture is the 571 x 273 hierarchy area, not the whole interior of the 639
// x 347 window on top.
TEST_F(PrintDialog, MenuScreensPrintTheHierarchyViewWithTheTitle) {
    TestWindow main(1, 1, 639, 347);
    ui::show(&main.window);
    screen_state::push(screens::AnalysisMenu);
    model::Model m;
    model::init_model(m);
    editor::attach_model(m);
    editor::reset_view();
    editor::place_view(editor::ViewX, editor::ViewY);
    print::print_command();
    ui_harness::key(KeyEnter);
    const pcx_picture::Picture p = pcx(file("pic.pcx"));
    EXPECT_EQ(p.width, 571);
    EXPECT_EQ(p.height, 273);
    // Its corner is (10, 45) of the main window: in the first stripe (from x = 5), the
    // second begins at x = 25.
    EXPECT_EQ(p.at(0, 0), 3);
    // Picture x = 9 is window x = 19, past the first 12-pixel stripe and before the second, so the
    // background colour shows. Picture x = 15 is window x = 25, the second stripe's first column.
    EXPECT_EQ(p.at(9, 0), colours::role[1]);
    EXPECT_EQ(p.at(15, 0), 9);
    editor::reset_view();
}

TEST_F(PrintDialog, TypedOutputNameStaysAndLosesOneTrailingColon) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* file;
    } cases[] = {{"out.pcx:", "out.pcx", "out.pcx"}, {"two.pcx::", "two.pcx:", nullptr}};
    for (const Case& c : cases) {
        open_top(screens::Priorities);
        print::print_command();
        // Twelve backspaces are more than the seven characters of "pic.pcx" or of the "out.pcx"
        // kept from the first pass; the surplus ones find an empty field.
        for (int i = 0; i < 12; ++i) ui_harness::key(KeyBackspace);
        for (const char* t = c.typed; *t; ++t) ui_harness::key(*t);
        ui_harness::key(KeyEnter);
        EXPECT_STREQ(config::settings.printer_output, c.kept);
        if (c.file) {
            EXPECT_TRUE(dosfs::exists(c.file)) << c.typed;
        }
        ui_harness::key(KeyEnter);
        // The next pass opens the same window again, so it is closed and its ScreenState entry
        // removed here.
        ui::close(&top.window);
        screen_state::reset();
    }
}

TEST_F(PrintDialog, ResultBoxes) {
    // A type that matches no printer, such as 42, is treated like NoPrinter. An empty output name
    // and a directory that does not exist both count as a printer that does not respond.
    struct Case {
        int type;
        const char* output;
        const char* message;
    } cases[] = {
        {print::NoPrinter, "np.prn", "No printer"},
        {42, "np.prn", "No printer"},
        {print::LaserJet, "", " No Success in Printing, printer does not respond "},
        {print::PostScript, "nodir\\x.ps", " No Success in Printing, printer does not respond "},
        {print::EpsonFx, "ok.prn", "Printing done"},
    };
    for (const Case& c : cases) {
        set_printer(c.type, c.output);
        open_top(screens::Composite);
        print::print_command();
        ui_harness::key(KeyEnter);
        EXPECT_EQ(ui_harness::main_box_text(), c.message) << c.type << " " << c.output;
        EXPECT_EQ(screen_state::top(), screens::Box);
        // With no printer chosen, the output must not even be created.
        EXPECT_FALSE(dosfs::exists("np.prn"));
        ui_harness::key(KeyEnter);
        EXPECT_EQ(screen_state::top(), screens::Composite);
        ui::close(&top.window);
        screen_state::reset();
    }
    EXPECT_EQ(dir.file_count(), 1);  // ok.prn only
}

TEST_F(PrintDialog, AFullDiskIsNoSuccessAndKeepsTheOldFile) {
    put_file(dir.path / "pic.pcx", "old picture");
    open_top(screens::Composite);
    {
        // The limit ends with this block, so it covers the print but not the checks below. The old
        // text and the file count of one show that a failed print neither cuts the target nor
        // leaves a partial file beside it.
        FileSizeLimit limit(1000);  // the whole-screen picture is larger
        print::print_screen_command();
        ui_harness::key(KeyEnter);
    }
    EXPECT_EQ(ui_harness::main_box_text(), " No Success in Printing, printer does not respond ");
    EXPECT_EQ(file("pic.pcx"), "old picture");
    EXPECT_EQ(dir.file_count(), 1);
}

TEST_F(PrintDialog, PngForPictureFileTypes) {
    // PNG needs both a picture file type and a name ending in ".png", in capitals or not. "png"
    // has no dot, and a LaserJet writes its own format whatever the name says.
    struct Case {
        int type;
        const char* output;
        bool png;
    } cases[] = {{print::PcxColour, "Shot.PnG", true}, {print::PcxMono, "bw.png", true},
                 {print::PcxColour, "png", false}, {print::LaserJet, "lj.png", false}};
    for (const Case& c : cases) {
        set_printer(c.type, c.output);
        open_top(screens::Composite);
        print::print_command();
        ui_harness::key(KeyEnter);
        EXPECT_EQ(ui_harness::main_box_text(), "Printing done") << c.output;
        // rfind with position 0 can match at the very start only, so this asks whether the file
        // begins with the eight-byte PNG signature.
        EXPECT_EQ(file(c.output).rfind("\x89PNG\r\n\x1a\n", 0) == 0, c.png) << c.output;
        ui_harness::key(KeyEnter);
        ui::close(&top.window);
        screen_state::reset();
    }
}

}  // namespace

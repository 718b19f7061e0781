// Printing in the real program under the dummy video driver: macros print the hierarchy
// view (F9) and the whole screen (Alt+F9) to files, and programs of today open what it
// wrote: ImageMagick reads the PCX and PNG pictures, Ghostscript runs the PostScript.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <unistd.h>

#include "support/e2e.h"

namespace {

const char* const Plan =
    "KADRO 3+\nModel \"Plan\"\n(\n[ \"Goal\" @0,0 \"\" conn( @1,0 @1,1 ) ]\n"
    "[ \"Cost\" @1,0 \"\" ]\n[ \"Risk\" @1,1 \"\" ]\n)\n";

std::string config(int scheme, int type, const char* output) {
    return "KADRO 3+ config file\n" + std::to_string(scheme) + ",1\n" + std::to_string(type) + ",'" +
           output + "'\n";
}

// Runs the macro on the model; the run ends when the macro has.
e2e::Result run_keys(const e2e::Sandbox& box, const std::string& keys) {
    box.write("PLAN.MOD", Plan);
    box.write("go.kdm", "<0>" + keys);
    e2e::RunOptions options;
    options.timeout_ms = 15000;
    return e2e::run(box, {"-RUNgo.kdm", "PLAN"}, options);
}

// A reader of today, run in the sandbox; its standard output.
std::string tool(const e2e::Sandbox& box, const char* program, std::vector<std::string> args) {
    EXPECT_EQ(access(program, X_OK), 0) << program << " is missing (scripts/install-deps installs it)";
    e2e::Result r = e2e::run_program(program, box, args);
    EXPECT_EQ(r.exit_code, 0) << program << ": " << r.out << r.err;
    return r.out;
}

int u16(const std::string& s, std::size_t at) {
    return std::uint8_t(s[at]) | std::uint8_t(s[at + 1]) << 8;
}

TEST(Print, HierarchyViewToPcxWithTheNameTypedInTheDialog) {
    e2e::Sandbox box(config(2, 10, "lpt1").c_str());
    // The output "lpt1" is replaced in the dialog's field.
    e2e::Result r = run_keys(box, "<f9><bs*4>view.pcx<rt><es>");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::string pcx = box.read("view.pcx");
    ASSERT_GT(pcx.size(), 128u);
    EXPECT_EQ(u16(pcx, 8), 570);
    EXPECT_EQ(u16(pcx, 10), 272);
    EXPECT_EQ(u16(pcx, 66), 286);
    EXPECT_EQ(tool(box, "/usr/bin/identify", {"-format", "%m %w %h", "view.pcx"}), "PCX 571 273");
}

TEST(Print, PrioritiesWindowInteriorThenTheWholeScreenOverTheResultBox) {
    e2e::Sandbox box(config(2, 10, "win.pcx").c_str());
    // The PRIORITIES window for the goal; Alt+F9 cancelled, then F9 prints the window's
    // interior; over the result box only Alt+F9 prints, the whole screen.
    e2e::Result r = run_keys(box, "<aP><aP><af9><es><f9><rt><af9><bs*7>all.pcx<rt><rt><es>");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(tool(box, "/usr/bin/identify", {"-format", "%w %h", "win.pcx"}), "609 322");
    EXPECT_EQ(tool(box, "/usr/bin/identify", {"-format", "%w %h", "all.pcx"}), "638 346");
}

TEST(Print, WholeScreenToPngInTheColoursShown) {
    // Screen (1, 1) is the main window's background, colour role 1: white in scheme 2
    // ("3 black on white"), black in scheme 3 ("4 white on black").
    struct Case {
        int scheme;
        const char* red;
    } cases[] = {{2, "255"}, {3, "0"}};
    for (const Case& c : cases) {
        e2e::Sandbox box(config(c.scheme, 10, "SHOT.PNG").c_str());
        e2e::Result r = run_keys(box, "<af9><rt><es>");
        EXPECT_FALSE(r.timed_out);
        ASSERT_TRUE(box.exists("SHOT.PNG")) << c.scheme;
        // 346 screen rows shown 4:3, as in the window: 475 rows.
        EXPECT_EQ(tool(box, "/usr/bin/identify", {"-format", "%m %w %h", "SHOT.PNG"}), "PNG 638 475");
        EXPECT_EQ(tool(box, "/usr/bin/convert", {"SHOT.PNG", "-format", "%[fx:int(255*p{0,0}.r)]", "info:"}),
                  c.red)
            << c.scheme;
    }
}

TEST(Print, BlackAndWhitePictureFilesShowInkBlackOnWhite) {
    // In the whole screen, (1, 1) is the main window's frame (ink) and (5, 200) its
    // background; scheme 3 has a black background on the screen, white on paper all the same.
    for (const char* name : {"BW.PCX"}) {  // the PNG: PngRowsRepeatScreenRowsAsTheWindowShowsThem
        for (int scheme : {2, 3}) {
            e2e::Sandbox box(config(scheme, 9, name).c_str());
            e2e::Result r = run_keys(box, "<af9><rt><es>");
            EXPECT_FALSE(r.timed_out);
            ASSERT_TRUE(box.exists(name)) << name;
            EXPECT_EQ(tool(box, "/usr/bin/convert",
                           {name, "-format", "%[fx:int(255*p{1,1}.r)] %[fx:int(255*p{5,200}.r)] %k", "info:"}),
                      "0 255 2")
                << name << " scheme " << scheme;
        }
    }
}

// The whole screen printed to the two-colour PCX (a pixel a screen pixel) and to a PNG:
// each PNG row is the PCX row of the screen row under that row's centre in the 480 rows
// of the 4:3 window picture; the PNG names the program and the model.
TEST(Print, PngRowsRepeatScreenRowsAsTheWindowShowsThem) {
    std::string pcx, png, raw_png;
    const struct {
        const char* name;
        std::string* gray;
    } pictures[] = {{"BW.PCX", &pcx}, {"BW.PNG", &png}};
    for (const auto& p : pictures) {
        e2e::Sandbox box(config(2, 9, p.name).c_str());
        run_keys(box, "<af9><rt><es>");
        ASSERT_TRUE(box.exists(p.name)) << p.name;
        *p.gray = tool(box, "/usr/bin/convert", {p.name, "-depth", "8", "gray:-"});
        if (p.gray == &png) raw_png = box.read(p.name);
    }
    const int width = 638;
    ASSERT_EQ(pcx.size(), std::size_t(width) * 346);
    std::vector<int> screen_rows;  // of the printed area, screen rows 1..346
    for (int y = 0; y < 480; ++y) {
        const int row = int((y + 0.5) * 350.0 / 480.0);
        if (row >= 1 && row < 347) screen_rows.push_back(row);
    }
    ASSERT_EQ(png.size(), std::size_t(width) * screen_rows.size());
    for (std::size_t r = 0; r < screen_rows.size(); ++r)
        ASSERT_EQ(png.substr(r * width, width), pcx.substr((screen_rows[r] - 1) * width, width)) << r;
    EXPECT_NE(raw_png.find(std::string("tEXtSoftware\0KADRO 3.14", 23)), std::string::npos);
    EXPECT_NE(raw_png.find(std::string("tEXtTitle\0Plan", 14)), std::string::npos);
}

TEST(Print, TwoColourStreamsAreTheSameOnColourAndMonochromeScreens) {
    // The ink values of colour operation are the roles a monochrome screen shows lit.
    std::string streams[3];
    const char* adapters[3] = {"-ADAPTER:VGA", "-ADAPTER:EGAMONO", "-ADAPTER:HERC"};
    for (int i = 0; i < 3; ++i) {
        e2e::Sandbox box(config(2, 2, "LJ.PRN").c_str());
        box.write("PLAN.MOD", Plan);
        box.write("go.kdm", "<0><af9><rt><es>");
        e2e::Result r = e2e::run(box, {adapters[i], "-RUNgo.kdm", "PLAN"});
        EXPECT_FALSE(r.timed_out);
        streams[i] = box.read("LJ.PRN");
    }
    ASSERT_GT(streams[0].size(), 346u * 80u);
    EXPECT_TRUE(streams[1] == streams[0]) << "EGAMONO";
    EXPECT_TRUE(streams[2] == streams[0]) << "HERC";
}

TEST(Print, PostScriptRunsInGhostscript) {
    struct Case {
        const char* keys;
        const char* placement;
        bool rotated;
    } cases[] = {
        {"<f9><rt><es>", "373 100 translate\r\n273 571 scale\r\n90 rotate\r\n", true},
        {"<af9><rt><es>", "100 500 translate\r\n 350 260 scale\r\n638 346 1 [638 0 0 -346 0 346]\r\n", false},
    };
    for (const Case& c : cases) {
        e2e::Sandbox box(config(2, 1, "PIC.PS").c_str());
        e2e::Result r = run_keys(box, c.keys);
        EXPECT_FALSE(r.timed_out);
        const std::string ps = box.read("PIC.PS");
        EXPECT_EQ(ps.rfind("%! PS-Adobe-2.0\r\n% KadroG postscript kuvatiedosto\r\n", 0), 0u) << c.keys;
        EXPECT_NE(ps.find(c.placement), std::string::npos) << c.keys;
        EXPECT_EQ(ps.find("90 rotate") != std::string::npos, c.rotated) << c.keys;
        EXPECT_NE(ps.find("> } image\r\nshowpage\r\n"), std::string::npos) << c.keys;
        // Ghostscript draws the page; the bounding box shows where the picture landed.
        e2e::Result gs = e2e::run_program("/usr/bin/gs", box,
                                          {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=bbox", "PIC.PS"});
        EXPECT_EQ(gs.exit_code, 0) << gs.out << gs.err;
        EXPECT_NE(gs.err.find("%%BoundingBox:"), std::string::npos) << gs.err;
        EXPECT_EQ(gs.err.find("Error"), std::string::npos) << gs.err;
    }
}

TEST(Print, NoPrinterAndAnOutputThatCannotBeOpenedWriteNothing) {
    struct Case {
        int type;
        const char* output;
    } cases[] = {{0, "none.prn"}, {2, "nodir\\x.prn"}};
    for (const Case& c : cases) {
        e2e::Sandbox box(config(2, c.type, c.output).c_str());
        e2e::Result r = run_keys(box, "<f9><rt><es>");
        EXPECT_FALSE(r.timed_out) << c.type;
        EXPECT_EQ(r.exit_code, 0) << c.type;
        EXPECT_FALSE(box.exists("none.prn"));
        EXPECT_FALSE(box.exists("nodir"));
    }
}

}  // namespace

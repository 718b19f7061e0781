// The setup windows on the scripted screen: where "sEtup" opens, the printer, colour,
// language and conversion commands, the comparison texts and scale, and "sAve setup".
#include "setup/setup_windows.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/colours.h"
#include "base/messages.h"
#include "files/temp_dir.h"
#include "input/keys.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "setup/config.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/grid.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

// Drives the setup windows by keys and clicks over a small model, a goal with two elements below
// it. The tests read the outcome from three places: the program state, the model's unchanged flag,
// and the goal's weighting, which turns from pairwise to stale when the scale under its
// comparisons changes.
class SetupWindows : public ui_harness::UiTest {
protected:
    TempDir dir;
    model::Model m{};
    // Points to the element held in m.grid, so it is good until clear_model runs in TearDown.
    model::Element* goal = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        model::reset_state();
        config::reset();
        setup::reset_setup_windows();
        model::init_model(m);
        editor::attach_model(m);  // the model the handlers are given
        goal = add(0, 0, "Goal");
        add(1, 0, "A");
        add(1, 1, "B");
        model::connect_elements(m, 0, 0, 1, 0);
        model::connect_elements(m, 0, 0, 1, 1);
        model::validate_weights(*goal);
        // The weighting and the unchanged flag are set after the model is built, giving a known
        // start: a stale goal or a 0 in unchanged is then the work of the window under test.
        goal->weighting = model::WeightPairwise;
        m.unchanged = 1;
        // Settings does not open over every screen; the file menu is one it accepts.
        screen_state::push(screens::FileMenu);
    }
    void TearDown() override {
        ui::reset_window_stack();
        setup::reset_setup_windows();
        model::clear_model(m);
        model::reset_state();
        // m is a member and goes away with the test, so the handlers are given the shared model
        // again.
        editor::attach_model(fixture_model());
        UiTest::TearDown();
    }

    // Puts the element into the grid but connects it to nothing; SetUp does that separately.
    model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    static void alt(char letter) { ui_harness::key(keys::alt_letter_code(letter)); }
    static void type(const std::string& text) {
        // The cast keeps a character above 127 from turning into a negative key code.
        for (char c : text) ui_harness::key((unsigned char)c);
    }
    // Empties the field first: 25 backspaces are more than the 21 characters of a comparison text,
    // the 12 of the printer output or the 8 of a scale cell.
    static void retype(const std::string& text) {
        for (int i = 0; i < 25; ++i) ui_harness::key(KeyBackspace);
        type(text);
    }
    // A failed ASSERT in here leaves just this helper, and the test that called it goes on.
    void open_settings() {
        setup::open_settings();
        ASSERT_TRUE(ui::is_open(setup::settings_window()));
    }
    bool stale() const { return goal->weighting == model::WeightPairwiseStale; }
    // The scale is stored from code 9 down, so code 9 is at index 0 and code 3 at index 6.
    static float value_of(int code) { return model::comparison_scale.scale_value[9 - code]; }
    static std::string label_of(int code) { return model::comparison_scale.scale_label[9 - code]; }
    // Relies on the second member of the main box being its text label; the cast does not check
    // that. Of use once a box has been shown.
    static std::string box_text() {
        return *static_cast<Label*>(ui::main_box()->members[1])->text;
    }
};

TEST_F(SetupWindows, OpensOnlyOverTheMenusAndTheAnalysisWindows) {
    struct Case {
        int top;
        bool opens;
    } cases[] = {
        {screens::Empty, true},          {screens::FileMenu, true},
        {screens::ModelMenu, true},      {screens::PrioritiesMenu, true},
        {screens::Priorities, true},     {screens::AnalysisMenu, true},
        {screens::Composite, true},      {screens::Sensitivity, true},
        {screens::Ratings, false},       {screens::Box, false},
        {screens::Plane, false},         {screens::Descriptions, false},
        {screens::Naming, false},        {screens::Settings, false},
        {screens::ComparisonTexts, false},
    };
    for (const Case& c : cases) {
        screen_state::reset();
        // Empty is what an empty stack reports as its top, so that row pushes nothing.
        if (c.top != screens::Empty) screen_state::push(c.top);
        setup::open_settings();
        EXPECT_EQ(ui::is_open(setup::settings_window()), c.opens) << c.top;
        if (!c.opens) {
            // A refused opening must leave the stack as it was, without a Settings entry that no
            // window would take off again.
            EXPECT_EQ(screen_state::top(), c.top) << c.top;
            continue;
        }
        EXPECT_EQ(screen_state::top(), screens::Settings) << c.top;
        ui_harness::key(KeyEsc);
        EXPECT_FALSE(ui::is_open(setup::settings_window())) << c.top;
        EXPECT_EQ(screen_state::top(), c.top) << c.top;
    }
}

// The conversion window pushes the same code as the colour window, so the screen code cannot tell
// the two apart. That is why the top window is checked along with it.
TEST_F(SetupWindows, EachWindowPushesItsScreenAndEscGoesBackToSettings) {
    struct Case {
        char letter;
        Window* (*window)();
        int code;
    } cases[] = {
        {'P', setup::printer_window, screens::PrinterSetting},
        {'C', setup::colour_window, screens::ColourSetting},
        {'T', setup::texts_window, screens::ComparisonTexts},
        {'V', setup::conversion_window, screens::ColourSetting},
    };
    open_settings();
    for (const Case& c : cases) {
        alt(c.letter);
        EXPECT_TRUE(ui::is_open(c.window())) << c.letter;
        EXPECT_EQ(ui::top_window(), c.window()) << c.letter;
        EXPECT_EQ(screen_state::top(), c.code) << c.letter;
        ui_harness::key(KeyEsc);
        EXPECT_EQ(ui::top_window(), setup::settings_window()) << c.letter;
        EXPECT_EQ(screen_state::top(), screens::Settings) << c.letter;
    }
}

// One colon is taken off, not a run of them: "a::" keeps "a:", and a lone ":" leaves an empty
// name.
TEST_F(SetupWindows, PrinterOutputLosesATrailingColonWhenTheWindowCloses) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"LPT2:", "LPT2"}, {"out.prn", "out.prn"}, {"a::", "a:"}, {":", ""}, {"", ""},
        {"abcdefghijklmn", "abcdefghijkl"},   // the field takes twelve characters
    };
    open_settings();
    for (const Case& c : cases) {
        alt('P');
        retype(c.typed);
        // The colon goes on closing, so the setting is looked at after ESC.
        ui_harness::key(KeyEsc);
        EXPECT_STREQ(config::settings.printer_output, c.kept) << c.typed;
    }
}

TEST_F(SetupWindows, SelectMakesTheListEntryThePrinterType) {
    struct Case {
        int start;
        std::vector<int> keys;
        int type;
    } cases[] = {
        {0, {KeyDown, KeyDown, KeyEnter}, 2},
        {9, {KeyUp, KeyEnter}, 8},                       // opened scrolled to type 9
        {9, {KeyDown, KeyDown, KeyDown, KeyEnter}, 10},  // stops at the last entry
        {4, {KeyDown}, 4},                               // moved, not selected
        {0, {KeyPgDn, KeyEnter}, 4},
    };
    open_settings();
    for (const Case& c : cases) {
        // Set before the window opens, because the list starts on the type in force: from 9, one
        // step up and Enter gives 8.
        config::settings.printer_type = c.start;
        alt('P');
        for (int k : c.keys) ui_harness::key(k);
        EXPECT_EQ(config::settings.printer_type, c.type) << c.start;
        // The label in the bar beside "Printer  :" names it (after the four dialog parts,
        // the two labels, the field and the bar).
        const Label* name = static_cast<const Label*>(setup::printer_window()->members[8]);
        EXPECT_STREQ(*name->text, config::printer_name(c.type)) << c.start;
        ui_harness::key(KeyEsc);
    }
}

// The cells go into the scale on ESC, code 9 first. The sign is dropped, blanks are removed, and a
// value may not exceed the one of the next higher code: after 9 and 7, the 8 typed for code 7
// becomes 7. What counts as a change is the resulting scale, so "-9" in place of 9 changes
// nothing.
TEST_F(SetupWindows, TypedScaleIsTakenOverOnEsc) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;   // codes 9, 8, ... as far as given
        std::vector<float> scale;         // codes 9..1 afterwards
        bool changed;
    } cases[] = {
        {"lower code larger", {"9", "7", "8"}, {9, 7, 7, 6, 5, 4, 3, 2, 1}, true},
        {"negative", {"9", "8", "-6.5"}, {9, 8, 6.5f, 6, 5, 4, 3, 2, 1}, true},
        {"negative, same size", {"-9"}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, false},
        {"blanks anywhere", {" 10", "8 .5"}, {10, 8.5f, 7, 6, 5, 4, 3, 2, 1}, true},
        {"nothing typed", {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, false},
    };
    open_settings();
    for (const Case& c : cases) {
        model::comparison_scale.reset();
        goal->weighting = model::WeightPairwise;
        m.unchanged = 1;
        alt('T');
        // The window opens in the text column, on the row of code 9; one step right is the scale
        // cell of that code.
        ui_harness::key(KeyRight);   // the scale column
        for (const std::string& t : c.typed) {
            retype(t);
            ui_harness::key(KeyDown);
        }
        ui_harness::key(KeyEsc);
        EXPECT_EQ(screen_state::top(), screens::Settings) << c.what;
        for (int code = 9; code >= 1; --code) {
            EXPECT_EQ(value_of(code), c.scale[9 - code]) << c.what << ", code " << code;
            char label[16];
            // The label has to follow the value after it was corrected, with four significant
            // digits, not the text that was typed.
            std::snprintf(label, sizeof label, "%.4g", double(c.scale[9 - code]));
            EXPECT_EQ(label_of(code), label) << c.what << ", code " << code;
        }
        EXPECT_EQ(stale(), c.changed) << c.what;
        // The model file carries the scale: a changed one is unsaved work.
        EXPECT_EQ(m.unchanged, c.changed ? 0 : 1) << c.what;
    }
}

// A cell that is no number other than 0 is refused: a box names the code, the window
// stays open with the old value back in the cell and the scale as it was; the next ESC
// takes the cells over.
TEST_F(SetupWindows, ACellThatIsNoNumberIsRefusedAndKeepsItsValue) {
    open_settings();
    // The whole cell has to be a number: "12kg" and "1,5" are refused although they begin with
    // one. Zero is refused in the form "-0" too.
    for (const char* bad : {"abc", "", ".", "nan", "inf", "e5", "0x10", "-0", "0", "1,5", "12kg"}) {
        SCOPED_TRACE(bad);
        model::comparison_scale.reset();
        m.unchanged = 1;
        alt('T');
        ui_harness::key(KeyRight);
        ui_harness::key(KeyDown);      // code 8
        // A good value above the bad one. It must not reach the scale while another cell is
        // refused, so the loop below expects the default for code 8 as well.
        retype("7.5");
        ui_harness::key(KeyDown);      // code 7
        retype(bad);
        ui_harness::key(KeyDown);
        ui_harness::key(KeyEsc);
        ASSERT_EQ(screen_state::top(), screens::Box);
        EXPECT_EQ(box_text(), "Scale 7 - must be a number other than 0");
        for (int code = 9; code >= 1; --code) EXPECT_EQ(value_of(code), float(code));
        EXPECT_EQ(m.unchanged, 1);
        ui_harness::key(KeyEnter);     // the box
        ASSERT_EQ(screen_state::top(), screens::ComparisonTexts);
        // Code 7 has its old value back, so this ESC succeeds. The 7.5 typed earlier is still in
        // its cell and is taken over now, which makes the model unsaved.
        ui_harness::key(KeyEsc);
        EXPECT_EQ(screen_state::top(), screens::Settings);
        EXPECT_EQ(value_of(8), 7.5f);
        EXPECT_EQ(value_of(7), 7.0f);
        EXPECT_EQ(m.unchanged, 0);
    }
}

// The run ends with the conversion window open: its choice goes into the model as ESC
// would store it, and the window stays as it is.
TEST_F(SetupWindows, TheConversionChoiceIsKeptWithoutClosing) {
    open_settings();
    alt('V');
    ASSERT_TRUE(ui::is_open(setup::conversion_window()));
    // The click falls a little inside the choice: 40,75 in the window against its position 30,70.
    ui_harness::click(107 + 40, 62 + 75);   // "AHP->Value" (30,70)
    EXPECT_EQ(m.conversion_mode, model::NoConversion) << "nothing stored before ESC";
    // The conversion window shares the screen code of the colour window, so its keep step is found
    // in the ColourSetting row.
    screens::row(screens::ColourSetting).behaviour.keep(screens::Context{m, {0, 0}});
    EXPECT_EQ(m.conversion_mode, 1);
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_TRUE(ui::is_open(setup::conversion_window()));
}

TEST_F(SetupWindows, PresetsWriteTheGridWithG) {
    // The grid holds "%g" texts; ESC takes them over, so 9/7 becomes 1.28571.
    struct Case {
        char letter;
        float code3_before_esc;
        float code3_after_esc;
        const char* label3;
        float code8_after_esc;
        bool stale_after_esc;   // some "%g" text differs from the value it came from
    } cases[] = {
        {'C', 9.0f / 7.0f, 1.28571f, "1.286", 4.5f, true},
        {'B', 1.5f, 1.5f, "1.5", 5.66667f, true},
        {'S', 3.0f, 3.0f, "3", 8.0f, false},
    };
    open_settings();
    // The rows build on one another: S comes last, on the scale B left behind, so applying it is a
    // real change even though it gives the default values.
    for (const Case& c : cases) {
        goal->weighting = model::WeightPairwise;
        alt('T');
        alt(c.letter);
        EXPECT_EQ(value_of(3), c.code3_before_esc) << c.letter;
        EXPECT_EQ(label_of(3), c.label3) << c.letter;
        EXPECT_TRUE(stale()) << c.letter;
        // Set back between the two steps, so that the second check shows what ESC alone did. With
        // B, code 3 stays 1.5, but 17/3 for code 8 comes back as 5.66667, and that is enough to
        // make the weights stale.
        goal->weighting = model::WeightPairwise;
        ui_harness::key(KeyEsc);
        EXPECT_EQ(value_of(3), c.code3_after_esc) << c.letter;
        EXPECT_EQ(value_of(8), c.code8_after_esc) << c.letter;
        EXPECT_EQ(value_of(1), 1.0f) << c.letter;
        EXPECT_EQ(label_of(3), c.label3) << c.letter;
        EXPECT_EQ(stale(), c.stale_after_esc) << c.letter;
    }
}

TEST_F(SetupWindows, ScaleValueLongerThanItsCellKeepsItsSizeThroughEsc) {
    // A scale from kd.cnf or a model may need more than the eight characters of the cell;
    // opening and closing the window must not turn 1234567 into 1.23457, nor into the
    // 1230000 the cell shows. A text typed over it is read as typed.
    struct Case {
        int code;            // the others keep the default scale
        float value;
        const char* cell;    // what the cell shows
        const char* typed;   // nullptr: left as shown
        float after;
    } cases[] = {
        {9, 1234567.0f, "1.23e+06", nullptr, 1234567.0f},
        {1, 0.000123456f, "0.000123", nullptr, 0.000123456f},
        {9, 123.5f, "123.5", nullptr, 123.5f},   // fits: "%g" as it stands
        {9, 1234567.0f, "1.23e+06", "1.2e+06", 1200000.0f},
        {9, 1234567.0f, "1.23e+06", "12", 12.0f},
    };
    open_settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << (c.typed ? c.typed : "-"));
        model::comparison_scale.reset();
        // Has to be in place before the window opens, since the cells are filled then.
        model::comparison_scale.scale_value[9 - c.code] = c.value;
        goal->weighting = model::WeightPairwise;
        alt('T');
        // The grid follows the four dialog parts and the two column labels.
        const Grid* grid = static_cast<const Grid*>(setup::texts_window()->members[6]);
        // Column 1 holds the scale and row 0 is code 9. Both shortened forms, 1.23e+06 and
        // 0.000123, fill the eight characters of the cell.
        EXPECT_STREQ(grid->column[1].values[9 - c.code], c.cell);
        if (c.typed) {
            ui_harness::key(KeyRight);
            // One step down for each code below 9.
            for (int i = 0; i < 9 - c.code; ++i) ui_harness::key(KeyDown);
            retype(c.typed);
        }
        ui_harness::key(KeyEsc);
        EXPECT_EQ(value_of(c.code), c.after);
        EXPECT_EQ(value_of(5), 5.0f);
        // The comparison is exact: an untouched cell must give back the very same float, or the
        // weights would turn stale from merely looking at the window.
        EXPECT_EQ(stale(), c.after != c.value) << "an untouched scale is no change";
    }
}

TEST_F(SetupWindows, TextsAreEditedInPlaceAndOriginalTextsRestoresThem) {
    // A copy, not a pointer: the texts are edited in place in the message table, so a pointer kept
    // here would show the edited text.
    const std::string builtin = messages::text(messages::FirstComparisonText);
    open_settings();
    alt('T');
    retype("Far more important");   // code 9, the top row
    EXPECT_STREQ(messages::text(messages::FirstComparisonText), "Far more important");
    EXPECT_FALSE(stale());
    alt('O');
    EXPECT_EQ(messages::text(messages::FirstComparisonText), builtin);
    // Typing a new text left the weights alone, but restoring the original ones marks them stale.
    EXPECT_TRUE(stale());
    // The other languages keep what they had.
    ui_harness::key(KeyEsc);
    // The message table starts with code 9 and the built-in texts with code 1, so position 0 here
    // matches position 8 there.
    EXPECT_STREQ(messages::comparison_text(messages::Finnish, 0),
                 config::builtin_texts.text[messages::Finnish][8]);
}

// The choice is compared with the model's mode on ESC, and the steps in between do not count:
// going to A and back to V leaves the model unchanged.
TEST_F(SetupWindows, ConversionModeMarksTheModelChangedOnlyWhenItChanges) {
    struct Case {
        int start;
        const char* letters;
        int mode;
        int unchanged;
    } cases[] = {
        {model::NoConversion, "A", model::AhpToValue, 0},
        {model::AhpToValue, "A", model::AhpToValue, 1},
        {model::ValueToNormalised, "AV", model::ValueToNormalised, 1},   // and back again
        {model::AhpToValue, "N", model::NoConversion, 0},
        {model::NoConversion, "", model::NoConversion, 1},
    };
    open_settings();
    for (const Case& c : cases) {
        m.conversion_mode = c.start;
        m.unchanged = 1;
        alt('V');
        for (const char* p = c.letters; *p; ++p) alt(*p);
        EXPECT_EQ(m.conversion_mode, c.start) << c.letters;   // taken over on ESC
        ui_harness::key(KeyEsc);
        EXPECT_EQ(m.conversion_mode, c.mode) << c.start << c.letters;
        EXPECT_EQ(m.unchanged, c.unchanged) << c.start << c.letters;
    }
}

TEST_F(SetupWindows, SchemeAndLanguageRedrawEveryOpenWindowAtOnce) {
    open_settings();
    alt('C');
    const std::vector<std::uint8_t> before = ui_harness::snapshot();
    // The digit is one more than the scheme number: "4" selects scheme 3.
    ui_harness::key('4');
    EXPECT_EQ(colours::current_scheme(), 3);
    EXPECT_EQ(gfx::palette_entry(1), 0);   // "4 white on black": black window background
    EXPECT_EQ(ui::top_window(), setup::colour_window());
    EXPECT_NE(ui_harness::first_difference(before, ui_harness::snapshot()), "");
    ui_harness::key('2');
    EXPECT_EQ(gfx::palette_entry(1), 1);   // "2 white on blue"
    // Only the highlight moved: the window shows as when opened on that scheme.
    const std::vector<std::uint8_t> chosen = ui_harness::snapshot();
    ui_harness::key(KeyEsc);
    alt('C');
    // Choosing a scheme must redraw the open window fully: the picture after the choice equals
    // that of a window opened afresh on the same scheme.
    EXPECT_EQ(ui_harness::first_difference(chosen, ui_harness::snapshot()), "");
    ui_harness::key(KeyEsc);

    // Taken with the colour window closed and scheme "2" in force, the same conditions as at the
    // end, so that the last comparison sees the language alone.
    const std::vector<std::uint8_t> english = ui_harness::snapshot();
    alt('S');   // "Suomi"
    EXPECT_EQ(messages::current_language(), messages::Finnish);
    EXPECT_STREQ(messages::text(65), "ASETUKSET");
    EXPECT_NE(ui_harness::first_difference(english, ui_harness::snapshot()), "");
    // Hot letters follow: "Värit" answers to Alt+V, "Colors"' Alt+C is gone.
    alt('C');
    // In Finnish this key belongs to no command, so Settings stays on top.
    EXPECT_EQ(ui::top_window(), setup::settings_window());
    alt('V');
    EXPECT_EQ(ui::top_window(), setup::colour_window());
    alt('P');   // "POIS"
    EXPECT_EQ(ui::top_window(), setup::settings_window());
    alt('G');   // "enGlish"
    EXPECT_EQ(messages::current_language(), messages::English);
    // Back in English, the screen must match the first picture, with nothing of the Finnish labels
    // left over.
    EXPECT_EQ(ui_harness::first_difference(english, ui_harness::snapshot()), "");
}

TEST_F(SetupWindows, SaveSetupThatFailsSaysSoAndKeepsTheOldFile) {
    const std::string old = "KADRO 3+ config file\n1,2\n3,'old'\n";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        bool fails;
    } cases[] = {
        {"writable", [] {}, false},
        {"read-only kd.cnf", [&] { chmod((dir.path / "kd.cnf").c_str(), 0444); }, true},
        {"kd.cnf is a directory", [&] {
             // The file has to go first, as a directory cannot be created under a name in use.
             std::filesystem::remove(dir.path / "kd.cnf");
             std::filesystem::create_directory(dir.path / "kd.cnf");
         }, true},
    };
    open_settings();
    // Differs from the 'old' in the file, so a save that went through can be told from one that
    // did not.
    std::strcpy(config::settings.printer_output, "new");
    for (const Case& c : cases) {
        std::error_code ec;
        // Clears what the row before left, which may be a read-only file or a directory; with ec a
        // failure does not throw.
        std::filesystem::remove_all(dir.path / "kd.cnf", ec);
        put_file(dir.path / "kd.cnf", old);
        c.spoil();
        // Noted before the save: a directory has no content to compare afterwards.
        const bool was_file = std::filesystem::is_regular_file(dir.path / "kd.cnf");
        alt('A');
        EXPECT_EQ(ui::is_open(ui::main_box()), c.fails) << c.what;
        if (c.fails) {
            EXPECT_EQ(box_text(), "Saving unsuccessful") << c.what;
            EXPECT_EQ(screen_state::top(), screens::Box) << c.what;
            ui_harness::key(KeyEnter);
            if (was_file) {
                EXPECT_EQ(slurp(dir.path / "kd.cnf"), old) << c.what;
            }
        } else {
            // The first 36 characters are the header and two settings lines with CR LF. They hold
            // the program's 2,1 and printer 0, not the old file's 1,2 and 3: opening Settings does
            // not read the file.
            EXPECT_EQ(slurp(dir.path / "kd.cnf").substr(0, 36),
                      "KADRO 3+ config file\r\n2,1\r\n0,'new'\r\n");
        }
        EXPECT_EQ(screen_state::top(), screens::Settings) << c.what;
        // The directory in the last row is not counted as a file, hence 0 there. A 1 would mean a
        // partial file was left behind.
        EXPECT_EQ(dir.file_count(), c.fails && !was_file ? 0 : 1) << c.what;   // no leftovers
    }
}

TEST_F(SetupWindows, SaveSetupThatRunsOutOfDiskKeepsTheOldFile) {
    const std::string old = "KADRO 3+ config file\n1,2\n3,'old'\n";
    put_file(dir.path / "kd.cnf", old);
    open_settings();
    {
        // The first three lines take 36 bytes, so the limit of 64 is hit among the comparison
        // texts, after the write has begun. The block ends the limit before the results are
        // checked.
        FileSizeLimit full(64);
        alt('A');
    }
    ASSERT_TRUE(ui::is_open(ui::main_box()));
    EXPECT_EQ(box_text(), "Saving unsuccessful");
    EXPECT_EQ(slurp(dir.path / "kd.cnf"), old);
    EXPECT_EQ(dir.file_count(), 1);
}

}  // namespace

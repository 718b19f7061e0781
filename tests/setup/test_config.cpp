/*
 * Checks how the setup file kd.cnf is read and written. Some tests work on text in memory, through
 * parse_config, format_config, parse_config_scale and scan_float; others go through a real file in
 * a temporary directory. The in-memory tests mostly use the fixture's own c and scale, so a value
 * the parser does not reach shows up as the one put there before. The file tests go through
 * program state instead: config::settings, the message table, the colour scheme, the comparison
 * scale and the model. SetUp puts that state back first, because what one test reads in would
 * otherwise be found by the next.
 */
#include "setup/config.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "base/colours.h"
#include "base/messages.h"
#include "files/temp_dir.h"
#include "model/model.h"

namespace {

const char* const Header = "KADRO 3+ config file\n";

// A text as a kd.cnf line gives it back: right-aligned, 21 characters.
std::string column(const std::string& s) { return std::string(21 - s.size(), ' ') + s; }

class Config : public ::testing::Test {
protected:
    TempDir dir;
    model::Model m;
    config::Config c;
    // Index 0 belongs to code 9 and index 8 to code 1. The nine values differ from one another, so
    // a test can tell which entry was kept and which was overwritten.
    float scale[config::ScaleCount] = {9, 8, 7, 6, 5, 4, 3, 2, 1};

    // The copy into c must follow config::reset: it takes over the defaults scheme 2, language 1,
    // printer 0 and output lpt1, which the tests expect to find again wherever an input is
    // refused.
    void SetUp() override {
        messages::reset();
        colours::reset();
        model::reset_state();
        model::init_model(m);
        config::reset();
        c = config::settings;
    }
    // The result says whether the header was accepted, not whether the rest was complete: after a
    // good header a short or broken text still gives true, and c and scale keep what was not read.
    bool parse(const std::string& text) {
        return config::parse_config(text.data(), text.size(), c, scale);
    }
    // The read functions take no path, so a test relies on the kd.cnf in dir being the one they
    // find.
    void put_cnf(const std::string& text) { put_file(dir.path / "kd.cnf", text); }
};

TEST_F(Config, WrittenWithTheFixedLineFormats) {
    std::strcpy(c.texts.text[1][0], "equal");
    scale[1] = 7.5f;
    // 9/7 has no short decimal form. Six significant digits make it 1.28571, so this entry shows
    // the rounding that a whole number or 7.5 would hide.
    scale[2] = 9.0f / 7.0f;
    std::string text = config::format_config(c, scale);

    std::string expected = std::string(Header) + "2,1\n0,'lpt1'\n";
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 9; ++k)
            expected += column(l == 1 && k == 0 ? "equal" : c.texts.text[l][k]) + "\n";
    // The scale line ends in a blank and has no line end, unlike the lines before it.
    expected += "9 7.5 1.28571 6 5 4 3 2 1 ";
    EXPECT_EQ(text, expected);

    // The texts are emptied and the scale zeroed first, so whatever is found in them afterwards
    // must come from the parse and not from the copy.
    config::Config back = c;
    for (auto& lang : back.texts.text)
        for (auto& t : lang) t[0] = '\0';
    float back_scale[config::ScaleCount] = {};
    ASSERT_TRUE(config::parse_config(text.data(), text.size(), back, back_scale));
    // The padding is not taken off on reading: "equal" comes back as 16 blanks and 5 letters, 21
    // characters in all.
    EXPECT_STREQ(back.texts.text[1][0], column("equal").c_str());
    EXPECT_STREQ(back.texts.text[2][8], c.texts.text[2][8]);  // the built-in ones are 21 long
    EXPECT_FLOAT_EQ(back_scale[2], 1.28571f);
}

// A number out of range leaves its default in place without stopping the read: printer 11 is
// refused, yet the output 'x' behind it is taken. The name runs to the last quote of the line,
// which is why it's keeps its own quote. In the row cut inside blanks, the first 12 characters are
// the 9 of lpt1'rred and 3 blanks, and those blanks are then dropped.
TEST_F(Config, LinesTwoAndThree) {
    struct Case {
        const char* what;
        const char* lines;
        int scheme, language, printer;
        const char* output;
    } cases[] = {
        {"all set", "0,2\n3,'prn'\n", 0, 2, 3, "prn"},
        {"scheme 5 is kept, English set", "5,1\n0,'lpt1'\n", 2, 1, 0, "lpt1"},
        {"language 3 is kept", "1,3\n2,'lpt2'\n", 1, 1, 2, "lpt2"},
        {"printer 11 is kept", "3,0\n11,'x'\n", 3, 0, 0, "x"},
        {"output cut to 12", "3,0\n10,'abcdefghijklmnop'\n", 3, 0, 10, "abcdefghijkl"},
        // Cut at a blank: the blanks the cut leaves at the end go too, so it reads back.
        {"cut to 12 inside blanks", "3,0\n1,'lpt1'rred   'lpt1'\n", 3, 0, 1, "lpt1'rred"},
        {"a blank in the written form", "3,0\n1,'my file'\n", 3, 0, 1, "my file"},
        {"a quote in the written form", "3,0\n1,'it's'\n", 3, 0, 1, "it's"},
        {"no closing quote: up to a blank", "3,0\n1,'my file\n", 3, 0, 1, "my"},
        {"no closing quote, CR LF", "3,0\r\n1,'prn\r\n", 3, 0, 1, "prn"},
        {"empty output", "3,0\n1,''\n", 3, 0, 1, ""},
        // Blanks round the name were never part of it.
        {"blanks inside the quotes", "3,0\n1,' lpt1 '\n", 3, 0, 1, "lpt1"},
        {"blanks round a name with one", "3,0\n1,'  my file '\n", 3, 0, 1, "my file"},
        {"blanks before numbers", "  1, 2\n 1,'a'\n", 1, 2, 1, "a"},
        // A literal must follow at once; the failed line-2 read leaves line 3 unread.
        {"blank before the comma", "1 ,2\n1,'a'\n", 1, 1, 0, "lpt1"},
        {"no language", "1\n4,'b'\n", 1, 1, 4, "b"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Rows that expect a kept value mean the default, so what the row before has read must not
        // remain.
        c = config::settings;
        ASSERT_TRUE(parse(std::string(Header) + k.lines));
        EXPECT_EQ(c.colour_scheme, k.scheme);
        EXPECT_EQ(c.language, k.language);
        EXPECT_EQ(c.printer_type, k.printer);
        EXPECT_STREQ(c.printer_output, k.output);
    }
}

// What "sAve setup" writes reads back as it was, blanks and quotes included.
TEST_F(Config, ThePrinterOutputReadsBackAsWritten) {
    for (const char* output : {"a b", "x'y", "'", "", "lpt1", "123456789012"}) {
        SCOPED_TRACE(output);
        config::Config w = config::settings;
        std::snprintf(w.printer_output, sizeof w.printer_output, "%s", output);
        const std::string text = config::format_config(w, scale);
        // Back to lpt1 before parsing: the empty name passes only if it was really read as empty.
        c = config::settings;
        ASSERT_TRUE(parse(text));
        EXPECT_STREQ(c.printer_output, output);
    }
}

// A blank in the header stands for a run of blanks, but none may come before KADRO. The two
// version characters are free, while the words around them must match.
TEST_F(Config, HeaderTakesAnyTwoVersionCharacters) {
    struct Case {
        const char* header;
        bool ok;
    } cases[] = {
        {"KADRO 3+ config file\n", true},
        {"KADRO 2x config file\n", true},
        {"KADRO  ab  config   file\n", true},
        {"KADRO 3+ config\n", false},
        {"KADRO 3+ model file\n", false},
        {" KADRO 3+ config file\n", false},
        {"KADRO", false},
        {"", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.header);
        c = config::settings;
        EXPECT_EQ(parse(std::string(k.header) + "0,0\n5,'q'\n"), k.ok);
        // The printer number shows that a refused header stops the read before the settings: 5
        // from the text if accepted, the default 0 if not.
        EXPECT_EQ(c.printer_type, k.ok ? 5 : 0);
    }
}

TEST_F(Config, ThreeLinesOnlyKeepTextsAndScale) {
    std::strcpy(c.texts.text[0][0], "mine");
    config::ComparisonTexts before = c.texts;
    // 4 is not the default, so the check below tells a scale left alone from one that was reset to
    // 9.
    scale[0] = 4;
    ASSERT_TRUE(parse(std::string(Header) + "1,0\n2,'lpt3'\n"));
    EXPECT_EQ(c.colour_scheme, 1);
    // Compares the whole block of texts byte by byte, so a change behind a terminator would show
    // as well.
    EXPECT_EQ(std::memcmp(&c.texts, &before, sizeof before), 0);
    EXPECT_EQ(scale[0], 4.0f);
}

TEST_F(Config, TextLines) {
    std::string thirty(30, 'x');
    // The y is the 21st character: it must be the last one kept, which pins the cut to exactly 21.
    thirty.replace(20, 1, "y");
    std::string text = std::string(Header) + "2,1\n0,'lpt1'\n" + thirty + "\nshort\n\n";
    // Three texts are already there, so numbers 3 to 26 fill up the 27 that come before the scale.
    for (int i = 3; i < 27; ++i) text += "line " + std::to_string(i) + "\n";
    text += "1 2 3 4 5 6 7 8 9";
    ASSERT_TRUE(parse(text));
    EXPECT_EQ(std::string(c.texts.text[0][0]), std::string(20, 'x') + "y");
    // Reading pads at the end, writing pads in front: a short line typed into the file by hand
    // ends up left-aligned.
    EXPECT_EQ(std::string(c.texts.text[0][1]), "short" + std::string(16, ' '));
    EXPECT_EQ(std::string(c.texts.text[0][2]), std::string(21, ' '));
    // Language 2, position 8 is text 2 * 9 + 8 = 26, the last one before the scale line.
    EXPECT_EQ(std::string(c.texts.text[2][8]), "line 26" + std::string(14, ' '));
    EXPECT_EQ(scale[0], 1.0f);
    EXPECT_EQ(scale[8], 9.0f);
}

TEST_F(Config, EndOfFileOrByte255StopsTheTexts) {
    std::strcpy(c.texts.text[0][2], "kept");
    ASSERT_TRUE(parse(std::string(Header) + "2,1\n0,'lpt1'\nfirst\nsec\xff" "ond\nthird\n1 2 3"));
    // column("") is 21 blanks; replacing the first five gives "first" as the reader pads it. The
    // text cut off by the 255 is kept and padded the same way.
    EXPECT_EQ(std::string(c.texts.text[0][0]), column("").replace(0, 5, "first"));
    EXPECT_EQ(std::string(c.texts.text[0][1]), column("").replace(0, 3, "sec"));
    EXPECT_STREQ(c.texts.text[0][2], "kept");
    EXPECT_EQ(scale[0], 9.0f);  // the scale read starts at the 255 and fails
}

TEST_F(Config, MissingScaleNumbersKeepTheirValues) {
    std::string lines = std::string(Header) + "2,1\n0,'lpt1'\n";
    for (int i = 0; i < 27; ++i) lines += "t\n";
    ASSERT_TRUE(parse(lines + "9 5.5 x 3"));
    EXPECT_EQ(scale[1], 5.5f);
    EXPECT_EQ(scale[2], 7.0f);
    EXPECT_EQ(scale[3], 6.0f);  // nothing after the failure is read

    // Hides the fixture's scale with one that starts at 0. parse_config_scale passes over the
    // settings and texts to reach the numbers; the + 3 is the length of "2 3".
    float scale[9] = {0};
    ASSERT_TRUE(config::parse_config_scale((lines + "2 3").data(), lines.size() + 3, scale));
    EXPECT_EQ(scale[0], 2.0f);
    EXPECT_EQ(scale[1], 3.0f);
    EXPECT_EQ(scale[2], 0.0f);
}

// Infinity is written as the largest float and NaN as 0. Written as "inf" or "nan" they would be
// no number to scan_float, and the read would stop there and lose the values after them.
TEST_F(Config, ScaleValuesOutOfRangeAreWrittenAsNumbers) {
    scale[0] = INFINITY;
    scale[1] = NAN;
    std::string text = config::format_config(c, scale);
    EXPECT_EQ(text.substr(text.size() - 28), "3.40282e+38 0 7 6 5 4 3 2 1 ");
    scale[2] = 0;
    ASSERT_TRUE(parse(text));
    EXPECT_EQ(scale[2], 7.0f);  // the values after them are read as well
}

// scan_float returns how many characters it used, 0 meaning no number. An exponent without digits
// is left unread, so "1e" uses 1 character and "2e+" also 1. Too large a value becomes plus or
// minus FLT_MAX and too small a one 0, with the whole text still counted as used.
TEST_F(Config, Numbers) {
    struct Case {
        const char* text;
        int used;
        float value;
    } cases[] = {
        {"1.5", 3, 1.5f},  {"-2e3", 4, -2000},   {".5", 2, 0.5f},  {"5.", 2, 5},
        {"+7x", 2, 7},     {"1e", 1, 1},         {"2e+", 1, 2},    {"e5", 0, 0},
        {"-", 0, 0},       {".", 0, 0},          {"inf", 0, 0},    {"nan", 0, 0},
        {"1e99", 4, FLT_MAX}, {"-1e99", 5, -FLT_MAX}, {"1e-99", 5, 0},
        {"0.0000000000000000000000000000000000000000000000001", 51, 0},
        {"123456789012345678901234567890123456789012", 42, FLT_MAX},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        float v = 0;
        EXPECT_EQ(config::scan_float(k.text, k.text + std::strlen(k.text), v), k.used);
        // Without a number just the count matters; a value of 0 with a count above 0 is a real
        // result.
        if (k.used) {
            EXPECT_EQ(v, k.value);
        }
    }
}

TEST_F(Config, ReadConfigSetsTheProgramState) {
    std::string text = std::string(Header) + "3,0\n7,'out.prn'\n";
    for (int l = 0; l < 3; ++l)
        for (int k = 1; k <= 9; ++k) text += "lang " + std::to_string(l) + " code " + std::to_string(k) + "\n";
    text += "9 4.5 3 2.25 1.8 1.5 1.28571 1.125 1 ";
    put_cnf(text);
    // Set to something other than NoConversion, so that the reset done by reading a scale can be
    // seen.
    m.conversion_mode = model::AhpToValue;

    ASSERT_TRUE(config::read_config(&m));
    EXPECT_EQ(config::settings.colour_scheme, 3);
    EXPECT_EQ(config::settings.language, 0);
    EXPECT_EQ(config::settings.printer_type, 7);
    EXPECT_STREQ(config::settings.printer_output, "out.prn");
    EXPECT_EQ(m.conversion_mode, model::NoConversion);
    EXPECT_EQ(model::comparison_scale.scale_value[1], 4.5f);
    // The label is made anew from the value with four significant digits: 1.28571 gives 1.286.
    EXPECT_STREQ(model::comparison_scale.scale_label[6], "1.286");
    // The message table holds code 9 first.
    EXPECT_EQ(std::string(messages::comparison_text(0, 8)), "lang 0 code 1" + std::string(8, ' '));
    EXPECT_EQ(std::string(messages::comparison_text(2, 0)), "lang 2 code 9" + std::string(8, ' '));
    EXPECT_STREQ(config::builtin_texts.text[1][0], "equally preferred   1");

    // Applying is the caller's step; the helper does both.
    config::read_and_apply_config();
    EXPECT_EQ(messages::current_language(), 0);
    EXPECT_EQ(colours::current_scheme(), 3);
    EXPECT_EQ(std::string(messages::text(44)), "lang 0 code 1" + std::string(8, ' '));

    // Message 44 is the code 1 text, eight after code 9 at 36. Restoring language 0 brings back
    // its table text there.
    config::restore_builtin_texts(0);
    EXPECT_STREQ(messages::comparison_text(0, 8), messages::table_text(44, 0));
}

TEST_F(Config, WithoutFileOrHeaderNothingChanges) {
    m.conversion_mode = model::AhpToValue;
    // 10 instead of the default 9: a failed read that reset the scale would be noticed.
    model::comparison_scale.scale_value[0] = 10;
    EXPECT_FALSE(config::read_config(&m));
    EXPECT_FALSE(config::read_config_scale(m));
    EXPECT_FALSE(config::read_config_texts());
    put_cnf("KADRO model file\n3,0\n");
    EXPECT_FALSE(config::read_config(&m));
    EXPECT_FALSE(config::read_config_scale(m));
    EXPECT_EQ(config::settings.colour_scheme, 2);
    EXPECT_EQ(m.conversion_mode, model::AhpToValue);
    EXPECT_EQ(model::comparison_scale.scale_value[0], 10.0f);
    EXPECT_STREQ(messages::comparison_text(1, 8), "equally preferred   1");

    config::read_and_apply_config();  // the initial language and scheme still applied
    EXPECT_EQ(messages::current_language(), 1);
    EXPECT_STREQ(messages::text(44), "equally preferred   1");
}

TEST_F(Config, ScaleOnlyAndTextsOnly) {
    std::string text = std::string(Header) + "3,0\n7,'out.prn'\n";
    for (int i = 0; i < 27; ++i) text += "T" + std::to_string(i) + "\n";
    put_cnf(text + "8 7 6 5 4 3 2 1.5 1");
    m.conversion_mode = model::ValueToNormalised;

    ASSERT_TRUE(config::read_config_scale(m));
    EXPECT_EQ(model::comparison_scale.scale_value[0], 8.0f);
    EXPECT_STREQ(model::comparison_scale.scale_label[7], "1.5");
    EXPECT_EQ(m.conversion_mode, model::NoConversion);
    EXPECT_STREQ(messages::comparison_text(1, 8), "equally preferred   1");

    // The scale just read began with 8. After this reset, a 9 further down proves that reading the
    // texts leaves the scale alone.
    model::comparison_scale.reset();
    m.conversion_mode = model::AhpToValue;
    ASSERT_TRUE(config::read_config_texts());
    // Language 1 starts at text 9 of the file, and its first line is code 1, which the message
    // table holds at position 8.
    EXPECT_EQ(std::string(messages::comparison_text(1, 8)), "T9" + std::string(19, ' '));
    EXPECT_EQ(model::comparison_scale.scale_value[0], 9.0f);
    EXPECT_EQ(m.conversion_mode, model::AhpToValue);
    EXPECT_EQ(config::settings.printer_type, 0);  // neither reads the settings lines
}

TEST_F(Config, WriteThenReadGivesTheSameSettings) {
    // Scheme and language are set where they are in force, not in config::settings; the "0,2" in
    // the file must reflect them.
    colours::apply_scheme(0);
    messages::set_current_language(2);
    config::settings.printer_type = 9;
    std::strcpy(config::settings.printer_output, "pic.pcx");
    std::strcpy(messages::comparison_text(2, 4), "mitt\nval");  // must stay one line
    model::apply_scale_preset(model::BalancedScale);
    ASSERT_TRUE(config::write_config());

    std::string bytes = slurp(dir.path / "kd.cnf");
    // On disk the lines end in CR LF, while format_config gives plain line feeds.
    EXPECT_EQ(bytes.substr(0, 32), "KADRO 3+ config file\r\n0,2\r\n9,'pi");
    // Code 2 of the balanced scale is 11/9, written as 1.22222.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "1.22222 1 ");

    // Wipes what was saved from memory, so the values checked below must come from the file.
    messages::reset();
    model::comparison_scale.reset();
    config::reset();
    ASSERT_TRUE(config::read_config(&m));
    EXPECT_EQ(config::settings.colour_scheme, 0);
    EXPECT_EQ(config::settings.language, 2);
    EXPECT_EQ(config::settings.printer_type, 9);
    EXPECT_STREQ(config::settings.printer_output, "pic.pcx");
    EXPECT_EQ(std::string(messages::comparison_text(2, 4)), column("mitt val"));
    EXPECT_FLOAT_EQ(model::comparison_scale.scale_value[1], 5.66667f);
    EXPECT_STREQ(messages::comparison_text(0, 0), messages::table_text(36, 0));
}

TEST_F(Config, FailedWriteKeepsTheOldFile) {
    put_cnf("old settings");
    {
        // The file needs far more than 100 bytes for its 27 texts, so the write breaks off
        // partway. The old content must survive that, and the count of 1 shows that no partial
        // file stays beside it.
        FileSizeLimit limit(100);
        EXPECT_FALSE(config::write_config());
    }
    EXPECT_EQ(slurp(dir.path / "kd.cnf"), "old settings");
    EXPECT_EQ(dir.file_count(), 1);
}

TEST_F(Config, PrinterNames) {
    EXPECT_STREQ(config::printer_name(0), "No printer");
    EXPECT_STREQ(config::printer_name(10), "PCX file, color");
    // 10 is the last printer type; a number beyond it gives an empty name rather than a null
    // pointer.
    EXPECT_STREQ(config::printer_name(11), "");
}

}  // namespace

/*
 * Tests the reading, writing, saving and loading of model files, through text held in memory,
 * fixture files and the shipped examples. The fixture class resets the global messages,
 * configuration and comparison scale before a test, and its read helper clears the model, parses
 * the text and clears again on failure. Round-trip tests copy the model and the global scale and
 * texts into a snapshot, write the model, read the text back and compare a second snapshot with
 * the first. The scale and texts live outside the model, so clearing the model leaves them as the
 * last read set them, and several tests rely on that.
 */
#include "files/model_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/messages.h"
#include "files/temp_dir.h"
#include "model/model.h"
#include "setup/config.h"

namespace {

// The trailing slash matters because file names are appended directly, here and in the examples
// path.
const std::string Fixtures = std::string(KADRO_SOURCE_DIR) + "/tests/files/fixtures/";
const std::string Examples = std::string(KADRO_SOURCE_DIR) + "/examples/";

// Everything a model file holds, copied out of the running program's state.
struct Snapshot {
    std::string title;
    int conversion_mode = 0;
    // Elements are copied by value together with the grid cell they stood in, so they outlive a
    // later clear of the model.
    std::vector<std::pair<model::Cell, model::Element>> elements;
    // Has no initialiser; snapshot() fills all nine values before anything compares them.
    float scale[9];
    std::string texts[3][9];
};

// The scale and the texts come from global state, not from the model argument. A snapshot
// therefore has to be taken before the next read changes them.
Snapshot snapshot(const model::Model& m) {
    Snapshot s;
    s.title = m.title;
    s.conversion_mode = m.conversion_mode;
    // Walks the grid by level and then by position, skipping empty cells. Two equal models thus
    // list their elements in the same order, which difference() needs as it pairs them by index.
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p)
            if (m.grid[l][p]) s.elements.push_back({{l, p}, *m.grid[l][p]});
    std::memcpy(s.scale, model::comparison_scale.scale_value, sizeof s.scale);
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 9; ++k) s.texts[l][k] = messages::comparison_text(l, k);
    return s;
}

// The fields a file stores; "" when equal, else the first difference.
std::string difference(const Snapshot& a, const Snapshot& b) {
    if (a.title != b.title) return "title";
    if (a.conversion_mode != b.conversion_mode) return "conversion_mode";
    // Compares bits, not numbers: 0 and -0 count as different, while a NaN equals a NaN of the
    // same bit pattern.
    if (std::memcmp(a.scale, b.scale, sizeof a.scale)) return "scale";
    // Reports a text by its flat index, so the first text of the third row is "text 18" (2 * 9 +
    // 0).
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 9; ++k)
            if (a.texts[l][k] != b.texts[l][k]) return "text " + std::to_string(l * 9 + k);
    // Must come before the element loop, which indexes both lists by the size of the first.
    if (a.elements.size() != b.elements.size()) return "element count";
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
        const model::Element& x = a.elements[i].second;
        const model::Element& y = b.elements[i].second;
        // The label uses the name from the first snapshot, so a changed name is reported under its
        // old one.
        std::string at = std::string(" of ") + x.name;
        if (!(a.elements[i].first == b.elements[i].first)) return "cell" + at;
        if (std::strcmp(x.name, y.name) || std::strcmp(x.description, y.description) ||
            std::strcmp(x.unit, y.unit))
            return "texts" + at;
        if (x.level != y.level || x.position != y.position) return "level/position" + at;
        if (x.weighting != y.weighting || x.hidden != y.hidden) return "weighting/hidden" + at;
        if (x.vf_shape != y.vf_shape || x.vf_curve != y.vf_curve || x.vf_points != y.vf_points ||
            std::memcmp(x.vf_param, y.vf_param, sizeof x.vf_param))
            return "value function" + at;
        // The link count bounds the comparisons below, so whatever lies behind the used entries is
        // ignored. It has to be found equal before it can serve for both elements.
        int n = x.link_count;
        if (n != y.link_count) return "link_count" + at;
        // The link count is passed as a number of bytes, which covers every link as long as a
        // level or position takes one byte.
        if (std::memcmp(x.link_level, y.link_level, n) ||
            std::memcmp(x.link_position, y.link_position, n))
            return "links" + at;
        if (std::memcmp(x.direct_weight, y.direct_weight, n * sizeof(float)))
            return "direct weights" + at;
        // n links make n * (n - 1) / 2 pairs, so 4 links compare 6 entries. This too counts bytes,
        // one for each comparison.
        if (n > 0 && std::memcmp(x.comparison, y.comparison, n * (n - 1) / 2))
            return "comparisons" + at;
        // Ratings are compared just for elements without links; a difference in the ratings of a
        // linked element would go unreported.
        if (n == 0) {
            if (x.rating_count != y.rating_count) return "rating_count" + at;
            for (int r = 0; r < x.rating_count; ++r)
                if (std::strcmp(model::rating_name(x, r), model::rating_name(y, r)) ||
                    model::rating_value(x, r) != model::rating_value(y, r))
                    return "rating " + std::to_string(r) + at;
        }
    }
    return "";
}

// Expects text with bare line feeds. A line end that already has its carriage return would get a
// second one.
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class ModelFile : public ::testing::Test {
protected:
    // Holds the files of one test. Plain names such as "MINE.MOD" given to the save function land
    // in this directory, and kd.cnf is put here for the reader to find.
    TempDir dir;
    model::Model m;

    // Messages, configuration and scale are global, so without these resets one test would see the
    // values left by another. The model has to be initialised before any read, since read() begins
    // by clearing it.
    void SetUp() override {
        messages::reset();
        config::reset();
        model::reset_state();
        model::init_model(m);
    }
    void TearDown() override { model::clear_model(m); }

    // The caller's part of a load: an empty model before, cleared again after a failure.
    int read(const std::string& text) {
        model::clear_model(m);
        // Passes the length along with the data, so the text is bounded by its size and not by a
        // terminator.
        int r = model_file::read_model_text(text.data(), text.size(), m);
        // Clears the model alone; the scale and texts that a failed read has set stay in place for
        // the test to inspect.
        if (r != 0) model::clear_model(m);
        return r;
    }
    int read_file(const std::string& path) { return read(slurp(path)); }
    std::string message() const { return model_file::read_message(); }
    // Gives null for an empty cell. A pointer taken from here must be fetched again after another
    // read, which clears the model first.
    model::Element* at(int level, int position) { return m.grid[level][position]; }

    // kd.cnf with a scale of its own and texts "cnf l.k".
    void write_kd_cnf() {
        // Starts from the current settings, so the file differs from them in nothing but the texts
        // and the scale.
        config::Config c = config::settings;
        // Texts are numbered by code from 1, so text[1][0] is "cnf 1.1". The message table runs
        // the other way, and this text turns up there at index 8.
        for (int l = 0; l < 3; ++l)
            for (int k = 0; k < 9; ++k) std::snprintf(c.texts.text[l][k], 22, "cnf %d.%d", l, k + 1);
        // Starts at 8 where the built-in scale starts at 9, so the first value tells which of the
        // two is in force. The 1.5 checks that a fraction gets a proper label.
        const float scale[9] = {8, 7, 6, 5, 4, 3, 2, 1.5f, 1};
        put_file(dir.path / "kd.cnf", crlf(config::format_config(c, scale)));
    }
};

// A minimal model around one element's text, for the element-level cases.
std::string with_element(const std::string& element) {
    // An empty argument gives a model with an empty element list, which is valid.
    return "KADRO 3+Model \"t\" ( " + element + " )";
}

TEST_F(ModelFile, EveryFailureHasItsMessage) {
    // The limit for a title or description is 256 characters, so these two lengths test both sides
    // of it.
    const std::string Long257(257, 'x'), Long256(256, 'x');
    // An empty message marks a text that must load. The rows break one thing each: "KADRO 3Model"
    // takes two characters as the version and so reports '3M', and the "six numbers" row leaves
    // out the seventh value function number, so the quoted unit stands where a number is due.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "Not a KADRO model file"},
        {"no magic", "KADR0 3+Model \"t\" ( )", "Not a KADRO model file"},
        {"no Model keyword", "KADRO 3+Modal \"t\" ( )", "Not a KADRO model file"},
        {"title unquoted", "KADRO 3+Model t ( )", "Error in model name"},
        {"title unterminated", "KADRO 3+Model \"t ( )", "Error in model name"},
        {"title of 257", "KADRO 3+Model \"" + Long257 + "\" ( )", "Error in model name"},
        {"other version", "KADRO 3-Model \"t\" ( )", "Unrecognized model version number '3-'"},
        {"half a version", "KADRO 3Model \"t\" ( )", "Unrecognized model version number '3M'"},
        {"conversion keyword", "KADRO 3+Model \"t\" Convmode: Both ( )", "Error in conversion mode"},
        {"no element list", "KADRO 3+Model \"t\" [ ]", "syntax error in in model"},
        {"name unquoted", with_element("[ E @0,0 \"\" ]"), "string expected in in model"},
        {"no point", with_element("[ \"E\" 0,0 \"\" ]"), "point expected in E"},
        {"blank before comma", with_element("[ \"E\" @0 ,0 \"\" ]"), "point expected in E"},
        {"level 20", with_element("[ \"E\" @20,0 \"\" ]"), "value out of range in E"},
        {"position -1", with_element("[ \"E\" @0,-1 \"\" ]"), "value out of range in E"},
        {"no description", with_element("[ \"E\" @0,0 ]"), "string expected in E"},
        {"weighting keyword", with_element("[ \"E\" @0,0 \"\" use: weights ]"),
         "unrecognized label in E"},
        {"link without @", with_element("[ \"E\" @0,0 \"\" conn( @1,0 1,1 ) ]"),
         "error in conn list in E"},
        {"link outside", with_element("[ \"E\" @0,0 \"\" conn( @1,50 ) ]"), "value out of range in E"},
        {"short dirwg", with_element("[ \"E\" @0,0 \"\" conn( @1,0 @1,1 ) dirwg( 1 ) ]"),
         "error in dirwg list in E"},
        {"short comp", with_element("[ \"E\" @0,0 \"\" conn( @1,0 @1,1 ) comp( ) ]"),
         "error in comp list in E"},
        {"comp unclosed", with_element("[ \"E\" @0,0 \"\" conn( @1,0 @1,1 ) comp( 1 ]"),
         "error in comp list in E"},
        {"comp without conn", with_element("[ \"E\" @0,0 \"\" comp( ) ]"), "syntax error in E"},
        {"direction", with_element("[ \"E\" @0,0 \"\" valfn[ sideways ]"), "error in valfn in E"},
        {"curve", with_element("[ \"E\" @0,0 \"\" valfn[ up curly ]"), "error in valfn in E"},
        {"points", with_element("[ \"E\" @0,0 \"\" valfn[ up linear-x 2point ]"),
         "error in valfn in E"},
        {"six numbers", with_element("[ \"E\" @0,0 \"\" valfn[ up linear-x 1point 1 2 3 4 5 6 \"u\" ] ]"),
         "error in valfn in E"},
        {"unit", with_element("[ \"E\" @0,0 \"\" valfn[ up linear-x 1point 1 2 3 4 5 6 7 ] ]"),
         "error in valfn in E"},
        {"valfn unclosed", with_element("[ \"E\" @0,0 \"\" valfn[ up linear-x 1point 1 2 3 4 5 6 7 \"u\""),
         "error in valfn in E"},
        {"entry without [", with_element("[ \"E\" @0,0 \"\" attrib( \"P\" 1 ) ]"),
         "error in attr list in E"},
        {"entry without value", with_element("[ \"E\" @0,0 \"\" attrib( [ \"P\" ] ) ]"),
         "error in attr list in E"},
        {"entry unclosed", with_element("[ \"E\" @0,0 \"\" attrib( [ \"P\" 1 ) ]"),
         "error in attr list in E"},
        {"element unclosed", with_element("[ \"E\" @0,0 \"\""), "syntax error in E"},
        {"names the element it stopped in", with_element("[ \"A\" @0,0 \"\" ] [ \"B\" @1,0 ]"),
         "string expected in B"},
        {"name kept to 8 in the message", with_element("[ \"Elevenchars\" @0,0 ]"),
         "string expected in Elevench"},
        {"description of 257", with_element("[ \"E\" @0,0 \"" + Long257 + "\" ]"),
         "string expected in E"},
        {"short scale", "KADRO 3+Model \"t\" ( ) cmpscale( 9 8 7 )", "error in comparison scale"},
        {"scale unclosed", "KADRO 3+Model \"t\" ( ) cmpscale( 9 8 7 6 5 4 3 2 1",
         "error in comparison scale"},
        {"short texts", "KADRO 3+Model \"t\" ( ) cmptexts( \"a\" \"b\" )", "error in comparison scale"},
        {"title of 256 is fine", "KADRO 3+Model \"" + Long256 + "\" ( )", ""},
        {"description of 256 is fine", with_element("[ \"E\" @0,0 \"" + Long256 + "\" ]"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected result follows from the message: 1 when there is one, 0 when it is empty.
        EXPECT_EQ(read(c.text), c.message[0] ? 1 : 0);
        EXPECT_EQ(message(), c.message);
        if (c.message[0]) {
            EXPECT_EQ(model::count_elements(m), 0);
        }
    }
}

TEST_F(ModelFile, FixturesGiveTheirMessages) {
    // Gives the fixtures without a scale a configuration to take one from.
    write_kd_cnf();
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"NOVERSN.MOD", ""},
        {"VERSION2.MOD", "Unrecognized model version number '2.'"},
        {"COMP10.MOD", "value out of range in Goal"},
        {"ATTRLINK.MOD", "syntax error in Goal"},
        {"NOSCALE.MOD", ""},
        {"TEXTONLY.MOD", ""},
        {"CUTLIST.MOD", "syntax error in Last"},
        {"BADPOINT.MOD", "point expected in Goal"},
        {"LINKS30.MOD", ""},
        {"CRLF.MOD", ""},
        {"LF.MOD", ""},
        {"ALLFIELD.MOD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(read_file(Fixtures + c.file), c.message[0] ? 1 : 0);
        EXPECT_EQ(message(), c.message);
    }
}

TEST_F(ModelFile, WithoutVersionCharactersReadsLikeThisVersion) {
    ASSERT_EQ(read_file(Fixtures + "NOVERSN.MOD"), 0);
    EXPECT_STREQ(m.title, "No version");
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_STREQ(at(0, 0)->name, "Goal");
}

TEST_F(ModelFile, KeywordsGiveTheirCodes) {
    // The rows show the coding. Shapes are up 0, down 1, updown 2 and "down up" 3; curves are
    // smooth-y 0, smooth-x 1, linear-y 2 and linear-x 3; "1point" is 0 and "3point" is 1. An
    // element without a valfn section has shape 0 and curve 1. The keywords pairwise and direct
    // load as the stale codes, so an element written as WeightPairwise does not come back with
    // that same code.
    struct Case {
        const char* section;
        int weighting, shape, curve, points;
    } cases[] = {
        {"", model::WeightUndefined, 0, 1, 0},
        {"use: pairwise", model::WeightPairwiseStale, 0, 1, 0},
        {"use: direct", model::WeightDirectStale, 0, 1, 0},
        {"use: valfn", model::WeightValueFunction, 0, 1, 0},
        {"use: undef", model::WeightUndefined, 0, 1, 0},
        {"valfn[ up linear-x 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 0, 3, 0},
        {"valfn[ up linear-y 3point 0 .5 0 0 1 0 1 \"\" ]", 2, 0, 2, 1},
        {"valfn[ down smooth-x 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 1, 1, 0},
        {"valfn[ down smooth-y 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 1, 0, 0},
        {"valfn[ updown smooth-y 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 2, 0, 0},
        {"valfn[ down up linear-y 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 3, 2, 0},
        // The put-back rule: a bare "y" completes the linear keyword.
        {"valfn[ up y 1point 0 .5 0 0 1 0 1 \"\" ]", 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Stops the whole test at the first row that fails to load, because the checks below need
        // the element.
        ASSERT_EQ(read(with_element(std::string("[ \"E\" @0,0 \"\" ") + c.section + " ]")), 0)
            << message();
        const model::Element* e = at(0, 0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->weighting, c.weighting);
        EXPECT_EQ(e->vf_shape, c.shape);
        EXPECT_EQ(e->vf_curve, c.curve);
        EXPECT_EQ(e->vf_points, c.points);
    }
}

TEST_F(ModelFile, ElementFieldsAsRead) {
    ASSERT_EQ(read_file(Fixtures + "ALLFIELD.MOD"), 0) << message();
    EXPECT_STREQ(m.title, "Every field set to a value of its own 40");
    EXPECT_EQ(m.conversion_mode, model::AhpToValue);

    const model::Element* goal = at(0, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_STREQ(goal->description, "The description of the goal, forty chars");
    EXPECT_EQ(goal->link_count, 4);
    EXPECT_EQ(goal->link_level[3], 2);
    EXPECT_EQ(goal->link_position[3], 3);
    EXPECT_FLOAT_EQ(goal->direct_weight[2], 0.125f);
    // Four links make six pairs, in the order the file lists them.
    const int comps[6] = {3, -5, 2, 1, -1, 9};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(goal->comparison[k], comps[k]) << k;
    // Links are counted from 1 here. The pair (1,3) is stored as -5 at index 1, and asking for it
    // the other way round turns the sign, giving 5.
    EXPECT_EQ(model::get_comparison(*goal, 3, 1), 5);

    const model::Element* price = at(1, 2);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->vf_shape, 3);
    const float params[7] = {0.2f, 0.4f, 0.7f, 1000, 5000, 0, 0.9f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(price->vf_param[i], params[i]) << i;
    EXPECT_STREQ(price->unit, "EUR/month");

    const model::Element* alt = at(2, 0);
    ASSERT_NE(alt, nullptr);
    ASSERT_EQ(alt->rating_count, 2);
    EXPECT_STREQ(model::rating_name(*alt, 1), "Other");
    EXPECT_FLOAT_EQ(model::rating_value(*alt, 1), -2.5f);
    EXPECT_EQ(at(2, 1)->hidden, 1);

    EXPECT_FLOAT_EQ(model::comparison_scale.scale_value[1], 7.5f);
    // The label is text made from the value, so it has to change along with it.
    EXPECT_STREQ(model::comparison_scale.scale_label[1], "7.5");
    // File order is code 1 first; the message table holds code 9 first.
    EXPECT_STREQ(messages::comparison_text(0, 8), "t0 code 1");
    EXPECT_STREQ(messages::comparison_text(2, 0), "t2 code 9");
}

TEST_F(ModelFile, ValueRangeLowerEndIsAlwaysZero) {
    // The sixth number, 0.3, is the lower end of the value range and is dropped in favour of 0.
    // The seventh, 1, is the upper end and is kept.
    ASSERT_EQ(read(with_element("[ \"E\" @0,0 \"\" valfn[ up linear-x 1point 0.1 0.5 0.9 0 10 0.3 1 \"u\" ] ]")), 0);
    EXPECT_EQ(at(0, 0)->vf_param[model::VfLow], 0.0f);
    EXPECT_FLOAT_EQ(at(0, 0)->vf_param[model::VfHigh], 1.0f);
}

TEST_F(ModelFile, ThirtyLinksReadBackIntact) {
    ASSERT_EQ(read_file(Fixtures + "LINKS30.MOD"), 0) << message();
    const model::Element* e = at(0, 0);
    ASSERT_EQ(e->link_count, 30);
    // Links 0 to 9 lie on level 1, 10 to 19 on level 2 and 20 to 29 on level 3, at positions 0, 3,
    // 6 up to 27. A link that is lost or shifted therefore shows at its index.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(e->link_level[i], 1 + i / 10) << i;
        EXPECT_EQ(e->link_position[i], (i % 10) * 3) << i;
    }
    // The pattern runs from -9 to 9 and repeats every 19 entries: index 0 holds -9, index 9 holds
    // 0, index 19 holds -9 again.
    for (int k = 0; k < model::MaxPairs; ++k) EXPECT_EQ(e->comparison[k], k % 19 - 9) << k;

    Snapshot first = snapshot(m);
    // The model is formatted into a string before read() is entered, so clearing the model there
    // does not touch the text being read.
    ASSERT_EQ(read(model_file::format_model(m)), 0) << message();
    EXPECT_EQ(difference(first, snapshot(m)), "");

    // A 31st link is not read: the section stays open and the element fails.
    std::string links;
    // All positions, 0 to 30, are within range, so the failure can come from the number of links
    // alone.
    for (int i = 0; i < 31; ++i) links += " @1," + std::to_string(i);
    EXPECT_EQ(read(with_element("[ \"E\" @0,0 \"\" conn(" + links + " ) ]")), 1);
    EXPECT_EQ(message(), "syntax error in E");
}

// The first file goes into a snapshot because the second read clears the model. In the last
// literal the blank after \x1a is needed: it ends the hex escape, which would otherwise take the
// following "c" as another digit.
TEST_F(ModelFile, LineEndsCrLfAndLfReadAlike) {
    ASSERT_EQ(read_file(Fixtures + "CRLF.MOD"), 0) << message();
    Snapshot a = snapshot(m);
    ASSERT_EQ(read_file(Fixtures + "LF.MOD"), 0) << message();
    EXPECT_EQ(difference(a, snapshot(m)), "");
    // Must hold before the third element is looked at further down.
    ASSERT_EQ(a.elements.size(), 3u);
    EXPECT_EQ(a.conversion_mode, model::ValueToNormalised);
    EXPECT_EQ(a.elements[2].second.hidden, 1);
    // A Ctrl+Z ends the text as a DOS text stream does.
    EXPECT_EQ(read(with_element("[ \"A\" @0,0 \"\" ]") + "\x1a cmpscale( broken"), 0) << message();
}

TEST_F(ModelFile, LaterElementReplacesEarlierInSameCell) {
    // The count of 1 shows that the first element is gone altogether, not merely hidden behind the
    // second.
    ASSERT_EQ(read(with_element("[ \"First\" @1,2 \"\" ] [ \"Second\" @1,2 \"\" ]")), 0);
    EXPECT_EQ(model::count_elements(m), 1);
    EXPECT_STREQ(at(1, 2)->name, "Second");
    EXPECT_EQ(at(1, 2)->level, 1);
    EXPECT_EQ(at(1, 2)->position, 2);
}

TEST_F(ModelFile, RatingsGoThroughSetRating) {
    // Four entries leave three ratings. Trailing blanks are cut, so "Price  " and the later
    // "Price" are one name, and "LongAttribute" is kept to 8 characters.
    ASSERT_EQ(read(with_element("[ \"A\" @1,0 \"\" attrib( [ \"Price  \" 3] [ \"Size\" 4 ] "
                                "[ \"Price\" 5] [ \"LongAttribute\" 6] ) ]")),
              0)
        << message();
    const model::Element* a = at(1, 0);
    ASSERT_EQ(a->rating_count, 3);
    EXPECT_STREQ(model::rating_name(*a, 0), "Price");
    EXPECT_FLOAT_EQ(model::rating_value(*a, 0), 5);  // the repeated name overwrote
    EXPECT_STREQ(model::rating_name(*a, 2), "LongAttr");
}

TEST_F(ModelFile, EndOfFileEndsTheElementListAndAnythingAfterIsIgnored) {
    // The list lacks its closing parenthesis but the element is complete, which is enough. An
    // element left open at the end of the text is an error instead.
    ASSERT_EQ(read("KADRO 3+Model \"t\" ( [ \"A\" @0,0 \"\" ]"), 0) << message();
    EXPECT_EQ(model::count_elements(m), 1);
    ASSERT_EQ(read(with_element("") + " cmpscale( 9 8 7 6 5 4 3 2 1 ) garbage \" ( ["), 0);
}

// When the scale is taken from kd.cnf, the conversion mode goes back to none. The next test reads
// the same fixture without a configuration and keeps the mode given in the file.
TEST_F(ModelFile, MissingScaleComesFromConfigurationWithConversionModeReset) {
    write_kd_cnf();
    ASSERT_EQ(read_file(Fixtures + "NOSCALE.MOD"), 0) << message();
    EXPECT_EQ(m.conversion_mode, model::NoConversion);
    EXPECT_EQ(model::comparison_scale.scale_value[0], 8.0f);
    EXPECT_STREQ(model::comparison_scale.scale_label[7], "1.5");
    // Configuration texts arrive right-aligned to 21 characters, so the 7 characters of "cnf 1.1"
    // follow 14 blanks. Texts from a model file are stored without such padding.
    EXPECT_STREQ(messages::comparison_text(1, 8), "              cnf 1.1");
}

TEST_F(ModelFile, WithoutConfigurationMissingScaleKeepsCurrentOne) {
    // A value that neither the built-in scale nor the file would give, so finding it again proves
    // that the read left the scale alone.
    model::comparison_scale.scale_value[0] = 11;
    ASSERT_EQ(read_file(Fixtures + "NOSCALE.MOD"), 0) << message();
    EXPECT_EQ(m.conversion_mode, model::AhpToValue);
    EXPECT_EQ(model::comparison_scale.scale_value[0], 11.0f);
    EXPECT_STREQ(messages::comparison_text(1, 8), "equally preferred   1");
}

// The scale and the texts are settled separately: the missing scale comes from kd.cnf, and the
// texts that follow in the file then replace those of the configuration.
TEST_F(ModelFile, TextsKeywordFollowsAMissingScale) {
    write_kd_cnf();
    ASSERT_EQ(read_file(Fixtures + "TEXTONLY.MOD"), 0) << message();
    EXPECT_EQ(model::comparison_scale.scale_value[0], 8.0f);  // from kd.cnf
    // Index 8 holds code 1 and index 0 holds code 9, hence "text 0.1" here and "text 2.9" below.
    EXPECT_STREQ(messages::comparison_text(0, 8), "text 0.1");
    EXPECT_STREQ(messages::comparison_text(2, 0), "text 2.9");
}

TEST_F(ModelFile, FailedElementListStillLoadsScaleAndTexts) {
    write_kd_cnf();
    // Readable from where the list stopped: the file's own.
    ASSERT_EQ(read_file(Fixtures + "CUTLIST.MOD"), 1);
    // The elements are gone because read() clears after a failure, while the scale and texts
    // checked next are global and remain.
    EXPECT_EQ(model::count_elements(m), 0);
    EXPECT_FLOAT_EQ(model::comparison_scale.scale_value[6], 1.5f);
    EXPECT_STREQ(messages::comparison_text(1, 8), "cut 1.1");

    // Not readable from there: those of the configuration.
    ASSERT_EQ(read_file(Fixtures + "BADPOINT.MOD"), 1);
    EXPECT_EQ(model::comparison_scale.scale_value[0], 8.0f);
    EXPECT_STREQ(messages::comparison_text(1, 8), "              cnf 1.1");
}

TEST_F(ModelFile, RoundTripKeepsEveryField) {
    const std::string files[] = {Examples + "BUYCAR.MOD", Examples + "JOB.MOD",
                                 Examples + "PLANT.MOD", Fixtures + "ALLFIELD.MOD",
                                 Fixtures + "CRLF.MOD"};
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        ASSERT_EQ(read_file(f), 0) << message();
        Snapshot first = snapshot(m);
        std::string written = model_file::format_model(m);
        // Puts the built-in texts and scale back, so that the second read has to supply them
        // itself. Without this, values left over from the first read could hide something the
        // writer omitted.
        messages::reset();
        model::comparison_scale.reset();
        ASSERT_EQ(read(written), 0) << message();
        EXPECT_EQ(difference(first, snapshot(m)), "");
        // Writing again must give the same text to the byte, which also catches layout changes
        // that the snapshot comparison cannot see.
        EXPECT_EQ(model_file::format_model(m), written);
    }
}

TEST_F(ModelFile, ExamplesAreInTheWritersLayoutAndGiveSensiblePriorities) {
    struct Case {
        const char* name;
        const char* best;  // the alternative with the highest composite priority
    } cases[] = {{"BUYCAR", "Compact"}, {"JOB", "Suburb"}, {"PLANT", "Harbour"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = slurp(Examples + c.name + ".MOD");
        ASSERT_EQ(read(bytes), 0) << message();
        // The example files are stored with DOS line ends, while the formatter produces bare line
        // feeds.
        EXPECT_EQ(crlf(model_file::format_model(m)), bytes);

        ASSERT_EQ(model::compute_composites(m), 1);
        // The alternatives are the elements on the deepest level, and theirs are the composites
        // compared below.
        int deepest = model::deepest_level(m);
        const model::Element* best = nullptr;
        for (int p = 0; p < model::MaxPositions; ++p)
            if (const model::Element* e = at(deepest, p)) {
                EXPECT_GE(e->composite, 0.0f) << e->name;
                EXPECT_LE(e->composite, 1.0f) << e->name;
                // A tie keeps the element at the lower position, as just a strictly greater
                // priority replaces the best one.
                if (!best || e->composite > best->composite) best = e;
            }
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best->name, c.best);
    }
}

TEST_F(ModelFile, WriterLayout) {
    std::strcpy(m.title, "Say \"hi\"");
    model::Element* e = model::create_element(0, 1, "Top");
    m.grid[0][1] = e;
    model::insert_link(*e, 1, 0);
    // No element is created at level 1, position 1. The link is written all the same, and the text
    // still loads at the end of this test.
    model::insert_link(*e, 1, 1);
    e->weighting = model::WeightPairwise;
    e->hidden = 1;
    // Compares the first link with the second. Two links have this single pair, so the comp list
    // holds one number.
    model::set_comparison(*e, 1, 2, -4);
    e->direct_weight[0] = 0.25f;
    model::Element* leaf = model::create_element(1, 0, "Leaf");
    m.grid[1][0] = leaf;
    model::set_rating(*leaf, "Top", 1.5f);
    std::strcpy(leaf->unit, "m\"2");
    // Writes straight into the global message table. The 22 is the size of the text buffer,
    // terminator included.
    std::snprintf(messages::comparison_text(1, 8), 22, "%s", "same \"as\"");

    std::string text = model_file::format_model(m);
    // Stops after the opening of cmptexts, whose contents are checked separately. Double quotes
    // inside names and texts come out as apostrophes because a double quote ends a string in the
    // file.
    std::string expected_start =
        "KADRO 3+\nModel \"Say 'hi'\"\nConvmode: Noconv\n(\n"
        "[ \"Top\" @0,1 \"\"\n  use: pairwise seloff\n"
        "  conn( @1,0 @1,1 )\n  dirwg( 0.25 0 )\n  comp( -4 )\n]\n"
        "[ \"Leaf\" @1,0 \"\"\n  use: undef\n"
        "  valfn[ up smooth-x 1point 0 0.5 0 0 1 0 1 \"m'2\" ]\n"
        "  attrib( [ \"Top\" 1.5] )\n]\n"
        ")\ncmpscale( 9 8 7 6 5 4 3 2 1 )\ncmptexts(\n";
    // If the text were shorter than expected, substr would return what there is and the comparison
    // would fail.
    EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
    EXPECT_NE(text.find("\n \"same 'as'\"\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), ")\n");
    ASSERT_EQ(read(text), 0) << message();
    EXPECT_STREQ(m.title, "Say 'hi'");
}

// Values the " %g" text cannot carry as they are must still load as what they meant.
TEST_F(ModelFile, NoRatingAndOutOfRangeValuesSurviveWritingAndReading) {
    model::Element* top = model::create_element(0, 0, "Top");
    m.grid[0][0] = top;
    model::insert_link(*top, 1, 0);
    model::insert_link(*top, 1, 1);
    // Infinity is written as the largest float, shown with six digits as 3.40282e+38. That is
    // slightly below the true limit, so it reads back as a finite number. NaN is written as 0.
    top->direct_weight[0] = INFINITY;
    top->direct_weight[1] = NAN;
    model::Element* leaf = model::create_element(1, 0, "Leaf");
    m.grid[1][0] = leaf;
    model::set_rating(*leaf, "Top", model::NoRating);
    model::set_rating(*leaf, "Other", -1.2398e-37f);  // near it, but an ordinary value
    model::comparison_scale.scale_value[0] = INFINITY;

    ASSERT_EQ(read(model_file::format_model(m)), 0) << message();
    // The old pointer belongs to the model that read() has cleared, so the element is fetched
    // anew.
    leaf = at(1, 0);
    ASSERT_EQ(leaf->rating_count, 2);
    // Checks the exact bits, since a number rounded to six digits may come back as a close
    // neighbour that no longer counts as "no rating". The ordinary value next to it must not turn
    // into that marker either.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(model::rating_value(*leaf, 0)), 0x8228C364u);
    EXPECT_NE(std::bit_cast<std::uint32_t>(model::rating_value(*leaf, 1)), 0x8228C364u);
    EXPECT_FLOAT_EQ(at(0, 0)->direct_weight[0], 3.40282e38f);
    EXPECT_EQ(at(0, 0)->direct_weight[1], 0.0f);
    EXPECT_FLOAT_EQ(model::comparison_scale.scale_value[0], 3.40282e38f);
}

// The writer's numbers are printf's " %g" to the character: every value that reaches a
// file, the awkward ones (rounding up to a new digit, exponent switch-over, subnormals,
// negative zero) and a spread of float bit patterns.
TEST(ModelFileNumbers, AppendNumberIsPrintfG) {
    // The pairs lie on either side of a change: 9.9999949 gives "9.99999" but 9.9999951 rounds up
    // to "10", and 999999.5 rounds up into exponent form as "1e+06". Likewise 1e-4 prints as
    // "0.0001" while 9.99999e-5 needs an exponent.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1.0 / 3, 2.0 / 3, 9.9999949,
                                  9.9999951, 999999.5, 1e6, 123456.7, 1e-4, 9.99999e-5, 1e-5,
                                  1e15, 1e16, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45, 0.1f, 3.14159265f};
    // Steps through the bit patterns of positive and then negative floats, some 8500 of them,
    // ending before negative infinity. The bound leaves enough room above it that adding the step
    // cannot wrap round to 0 and loop for ever.
    for (std::uint32_t bits = 1; bits < 0xFF800000u; bits += 0x0007A2F3u) {
        float f = std::bit_cast<float>(bits);
        // Drops the infinity and NaN patterns that lie between the positive and the negative
        // numbers.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, " %g", v);
        std::string text;
        model_file::append_number(text, v);
        // Hex notation shows the exact value on a mismatch, where decimal output could round it to
        // look like its neighbour.
        EXPECT_EQ(text, expected) << std::hexfloat << v;
    }
}

TEST_F(ModelFile, SavedFileHasDosLineEndsAndLoadsBack) {
    ASSERT_EQ(read_file(Examples + "JOB.MOD"), 0);
    Snapshot first = snapshot(m);
    ASSERT_TRUE(model_file::save_model_file("MINE.MOD", m));
    EXPECT_EQ(slurp(dir.path / "MINE.MOD"), crlf(model_file::format_model(m)));
    model::clear_model(m);
    // Uses lower case on purpose: the file saved as "MINE.MOD" must be found whatever the case of
    // the name.
    ASSERT_EQ(model_file::load_model_file("mine.mod", m), 0) << message();
    EXPECT_EQ(difference(first, snapshot(m)), "");
    // A file that is not there gives -1, which sets it apart from the 1 of a text that cannot be
    // read.
    EXPECT_EQ(model_file::load_model_file("ABSENT.MOD", m), -1);
}

TEST_F(ModelFile, FailedSaveLeavesPreviousFileIntact) {
    // A model large enough to pass the limit below: 30 links make 435 comparisons, and at two or
    // more characters each these alone exceed 512 bytes.
    ASSERT_EQ(read_file(Fixtures + "LINKS30.MOD"), 0);
    put_file(dir.path / "OLD.MOD", "previous content");

    // The directory does not exist, so this save fails without reaching the OLD.MOD placed above.
    EXPECT_FALSE(model_file::save_model_file("NODIR\\OLD.MOD", m));
    {
        // Lives just for this block, so the limit no longer applies when the directory is checked
        // afterwards.
        FileSizeLimit limit(512);  // the disk fills up half way through
        EXPECT_FALSE(model_file::save_model_file("OLD.MOD", m));
    }
    EXPECT_EQ(slurp(dir.path / "OLD.MOD"), "previous content");
    // OLD.MOD is the one file expected, so the count also covers leftovers of the save into the
    // absent directory.
    EXPECT_EQ(dir.file_count(), 1);  // no temporary left behind
}

}  // namespace

// kadro --report run as a script runs it: no display at all, the models in a scratch
// folder, standard output parsed. The figures are held against the composite chart's
// table, the weights report and a brute-force sweep of the varied weight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "charts/composite_chart.h"
#include "files/model_file.h"
#include "model/model.h"
#include "output/report.h"
#include "platform/cp437.h"
#include "setup/config.h"
#include "support/e2e.h"

namespace {

using nlohmann::json;

// Reads a model from the source tree byte for byte; binary mode keeps line ends and code page
// characters as they are. A file that cannot be opened gives an empty string, which shows up later
// as a failed load.
std::string example(const std::string& name) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Links that skip a level: Cost reaches the alternatives from level 1, Quality through
// Comfort and Looks on level 2. The first alternative's name is code page 437 ("Ärrä").
const std::string SkipLevels =
    "KADRO 3+ Model \"Skip levels\" Convmode: Noconv\n(\n"
    "[ \"Goal\" @0,0 \"\" use: direct conn( @1,0 @1,1 ) dirwg( 3 2 ) ]\n"
    "[ \"Cost\" @1,0 \"\" use: pairwise conn( @3,0 @3,1 @3,2 ) comp( 3 5 2 ) ]\n"
    "[ \"Quality\" @1,1 \"\" use: pairwise conn( @2,0 @2,1 ) comp( -2 ) ]\n"
    "[ \"Comfort\" @2,0 \"\" use: direct conn( @3,0 @3,1 @3,2 ) dirwg( 1 2 4 ) ]\n"
    "[ \"Looks\" @2,1 \"\" use: pairwise conn( @3,0 @3,1 @3,2 ) comp( 2 -3 -4 ) ]\n"
    "[ \"\x8Err\x84\" @3,0 \"\" ] [ \"Beta\" @3,1 \"\" ] [ \"Gamma\" @3,2 \"\" ]\n)\n";

e2e::RunOptions no_display() {
    e2e::RunOptions o;
    o.video_driver = nullptr;   // a report that started graphics would fail here
    return o;
}

// Runs the program in the sandbox with --report placed before the caller's arguments. The vector
// is taken by value, so the caller's list stays as it was.
e2e::Result report(const e2e::Sandbox& box, std::vector<std::string> args) {
    args.insert(args.begin(), "--report");
    return e2e::run(box, args, no_display());
}

// Compares the whole of standard error, final newline included, so an extra line fails too.
// Standard output must stay empty, since a script would read whatever is there as data.
void expect_failure(const e2e::Result& r, int code, const std::string& err) {
    EXPECT_EQ(r.exit_code, code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
}

// The same model loaded inside the test process, to serve as the reference for what the program
// printed. It owns the loaded elements and clears them at the end of the scope.
struct Loaded {
    model::Model m;
    Loaded(const std::string& text) {
        model::init_model(m);
        // Language and comparison scale are shared by the whole process and may be left over from
        // another test. They are set before reading, because a model can bring a scale of its own,
        // which must stay in force.
        messages::select_language(messages::English);
        model::comparison_scale.reset();
        // An EXPECT, because GoogleTest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0);
    }
    ~Loaded() { model::clear_model(m); }
};

// Names are held in code page 437 but the report prints UTF-8, so they are converted before any
// comparison.
std::string utf8_name(const model::Element* e) { return cp437::to_utf8(e->name); }

// The leader among the alternatives of the model's own composite priorities.
std::string leader_of(model::Model& m, int alt_level) {
    // Composites are recomputed on each call, because check_thresholds changes weights between
    // calls and old values would name the old leader.
    EXPECT_EQ(model::compute_composites(m), 1);
    const model::Element* best = nullptr;
    for (int p = 0; p < model::MaxPositions; ++p) {
        const model::Element* e = m.grid[alt_level][p];
        // The strict comparison gives a tie to the lower position. alt_level must be a row with at
        // least one element.
        if (e && (!best || e->composite > best->composite)) best = e;
    }
    return utf8_name(best);
}

// The text is both written to the sandbox and parsed in the test, so the program and the reference
// read the same bytes.
struct Model {
    const char* file;
    std::string text;
};

std::vector<Model> models() {
    return {{"BUYCAR.MOD", example("BUYCAR.MOD")},
            {"JOB.MOD", example("JOB.MOD")},
            {"PLANT.MOD", example("PLANT.MOD")},
            {"SKIP.MOD", SkipLevels}};
}

// Finds the level of the alternatives: the lowest row with an element that something above links
// to. Elements without parents are ignored, level 0 is not looked at, and -1 means that nothing is
// linked. For SkipLevels it gives 3, although Cost links there straight from level 1.
int deepest_with_parents(const model::Model& m) {
    for (int l = model::MaxLevels - 1; l > 0; --l)
        for (int p = 0; p < model::MaxPositions; ++p)
            if (m.grid[l][p] && model::parents_of(m, l, p).count > 0) return l;
    return -1;
}

// The JSON is checked against the model computed in this process. CSV and TSV are then checked
// against the JSON, and the text report against both the weights and the lines of the weights
// report.
TEST(Report, FiguresAreThoseOfTheChartAndTheWeightsReport) {
    e2e::Sandbox box;
    for (const Model& c : models()) {
        SCOPED_TRACE(c.file);
        box.write(c.file, c.text);
        const std::string stem = std::string(c.file).substr(0, std::string(c.file).find('.'));
        auto r = report(box, {"--format=json", stem});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The parser throws on anything but a single JSON value, so a stray message on standard
        // output fails the test here.
        const json j = json::parse(r.out);
        EXPECT_EQ(j["model"], stem);

        Loaded l(c.text);
        model::Model& m = l.m;
        const int level = deepest_with_parents(m);
        auto table = std::make_unique<model::CompositeResults>();
        ASSERT_EQ(composite_chart::compute_table(m, {0, 0}, level, 0, *table), 0);
        // Fatal, because the loop below indexes the constant JSON array up to x_count, and reading
        // past its end is undefined.
        ASSERT_EQ(int(j["alternatives"].size()), table->x_count);
        for (int i = 0; i < table->x_count; ++i) {
            EXPECT_EQ(j["alternatives"][i]["name"], utf8_name(table->x_elements[i]));
            // Full precision: the printed number reads back to the very float.
            EXPECT_EQ(j["alternatives"][i]["priority"].get<float>(), table->contribution[i][0]);
        }

        // CSV and TSV: the same priorities, unpadded.
        for (const char* format : {"csv", "tsv"}) {
            auto t = report(box, {std::string("--format=") + format, stem});
            ASSERT_EQ(t.exit_code, 0);
            const char sep = format[0] == 'c' ? ',' : '\t';
            std::string expected = std::string("alternative") + sep + "priority\n";
            // The digits are those of the JSON number, so the formats may not round differently.
            // Names go in unquoted, which suits models whose names hold neither separator nor
            // quote.
            for (const auto& alt : j["alternatives"])
                expected += alt["name"].get<std::string>() + sep + alt["priority"].dump() + "\n";
            EXPECT_EQ(t.out, expected) << format;
        }

        // Every pairwise element's lines of the weights report appear in the text report,
        // with the weights the JSON gives.
        auto text = report(box, {stem});
        ASSERT_EQ(text.exit_code, 0);
        for (const auto& e : j["elements"]) {
            // Level and position in the JSON are the grid's own indices, counted from 0.
            model::Element* el = m.grid[e["level"].get<int>()][e["position"].get<int>()];
            ASSERT_NE(el, nullptr);
            if (e["weighting"] != "pairwise") continue;
            // Declared inside the loop, so a line found in it can only come from this element's
            // report.
            std::string weights;
            report::weights_report(m, stem.c_str(), {el->level, el->position}, report::PairwiseMode,
                                   false, weights);
            for (int i = 0; i < el->link_count; ++i) {
                // The JSON must give the exact float; the two text forms below are rounded to
                // three decimals.
                EXPECT_EQ(e["weights"][i]["weight"].get<float>(), el->pairwise_weight[i]);
                char line[64];
                std::snprintf(line, sizeof line, "  %5.3f\n", double(el->pairwise_weight[i]));
                const std::string name = e["weights"][i]["name"];
                EXPECT_NE(weights.find(line), std::string::npos);
                // Padded by letters: one byte each in the code page.
                const std::size_t letters = std::strlen(model::element_at(m, el->link_level[i], el->link_position[i])->name);
                // Names fill ten columns. "Ärrä" is 4 letters but 6 bytes in UTF-8, so it needs 6
                // spaces; counting bytes would give 4. The test for long names keeps the unsigned
                // subtraction from wrapping round.
                const std::string pad(letters < 10 ? 10 - letters : 0, ' ');
                EXPECT_NE(text.out.find(name + pad + line), std::string::npos) << name << line;
            }
            char cr[32];
            // The measure is called CR on the default scale and CM on another. With fewer than
            // three links there is at most one comparison, which nothing can contradict, so 0 is
            // expected whatever the element holds.
            std::snprintf(cr, sizeof cr, "%s = %-5.3f", model::is_default_scale() ? "CR" : "CM",
                          double(el->link_count < 3 ? 0.0f : el->consistency));
            EXPECT_NE(weights.find(cr), std::string::npos);
            EXPECT_NE(text.out.find(cr), std::string::npos) << cr;
            EXPECT_EQ(e["consistency"]["value"].get<float>(), el->link_count < 3 ? 0.0f : el->consistency);
            // The advice is the model's best re-judgement, its pair named by the lower elements.
            const model::Rejudgement best = model::best_rejudgement(*el);
            if (!best.found) {
                EXPECT_TRUE(e["advice"].is_null());
            } else {
                // The model counts the pair from 1 and the JSON array from 0.
                EXPECT_EQ(e["advice"]["pair"][0], e["weights"][best.a - 1]["name"]);
                EXPECT_EQ(e["advice"]["pair"][1], e["weights"][best.b - 1]["name"]);
                EXPECT_EQ(e["advice"]["code"], best.code);
                EXPECT_EQ(e["advice"]["consistency"].get<float>(), best.consistency);
            }
        }
    }
}

TEST(Report, CodePageNamesComeOutAsUtf8) {
    e2e::Sandbox box;
    box.write("SKIP.MOD", SkipLevels);
    for (const char* format : {"--format=json", "--format=csv", "--format=text"}) {
        // The model is named in lower case and without its extension, while the file is SKIP.MOD;
        // the lookup has to bridge both.
        auto r = report(box, {format, "skip"});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_NE(r.out.find("\xC3\x84rr\xC3\xA4"), std::string::npos) << format;   // "Ärrä"
        // 0x8E is the code page's "Ä" and must not come through raw. The other byte, 0x84, cannot
        // be tested this way, since it is also the second byte of "Ä" in UTF-8.
        EXPECT_EQ(r.out.find('\x8E'), std::string::npos) << format;
    }
}

// The interval of every threshold against a sweep of the weight as the sensitivity window
// varies it, with the composite priorities recomputed from scratch at each step.
void check_thresholds(const std::string& text, const std::string& stem) {
    e2e::Sandbox box;
    box.write(stem + ".MOD", text);
    auto r = report(box, {"--format=json", stem});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    Loaded l(text);
    model::Model& m = l.m;
    const int alt_level = deepest_with_parents(m);
    ASSERT_GT(int(j["thresholds"].size()), 0);
    int crossings = 0;
    for (const auto& t : j["thresholds"]) {
        // The JSON names the element, so it is looked up by name from the top row down. The first
        // match is taken, so names must be unique in the models used here.
        model::Element* e = nullptr;
        for (int lv = 0; lv < model::MaxLevels && !e; ++lv)
            for (int p = 0; p < model::MaxPositions && !e; ++p)
                if (m.grid[lv][p] && utf8_name(m.grid[lv][p]) == t["element"]) e = m.grid[lv][p];
        ASSERT_NE(e, nullptr);
        // The weights must be valid before they are read and varied below.
        ASSERT_EQ(model::validate_weights(*e), 1);
        // Points into the live element, so what is written through w is what leader_of evaluates.
        float* w = e->weighting == model::WeightPairwise ? e->pairwise_weight : e->direct_weight;
        int k = 0;
        while (k < e->link_count && utf8_name(model::element_at(m, e->link_level[k], e->link_position[k])) != t["varied"]) ++k;
        ASSERT_LT(k, e->link_count);
        // Under the AHP->value conversion the window varies a lowest criterion's weight
        // alone; otherwise the others are rescaled to keep the sum.
        const bool rescaled = m.conversion_mode != model::AhpToValue || !model::is_lowest_criterion(m, *e);
        float saved[model::MaxLinks];
        std::memcpy(saved, w, sizeof saved);
        EXPECT_EQ(t["weight"].get<float>(), saved[k]);
        // Sets the varied weight to x, finds the leader and puts the weights back. With weights
        // 0.5, 0.3 and 0.2, varying the first to 0.6 scales the others by 0.4 / 0.5 = 0.8 to 0.24
        // and 0.16, so the sum stays 1. Without rescaling the others keep their values.
        auto leader_at = [&](double x) {
            double others = 0;
            for (int i = 0; i < e->link_count; ++i)
                if (i != k) others += saved[i];
            for (int i = 0; i < e->link_count; ++i)
                w[i] = i == k ? float(x) : rescaled ? float(saved[i] * (1 - x) / others) : saved[i];
            const std::string who = leader_of(m, alt_level);
            // Each step starts from the saved weights, so rounding does not build up over the
            // sweep and the model is unchanged for the next threshold.
            std::memcpy(w, saved, sizeof saved);
            return who;
        };
        const double from = t["from"], to = t["to"];
        // At a bound two alternatives are level and rounding decides the leader, so the sweep
        // keeps this distance from it and the crossings are tested this far outside.
        const double margin = rescaled ? 1e-4 : 2e-4;
        SCOPED_TRACE(t.dump());
        // Skipped when the first parents lead to another top. In TwoRoots, X climbs through A to U
        // at (0,1), so its window lines are not relative to the top at (0,0).
        if (rescaled && model::climb_first_parents(m, {e->level, e->position}) == model::Cell{0, 0}) {
            // The bounds are where the sensitivity window's lines meet (the window's
            // priorities are relative to the element's first parents' top).
            auto s = std::make_unique<model::SensitivityResults>();
            ASSERT_EQ(model::sensitivity(m, e->level, e->position, k, *s), 0);
            // Two points, at weights 0 and 1, describe each alternative's priority as a straight
            // line, which is what the interpolation below relies on.
            ASSERT_EQ(s->point_count, 2);
            // Interpolates between the two ends: a priority of 0.2 at weight 0 and 0.6 at weight 1
            // gives 0.3 at x = 0.25.
            auto line = [&](const std::string& name, double x) {
                for (int a = 0; a < s->alternative_count; ++a)
                    if (utf8_name(s->alternatives[a]) == name)
                        return s->priority[0][a] + x * (double(s->priority[1][a]) - s->priority[0][a]);
                // An alternative missing from the window is recorded as a failure; the 0 just lets
                // the lambda return.
                ADD_FAILURE() << name;
                return 0.0;
            };
            if (!t["below"].is_null()) {
                EXPECT_NEAR(line(t["leader"], from), line(t["below"], from), 1e-6);
            }
            if (!t["above"].is_null()) {
                EXPECT_NEAR(line(t["leader"], to), line(t["above"], to), 1e-6);
            }
        }
        EXPECT_EQ(leader_at(saved[k]), t["leader"]);
        // Steps of 0.005 over the whole range. Samples outside the interval are passed over,
        // because other leaders may hold there.
        for (int s = 0; s <= 200; ++s) {
            const double x = s / 200.0;
            if (x > from + margin && x < to - margin) {
                EXPECT_EQ(leader_at(x), t["leader"]) << x;
            }
        }
        // A bound above 0 is a real change of leader, so just below it the named rival must lead.
        // A bound at 0 is merely the end of the range and has no rival; the upper end works the
        // same way with 1.
        if (from > 0) {
            EXPECT_EQ(leader_at(from - margin), t["below"]);
            ++crossings;
        } else {
            EXPECT_TRUE(t["below"].is_null());
        }
        if (to < 1) {
            EXPECT_EQ(leader_at(to + margin), t["above"]);
            ++crossings;
        } else {
            EXPECT_TRUE(t["above"].is_null());
        }
    }
    // Intervals that all ran from 0 to 1 would pass the loop without testing a single change of
    // leader.
    EXPECT_GT(crossings, 3);
}

TEST(Report, ThresholdsAreWhereTheLeaderChanges) {
    check_thresholds(example("BUYCAR.MOD"), "BUYCAR");
    check_thresholds(SkipLevels, "SKIP");
}

// Two elements on level 0: X is reached from the top T through B, but its first parent A
// hangs from U alone. U's lone link passes everything, as the composites weigh it.
const std::string TwoRoots =
    "KADRO 3+ Model \"Two roots\" Convmode: Noconv\n(\n"
    "[ \"T\" @0,0 \"\" use: direct conn( @1,1 ) dirwg( 1 ) ]\n"
    "[ \"U\" @0,1 \"\" use: direct conn( @1,0 ) dirwg( 1 ) ]\n"
    "[ \"A\" @1,0 \"\" use: direct conn( @2,0 @2,1 ) dirwg( 1 9 ) ]\n"
    "[ \"B\" @1,1 \"\" use: direct conn( @2,0 @2,1 ) dirwg( 9 1 ) ]\n"
    "[ \"X\" @2,0 \"\" use: direct conn( @3,0 @3,1 ) dirwg( 1 1 ) ]\n"
    "[ \"Y\" @2,1 \"\" use: direct conn( @3,0 @3,1 ) dirwg( 3 1 ) ]\n"
    "[ \"P\" @3,0 \"\" ] [ \"Q\" @3,1 \"\" ]\n)\n";

TEST(Report, ThresholdsAndWeightsAreThoseOfTheTopsAnalysis) {
    check_thresholds(TwoRoots, "ROOTS");
    e2e::Sandbox box;
    box.write("ROOTS.MOD", TwoRoots);
    auto r = report(box, {"--format=json", "roots"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    // Counts the matches, so the test cannot pass by never meeting U.
    int lone = 0;
    for (const auto& e : j["elements"]) {
        if (e["name"] != "U") continue;
        EXPECT_EQ(e["weights"][0]["weight"], 1) << e.dump();
        ++lone;
    }
    EXPECT_EQ(lone, 1);
}

TEST(Report, ThresholdsUnderTheConversionFollowTheWindowsCurve) {
    // AHP->value: the lowest criteria's weights are varied alone, the others kept.
    std::string text = example("BUYCAR.MOD");
    // Changes the conversion mode in the model's header. Were the word absent, find would return
    // npos and replace would throw, so the test cannot quietly run on the unchanged model.
    text.replace(text.find("Noconv"), 6, "AHPVal");
    check_thresholds(text, "BUYCAR");
}

TEST(Report, TextReportReadsInWords) {
    e2e::Sandbox box;
    box.write("BUYCAR.MOD", example("BUYCAR.MOD"));
    auto r = report(box, {"buycar"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("Price: Compact stays first while its weight is between 0.322 and 1"), std::string::npos);
    // The three bytes are the full block character in UTF-8, the start of the bar drawn after the
    // priority.
    EXPECT_NE(r.out.find("1  Compact  0.391  \xE2\x96\x88"), std::string::npos) << r.out;
}

TEST(Report, ReadsTheScaleOfKdCnfOnlyForAModelWithoutOne) {
    config::Config c{};
    c.reset();
    // A scale other than the default one; the measure then reads CM instead of CR, which is how
    // the test sees which scale was used.
    const float scale[9] = {9, 5.66667f, 4, 3, 2.33333f, 1.85714f, 1.5f, 1.22222f, 1};
    const std::string cnf = config::format_config(c, scale);
    const std::string bare =
        "KADRO 3+ Model \"Bare\" ( [ \"Goal\" @0,0 \"\" use: pairwise conn( @1,0 @1,1 @1,2 ) comp( 3 5 2 ) ]"
        " [ \"A\" @1,0 \"\" ] [ \"B\" @1,1 \"\" ] [ \"C\" @1,2 \"\" ] )";
    // Builds a new sandbox per call, with the given configuration or none for a null pointer, so
    // no run sees the settings of another. It returns the name of the measure for the first
    // element.
    auto measure = [&](const char* kd_cnf, const char* file, const std::string& text) {
        e2e::Sandbox box(kd_cnf);
        box.write(file, text);
        auto r = report(box, {"--format=json", std::string(file).substr(0, std::string(file).find('.'))});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return json::parse(r.out)["elements"][0]["consistency"]["measure"].get<std::string>();
    };
    EXPECT_EQ(measure(nullptr, "BARE.MOD", bare), "CR");
    EXPECT_EQ(measure(cnf.c_str(), "BARE.MOD", bare), "CM");
    EXPECT_EQ(measure(cnf.c_str(), "BUYCAR.MOD", example("BUYCAR.MOD")), "CR");   // its own scale
}

// --- completion ---------------------------------------------------------------------------

// Goal over a, b, c and d with the comparison codes given.
std::string four(const char* comp) {
    // The codes run column by column: a/b, a/c, b/c, a/d, b/d, c/d. A 0 leaves the pair open.
    return std::string("KADRO 3+ Model \"Four\" ( [ \"Goal\" @0,0 \"\" use: pairwise conn( @1,0 @1,1 @1,2 @1,3 )") +
           " comp( " + comp + " ) ] [ \"a\" @1,0 \"\" ] [ \"b\" @1,1 \"\" ] [ \"c\" @1,2 \"\" ] [ \"d\" @1,3 \"\" ] )";
}

TEST(Report, CompleteGivesThePublishedWeights) {
    // a/b 1, a/c 5, b/c 3, a/d 2, b/d 4; c/d missing.
    e2e::Sandbox box;
    box.write("PART.MOD", four("1 5 3 2 4 0"));
    // Without --complete the open pair makes the weights undefined and nothing is printed.
    expect_failure(report(box, {"--format=json", "part"}), 2, "Undefined weights in element Goal\n");

    auto r = report(box, {"--format=json", "--complete", "part"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    const double published[4] = {0.3738, 0.3920, 0.0985, 0.1357};
    for (int i = 0; i < 4; ++i) {
        // The published figures have four decimals, hence the tolerance of half a unit in the last
        // place. The model has one level of links, so the priorities equal Goal's weights.
        EXPECT_NEAR(j["alternatives"][i]["priority"].get<double>(), published[i], 5e-5);
        EXPECT_NEAR(j["elements"][0]["weights"][i]["weight"].get<double>(), published[i], 5e-5);
    }
    const json& done = j["elements"][0]["completed"];
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["pair"], json::array({"c", "d"}));
    // The value agrees with the geometric mean of the two indirect routes: through a, 2 / 5 = 0.4;
    // through b, 4 / 3 = 1.333; the root of their product is 0.7303.
    EXPECT_NEAR(done[0]["value"].get<double>(), 0.7303, 5e-5);
    EXPECT_EQ(j["elements"][0]["consistency"]["measure"], "CR");
    // The known answers disagree, as the two routes to c/d show, so completing the matrix must not
    // make it look perfectly consistent.
    EXPECT_GT(j["elements"][0]["consistency"]["value"].get<double>(), 0.0);
}

TEST(Report, CompleteLeavesDisconnectedComparisonsUndefined) {
    // a-b and c-d known, nothing joins the two pairs.
    e2e::Sandbox box;
    // Just a/b = 2 and c/d = 3 are given. Any ratio between the two pairs would fit them, so
    // --complete has nothing to derive and the usual message stays.
    box.write("SPLIT.MOD", four("2 0 0 0 0 3"));
    expect_failure(report(box, {"--complete", "split"}), 2, "Undefined weights in element Goal\n");
}

// --- judges -------------------------------------------------------------------------------

// Principal eigenvector of a positive matrix in double, normalised to sum 1.
std::vector<double> eigenvector(const std::vector<std::vector<double>>& a) {
    const std::size_t n = a.size();
    std::vector<double> w(n, 1.0 / n);
    // Power iteration from equal weights: multiply by the matrix, then divide by the total. For a
    // positive matrix this converges to the principal eigenvector, and the total cannot be 0.
    for (int pass = 0; pass < 2000; ++pass) {
        std::vector<double> y(n, 0.0);
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < n; ++k) y[i] += a[i][k] * w[k];
            total += y[i];
        }
        for (std::size_t i = 0; i < n; ++i) w[i] = y[i] / total;
    }
    return w;
}

// The judges' models share one hierarchy, which --group requires, and differ in the judgements on
// Goal, Price and Comfort. Looks is the same for all. The order of the elements here is the order
// in which the group test indexes the JSON.
std::string judge(const char* goal_comp, const char* price_comp, const char* comfort_weights) {
    return std::string("KADRO 3+ Model \"Cars\" (\n") +
           "[ \"Goal\" @0,0 \"\" use: pairwise conn( @1,0 @1,1 @1,2 ) comp( " + goal_comp + " ) ]\n" +
           "[ \"Price\" @1,0 \"\" use: pairwise conn( @2,0 @2,1 @2,2 ) comp( " + price_comp + " ) ]\n" +
           "[ \"Comfort\" @1,1 \"\" use: direct conn( @2,0 @2,1 @2,2 ) dirwg( " + comfort_weights + " ) ]\n" +
           "[ \"Looks\" @1,2 \"\" use: direct conn( @2,0 @2,1 @2,2 ) dirwg( 1 1 2 ) ]\n" +
           "[ \"A\" @2,0 \"\" ] [ \"B\" @2,1 \"\" ] [ \"C\" @2,2 \"\" ]\n)\n";
}

TEST(Report, GroupTakesTheGeometricMeanOfTheJudges) {
    // Pair codes in the order (1,2), (1,3), (2,3); judge 3 left Goal's (1,3) open.
    const char* goal[3] = {"3 5 2", "2 7 -2", "4 0 3"};
    const char* price[3] = {"2 4 2", "-3 2 5", "1 1 1"};
    // The direct weights have different sums, 6, 1 and 5, so the result shows whether each judge
    // is normalised before the mean is taken.
    const char* comfort[3] = {"1 2 3", "0.5 0.3 0.2", "2 2 1"};
    e2e::Sandbox box;
    std::vector<std::string> args = {"--format=json", "--group"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "J" + std::to_string(i + 1);
        box.write(name + ".MOD", judge(goal[i], price[i], comfort[i]));
        args.push_back(name);
    }
    auto r = report(box, args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["judges"], 3);

    // The oracle: geometric means of the judges' values, the eigenvector in double.
    auto value = [](int code) { return code > 0 ? double(code) : 1.0 / -code; };
    // Averages the logarithms of the judges' values pair by pair and fills the mirrored cell with
    // the reciprocal. Price's first pair has the codes 2, -3 and 1, that is 2, 1/3 and 1, with a
    // mean of about 0.874.
    auto mean_matrix = [&](const char* const* comps) {
        std::vector<std::vector<double>> a(3, std::vector<double>(3, 1.0));
        const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (int p = 0; p < 3; ++p) {
            double logs = 0;
            int count = 0;
            for (int i = 0; i < 3; ++i) {
                std::istringstream in(comps[i]);
                int c[3];
                in >> c[0] >> c[1] >> c[2];
                // A 0 is an unanswered pair, and that judge drops out of this mean alone. Goal's
                // (1,3) becomes the root of 5 * 7, about 5.92. Each pair needs at least one
                // answer, or count would be 0.
                if (c[p] == 0) continue;
                logs += std::log(value(c[p]));
                ++count;
            }
            a[pairs[p][0]][pairs[p][1]] = std::exp(logs / count);
            a[pairs[p][1]][pairs[p][0]] = std::exp(-logs / count);
        }
        return a;
    };
    const auto goal_w = eigenvector(mean_matrix(goal));
    const auto price_w = eigenvector(mean_matrix(price));
    std::vector<double> comfort_w(3, 1.0);
    for (int i = 0; i < 3; ++i) {
        std::istringstream in(comfort[i]);
        double v[3], total = 0;
        for (double& x : v) in >> x, total += x;
        // Each judge's weights are brought to sum 1 before multiplying. The first alternative gets
        // 1/6 * 0.5 * 0.4, about 0.033.
        for (int a = 0; a < 3; ++a) comfort_w[a] *= v[a] / total;
    }
    double total = 0;
    // The cube root turns the product of three judges into their geometric mean. Such means need
    // not sum to 1, so they are normalised once more.
    for (double& x : comfort_w) x = std::cbrt(x), total += x;
    for (double& x : comfort_w) x /= total;
    const double looks_w[3] = {0.25, 0.25, 0.5};
    for (int a = 0; a < 3; ++a) {
        // An alternative's priority is its weight under each criterion, multiplied by that
        // criterion's weight and summed.
        const double expected = goal_w[0] * price_w[a] + goal_w[1] * comfort_w[a] + goal_w[2] * looks_w[a];
        EXPECT_NEAR(j["alternatives"][a]["priority"].get<double>(), expected, 1e-5) << a;
        EXPECT_NEAR(j["elements"][0]["weights"][a]["weight"].get<double>(), goal_w[a], 1e-5);
        EXPECT_NEAR(j["elements"][1]["weights"][a]["weight"].get<double>(), price_w[a], 1e-5);
        EXPECT_NEAR(j["elements"][2]["weights"][a]["weight"].get<double>(), comfort_w[a], 1e-5);
    }

    // by_judge: each judge's own report.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "J" + std::to_string(i + 1);
        auto own = report(box, {"--format=json", name});
        if (i == 2) {   // judge 3 alone has an incomplete matrix
            EXPECT_EQ(own.exit_code, 2);
            // Judge 3 has no priorities of his own, so his column is null for every alternative,
            // although the answers he did give count in the group's means.
            for (const auto& alt : j["alternatives"]) EXPECT_TRUE(alt["by_judge"][i].is_null());
            continue;
        }
        ASSERT_EQ(own.exit_code, 0);
        const json o = json::parse(own.out);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(j["alternatives"][a]["by_judge"][i].get<float>(), o["alternatives"][a]["priority"].get<float>());
    }
}

TEST(Report, GroupRefusesDifferentHierarchies) {
    e2e::Sandbox box;
    box.write("J1.MOD", judge("3 5 2", "2 4 2", "1 2 3"));
    std::string other = judge("3 5 2", "2 4 2", "1 2 3");
    const std::string links = "conn( @2,0 @2,1 @2,2 ) dirwg( 1 2 3 )";
    // Drops the third alternative from Comfort's links and changes nothing else, so the message
    // must name exactly this element and the kind of difference.
    other.replace(other.find(links), links.size(), "conn( @2,0 @2,1 ) dirwg( 1 2 )");
    box.write("J2.MOD", other);
    expect_failure(report(box, {"--group", "J1", "J2"}), 1,
                   "J2.MOD differs from J1.MOD in the links of element Comfort @1,1\n");
}

// --- failures -----------------------------------------------------------------------------

TEST(Report, BadInputGivesItsExitCodeAndMessage) {
    e2e::Sandbox box;
    box.write("BAD.MOD", "KADRO 3+ Model \"Bad\" ( [ \"Car\" @0,0 \"\" use: sideways ] )");
    box.write("EMPTY.MOD", "KADRO 3+ Model \"Empty\" ( )");
    // Car has links but no judgements, so the file loads and the failure comes when the weights
    // are needed.
    box.write("UNDEF.MOD",
              "KADRO 3+ Model \"Undef\" ( [ \"Car\" @0,0 \"\" conn( @1,0 @1,1 ) ] [ \"A\" @1,0 \"\" ]"
              " [ \"B\" @1,1 \"\" ] )");
    box.write("BUYCAR.MOD", example("BUYCAR.MOD"));
    // The codes tell the causes apart: 1 for a file that is missing or does not load, 2 for a
    // model that loads but cannot be evaluated, 64 for a bad command line.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;   // the first line of standard error
    } cases[] = {
        {{"nosuch"}, 1, "model file nosuch.mod not found"},
        {{"--format=json", "bad"}, 1, "File load error in file bad.MOD : unrecognized label in Car"},
        {{"--verbose", "buycar"}, 64, "kadro: unknown option \"--verbose\""},
        {{"--format=xml", "buycar"}, 64, "kadro: unknown format \"xml\" (use text, json, csv or tsv)"},
        {{}, 64, "kadro: no model named"},
        {{"--format=csv", "empty"}, 2, "No element chosen"},
        {{"--format=json", "undef"}, 2, "Undefined weights in element Car"},
        // Nothing of a good model reaches standard output when a later one fails.
        {{"buycar", "undef"}, 2, "Undefined weights in element Car"},
    };
    for (const Case& c : cases) {
        auto r = report(box, c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(r.exit_code, c.code) << what;
        EXPECT_EQ(r.out, "") << what;
        // Only the first line is compared, so further lines may follow it. If there is no newline,
        // find gives npos and substr keeps the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err) << what;
    }
}

TEST(Report, SeveralModelsEachGetTheirRows) {
    e2e::Sandbox box;
    box.write("BUYCAR.MOD", example("BUYCAR.MOD"));
    box.write("SKIP.MOD", SkipLevels);
    auto both = report(box, {"--format=csv", "buycar", "skip"});
    ASSERT_EQ(both.exit_code, 0);
    auto one = report(box, {"--format=csv", "buycar"});
    auto two = report(box, {"--format=csv", "skip"});
    // Several models add a model column. Its value is the name as typed, in lower case, and the
    // rows must be those of the single runs, in the order of the arguments.
    std::string expected = "model,alternative,priority\n";
    for (auto [stem, out] : {std::pair{"buycar", one.out}, std::pair{"skip", two.out}}) {
        std::istringstream in(out);
        std::string line;
        // Each single run has its own header, which must not turn up among the joined rows.
        std::getline(in, line);   // header
        while (std::getline(in, line)) expected += std::string(stem) + "," + line + "\n";
    }
    EXPECT_EQ(both.out, expected);
    auto json_lines = report(box, {"--format=json", "buycar", "skip"});
    std::istringstream in(json_lines.out);
    std::string line;
    int objects = 0;
    while (std::getline(in, line)) {
        // With several models the output is one JSON object per line, so each line has to parse
        // alone; an object spread over lines would fail here.
        EXPECT_NO_THROW(json::parse(line));
        ++objects;
    }
    EXPECT_EQ(objects, 2);
}

}  // namespace

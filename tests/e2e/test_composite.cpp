// The real program shows the composite priorities of an example model in numbers mode and
// prints the window to a PCX file; the numbers read off the picture are compared with a
// path sum over the model's eigenvector weights worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"
#include "support/pcx_picture.h"

namespace {

using pcx_picture::Picture;

// The text written in the 8x8 font from (x, y) of the picture in `colour`, up to a blank
// cell; '?' for a cell that matches no character.
std::string read_text(const Picture& p, int x, int y, int colour) {
    std::string text;
    for (int cell = 0; cell < 6; ++cell, x += 8) {
        bool blank = true;
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) blank = blank && p.at(x + b, y + r) != colour;
        if (blank) break;
        char found = '?';
        for (const char c : std::string("0123456789.-+e")) {
            const char glyph[2] = {c, '\0'};
            if (p.text_at(x, y, glyph, colour)) {
                found = c;
                break;
            }
        }
        text += found;
    }
    return text;
}

// Whether `text` stands anywhere in the picture in the 8x8 font, in any one colour.
bool shows_text(const Picture& p, const std::string& text) {
    for (int y = 0; y + 8 <= p.height; ++y)
        for (int x = 0; x + 8 * int(text.size()) <= p.width; ++x)
            for (int colour = 0; colour < 16; ++colour)
                if (p.text_at(x, y, text.c_str(), colour)) return true;
    return false;
}

// Principal eigenvector of the element's comparison matrix on the default 1-9 scale.
std::vector<double> eigenvector(const model::Element& e) {
    const int n = e.link_count;
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 1.0));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i == j) continue;
            const int c = model::get_comparison(e, i + 1, j + 1);
            a[i][j] = c >= 1 ? double(c) : 1.0 / double(-c);
        }
    std::vector<double> w(n, 1.0 / n);
    for (int step = 0; step < 1000; ++step) {
        std::vector<double> next(n, 0.0);
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) next[i] += a[i][j] * w[j];
            sum += next[i];
        }
        for (double& v : next) v /= sum;
        w = next;
    }
    return w;
}

// part[x][y]: the sum over every path from `top` through element y of level `y_level`
// to element x of level `x_level` of the products of the link weights (positions as
// indices).
void path_sum(const model::Model& m, model::Cell at, double product, int through, int x_level,
              int y_level, std::vector<std::vector<double>>& part) {
    if (at.level == y_level) through = at.position;
    if (at.level == x_level) {
        part[at.position][through] += product;
        return;
    }
    const model::Element& e = *model::element_at(m, at.level, at.position);
    const std::vector<double> w = eigenvector(e);
    for (int i = 0; i < e.link_count; ++i)
        path_sum(m, {e.link_level[i], e.link_position[i]}, product * w[i], through, x_level,
                 y_level, part);
}

std::string example_model() {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/BUYCAR.MOD", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shown {
    Picture picture;
    std::string err;
};

// Runs the program on BUYCAR (or the model text given) with `keys` typed after the chart
// was asked for, then `print` (F9, or Alt+F9 for the whole screen) into a PCX file.
Shown run_chart(const std::string& keys, const std::string& model = example_model(),
                const std::string& print = "<f9><rt>") {
    e2e::Sandbox box("KADRO 3+ config file\n2,1\n10,'chart.pcx'\n");
    box.write("BUYCAR.MOD", model);
    box.write("show.kdm", "<0><aA><aC>" + keys + print + "\n");
    Shown s;
    const e2e::Result r = e2e::run(box, {"-RUNshow.kdm", "BUYCAR"});
    s.err = r.out + r.err;
    if (r.timed_out || r.exit_code != 0) {
        s.err += " (run failed)";
        return s;
    }
    if (!pcx_picture::decode(box.read("chart.pcx"), s.picture)) s.err += " (no PCX picture)";
    return s;
}

class CompositeRun : public ::testing::Test {
protected:
    model::Model m;
    void SetUp() override {
        model::init_model(m);
        const std::string text = example_model();
        ASSERT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0);
    }
    void TearDown() override { model::clear_model(m); }
};

// The picture is the window's interior: window pixel (x, y) is picture pixel (x - 3, y - 3).
// Bar c starts at x = 58 + unit (c + 1) + 3 unit c (three bars: unit 30); n rows stand on
// the axis (y 252).
constexpr int TextColour = 2;
int column_x(int c, int unit = 30) { return 58 + unit * (c + 1) + 3 * unit * c - 3; }
int row_y(int rows, int j) { return 252 - rows * 10 - 2 + 10 * j - 3; }

TEST_F(CompositeRun, NumbersModeShowsTheCompositePrioritiesOfThePathSum) {
    std::vector<std::vector<double>> part(model::MaxPositions, std::vector<double>(model::MaxPositions));
    path_sum(m, {0, 0}, 1.0, 0, 2, 0, part);

    const Shown s = run_chart("<aG>");
    ASSERT_GT(s.picture.width, 0) << s.err;
    EXPECT_EQ(s.picture.width, 624);
    for (int a = 0; a < 3; ++a) {
        const std::string text = read_text(s.picture, column_x(a), row_y(1, 0), TextColour);
        SCOPED_TRACE("alternative " + std::to_string(a) + " shows \"" + text + "\"");
        char expected[16];
        std::snprintf(expected, sizeof expected, "%.3g", part[a][0]);
        EXPECT_NEAR(std::atof(text.c_str()), part[a][0], 0.0015) << expected;
    }
}

TEST_F(CompositeRun, SegmentsByCriterionAreThePathsThroughEachCriterion) {
    std::vector<std::vector<double>> part(model::MaxPositions, std::vector<double>(model::MaxPositions));
    path_sum(m, {0, 0}, 1.0, 0, 2, 1, part);

    const Shown s = run_chart("B<aG>");
    ASSERT_GT(s.picture.width, 0) << s.err;
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 4; ++c) {
            const std::string text = read_text(s.picture, column_x(a), row_y(4, c), TextColour);
            SCOPED_TRACE("alternative " + std::to_string(a) + ", criterion " + std::to_string(c) +
                         " shows \"" + text + "\"");
            ASSERT_FALSE(text.empty());
            EXPECT_NEAR(std::atof(text.c_str()), part[a][c], 0.0015);
        }
}

TEST_F(CompositeRun, LoadingAModelOverTheChartKeepsItsLevels) {
    std::vector<std::vector<double>> part(model::MaxPositions, std::vector<double>(model::MaxPositions));
    path_sum(m, {0, 0}, 1.0, 0, 1, 1, part);

    // Bars and segments on the criteria level, then F5 loads the model again.
    const Shown s = run_chart("B2<f5><rt><aG>");
    ASSERT_GT(s.picture.width, 0) << s.err;
    const int unit = 458 / 17;  // four bars
    for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 4; ++c) {
            const std::string text = read_text(s.picture, column_x(a, unit), row_y(4, c), TextColour);
            SCOPED_TRACE("criterion " + std::to_string(a) + ", row " + std::to_string(c) +
                         " shows \"" + text + "\"");
            ASSERT_FALSE(text.empty());
            EXPECT_NEAR(std::atof(text.c_str()), a == c ? part[a][a] : 0.0, 0.0015);
        }
}

TEST_F(CompositeRun, AnElementWithoutWeightsShowsTheAnalysisErrorInsteadOfTheChart) {
    std::string text = example_model();
    const std::string price = "[ \"Price\" @1,0 \"Purchase price\"\r\n  use: pairwise";
    const std::size_t at = text.find(price);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + price.size() - 8, 8, "undef");

    const Shown s = run_chart("", text, "<af9><rt>");
    ASSERT_GT(s.picture.width, 0) << s.err;
    EXPECT_TRUE(shows_text(s.picture, "Undefined weights in element Price"));
    EXPECT_FALSE(shows_text(s.picture, "COMPOSITE PRIORITIES"));
}

}  // namespace

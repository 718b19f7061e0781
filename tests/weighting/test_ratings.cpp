// The ratings windows on the scripted screen: which element gets which window, filling,
// the checks of typed texts, the range questions, "Update", "Clear All", and that a change
// made here counts as unsaved work.
#include "weighting/ratings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "model/model.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

// Goal over Price and Comfort, both over the alternatives Alpha and Beta. Price is weighted
// by a value function over 0..100; Comfort is undefined with the default block.
class RatingsTest : public ui_harness::UiTest {
protected:
    model::Model m{};
    model::Element *goal, *price, *comfort, *alpha, *beta;

    void SetUp() override {
        UiTest::SetUp();
        ratings::reset();
        model::init_model(m);
        editor::attach_model(m);  // the model the handlers are given
        goal = add(0, 0, "Goal");
        price = add(1, 0, "Price");
        comfort = add(1, 1, "Comfort");
        alpha = add(2, 0, "Alpha");
        beta = add(2, 1, "Beta");
        for (int c = 0; c < 2; ++c) {
            link(0, 0, 1, c);
            for (int a = 0; a < 2; ++a) link(1, c, 2, a);
        }
        price->weighting = model::WeightValueFunction;
        price->vf_param[model::VfMax] = 100;
        std::strcpy(price->unit, "EUR");
        screen_state::push(screens::PrioritiesMenu);
    }
    void TearDown() override {
        ratings::reset();
        editor::attach_model(fixture_model());
        model::clear_model(m);
        UiTest::TearDown();
    }

    model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    void link(int l1, int p1, int l2, int p2) { ASSERT_EQ(1, model::connect_elements(m, l1, p1, l2, p2)); }

    static void type(const std::string& text) {
        for (char c : text) ui_harness::key((unsigned char)c);
    }
    // Empty the current cell and type into it.
    static void retype(const std::string& text) {
        for (int i = 0; i < 15; ++i) ui_harness::key(KeyBackspace);
        type(text);
    }
    static bool window_open() { return ui::is_open(ratings::window()); }
    static bool box_open() { return ui::is_open(ui::main_box()); }
    // "Update" at (326,220) and "Clear All" at (400,220) of the window at (50,50).
    static void press_update() { ui_harness::click(50 + 330, 50 + 224); }
    static void press_clear_all() { ui_harness::click(50 + 404, 50 + 224); }

    static std::string rating_of(const model::Element* e, const char* name) {
        float v;
        if (!model::find_rating_named(*e, name, v)) return "none";
        if (std::memcmp(&v, &model::NoRating, sizeof v) == 0) return "empty";
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        return text;
    }
};

TEST_F(RatingsTest, EachElementGetsItsWindowOrNone) {
    model::Element* unconnected = add(3, 0, "Loose");
    (void)unconnected;
    const struct {
        model::Cell cell;
        int kind;
    } cases[] = {
        {{2, 0}, ratings::AlternativeWindow},
        {{3, 0}, ratings::AlternativeWindow},  // no lower elements: an alternative
        {{1, 0}, ratings::AttributeWindow},
        {{0, 0}, ratings::NoWindow},            // its lower elements have lower elements
        {{0, 5}, ratings::NoWindow},            // empty cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.level << "," << c.cell.position);
        EXPECT_EQ(ratings::window_kind(m, c.cell), c.kind);
        ratings::open(m, c.cell);
        EXPECT_EQ(window_open(), c.kind != ratings::NoWindow);
        EXPECT_EQ(screen_state::top(), c.kind != ratings::NoWindow ? screens::Ratings : screens::PrioritiesMenu);
        if (window_open()) ui_harness::key(KeyEsc);
        EXPECT_FALSE(window_open());
        EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
    }
    EXPECT_EQ(m.unchanged, 1);
}

TEST_F(RatingsTest, AlternativeWindowListsUpperElementsThenFurtherRatings) {
    model::set_rating(*alpha, "Other", 4);
    model::set_rating(*alpha, "Comfort", 2.5f);
    ratings::open(m, {2, 0});
    // Price had no rating: the no-rating value is stored for it and shown empty.
    EXPECT_EQ(rating_of(alpha, "Price"), "empty");
    const struct {
        const char *name, *rating, *minimum, *maximum, *unit;
    } rows[] = {
        {"Price", "", "0", "100", "EUR"},  // value function: its range is shown
        {"Comfort", "2.5", "", "", ""},
        {"Other", "4", "", "", ""},
        {"", "", "", "", ""},
    };
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const ratings::RowTexts t = ratings::row(r);
        EXPECT_STREQ(t.name, rows[r].name);
        EXPECT_STREQ(t.rating, rows[r].rating);
        EXPECT_STREQ(t.minimum, rows[r].minimum);
        EXPECT_STREQ(t.maximum, rows[r].maximum);
        EXPECT_STREQ(t.unit, rows[r].unit);
    }
    // The rating column is current; the names of upper elements cannot be typed over.
    ui_harness::key(KeyLeft);
    type("x");
    EXPECT_STREQ(ratings::row(0).name, "Price");
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(m.unchanged, 1) << "looking is no change";
}

TEST_F(RatingsTest, TypedTextsAreCheckedWhenTheWindowIsLeft) {
    const struct {
        const char* typed;
        const char* stored;  // "box": refused with the message box, the window stays
    } cases[] = {
        {"1 000", "1000"},
        {"-2.5e1", "-25"},
        {"+7", "7"},
        {"1e40", "1e+30"},     // clamped
        {"-1e40", "-1e+30"},
        {"", "none"},          // an emptied rating is removed
        {"   ", "none"},
        {"12kg", "box"},
        {"1-2", "box"},        // only characters of numbers, but no number
        {"-", "box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        model::set_rating(*alpha, "Comfort", 5);
        m.unchanged = 1;
        ratings::open(m, {1, 1});   // Comfort: Alpha in row 0, Beta in row 1
        retype(c.typed);
        ui_harness::key(KeyEsc);
        if (std::string(c.stored) == "box") {
            ASSERT_TRUE(box_open());
            EXPECT_EQ(screen_state::top(), screens::Box);
            ui_harness::key(KeyEnter);   // OK
            EXPECT_TRUE(window_open());
            EXPECT_EQ(screen_state::top(), screens::Ratings);
            EXPECT_EQ(rating_of(alpha, "Comfort"), "5");   // the row kept its rating
            retype("6");
            ui_harness::key(KeyEsc);
            EXPECT_EQ(rating_of(alpha, "Comfort"), "6");
        } else {
            EXPECT_EQ(rating_of(alpha, "Comfort"), c.stored);
            EXPECT_EQ(m.unchanged, 0);
        }
        EXPECT_FALSE(window_open());
        EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
        EXPECT_EQ(rating_of(beta, "Comfort"), "none");   // its empty row removes the placeholder
    }
}

// A refused row keeps the rating it had and every other row takes what was typed in it;
// ratings the table has no row for are not touched.
TEST_F(RatingsTest, ARefusedRowKeepsItsRatingAndTheOthersTheirOwn) {
    model::set_rating(*alpha, "Price", 40);
    model::set_rating(*alpha, "Comfort", 5);
    model::set_rating(*alpha, "Other", 4);
    ratings::open(m, {2, 0});       // rows Price, Comfort, Other
    retype("12kg");
    ui_harness::key(KeyDown);
    retype("7");
    ui_harness::key(KeyEsc);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(ui_harness::main_box_text(), "Price - rating must be a number");
    EXPECT_EQ(rating_of(alpha, "Price"), "40");
    EXPECT_EQ(rating_of(alpha, "Comfort"), "7");
    EXPECT_EQ(rating_of(alpha, "Other"), "4");
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(window_open());
    ui_harness::key(KeyUp);
    retype("45");
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(rating_of(alpha, "Price"), "45");
    EXPECT_EQ(rating_of(alpha, "Comfort"), "7");
    EXPECT_EQ(rating_of(alpha, "Other"), "4");
}

TEST_F(RatingsTest, RatingsTheTableDoesNotShowSurviveIt) {
    // A full list under other names: the two attributes get rows without a placeholder (no
    // room), the further ratings fill the other 28 rows, and two have no row at all.
    for (int i = 0; i < model::MaxRatings; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "X%02d", i);
        model::set_rating(*alpha, name, float(i));
    }
    ASSERT_EQ(alpha->rating_count, model::MaxRatings);
    ratings::open(m, {2, 0});
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(window_open());
    ASSERT_EQ(alpha->rating_count, model::MaxRatings);
    for (int i = 0; i < model::MaxRatings; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "X%02d", i);
        EXPECT_EQ(rating_of(alpha, name), std::to_string(i)) << name;
    }
}

// The table shows "%g" (six digits); leaving a rating untouched keeps it as it was, in
// both windows and through "Update". A typed text is read as typed.
TEST_F(RatingsTest, UntouchedRatingsKeepAllTheirDigits) {
    const struct {
        model::Cell cell;
        bool update;
        const char* typed;  // into the first row, nullptr: nothing typed
        const char* alpha;  // Alpha's Comfort afterwards, "%.9g"
    } cases[] = {
        {{1, 1}, false, nullptr, "1234567"},
        {{2, 0}, false, nullptr, "1234567"},
        {{2, 0}, true, nullptr, "1234567"},
        {{1, 1}, false, "1.2345e6", "1234500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.level << " " << c.update << " " << (c.typed ? c.typed : "-"));
        model::set_rating(*alpha, "Comfort", 1234567);
        model::set_rating(*beta, "Comfort", 0.123456789f);
        m.unchanged = 1;
        ratings::open(m, c.cell);
        if (c.cell.level == 2) ui_harness::key(KeyDown);   // Comfort is the second upper element
        EXPECT_STREQ(ratings::row(c.cell.level == 2 ? 1 : 0).rating, "1.23457e+06");
        if (c.typed) retype(c.typed);
        if (c.update) press_update();
        ui_harness::key(KeyEsc);
        ASSERT_FALSE(window_open());
        float v = 0;
        ASSERT_TRUE(model::find_rating_named(*alpha, "Comfort", v));
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", double(v));
        EXPECT_STREQ(text, c.alpha);
        ASSERT_TRUE(model::find_rating_named(*beta, "Comfort", v));
        EXPECT_EQ(v, 0.123456789f);
        EXPECT_EQ(m.unchanged, c.typed ? 0 : 1) << "looking is no change";
    }
}

TEST_F(RatingsTest, RangeQuestionsInTheAttributeWindowOnlyForAValueFunction) {
    const struct {
        model::Cell attribute;
        const char* typed;
        int answer;           // key for the question, 0: no question expected
        const char* stored;
    } cases[] = {
        {{1, 0}, "150", KeyEnter, "100"},  // yes: the maximum
        {{1, 0}, "150", KeyEsc, "150"},    // no: as typed; the range stays
        {{1, 0}, "-3", KeyEnter, "0"},
        {{1, 0}, "50", 0, "50"},
        {{1, 0}, "100", 0, "100"},         // the limits themselves are in the range
        {{1, 0}, "0", 0, "0"},
        {{1, 0}, "100.5", KeyEnter, "100"},
        {{1, 1}, "150", 0, "150"},         // Comfort: no value function, no question
    };
    comfort->vf_param[model::VfMax] = 10;  // its range is shown, but not asked about here
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attribute.position << " " << c.typed << " " << c.answer);
        model::Element* attribute = m.grid[c.attribute.level][c.attribute.position];
        ratings::open(m, c.attribute);
        retype(c.typed);
        ui_harness::key(KeyDown);
        retype("7");   // Beta: checked after the question, whatever the answer
        ui_harness::key(KeyEsc);
        EXPECT_EQ(box_open(), c.answer != 0);
        if (c.answer) {
            EXPECT_TRUE(window_open());
            ui_harness::key(c.answer);
        }
        EXPECT_FALSE(window_open());
        EXPECT_EQ(rating_of(alpha, attribute->name), c.stored);
        EXPECT_EQ(rating_of(beta, attribute->name), "7");
        EXPECT_EQ(screen_state::top(), screens::PrioritiesMenu);
    }
}

TEST_F(RatingsTest, AlternativeWindowAsksWhereTheRangeIsShown) {
    comfort->vf_param[model::VfMax] = 10;   // not the default block: range shown and asked
    ratings::open(m, {2, 0});
    ui_harness::key(KeyDown);
    retype("12");
    ui_harness::key(KeyEsc);
    ASSERT_TRUE(box_open());
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(window_open());
    EXPECT_EQ(rating_of(alpha, "Comfort"), "10");
}

// While a range question waits, every row is in the model as the window shows it (a save
// then loses none); the questions still come one row after another, and each answer acts
// on its own row only.
TEST_F(RatingsTest, EveryRowIsStoredWhileARangeQuestionWaits) {
    comfort->vf_param[model::VfMax] = 10;
    ratings::open(m, {2, 0});
    retype("150");
    ui_harness::key(KeyDown);
    retype("12");
    ui_harness::key(KeyEsc);
    ASSERT_TRUE(box_open());
    EXPECT_NE(ui_harness::main_box_text().find("Price is higher"), std::string::npos);
    EXPECT_EQ(rating_of(alpha, "Price"), "150");
    EXPECT_EQ(rating_of(alpha, "Comfort"), "12");
    ui_harness::key(KeyEnter);   // yes: the maximum
    ASSERT_TRUE(box_open());
    EXPECT_NE(ui_harness::main_box_text().find("Comfort is higher"), std::string::npos);
    EXPECT_EQ(rating_of(alpha, "Price"), "100");
    EXPECT_EQ(rating_of(alpha, "Comfort"), "12");
    ui_harness::key(KeyEsc);     // no: as typed
    EXPECT_FALSE(window_open());
    EXPECT_EQ(rating_of(alpha, "Price"), "100");
    EXPECT_EQ(rating_of(alpha, "Comfort"), "12");
    ASSERT_EQ(alpha->rating_count, 2);
    EXPECT_STREQ(model::rating_name(*alpha, 0), "Price");
}

// The range columns show six digits; the question compares with the limits themselves, and
// "yes" stores the limit itself, not its shown text.
TEST_F(RatingsTest, AlternativeWindowAsksAboutTheLimitsNotTheirShownText) {
    price->vf_param[model::VfMin] = 1234567;
    price->vf_param[model::VfMax] = 7654321;
    const struct {
        const char* typed;
        bool asked;
        const char* stored;
    } cases[] = {
        {"1234567", false, "1234567"},   // the minimum itself (shown as 1.23457e+06)
        {"7654321", false, "7654321"},   // the maximum itself (shown as 7.65432e+06)
        {"1234000", true, "1234567"},
        {"7654400", true, "7654321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ratings::open(m, {2, 0});
        ASSERT_STREQ(ratings::row(0).minimum, "1.23457e+06");
        retype(c.typed);
        ui_harness::key(KeyEsc);
        EXPECT_EQ(box_open(), c.asked);
        if (box_open()) ui_harness::key(KeyEnter);   // yes: the limit
        EXPECT_FALSE(window_open());
        float v = 0;
        ASSERT_TRUE(model::find_rating_named(*alpha, "Price", v));
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", double(v));
        EXPECT_STREQ(text, c.stored);
    }
}

TEST_F(RatingsTest, NewNameIsStoredAndUpdateKeepsOnlyUpperElements) {
    model::set_rating(*alpha, "Comfort", 3);
    model::set_rating(*alpha, "Price", 70);
    ratings::open(m, {2, 0});
    // Row 2 is the first empty one: a name and a rating there add a rating.
    ui_harness::key(KeyDown);
    ui_harness::key(KeyDown);
    ui_harness::key(KeyLeft);
    type("Weight  ");
    ui_harness::key(KeyRight);
    type("9");
    ui_harness::key(KeyEsc);
    ASSERT_FALSE(window_open());
    EXPECT_EQ(rating_of(alpha, "Weight"), "9") << "trailing blanks of the name removed";
    EXPECT_EQ(m.unchanged, 0);

    m.unchanged = 1;
    ratings::open(m, {2, 0});
    EXPECT_STREQ(ratings::row(2).name, "Weight");
    press_update();
    EXPECT_TRUE(window_open()) << "Update keeps the window";
    ASSERT_EQ(alpha->rating_count, 2);
    EXPECT_STREQ(model::rating_name(*alpha, 0), "Price");
    EXPECT_STREQ(model::rating_name(*alpha, 1), "Comfort");
    EXPECT_EQ(rating_of(alpha, "Weight"), "none");
    EXPECT_STREQ(ratings::row(2).name, "") << "the table is filled again";
    EXPECT_EQ(m.unchanged, 0);
    ui_harness::key(KeyEsc);
    EXPECT_FALSE(window_open());
}

TEST_F(RatingsTest, ClearAllAsksFirst) {
    const struct {
        model::Cell cell;
        int answer;
        // Ratings after the window is left: cleared rows are empty texts, which go.
        const char *alpha_price, *beta_price, *alpha_other;
    } cases[] = {
        {{2, 0}, KeyEnter, "none", "30", "none"},  // the alternative: all its ratings
        {{2, 0}, KeyEsc, "20", "30", "1"},
        {{1, 0}, KeyEnter, "none", "none", "1"},   // the attribute: each alternative's on it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.level << " " << c.answer);
        model::set_rating(*alpha, "Price", 20);
        model::set_rating(*alpha, "Other", 1);
        model::set_rating(*beta, "Price", 30);
        m.unchanged = 1;
        ratings::open(m, c.cell);
        press_clear_all();
        ASSERT_TRUE(box_open());
        EXPECT_EQ(screen_state::top(), screens::Box);
        ui_harness::key(c.answer);
        EXPECT_TRUE(window_open());
        EXPECT_EQ(screen_state::top(), screens::Ratings);
        EXPECT_EQ(m.unchanged, c.answer == KeyEnter ? 0 : 1);
        EXPECT_STREQ(ratings::row(0).rating, c.answer == KeyEnter ? "" : "20");
        ui_harness::key(KeyEsc);
        EXPECT_FALSE(window_open());
        EXPECT_EQ(rating_of(alpha, "Price"), c.alpha_price);
        EXPECT_EQ(rating_of(beta, "Price"), c.beta_price);
        EXPECT_EQ(rating_of(alpha, "Other"), c.alpha_other);
    }
}

TEST_F(RatingsTest, ReportPrintsTheRowsAsTheWindowShowsThem) {
    const auto report = screens::row(screens::Ratings).behaviour.report;
    ASSERT_NE(report, nullptr);
    model::set_rating(*alpha, "Price", 70);
    model::set_rating(*alpha, "Other", 2);
    const struct {
        model::Cell cell;
        const char* typed;
        std::vector<std::string> lines;  // every row line, in order
    } cases[] = {
        // The attribute: one row per alternative, a text typed but not yet stored as typed.
        {{1, 0}, "7x", {"    Alpha       7x          0           100         EUR     \n",
                        "    Beta                    0           100         EUR     \n"}},
        // The alternative: one row per rating it holds (the placeholder for Comfort too).
        {{2, 0}, "", {"    Price       70          0           100         EUR     \n",
                      "    Comfort                                                 \n",
                      "    Other       2                                           \n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.level);
        ratings::open(m, c.cell);
        if (*c.typed) {
            retype(c.typed);
        }
        std::string out;
        report(screens::Context{m, c.cell}, out, false);
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "in\n" << out;
            if (found != std::string::npos) at = found + line.size();
        }
        EXPECT_EQ(out.find("    Gamma"), std::string::npos);
        ui::close(ratings::window());
        screen_state::pop();
    }
    screens::reset();
}

}  // namespace

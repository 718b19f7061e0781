// The hint of the pairwise window: the pair it makes current, the side it sets, what its box
// says, when it stays silent, where its button and box go, and its key in every language.
#include <cstring>

#include "weighting/comparison_matrix.h"
#include "priorities_fixture.h"

namespace {

using priorities_test::PrioritiesTest;
namespace pw = priorities::pairwise;

constexpr int HintButtonX = 428, HintButtonY = 280;

class HintTest : public PrioritiesTest {
protected:
    static void press_hint() { ui_harness::click(priorities_test::Wx + HintButtonX + 10,
                                                 priorities_test::Wy + HintButtonY + 4); }
    static std::string cp437(const char* utf8) {
        char out[128];
        messages::utf8_to_cp437(utf8, out, sizeof out);
        return out;
    }
};

TEST_F(HintTest, MakesThePairCurrentAndSetsTheSideWithoutStoring) {
    // Weights 8, 4, 2, 1, but C4 judged 5 times C3: the others say C3 twice C4.
    build(4, false);
    set_codes({2, 4, 8, 2, 4, -5});
    open();
    m.unchanged = 1;
    press_hint();
    ASSERT_TRUE(box_open());
    EXPECT_EQ(screen_state::top(), screens::Box);
    EXPECT_EQ(box_line(0), "Most inconsistent: C3 / C4");
    EXPECT_EQ(box_line(1), "Consistent with the others: C3 2, then CR = 0.000");
    // The pair follows as after a click in the matrix; the options read as the suggestion,
    // the side the preferred element's.
    EXPECT_EQ(pw::pair_i(), 2);
    EXPECT_EQ(pw::pair_j(), 3);
    EXPECT_EQ(pw::selected_step(), 2);
    EXPECT_EQ(pw::selected_side(), 0);
    EXPECT_EQ(code(goal, 3, 4), -5);
    EXPECT_EQ(m.unchanged, 1);
    // The box covers neither the matrix nor the weights chart, and stays in the window.
    const Window* b = ui::main_box();
    const ui::Rect matrix{priorities_test::Wx + 180, priorities_test::Wy + 0, mainwin::MatrixOffset + 41, mainwin::MatrixOffset + 41};
    const ui::Rect chart{priorities_test::Wx + 390, priorities_test::Wy + 40, 201, 181};
    for (const ui::Rect& r : {matrix, chart})
        EXPECT_TRUE(b->x >= r.x + r.width || b->x + b->width <= r.x || b->y >= r.y + r.height ||
                    b->y + b->height <= r.y);
    EXPECT_LE(b->y + b->height, priorities_test::Wy + priorities::WindowHeight);
    EXPECT_LE(b->x + b->width, priorities_test::Wx + 615);
    // The user decides: OK, then the named digit.
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(box_open());
    ui_harness::key('2');
    EXPECT_EQ(code(goal, 3, 4), 2);
    EXPECT_STREQ(pw::consistency_text(), "");
    EXPECT_EQ(pw::verdict_index(), 0);
    // Consistent now: the hint has nothing more to say.
    press_hint();
    EXPECT_FALSE(box_open());
}

TEST_F(HintTest, OffersStepNineAndTheMeasureOfANonStandardScale) {
    const struct {
        int preset;
        std::vector<int> codes;  // (1,2) (1,3) (2,3)
        const char* line;
        int step;
    } cases[] = {
        // Weights 9, 3, 1 with the outer pair judged 2; on the 9/9 - 9/1 scale 3 is code 7.
        {model::DefaultScale, {3, 2, 3}, "Consistent with the others: C1 9, then CR = 0.000", 9},
        {model::NinthsScale, {7, 2, 7}, "Consistent with the others: C1 9, then CM = 0.000", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        model::apply_scale_preset(c.preset);
        model::clear_model(m);
        build(3, false);
        set_codes(c.codes);
        open();
        press_hint();
        ASSERT_TRUE(box_open());
        EXPECT_EQ(box_line(0), "Most inconsistent: C1 / C3");
        EXPECT_EQ(box_line(1), c.line);
        ui_harness::key(KeyEnter);
        ui_harness::key('0' + c.step);
        EXPECT_EQ(code(goal, 1, 3), c.step);
        priorities::close();
    }
}

// Weights 3, 3, 3, 9, 1 with C1 / C2 judged 9 for C2: equal is what the others say, and the
// matrix it gives comes out a hair below CR 0 in float32, which reads as 0.
TEST_F(HintTest, AFixJustBelowZeroIsNamedAndReadsZero) {
    build(5, false);
    set_codes({-9, 1, -3, 3, 1, -3, 3, -3, 3, 9});
    open();
    press_hint();
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_line(0), "Most inconsistent: C1 / C2");
    EXPECT_EQ(box_line(1), "Consistent with the others: C2 1, then CR = 0.000");
    EXPECT_EQ(pw::selected_step(), 1);
    EXPECT_EQ(pw::selected_side(), 1);
    ui_harness::key(KeyEnter);
    ui_harness::key('1');
    EXPECT_EQ(code(goal, 1, 2), -1);
    EXPECT_EQ(pw::verdict_index(), 0);
    // Consistent: no change would be better.
    press_hint();
    EXPECT_FALSE(box_open());
}

TEST_F(HintTest, SilentUntilTheMatrixIsCompleteAndHasThreeElements) {
    const struct {
        int n;
        std::vector<int> codes;
    } cases[] = {{4, {2, 4, 8, 0, -4, 2}}, {2, {5}}, {3, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        model::clear_model(m);
        build(c.n, false);
        set_codes(c.codes);
        open();
        ui_harness::key(KeyRight);  // a pair other than the first where there is one
        const int i = pw::pair_i(), j = pw::pair_j();
        press_hint();
        ui_harness::key(keys::alt_letter_code('H'));
        EXPECT_FALSE(box_open());
        EXPECT_EQ(pw::pair_i(), i);
        EXPECT_EQ(pw::pair_j(), j);
        priorities::close();
    }
}

TEST_F(HintTest, AltHOnlyInEveryLanguage) {
    build(4, false);
    set_codes({2, 4, 8, 2, 4, -5});
    const struct {
        int language;
        const char* label;
        char other;        // the hot letter the label would give, taken by another member
        int other_state;   // what that letter opens instead
        const char* first;
        const char* second;
    } cases[] = {
        {messages::English, "Hint", 'C', screens::ClearMatrixQuestion,  // "Clear"
         "Most inconsistent: C3 / C4", "Consistent with the others: C3 2, then CR = 0.000"},
        {messages::Finnish, "Vihje", 'V', screens::Priorities,  // "Vertailu"
         "Epäjohdonmukaisin: C3 / C4", "Muiden kanssa johdonmukainen: C3 2, jolloin CR = 0.000"},
        {messages::Swedish, "Tips", 'T', screens::ClearMatrixQuestion,  // "Töm"
         "Mest inkonsekvent: C3 / C4", "Konsekvent med de andra: C3 2, då blir CR = 0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        messages::set_current_language(c.language);
        messages::select_language(c.language);
        open();
        const Button* hint = static_cast<const Button*>(pw::member(-1));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(*hint->label, cp437(c.label));
        ui_harness::key('h');
        ui_harness::key('H');
        EXPECT_FALSE(box_open());
        ui_harness::key(keys::alt_letter_code(c.other));
        EXPECT_EQ(screen_state::top(), c.other_state);
        if (box_open()) ui_harness::key(KeyEsc);
        ui_harness::key(keys::alt_letter_code('H'));
        EXPECT_TRUE(box_open());
        EXPECT_EQ(box_line(0), cp437(c.first));
        EXPECT_EQ(box_line(1), cp437(c.second));
        // The box stays inside the window with the longest texts.
        EXPECT_LE(ui::main_box()->x + ui::main_box()->width, priorities_test::Wx + 615);
        ui_harness::key(KeyEnter);
        priorities::close();
    }
}

// The button lies where no member of the window is drawn, for every matrix size and both
// kinds of scale.
TEST_F(HintTest, ButtonOverlapsNoMemberForTwoToTenElements) {
    for (bool standard : {true, false}) {
        model::apply_scale_preset(standard ? model::DefaultScale : model::NinthsScale);
        for (int n = 2; n <= 10; ++n) {
            SCOPED_TRACE(testing::Message() << "n=" << n << (standard ? "" : " non-standard"));
            model::clear_model(m);
            build(n, false);
            open();
            const Window* w = priorities::window();
            const Widget* hint = pw::member(-1);
            ASSERT_NE(hint, nullptr);
            for (Widget* const* p = w->members; *p; ++p) {
                if (*p == hint) continue;
                // An outline around the button does not touch it.
                if ((*p)->kind == WidgetKind::Frame && (*p)->x < hint->x - 2 && (*p)->y < hint->y - 2 &&
                    (*p)->x + (*p)->width > hint->x + hint->width + 2 &&
                    (*p)->y + (*p)->height > hint->y + hint->height + 2)
                    continue;
                int width = 0, height = 0;
                ui::extent(*p, width, height);
                const int x1 = (*p)->x - 1, y1 = (*p)->y - 1;  // button outlines lie outside
                const bool apart = x1 >= hint->x + hint->width + 2 || x1 + width + 2 <= hint->x - 1 ||
                                   y1 >= hint->y + hint->height + 2 || y1 + height + 2 <= hint->y - 1;
                EXPECT_TRUE(apart) << "member of kind " << int((*p)->kind) << " at " << (*p)->x << ","
                                   << (*p)->y << " " << width << "x" << height;
            }
            priorities::close();
        }
    }
}

}  // namespace

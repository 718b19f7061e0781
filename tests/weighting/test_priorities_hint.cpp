// The hint of the pairwise window: which judgement it names and which step it suggests, when
// it stays silent, where its button and box go, and its key in every language.
#include <cmath>
#include <cstring>

#include "weighting/comparison_matrix.h"
#include "priorities_fixture.h"

namespace {

using priorities_test::PrioritiesTest;
namespace pw = priorities::pairwise;

constexpr int HintButtonX = 428, HintButtonY = 280;

class HintTest : public PrioritiesTest {
protected:
    pw::Hint hint_for(int n, const std::vector<int>& codes) {
        model::clear_model(m);
        build(n, false);
        set_codes(codes);
        model::compute_pairwise(*goal);
        return pw::hint_of(*goal);
    }
    static void press_hint() { ui_harness::click(priorities_test::Wx + HintButtonX + 10,
                                                 priorities_test::Wy + HintButtonY + 4); }
    static std::string cp437(const char* utf8) {
        char out[128];
        messages::utf8_to_cp437(utf8, out, sizeof out);
        return out;
    }
};

TEST_F(HintTest, ChoiceOnATableOfMatrices) {
    // Codes in the order (1,2) (1,3) ... (1,n) (2,3) ...
    const struct {
        const char* what;
        int n;
        std::vector<int> codes;
        bool found;
        int i, j, side, step;
    } cases[] = {
        // Weights 8, 4, 2, 1 judged consistently, but (2,4) says C4 is four times C2. The
        // weights of the matrix as it stands are what the step fits: they put C4 a little
        // above C2.
        {"one corrupted judgement", 4, {2, 4, 8, 2, -4, 2}, true, 1, 3, 1, 1},
        // ... or (1,2) turned round, extremely so: C2 about three times C1 by the weights.
        {"one judgement turned round", 4, {-9, 4, 8, 2, 4, 2}, true, 0, 1, 1, 3},
        // A cycle: every pair is as far off; the first in pair order is named.
        {"tie", 3, {2, -2, 2}, true, 0, 1, 0, 1},
        {"two elements", 2, {5}, false, 0, 0, 0, 0},
        {"incomplete", 4, {2, 4, 8, 0, 4, 2}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const pw::Hint h = hint_for(c.n, c.codes);
        EXPECT_EQ(h.found, c.found);
        if (!c.found) continue;
        EXPECT_EQ(h.i, c.i);
        EXPECT_EQ(h.j, c.j);
        EXPECT_EQ(h.side, c.side);
        EXPECT_EQ(h.step, c.step);
    }
}

TEST_F(HintTest, StepIsTheNearestOnANonStandardScale) {
    // The "9/9 - 9/1" scale: 1, 1.125, 1.286, 1.5, 1.8, 2.25, 3, 4.5, 9 for the codes 1..9.
    // Nearly consistent with weights 9, 3, 2, 1, except (2,4), which says C4 is 9 times C2.
    model::apply_scale_preset(model::NinthsScale);
    const pw::Hint h = hint_for(4, {7, 8, 9, 4, -9, 5});
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.i, 1);
    EXPECT_EQ(h.j, 3);
    // The step is the one nearest in log terms to the ratio of the weights.
    const double wi = goal->pairwise_weight[h.i], wj = goal->pairwise_weight[h.j];
    EXPECT_EQ(h.side, wi >= wj ? 0 : 1);
    const double ratio = h.side == 0 ? wi / wj : wj / wi;
    for (int k = 1; k <= 9; ++k)
        EXPECT_LE(std::fabs(std::log(model::code_value(h.step) / ratio)),
                  std::fabs(std::log(model::code_value(k) / ratio)) + 1e-9) << k;
    model::apply_scale_preset(model::DefaultScale);
}

TEST_F(HintTest, MakesThePairCurrentAndTellsWithoutStoring) {
    build(4, false);
    set_codes({2, 4, 8, 2, -4, 2});
    open();
    m.unchanged = 1;
    press_hint();
    ASSERT_TRUE(box_open());
    EXPECT_EQ(screen_state::top(), screens::Box);
    EXPECT_EQ(box_line(0), "Most inconsistent: C2 / C4");
    EXPECT_EQ(box_line(1), "Consistent with the others: C4 1");
    // The pair follows as after a click in the matrix; the scale shows its judgement.
    EXPECT_EQ(pw::pair_i(), 1);
    EXPECT_EQ(pw::pair_j(), 3);
    EXPECT_EQ(pw::selected_step(), 4);
    EXPECT_EQ(pw::selected_side(), 1);
    EXPECT_EQ(code(goal, 2, 4), -4);
    EXPECT_EQ(m.unchanged, 1);
    // The box covers neither the matrix nor the weights chart.
    const Window* b = ui::main_box();
    const ui::Rect matrix{priorities_test::Wx + 180, priorities_test::Wy + 0, mainwin::MatrixOffset + 41, mainwin::MatrixOffset + 41};
    const ui::Rect chart{priorities_test::Wx + 390, priorities_test::Wy + 40, 201, 181};
    for (const ui::Rect& r : {matrix, chart})
        EXPECT_TRUE(b->x >= r.x + r.width || b->x + b->width <= r.x || b->y >= r.y + r.height ||
                    b->y + b->height <= r.y);
    EXPECT_LE(b->y + b->height, priorities_test::Wy + priorities::WindowHeight);
    // The user decides: OK, then the suggested digit and side.
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(box_open());
    ui_harness::key('1');
    EXPECT_EQ(code(goal, 2, 4), -1);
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
    set_codes({2, 4, 8, 2, -4, 2});
    const struct {
        int language;
        const char* label;
        char other;        // the hot letter the label would give, taken by another member
        int other_state;   // what that letter opens instead
    } cases[] = {
        {messages::English, "Hint", 'C', screens::ClearMatrixQuestion},   // "Clear"
        {messages::Finnish, "Vihje", 'V', screens::Priorities},           // "Vertailu"
        {messages::Swedish, "Tips", 'T', screens::ClearMatrixQuestion},   // "Töm"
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
        EXPECT_EQ(box_line(0).substr(0, 4), cp437(c.language == messages::Finnish ? "Epäjohdonmukaisin" :
                                                  c.language == messages::Swedish ? "Mest" : "Most").substr(0, 4));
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

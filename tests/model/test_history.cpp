// Undo and redo: steps taken back and made again through the model's own operations,
// checked against the model file the writer makes of each state.
#include "model/history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/model_file.h"
#include "model/model.h"

using namespace model;

namespace {

struct HistoryTest : ::testing::Test {
    Model m;
    void SetUp() override {
        init_model(m);
        reset_state();
        enable_history(m);
    }
    void TearDown() override {
        clear_model(m);
        disable_history();
    }
    Element* put(int level, int position, const char* name) {
        Element* e = create_element(level, position, name);
        place_element(m, level, position, e);
        return e;
    }
    std::string file() const { return model_file::format_model(m); }
};

}  // namespace

TEST_F(HistoryTest, StructuralEditsComeBackInTurn) {
    begin_step(m);
    put(0, 0, "Goal");
    begin_step(m);
    put(1, 0, "A");
    begin_step(m);
    put(1, 1, "B");
    begin_step(m);
    connect_elements(m, 0, 0, 1, 0);
    connect_elements(m, 0, 0, 1, 1);  // one step: both links
    const std::string linked = file();
    begin_step(m);
    set_comparison(*m.grid[0][0], 1, 2, 5);
    const std::string judged = file();
    begin_step(m);
    delete_element(m, 1, 1);  // the goal loses its link and the judgement with it
    ASSERT_EQ(m.grid[0][0]->link_count, 1);

    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(file(), judged);
    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(file(), linked);
    ASSERT_EQ(redo(m), 1);
    ASSERT_EQ(redo(m), 1);
    EXPECT_EQ(m.grid[1][1], nullptr);
    EXPECT_EQ(redo(m), 0);
    while (undo(m)) {
    }
    EXPECT_EQ(count_elements(m), 0);
}

TEST_F(HistoryTest, ANewChangeDropsTheRedoSteps) {
    begin_step(m);
    put(0, 0, "Goal");
    begin_step(m);
    rename_element(m, 0, 0, "First");
    undo(m);
    begin_step(m);
    rename_element(m, 0, 0, "Second");
    EXPECT_EQ(redo(m), 0);
    EXPECT_STREQ(m.grid[0][0]->name, "Second");
    ASSERT_EQ(undo(m), 1);
    EXPECT_STREQ(m.grid[0][0]->name, "Goal");
}

TEST_F(HistoryTest, UpdatesAloneMakeNoStep) {
    begin_step(m);
    Element* g = put(0, 0, "Goal");
    put(1, 0, "A");
    put(1, 1, "B");
    connect_elements(m, 0, 0, 1, 0);
    connect_elements(m, 0, 0, 1, 1);
    set_comparison(*g, 1, 2, 3);
    begin_step(m);
    const std::string before = file();
    const int steps = history_steps();
    validate_weights(*g);  // weights computed for a view
    compute_composites(m);
    begin_step(m);
    EXPECT_EQ(history_steps(), steps);
    begin_step(m);
    set_comparison(*g, 1, 2, 7);
    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(file(), before);
}

// The model report computes the composite priorities afresh each time: a report after each
// change of the goal's weights (which moves the priority of every element under it) adds
// nothing to what the steps keep.
TEST_F(HistoryTest, AReportAfterEachChangeAddsNothingToTheSteps) {
    std::size_t kept[2] = {};
    for (int reports = 0; reports < 2; ++reports) {
        clear_model(m);
        forget_history(m);
        Element* goal = put(0, 0, "Goal");
        for (int p = 0; p < 20; ++p) {
            put(1, p, ("c" + std::to_string(p)).c_str());
            put(2, p, ("a" + std::to_string(p)).c_str());
            connect_elements(m, 0, 0, 1, p);
        }
        for (int p = 0; p < 20; ++p) {
            connect_elements(m, 1, p, 2, p);
            connect_elements(m, 1, p, 2, (p + 1) % 20);
        }
        for (int l = 0; l < 2; ++l)
            for (int p = 0; p < (l ? 20 : 1); ++p) {
                Element& e = *m.grid[l][p];
                e.weighting = WeightDirect;
                for (int k = 0; k < e.link_count; ++k) e.direct_weight[k] = 1.0f / float(e.link_count);
            }
        forget_history(m);
        ASSERT_EQ(compute_composites(m), 1);
        for (int i = 0; i < 60; ++i) {
            begin_step(m);
            will_change(*goal);
            goal->direct_weight[0] = 0.2f + 0.01f * float(i);
            if (reports) {
                begin_step(m);
                compute_composites(m);
            }
        }
        begin_step(m);
        kept[reports] = history_bytes();
    }
    EXPECT_EQ(kept[1], kept[0]);
}

// What a window stores as it opens or closes joins the newest step; counted as a change,
// it is a step of its own.
TEST_F(HistoryTest, StoresOfAWindowAreUpdatesUnlessCountedAsAChange) {
    begin_step(m);
    Element* a = put(0, 0, "Alpha");
    begin_step(m);
    {
        UpdatesOnly opening;
        set_rating(*a, "Price", NoRating);
    }
    begin_step(m);
    EXPECT_EQ(history_steps(), 1);
    {
        UpdatesOnly closing;
        set_rating(*a, "Price", 7);
        count_updates_as_change();
    }
    begin_step(m);
    EXPECT_EQ(history_steps(), 2);
    ASSERT_EQ(undo(m), 1);
    float v = 0;
    ASSERT_TRUE(find_rating_named(*a, "Price", v));
    EXPECT_EQ(v, NoRating);  // back to the placeholder, which came with the element's step
    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(count_elements(m), 0);
}

TEST_F(HistoryTest, SavedPointMakesTheModelUnchanged) {
    m.unchanged = 1;
    forget_history(m);
    begin_step(m);
    put(0, 0, "Goal");
    m.unchanged = 0;
    mark_saved(m);
    m.unchanged = 1;
    begin_step(m);
    set_title(m, "Cars");
    m.unchanged = 0;
    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(m.unchanged, 1);
    EXPECT_STREQ(m.title, "");
    ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(m.unchanged, 0);
    ASSERT_EQ(redo(m), 1);
    EXPECT_EQ(m.unchanged, 1);
    ASSERT_EQ(redo(m), 1);
    EXPECT_EQ(m.unchanged, 0);
    EXPECT_STREQ(m.title, "Cars");
}

TEST_F(HistoryTest, KeepsTheNewestStepsOnly) {
    begin_step(m);
    put(0, 0, "n");
    for (int i = 0; i < HistorySteps + 20; ++i) {
        begin_step(m);
        set_title(m, std::to_string(i).c_str());
    }
    int undone = 0;
    while (undo(m)) ++undone;
    EXPECT_EQ(undone, HistorySteps);
    EXPECT_STREQ(m.title, "19");
}

// Deleted elements outlive the ring while a step can bring them back, and are freed once
// none can (AddressSanitizer sees both halves).
TEST_F(HistoryTest, ElementsPushedOutOfTheRingComeBack) {
    for (int p = 0; p < 7; ++p) {
        begin_step(m);
        put(0, p, "x");
    }
    for (int p = 0; p < 7; ++p) {
        begin_step(m);
        delete_element(m, 0, p);
    }
    for (int i = 0; i < 7; ++i) ASSERT_EQ(undo(m), 1);
    EXPECT_EQ(count_elements(m), 7);
    begin_step(m);
    delete_element(m, 0, 3);  // the redo steps and what only they held go
    EXPECT_EQ(redo(m), 0);
}

// Random edits through the model's operations; undoing all gives the first model back
// byte for byte as the writer saves it, redoing all the last, and each undo the model as
// it stood before that step.
TEST(HistoryRandom, UndoAllAndRedoAllGiveTheFirstAndTheLastModel) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Model m;
        init_model(m);
        reset_state();
        enable_history(m);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // A small grid, so that the edits meet each other.
        for (int l = 0; l < 3; ++l)
            for (int p = 0; p < 3; ++p) place_element(m, l, p, create_element(l, p, "s"));
        forget_history(m);
        std::vector<std::string> states{model_file::format_model(m)};
        for (int step = 0; step < 150; ++step) {
            begin_step(m);
            const int l = pick(4), p = pick(4), l2 = pick(4), p2 = pick(4);
            Element* e = element_at(m, l, p);
            switch (pick(13)) {
            case 0:
                if (Element* n = create_element(l, p, "n"); !place_element(m, l, p, n)) destroy_element(n);
                break;
            case 1: delete_element(m, l, p); break;
            case 2: undelete_element(m, l, p); break;
            case 3: move_element(m, l, p, l2, p2); break;
            case 4: rename_element(m, l, p, std::to_string(step).c_str()); break;
            case 5: connect_elements(m, l, p, l2, p2); break;
            case 6: disconnect_elements(m, l, p, l2, p2); break;
            case 7:
                if (e && e->link_count >= 2) set_comparison(*e, 1, 2, pick(19) - 9);
                break;
            case 8:
                if (e) set_rating(*e, "s", float(pick(100)));
                break;
            case 9: set_title(m, std::to_string(pick(1000)).c_str()); break;
            case 10: set_conversion_mode(m, pick(3)); break;
            case 11:
                if (e && e->link_count > 0) {
                    will_change(*e);
                    e->direct_weight[0] = float(pick(9));
                    e->weighting = WeightDirectStale;
                    e->hidden = 1 - e->hidden;
                }
                break;
            default:  // what a view does: bring the weights up to date
                for (int a = 0; a < MaxLevels; ++a)
                    for (int b = 0; b < 4; ++b)
                        if (Element* x = m.grid[a][b]) validate_weights(*x);
                compute_composites(m);
                break;
            }
            begin_step(m);
            if (history_steps() == int(states.size()))
                states.push_back(model_file::format_model(m));
            else
                states.back() = model_file::format_model(m);  // updates only: no step of their own
        }
        ASSERT_LE(int(states.size()) - 1, HistorySteps);
        ASSERT_GT(states.size(), 30u) << "seed " << seed;
        for (int k = int(states.size()) - 2; k >= 0; --k) {
            ASSERT_EQ(undo(m), 1) << "seed " << seed;
            ASSERT_EQ(model_file::format_model(m), states[k]) << "seed " << seed << " undo to " << k;
        }
        EXPECT_EQ(undo(m), 0);
        while (redo(m)) {
        }
        EXPECT_EQ(model_file::format_model(m), states.back()) << "seed " << seed;
        clear_model(m);
        disable_history();
    }
}

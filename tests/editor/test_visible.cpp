// The visible-elements dialog on the scripted screen: the show marks and how they toggle,
// "Set all" and "Clear all" with their questions, the All/Selected choice, and the hidden
// flags, which only "ESC" stores.
#include "editor/visible.h"

#include <gtest/gtest.h>

#include <cstring>

#include "input/keys.h"
#include "model/model.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

int closed_calls = 0;
void count_closed() { ++closed_calls; }

// Dialog at (100,30); grid at (20,60), rows 11 pixels; the mark column starts at
// 1 + (3*8 + 19) + (10*8 + 19) = 143 pixels into the grid.
constexpr int MarkX = 100 + 20 + 143 + 3;
int row_y(int r) { return 30 + 60 + r * 11 + 5; }

// Goal over Alpha, Beta and Gamma; Beta hidden.
class VisibleTest : public ui_harness::UiTest {
protected:
    model::Model m{};
    Button visible_button = ui::make_button(WidgetKind::PushButton, 0, 0, 14, 105, 0, nullptr);

    void SetUp() override {
        UiTest::SetUp();
        editor::reset_visible_elements();
        closed_calls = 0;
        model::init_model(m);
        editor::attach_model(m);  // the model the handlers are given
        add(0, 0, "Goal");
        const char* names[] = {"Alpha", "Beta", "Gamma"};
        for (int p = 0; p < 3; ++p) {
            add(1, p, names[p]);
            EXPECT_EQ(1, model::connect_elements(m, 0, 0, 1, p));
        }
        m.grid[1][1]->hidden = 1;
        screen_state::push(screens::Composite);
    }
    void TearDown() override {
        editor::reset_visible_elements();
        model::clear_model(m);
        editor::attach_model(fixture_model());
        UiTest::TearDown();
    }

    void add(int level, int position, const char* name) {
        m.grid[level][position] = model::create_element(level, position, name);
    }
    void open() { editor::open_visible_elements(m, &visible_button, count_closed); }
    std::string hidden_flags() const {
        std::string s;
        for (int p = 0; p < 3; ++p) s += char('0' + m.grid[1][p]->hidden);
        return s;
    }
};

TEST_F(VisibleTest, MarksToggleByEnterSpaceAndClickAndAreStoredByEsc) {
    open();
    EXPECT_EQ(screen_state::top(), screens::Ratings);
    // Rows: Goal, Alpha, Beta, Gamma; the cursor starts on Goal's mark.
    ui_harness::key(KeyDown);
    ui_harness::key(KeyEnter);               // Alpha hidden
    ui_harness::key(KeyDown);
    ui_harness::key(' ');                    // Beta shown
    ui_harness::click(MarkX, row_y(3));      // Gamma hidden: moved there and toggled at once
    ui_harness::click(MarkX, row_y(3));      // and shown again
    ui_harness::click(MarkX, row_y(3));
    EXPECT_EQ(hidden_flags(), "010") << "nothing stored before ESC";
    EXPECT_EQ(m.unchanged, 1);
    ui_harness::key(KeyEsc);
    EXPECT_EQ(hidden_flags(), "101");
    EXPECT_EQ(m.grid[0][0]->hidden, 0);
    EXPECT_EQ(m.unchanged, 0) << "a changed selection is unsaved work";
    EXPECT_EQ(screen_state::top(), screens::Composite);
    EXPECT_EQ(closed_calls, 1);
}

TEST_F(VisibleTest, SetAllAndClearAllAskAndChangeOnlyTheMarks) {
    const struct {
        int button_y;  // "Set all    " (220,190), "Clear all  " (220,210)
        int answer;
        const char* flags_after_esc;
    } cases[] = {
        {190, KeyEnter, "000"},
        {190, KeyEsc, "010"},
        {210, KeyEnter, "111"},
        {210, KeyEsc, "010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button_y << " " << c.answer);
        m.grid[1][0]->hidden = 0;
        m.grid[1][1]->hidden = 1;
        m.grid[1][2]->hidden = 0;
        m.unchanged = 1;
        open();
        ui_harness::click(100 + 260, 30 + c.button_y + 4);
        ASSERT_TRUE(ui::is_open(ui::main_box()));
        EXPECT_EQ(screen_state::top(), screens::Box);
        ui_harness::key(c.answer);
        EXPECT_EQ(screen_state::top(), screens::Ratings);
        EXPECT_EQ(hidden_flags(), "010") << "the flags wait for ESC";
        ui_harness::key(KeyEsc);
        EXPECT_EQ(hidden_flags(), c.flags_after_esc);
        EXPECT_EQ(m.unchanged, std::strcmp(c.flags_after_esc, "010") == 0 ? 1 : 0);
        EXPECT_EQ(m.grid[0][0]->hidden, c.button_y == 210 && c.answer == KeyEnter ? 1 : 0);
        m.grid[0][0]->hidden = 0;
    }
}

TEST_F(VisibleTest, ChoiceActsAtOnceAndTheSButtonShowsIt) {
    EXPECT_TRUE(editor::show_all());
    open();
    // "Selected" (96,25) 70x10.
    ui_harness::click(100 + 100, 30 + 29);
    EXPECT_EQ(editor::visible_choice(), editor::ShowSelected);
    EXPECT_FALSE(editor::show_all());
    ui_harness::key(KeyEsc);
    EXPECT_EQ(visible_button.id, 1) << "highlighted while only selected elements are shown";
    EXPECT_EQ(m.unchanged, 1) << "the choice is not part of the model file";

    open();
    ui_harness::click(100 + 24, 30 + 29);   // "All   " (20,25)
    EXPECT_TRUE(editor::show_all());
    ui_harness::key(KeyEsc);
    EXPECT_EQ(visible_button.id, 0);
    EXPECT_EQ(hidden_flags(), "010") << "the marks stay as they were";

    editor::set_visible_choice(editor::ShowSelected);
    editor::all_elements_visible();   // the ANALYSIS menu's command
    EXPECT_EQ(editor::visible_choice(), editor::ShowAll);
}

}  // namespace

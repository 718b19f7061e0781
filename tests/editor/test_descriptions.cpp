// The element descriptions window on the scripted screen: where Alt+F2 may open it, the
// rows and status symbols, in-place editing of descriptions, and the title dialog.
#include "editor/descriptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/messages.h"
#include "input/keys.h"
#include "model/model.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

// Each test opens the window over a small hierarchy built by the fixture, drives it with scripted
// keys and clicks, then checks the rows, the model, the screen stack or the pixels. The callback
// passed by open() only raises this counter, so a click on the title button is seen without any
// dialog opening. The fixture sets it back to zero before each test.
int title_dialog_opened = 0;
void count_title_dialog() { ++title_dialog_opened; }

// Elements from level 2 on, so the level column counts from there:
// Goal (2,0) weighted directly over P, Q, V on level 3; P compared pairwise but not
// completely, Q completely, V by a value function; Alpha and Beta on level 4 below all
// three, only Alpha rated on V; Loose (5,0) without any connection.
class DescriptionsTest : public ui_harness::UiTest {
protected:
    model::Model m{};
    // Its y starts at 48, is expected at 24 while the descriptions window is open, and must be 48
    // again after Esc.
    Window title_dialog{{WidgetKind::Window, 90, 48, 430, 50}, nullptr};

    void SetUp() override {
        UiTest::SetUp();
        editor::reset_descriptions();
        title_dialog_opened = 0;
        model::init_model(m);
        editor::attach_model(m);  // the model the handlers are given
        model::Element* goal = add(2, 0, "Goal");
        model::Element* p = add(3, 0, "P");
        model::Element* q = add(3, 1, "Q");
        model::Element* v = add(3, 2, "V");
        model::Element* alpha = add(4, 0, "Alpha");
        add(4, 1, "Beta");
        add(5, 0, "Loose");
        for (int c = 0; c < 3; ++c) {
            link(2, 0, 3, c);
            for (int a = 0; a < 2; ++a) link(3, c, 4, a);
        }
        goal->weighting = model::WeightDirectStale;
        p->weighting = model::WeightPairwiseStale;
        q->weighting = model::WeightPairwiseStale;
        model::set_comparison(*q, 1, 2, 3);
        v->weighting = model::WeightValueFunction;
        model::set_rating(*alpha, "V", 0.5f);
        std::strcpy(alpha->description, "first  ");
        screen_state::push(screens::FileMenu);
    }
    void TearDown() override {
        editor::reset_descriptions();
        model::clear_model(m);
        editor::attach_model(fixture_model());
        UiTest::TearDown();
    }

    model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    // A failed ASSERT leaves only this helper; the caller carries on.
    void link(int l1, int p1, int l2, int p2) { ASSERT_EQ(1, model::connect_elements(m, l1, p1, l2, p2)); }
    void open() { editor::open_descriptions(m, &title_dialog, count_title_dialog); }
    static bool window_open() { return ui::is_open(editor::descriptions_window()); }
    static void type(const std::string& text) {
        // The cast keeps characters above 127 from becoming negative key codes.
        for (char c : text) ui_harness::key((unsigned char)c);
    }
};

TEST_F(DescriptionsTest, OpensOnlyFromMenusAndWindowsOfTheWeightsAndTheAnalysis) {
    const struct {
        int top;
        bool opens;
    } cases[] = {
        {screens::FileMenu, true},   {screens::ModelMenu, true},   {screens::PrioritiesMenu, true},
        {screens::Priorities, true}, {screens::AnalysisMenu, true}, {screens::Composite, true},
        {screens::Plane, true},      {screens::Naming, false},      {screens::Moving, false},
        {screens::Connecting, false}, {screens::Descriptions, false}, {screens::Settings, false},
        {screens::TitleDialog, false}, {screens::Box, false},       {screens::Empty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        // Drops the menu pushed by the fixture, so the case's screen is the only one on the stack.
        screen_state::clear();
        if (c.top != screens::Empty) screen_state::push(c.top);
        open();
        EXPECT_EQ(window_open(), c.opens);
        EXPECT_EQ(title_dialog.y, c.opens ? 24 : 48);
        // A refused case has no window for Esc to close.
        if (!c.opens) continue;
        EXPECT_EQ(screen_state::top(), screens::Descriptions);
        ui_harness::key(KeyEsc);
        EXPECT_FALSE(window_open());
        EXPECT_EQ(title_dialog.y, 48);
        EXPECT_EQ(screen_state::top(), c.top);
    }
}

TEST_F(DescriptionsTest, RowsListLevelsFromTheFirstUsedOneWithStatusSymbols) {
    open();
    const editor::DescriptionRows& rows = editor::description_rows();
    const struct {
        const char *level, *name, *english, *finnish, *swedish;
    } expected[] = {
        {"1", "Goal", "Di", "Su", "Di"},
        {"2", "P", "**", "**", "**"},    // comparisons incomplete
        {"2", "Q", "Pw", "Pa", "J\x84"},
        {"2", "V", "Va", "Ar", "V\x84"},
        {"3", "Alpha", "Al", "Va", "Al"},
        {"3", "Beta", "**", "**", "**"}, // no rating for the value-function attribute
        {"4", "Loose", "--", "--", "--"},
    };
    // Must stop the test on a mismatch, because the loop indexes expected by rows.count.
    ASSERT_EQ(rows.count, 7);
    for (int i = 0; i < rows.count; ++i) {
        SCOPED_TRACE(expected[i].name);
        const editor::DescriptionRow& r = rows.row[i];
        EXPECT_STREQ(r.level, expected[i].level);
        EXPECT_STREQ(r.element->name, expected[i].name);
        EXPECT_STREQ(r.status, expected[i].english);
        // The row holds only the English text, so the other two languages are looked up from the
        // element's status.
        const int status = editor::element_status(m, *r.element);
        EXPECT_STREQ(editor::status_symbol(status, messages::Finnish), expected[i].finnish);
        EXPECT_STREQ(editor::status_symbol(status, messages::Swedish), expected[i].swedish);
    }
    ui_harness::key(KeyEsc);
}

TEST_F(DescriptionsTest, DescriptionsAreEditedInPlaceAndMarkTheModelChanged) {
    model::Element* goal = m.grid[2][0];
    model::Element* alpha = m.grid[4][0];
    open();
    // The cursor starts in the description column of the first row.
    type("Best car  ");
    // Blanks stay while the window is open, so words can be typed one after another; they go on
    // Esc.
    EXPECT_STREQ(goal->description, "Best car  ");
    EXPECT_EQ(m.unchanged, 0);
    // At most 40 characters.
    ui_harness::key(KeyDown);
    // Starting from an empty description, the first 40 are kept and the last five dropped.
    type(std::string(45, 'x'));
    EXPECT_EQ(std::strlen(m.grid[3][0]->description), 40u);
    ui_harness::key(KeyEsc);
    EXPECT_STREQ(goal->description, "Best car") << "trailing blanks removed on ESC";
    // Alpha's row was never visited, yet closing trims it too.
    EXPECT_STREQ(alpha->description, "first");
    EXPECT_EQ(screen_state::top(), screens::FileMenu);
}

TEST_F(DescriptionsTest, LookingOrTrimmingBlanksIsNoChange) {
    open();
    ui_harness::key(KeyDown);
    ui_harness::key(KeyEsc);
    EXPECT_STREQ(m.grid[4][0]->description, "first");
    // Alpha's text did get shorter, but only typing may clear this flag.
    EXPECT_EQ(m.unchanged, 1);
}

TEST_F(DescriptionsTest, TitleButtonOpensTheTitleDialogAndTheTitleIsShown) {
    std::strcpy(m.title, "Cars");
    open();
    // "Title   :" at (10,25) 80x10 of the window at (10,10).
    ui_harness::click(10 + 20, 10 + 29);
    EXPECT_EQ(title_dialog_opened, 1);
    // The label at (100,27) shows the title in the label colour.
    bool drawn = false;
    // The label's screen position is (110,37), window offset included, and four letters of 8 by 8
    // pixels give the area scanned. One pixel that differs from (108,36), just outside the text,
    // is enough.
    for (int x = 110; x < 110 + 4 * 8 && !drawn; ++x)
        for (int y = 37; y < 37 + 8 && !drawn; ++y)
            drawn = ui_harness::pixel(x, y) != ui_harness::pixel(108, 36);
    EXPECT_TRUE(drawn);
    ui_harness::key(KeyEsc);
}

}  // namespace

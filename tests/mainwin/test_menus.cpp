// The menu bar and the SubmenuBar: hot letters in each language, the item of the open menu
// winning over a menu title with the same key, the F-keys of the MODEL items, the
// missing-weights toggle, and what choosing a menu title does.
#include "support/fixture_model.h"
#include <gtest/gtest.h>

#include "fixture.h"
#include "input/keys.h"
#include "model/model.h"

namespace {

using namespace mainwin_test;
using mainwin::AnalysisMenu;
using mainwin::FileMenu;
using mainwin::ModelMenu;
using mainwin::PrioritiesMenu;

int alt(char letter) { return keys::alt_letter_code(letter); }

// What a key did: the command it ran, or the menu it opened ("menu N").
std::string outcome(int key) {
    ran.clear();
    const int menu_before = mainwin::open_menu_index();
    const int state_before = screen_state::top();
    ui_harness::key(key);
    if (!ran.empty()) return ran.back();
    if (mainwin::open_menu_index() != menu_before || screen_state::top() != state_before)
        return "menu " + std::to_string(mainwin::open_menu_index());
    return "";
}

TEST_F(MainWindowTest, HotLettersFollowTheLanguage) {
    struct Case {
        int language;
        int open;     // menu opened first
        char letter;  // Alt + this letter
        const char* does;
    } cases[] = {
        // menu titles and the two plain commands
        {messages::Finnish, FileMenu, 'M', "menu 1"},
        {messages::Finnish, FileMenu, 'P', "menu 2"},
        {messages::Finnish, FileMenu, 'A', "menu 3"},
        {messages::Finnish, FileMenu, 'S', "setup"},
        {messages::Finnish, FileMenu, 'L', "quit"},
        {messages::English, ModelMenu, 'F', "menu 0"},
        {messages::English, FileMenu, 'E', "setup"},
        {messages::English, FileMenu, 'Q', "quit"},
        {messages::English, FileMenu, 'S', "save"},
        {messages::Swedish, ModelMenu, 'F', "menu 0"},
        {messages::Swedish, FileMenu, 'V', "menu 2"},
        {messages::Swedish, FileMenu, 'S', "setup"},
        {messages::Swedish, FileMenu, 'E', "quit"},
        // FILE items
        {messages::Finnish, FileMenu, 'H', "load"},
        {messages::Finnish, FileMenu, 'U', "new"},
        {messages::Finnish, FileMenu, 'K', "chdir"},
        {messages::English, FileMenu, 'L', "load"},
        {messages::English, FileMenu, 'N', "new"},
        {messages::English, FileMenu, 'D', "delete"},
        {messages::English, FileMenu, 'C', "chdir"},
        {messages::Swedish, FileMenu, 'L', "load"},
        {messages::Swedish, FileMenu, 'G', "save"},
        {messages::Swedish, FileMenu, 'N', "new"},
        {messages::Swedish, FileMenu, 'R', "delete"},
        {messages::Swedish, FileMenu, 'K', "chdir"},
        // PRIORITIES and ANALYSIS items
        {messages::Finnish, PrioritiesMenu, 'I', "rating"},
        {messages::English, PrioritiesMenu, 'R', "rating"},
        {messages::Swedish, PrioritiesMenu, 'T', "rating"},
        {messages::Finnish, AnalysisMenu, 'K', "composite"},
        {messages::Finnish, AnalysisMenu, 'H', "sensitivity"},
        {messages::Finnish, AnalysisMenu, 'R', "plane"},
        {messages::English, AnalysisMenu, 'C', "composite"},
        {messages::English, AnalysisMenu, 'S', "sensitivity"},
        {messages::English, AnalysisMenu, 'R', "plane"},
        {messages::Swedish, AnalysisMenu, 'T', "composite"},
        {messages::Swedish, AnalysisMenu, 'K', "sensitivity"},
        {messages::Swedish, AnalysisMenu, 'R', "plane"},
        // An item of the open menu wins over a menu title with the same key.
        {messages::Finnish, FileMenu, 'T', "save"},          // "Talleta" over "TIEDOSTO"
        {messages::Finnish, PrioritiesMenu, 'P', "priorities"},  // "Painot" over "PAINOTUS"
        {messages::English, PrioritiesMenu, 'P', "priorities"},
        {messages::Swedish, PrioritiesMenu, 'V', "priorities"},
        {messages::English, ModelMenu, 'A', "menu 3"},
        // Items of menus that are not open answer nothing.
        {messages::English, AnalysisMenu, 'L', ""},
        {messages::English, PrioritiesMenu, 'C', ""},
        // Finnish "tuhOa" shares Alt+O with the title field; once the menu has been
        // chosen its items are registered last and win.
        {messages::Finnish, FileMenu, 'O', "delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language ") + std::to_string(c.language) + " menu " +
                     std::to_string(c.open) + " Alt+" + c.letter);
        switch_language(c.language);
        mainwin::open_menu(c.open);
        EXPECT_EQ(outcome(alt(c.letter)), c.does);
    }
    // Alt+X quits in every language, beside the hot letter.
    for (int language : {messages::Finnish, messages::English, messages::Swedish}) {
        switch_language(language);
        EXPECT_EQ(outcome(1045), "quit") << language;
    }
}

// What a click at a window position did (the window sits at (1, 1)).
std::string clicked(int x, int y) {
    ran.clear();
    const int menu_before = mainwin::open_menu_index();
    ui_harness::click(1 + x, 1 + y);
    ui_harness::mouse_release(1 + x, 1 + y);
    if (!ran.empty()) return ran.back();
    if (mainwin::open_menu_index() != menu_before)
        return "menu " + std::to_string(mainwin::open_menu_index());
    return "";
}

TEST_F(MainWindowTest, ItemsStandWhereTheirClicksReachThem) {
    struct Case {
        int open;
        int x, y, width;
        const char* does;
    } cases[] = {
        {FileMenu, 100, 8, 75, "menu 1"},
        {ModelMenu, 190, 8, 85, "menu 2"},
        {FileMenu, 290, 8, 75, "menu 3"},
        {ModelMenu, 10, 8, 75, "menu 0"},
        {FileMenu, 380, 8, 75, "setup"},
        {FileMenu, 510, 8, 110, "quit"},
        {FileMenu, 10, 30, 65, "load"},
        {FileMenu, 90, 30, 65, "save"},
        {FileMenu, 170, 30, 65, "new"},
        {FileMenu, 250, 30, 65, "delete"},
        {FileMenu, 330, 30, 80, "chdir"},
        {PrioritiesMenu, 10, 30, 90, "priorities"},
        {PrioritiesMenu, 110, 30, 98, "rating"},
        {AnalysisMenu, 10, 30, 165, "composite"},
        {AnalysisMenu, 190, 30, 168, "sensitivity"},
        {AnalysisMenu, 373, 30, 142, "plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.does) + " at " + std::to_string(c.x));
        mainwin::open_menu(c.open);
        EXPECT_EQ(clicked(c.x + 1, c.y + 1), c.does);
        mainwin::open_menu(c.open);
        EXPECT_EQ(clicked(c.x + c.width - 1, c.y + 9), c.does);
        mainwin::open_menu(c.open);
        EXPECT_EQ(clicked(c.x + c.width + 2, c.y + 5), "");   // the gap to the next item
    }
    // The MODEL items by click: "Name   F2" (10, 30) 80 wide starts naming.
    mainwin::open_menu(ModelMenu);
    clicked(10 + 79, 35);
    EXPECT_EQ(editor::mode(), editor::Naming);
}

TEST_F(MainWindowTest, ModelItemsAnswerTheirFunctionKeysOnly) {
    // Outside the MODEL menu the F-keys reach nothing.
    for (int menu : {FileMenu, PrioritiesMenu, AnalysisMenu}) {
        mainwin::open_menu(menu);
        const int mode = editor::mode();
        for (int key : {KeyF2, KeyF3, KeyF4, KeyF7, KeyF8}) {
            EXPECT_FALSE(ui_harness::key(key)) << menu << " " << key;
            EXPECT_EQ(editor::mode(), mode);
        }
    }
    mainwin::open_menu(ModelMenu);
    EXPECT_EQ(editor::mode(), editor::Browse);
    EXPECT_EQ(screen_state::top(), 100);
    // "Name   F2" has no hot letter: Alt+N does nothing here.
    EXPECT_EQ(outcome(alt('N')), "");
    EXPECT_EQ(editor::mode(), editor::Browse);
    ui_harness::key(KeyF2);
    EXPECT_EQ(editor::mode(), editor::Naming);
    EXPECT_EQ(screen_state::top(), 110);
    ui_harness::key(KeyF2);
    EXPECT_EQ(editor::mode(), editor::Browse);
    ui_harness::key(KeyF4);   // empty cell: connecting does not start
    EXPECT_EQ(editor::mode(), editor::Browse);
}

TEST_F(MainWindowTest, ChoosingAMenuTitleEndsTheModeAndSetsTheView) {
    struct Case {
        int menu;
        int view_mode, state;
    } cases[] = {
        {FileMenu, editor::Idle, 0},
        {ModelMenu, editor::Browse, 100},
        {PrioritiesMenu, editor::Select, 200},
        {AnalysisMenu, editor::Select, 300},
    };
    for (const Case& c : cases) {
        mainwin::open_menu(c.menu);
        EXPECT_EQ(editor::mode(), c.view_mode) << c.menu;
        EXPECT_EQ(screen_state::top(), c.state) << c.menu;
        EXPECT_EQ(screen_state::depth(), 1) << c.menu;   // replaced, never pushed
        EXPECT_EQ(mainwin::submenu_bar()->members, mainwin::submenu_items(c.menu));
    }
    // A name being typed is stored when the open menu is chosen again.
    mainwin::open_menu(ModelMenu);
    ui_harness::key(KeyF2);
    for (int ch : {'G', 'o', 'a', 'l'}) ui_harness::key(ch);
    ui_harness::key(alt('M'));
    EXPECT_EQ(editor::mode(), editor::Browse);
    EXPECT_EQ(screen_state::top(), 100);
    EXPECT_EQ(screen_state::depth(), 1);
    model::Element* e = model::element_at(shown_model(), 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "Goal");
}

TEST_F(MainWindowTest, MenuTitleClickSelectsItAndRedrawsBothTitles) {
    Widget* model_title = mainwin::menu_title(ModelMenu);
    Widget* file_title = mainwin::menu_title(FileMenu);
    // Inside each title, left of its label: background of its drawing style.
    auto inside = [](Widget* w) { return ui_harness::pixel(1 + w->x + 1, 1 + w->y + 5); };
    const int selected = inside(file_title), normal = inside(model_title);
    ASSERT_NE(selected, normal);
    ui_harness::click(1 + model_title->x + 20, 1 + model_title->y + 5);
    EXPECT_EQ(mainwin::open_menu_index(), ModelMenu);
    EXPECT_EQ(inside(model_title), selected);
    EXPECT_EQ(inside(file_title), normal);
}

TEST_F(MainWindowTest, MissingToggleFollowsTheViewAndResetsWithTheMenu) {
    Button* b = mainwin::missing_button();
    mainwin::open_menu(PrioritiesMenu);
    ui_harness::key(alt('S'));
    EXPECT_EQ(editor::mode(), editor::ShowMissing);
    EXPECT_EQ(b->label, messages::slot(25));
    ui_harness::key(alt('S'));
    EXPECT_EQ(editor::mode(), editor::Select);
    EXPECT_EQ(b->label, messages::slot(24));
    ui_harness::key(alt('S'));
    mainwin::open_menu(PrioritiesMenu);   // reopened: back to "show miSsing" and Select
    EXPECT_EQ(editor::mode(), editor::Select);
    EXPECT_EQ(b->label, messages::slot(24));
}

TEST_F(MainWindowTest, EditingModeButtonIsHighlightedWhileTheModeLasts) {
    mainwin::open_menu(ModelMenu);
    Button* name = static_cast<Button*>(mainwin::submenu_items(ModelMenu)[1]);
    Group* bar = mainwin::submenu_bar();
    // Left inside the button, below the label: the style's background.
    auto inside = [&] {
        return ui_harness::pixel(1 + bar->x + name->x + 1, 1 + bar->y + name->y + 9);
    };
    const int normal = inside();
    ui_harness::key(KeyF2);
    const int active = inside();
    EXPECT_NE(active, normal);
    ui::redraw_all();   // a repaint keeps it as the mode left it
    EXPECT_EQ(inside(), active);
    ui_harness::key(KeyF2);
    EXPECT_EQ(inside(), normal);
}

}  // namespace

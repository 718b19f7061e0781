// The main window: member layout on screen, the title dialog, the macro indicator, the
// screen rebuild from a ScreenState code and the analysis error box.
#include "ui/screens.h"
#include "app/wiring.h"
#include "support/fixture_model.h"
#include <gtest/gtest.h>

#include <cstring>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "ui/box.h"
#include "fixture.h"

namespace {

using namespace mainwin_test;

constexpr int KeyAltO = 1024;

const char* first_line(Window* box) {
    for (Widget* const* p = box->members; *p; ++p)
        if ((*p)->kind == WidgetKind::Label) return *static_cast<Label*>(*p)->text;
    return nullptr;
}

void type(const char* text) {
    for (const char* p = text; *p; ++p) ui_harness::key(static_cast<unsigned char>(*p));
}

TEST_F(MainWindowTest, MembersStandWhereTheLayoutPutsThem) {
    // Absolute pixels: the window sits at (1, 1). Colour roles are palette indices here.
    struct Case {
        const char* what;
        int x, y, colour;
    } cases[] = {
        {"frame corner", 2, 2, colours::role[2]},
        {"menu bar background", 5, 5, colours::role[7]},
        {"submenu background between items", 1 + 82, 1 + 35, colours::role[1]},
        {"title field, highlighted", 172, 51, colours::role[3]},
        {"title field right end", 171 + 328, 51, colours::role[3]},
        {"right of the title field", 171 + 330, 51, colours::role[1]},
        {"indicator bar before any macro", 555, 337, colours::role[7]},
        {"indicator bar right edge", 555 + 66, 337, colours::role[7]},
    };
    for (const Case& c : cases) EXPECT_EQ(ui_harness::pixel(c.x, c.y), c.colour) << c.what;
}

// Pixels of the title field in the text colour.
int title_text_pixels() {
    int n = 0;
    for (int y = 51; y < 61; ++y)
        for (int x = 171; x < 171 + 328; ++x) n += ui_harness::pixel(x, y) == colours::role[4];
    return n;
}

TEST_F(MainWindowTest, TitleDialogStoresOnOkOnly) {
    shown_model().unchanged = 1;
    std::strcpy(shown_model().title, "Old");
    ui::redraw_all();
    const int old_pixels = title_text_pixels();
    ASSERT_GT(old_pixels, 0);
    ui_harness::key(KeyAltO);
    ASSERT_EQ(ui::top_window(), mainwin::title_dialog());
    EXPECT_EQ(screen_state::top(), 700);
    type("er");
    ui_harness::key(KeyEsc);
    EXPECT_STREQ(shown_model().title, "Old");
    EXPECT_EQ(ui::top_window(), mainwin::main_window());
    EXPECT_EQ(screen_state::top(), 0);
    // OK on the same text is no change.
    ui_harness::key(KeyAltO);
    ui_harness::key(KeyEnter);
    EXPECT_STREQ(shown_model().title, "Old");
    EXPECT_EQ(shown_model().unchanged, 1);

    // A click on the field opens it too; typing beyond 40 characters is refused.
    ui_harness::click(171 + 20, 51 + 4);
    ASSERT_EQ(ui::top_window(), mainwin::title_dialog());
    type(" and a title longer than the forty characters of the field");
    ui_harness::key(KeyEnter);
    EXPECT_EQ(std::strlen(shown_model().title), 40u);
    EXPECT_EQ(std::strncmp(shown_model().title, "Old and a title", 15), 0);
    // A new title is unsaved work: quitting must ask before it is lost.
    EXPECT_EQ(shown_model().unchanged, 0);
    EXPECT_EQ(screen_state::top(), 0);
    EXPECT_EQ(ui::window_count(), 1);
    // The area the dialog uncovered is repaired with the new title.
    EXPECT_GT(title_text_pixels(), old_pixels);
}

TEST_F(MainWindowTest, TitleDialogAndQuitIgnoredWhileEditing) {
    mainwin::open_menu(mainwin::ModelMenu);
    ui_harness::key(KeyF2);
    ASSERT_EQ(editor::mode(), editor::Naming);
    mainwin::open_title_dialog();
    ui_harness::key(KeyAltO);
    ui_harness::key(1045);
    EXPECT_EQ(ui::top_window(), mainwin::main_window());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(screen_state::top(), 110);
}

TEST_F(MainWindowTest, MacroIndicatorSwitchesTextAndBar) {
    auto bar = [] { return ui_harness::pixel(1 + 554 + 1, 1 + 336 + 1); };
    mainwin::macro_indicator(true);
    EXPECT_EQ(bar(), colours::role[3]);
    ui::redraw_all();   // a repaint draws it the same
    EXPECT_EQ(bar(), colours::role[3]);
    mainwin::macro_indicator(false);
    EXPECT_EQ(bar(), colours::role[1]);
    // Drawn over whatever window is open, then that window is current again.
    ui::message_box("%s", 50, 60, "box");
    mainwin::macro_indicator(true);
    EXPECT_EQ(bar(), colours::role[3]);
    EXPECT_EQ(ui::current_rect().x, 50);
}

// Pixels of the indicator bar that differ from the bar: its text. They must show, that is
// have another colour on the screen than the bar.
struct IndicatorText {
    int pixels = 0;
    bool visible = true;
};
IndicatorText indicator_text() {
    const int bar = ui_harness::pixel(1 + 554, 1 + 336);
    IndicatorText t;
    for (int y = 1 + 336; y <= 1 + 346; ++y)
        for (int x = 1 + 554; x <= 1 + 620; ++x) {
            const int c = ui_harness::pixel(x, y);
            if (c == bar) continue;
            ++t.pixels;
            t.visible = t.visible && gfx::palette_entry(c) != gfx::palette_entry(bar);
        }
    return t;
}

TEST_F(MainWindowTest, IndicatorTextShowsInEveryScheme) {
    for (int scheme = 0; scheme < colours::SchemeCount; ++scheme) {
        colours::apply_scheme(scheme);
        for (bool on : {true, false, true}) {
            mainwin::macro_indicator(on);
            for (const char* when : {"switched", "repainted"}) {
                SCOPED_TRACE(std::string("scheme ") + std::to_string(scheme) +
                             (on ? " on, " : " off, ") + when);
                const IndicatorText t = indicator_text();
                EXPECT_GT(t.pixels, 20);
                EXPECT_TRUE(t.visible);
                ui::redraw_all();
            }
        }
    }
    // Other labels keep their colour: the status line left of the indicator.
    int status = 0;
    for (int y = 339; y < 347; ++y)
        for (int x = 11; x < 11 + 64; ++x) status += ui_harness::pixel(x, y) == colours::role[2];
    EXPECT_GT(status, 20);
}

TEST_F(MainWindowTest, RebuildOpensTheMenuAndWindowOfTheCode) {
    struct Case {
        int code;
        int menu;
        const char* command;
    } cases[] = {
        {0, mainwin::FileMenu, ""},        {10, mainwin::FileMenu, ""},
        {100, mainwin::ModelMenu, ""},     {200, mainwin::PrioritiesMenu, ""},
        {220, mainwin::PrioritiesMenu, "priorities"},
        {300, mainwin::AnalysisMenu, ""},  {310, mainwin::AnalysisMenu, "composite"},
        {320, mainwin::AnalysisMenu, "sensitivity"},
        {325, mainwin::AnalysisMenu, "plane"},
        {999, mainwin::FileMenu, ""},
    };
    static int code_seen;
    // The windows' modules reopen their screens through the screen table; here the test
    // stands in for them.
    screens::reset();
    screens::define(screens::Priorities, {[](const screens::Context&) { ran.push_back("priorities"); }});
    screens::define(screens::Composite, {[](const screens::Context&) {
                        ran.push_back("composite");
                        code_seen = mainwin::rebuilding_code();
                    }});
    screens::define(screens::Sensitivity, {[](const screens::Context&) { ran.push_back("sensitivity"); }});
    screens::define(screens::Plane, {[](const screens::Context&) { ran.push_back("plane"); }});
    for (const Case& c : cases) {
        // Something open over the main window, and states above the base.
        ui::message_box("%s", 50, 60, "box");
        screen_state::push(999);
        ran.clear();
        mainwin::rebuild_screen(shown_model(), c.code);
        EXPECT_EQ(mainwin::open_menu_index(), c.menu) << c.code;
        EXPECT_EQ(ran.empty() ? "" : ran.back(), std::string(c.command)) << c.code;
        EXPECT_EQ(screen_state::depth(), 1) << c.code;
        EXPECT_EQ(ui::window_count(), 1) << c.code;
        EXPECT_EQ(mainwin::rebuilding_code(), -1) << c.code;
    }
    EXPECT_EQ(code_seen, 310);
}

TEST_F(MainWindowTest, RebuildKeepsOnlyTheGlobalKeys) {
    startup::Hooks hooks = wiring::startup_hooks();   // wires the file commands
    record_commands();
    hooks.register_global_keys();
    const int hot_keys = registry::hot_key_count();
    mainwin::rebuild_screen(shown_model(), 100);
    EXPECT_EQ(registry::hot_key_count(), hot_keys);
    // The status line answers like the keys it names: "F5=Load" runs the load command.
    ran.clear();
    ui_harness::click(12, 340);
    EXPECT_EQ(ran, std::vector<std::string>{"load"});
    ran.clear();
    ui_harness::key(KeyF6);
    EXPECT_EQ(ran, std::vector<std::string>{"save"});
}

TEST_F(MainWindowTest, AnalysisErrorBoxTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {1, "No element chosen"},
        {2, "Cannot calculate"},
        {3, "Undefined weights in element Car"},
        {4, "Element Car, missing Price"},
        {5, "Cannot calculate weights for element Car"},
        {0, ""},
        {6, ""},
    };
    for (const Case& c : cases) {
        ui::analysis_error(c.code, "Car", "Price");
        EXPECT_EQ(ui::top_window(), ui::main_box()) << c.code;
        EXPECT_EQ(screen_state::top(), 330) << c.code;
        EXPECT_STREQ(first_line(ui::main_box()), c.text) << c.code;
        ui_harness::key(KeyEnter);
        EXPECT_EQ(screen_state::top(), 0) << c.code;
    }
}

}  // namespace

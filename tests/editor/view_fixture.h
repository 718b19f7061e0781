// The hierarchy view in a main-window-sized window on the scripted screen, with helpers
// to put elements and links into its model.
#pragma once

#include "support/fixture_model.h"
#include <gtest/gtest.h>

#include "editor/hierarchy_view.h"
#include "model/model.h"
#include "support/ui_harness.h"
#include "ui/screen_state.h"
#include "ui/window_stack.h"

class ViewFixture : public ui_harness::UiTest {
protected:
    Widget* members[4] = {};
    Window main{};

    void SetUp() override {
        UiTest::SetUp();
        editor::attach_model(fixture_model());
        editor::reset();
        members[0] = &editor::view();
        members[1] = editor::vertical_bar();
        members[2] = editor::horizontal_bar();
        main.kind = WidgetKind::Window;
        main.x = 1;
        main.y = 1;
        main.width = 639;
        main.height = 347;
        main.members = members;
        ui::show(&main);
        screen_state::push(100);
    }
    void TearDown() override {
        editor::reset();
        UiTest::TearDown();
    }

    static model::Model& m() { return shown_model(); }
    static model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m().grid[level][position] = e;
        return e;
    }
    static void link(int l1, int p1, int l2, int p2) {
        ASSERT_EQ(1, model::connect_elements(m(), l1, p1, l2, p2));
    }
    // Screen position of a box while the view shows level 0 and position 0 first: window
    // (1,1) + view (10,70) + offsets (20,4) + pitches (92,12).
    static int box_x(int level) { return 31 + 92 * level; }
    static int box_y(int position) { return 75 + 12 * position; }
};

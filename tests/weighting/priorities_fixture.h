// The PRIORITIES window on the scripted screen over a goal with n lower elements (named
// "C1", "C2", ...), each over two alternatives; the window is at (5,5).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/colours.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "weighting/priorities.h"
#include "weighting/priorities_pairwise.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/weight_bars.h"
#include "ui/window_stack.h"

namespace priorities_test {

constexpr int Wx = priorities::WindowX, Wy = priorities::WindowY;

class PrioritiesTest : public ui_harness::UiTest {
protected:
    model::Model m{};
    model::Element* goal = nullptr;

    void SetUp() override {
        UiTest::SetUp();
        model::reset_state();
        priorities::reset();
        model::init_model(m);
        editor::attach_model(m);  // the model the handlers are given
        std::snprintf(m.title, sizeof m.title, "Test model");
        screen_state::push(screens::PrioritiesMenu);
    }
    void TearDown() override {
        priorities::reset();
        editor::attach_model(fixture_model());
        model::clear_model(m);
        model::reset_state();
        UiTest::TearDown();
    }

    model::Element* add(int level, int position, const char* name) {
        model::Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    // Goal over n criteria C1..Cn; with alternatives, each criterion over A1 and A2.
    model::Element* build(int n, bool alternatives = true) {
        goal = add(0, 0, "Goal");
        for (int k = 0; k < n; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "C%d", k + 1);
            add(1, k, name);
            EXPECT_EQ(1, model::connect_elements(m, 0, 0, 1, k));
        }
        if (alternatives) {
            add(2, 0, "A1");
            add(2, 1, "A2");
            for (int k = 0; k < n; ++k)
                for (int a = 0; a < 2; ++a) EXPECT_EQ(1, model::connect_elements(m, 1, k, 2, a));
        }
        return goal;
    }
    // Codes of the pairs (1,2), (1,3), ..., (2,3), ... in the order of the "Next" search.
    void set_codes(const std::vector<int>& codes) {
        const int n = goal->link_count;
        std::size_t k = 0;
        for (int a = 1; a < n; ++a)
            for (int b = a + 1; b <= n; ++b)
                model::set_comparison(*goal, a, b, k < codes.size() ? codes[k++] : 0);
    }
    void open() { priorities::open(m, {0, 0}); }

    static bool box_open() { return ui::is_open(ui::main_box()); }
    // Line 0 or 1 of the main box.
    static std::string box_line(int k) {
        Widget* w = ui::main_box()->members[1 + k];
        if (!w || w->kind != WidgetKind::Label) return "";
        const char* t = *static_cast<Label*>(w)->text;
        return t ? t : "";
    }
    static bool window_open() { return ui::is_open(priorities::window()); }
    static int code(const model::Element* e, int a, int b) { return model::get_comparison(*e, a, b); }
    static int px(int x, int y) { return ui_harness::pixel(Wx + x, Wy + y); }
    static void click(int x, int y) { ui_harness::click(Wx + x, Wy + y); }

    // The character an 8x8 text cell at window position (x, y) shows in colour fg: each
    // candidate is drawn on a scratch line of the screen and compared pixel by pixel.
    static char glyph_at(int x, int y, int fg, const char* candidates = "123456789/") {
        for (const char* c = candidates; *c; ++c) {
            gfx::SettingsGuard guard;
            gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), false);
            gfx::set_fill_style(gfx::SolidFill, 0);
            gfx::bar(620, 340, 630, 349);
            gfx::set_colour(15);
            gfx::set_text_justify(gfx::LeftText, gfx::TopText);
            const char text[2] = {*c, 0};
            gfx::out_text_xy(620, 340, text);
            bool same = true;
            for (int dy = 0; dy < 8 && same; ++dy)
                for (int dx = 0; dx < 8 && same; ++dx)
                    same = (ui_harness::pixel(620 + dx, 340 + dy) == 15) ==
                           (px(x + dx, y + dy) == fg);
            if (same) return *c;
        }
        return 0;
    }
};

}  // namespace priorities_test

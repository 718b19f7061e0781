// The densest model the limits allow, shared by the benchmarks: 20 levels of 50 elements,
// every element above the last level linked to 30 elements further down. Weights are left
// to each benchmark, which knows what its measurement needs.
#pragma once

#include <algorithm>
#include <cstdio>

#include "app/wiring.h"
#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "model/model.h"
#include "platform/display.h"
#include "platform/gfx.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"

namespace densest {

enum class Links {
    NextLevel,   // element p of a level to p .. p+29 of the next
    SomeDeeper,  // 25 to the next level and 5 to the one after it, spread by 7
    TwoDown,     // p to p .. p+29 two levels down (the last but one level: the next), the
                 // longest lines the view still draws whole from both ends
    FiveDown,    // p to p .. p+29 five levels down (or the last level): lines across four
                 // levels of boxes
    IntoLast,    // p to p .. p+29 on the last level: every link of the model ends there
};

// Fills an empty model. name_format takes the level and the position; null names every
// element "e".
inline void build(model::Model& m, Links links, const char* name_format = nullptr) {
    char name[model::NameSize];
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            if (name_format) std::snprintf(name, sizeof name, name_format, l, p);
            m.grid[l][p] = model::create_element(l, p, name_format ? name : "e");
        }
    for (int l = 0; l + 1 < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p)
            for (int k = 0; k < model::MaxLinks; ++k) {
                if (links == Links::NextLevel) {
                    model::connect_elements(m, l, p, l + 1, (p + k) % model::MaxPositions);
                } else if (links == Links::TwoDown || links == Links::FiveDown || links == Links::IntoLast) {
                    const int down = links == Links::TwoDown ? 2 : links == Links::FiveDown ? 5 : model::MaxLevels;
                    const int tl = std::min(l + down, model::MaxLevels - 1);
                    model::connect_elements(m, l, p, tl, (p + k) % model::MaxPositions);
                } else {
                    const int tl = (k < 25 || l + 2 >= model::MaxLevels) ? l + 1 : l + 2;
                    model::connect_elements(m, l, p, tl, (p + 7 * k) % model::MaxPositions);
                }
            }
}

// Hooks, widget classes and screen rows as the program sets them at start-up.
inline void install() {
    ui::reset_widget_classes();
    screens::reset();
    wiring::install();
    // The windows' handlers act on the model the view shows (analysis_menu attaches it).
    screens::set_context_source([] {
        return screens::Context{*editor::view().model, editor::cursor(), ""};
    });
}

// The scripted 640x350 screen with the English texts and the toolkit, as the program has
// them before its first window opens.
inline void start_screen() {
    display::open(display::Backend::Scripted, 640, 350);
    gfx::init_screen(640, 350);
    gfx::reset_state();
    colours::reset();
    colours::setup_roles(15);
    colours::set_scheme_palette(colours::InitialScheme);
    messages::reset();
    messages::select_language(messages::English);
    mouse::reset();
    registry::clear();
    registry::set_count(1);
    install();
}

// The ANALYSIS menu on top of the view of `m`, as the program stands before one of the
// analysis windows opens.
inline void analysis_menu(model::Model& m) {
    editor::attach_model(m);
    screen_state::push(screens::AnalysisMenu);
}

}  // namespace densest

#include "mainwin/main_window.h"

#include <cassert>

#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "input/macro.h"
#include "input/registry.h"
#include "mainwin/menus.h"
#include "model/model.h"
#include "platform/gfx.h"
#include "ui/caret.h"
#include "ui/list.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace mainwin {

void init_title_dialog();  // title_dialog.cpp

namespace {

constexpr int MsgStatusLine = 30;
constexpr int KeyAltO = 1024;
constexpr int TitleColumns = 40;

struct MainWindow {
    Window window;
    Frame frame;
    FilledBar menu_background;
    ActionItem title_field;
    const char* title_text;
    Label status_line;
    FilledBar indicator_bar;
    Label indicator;
    const char* indicator_text;
    Widget* members[17];
    int rebuilding;

    void reset();
};

MainWindow& main_parts() { return ui::built_once<MainWindow>(); }

void title_field_action() { open_title_dialog(); }

void MainWindow::reset() {
    init_menus();
    window = Window{{WidgetKind::Window, WindowX, WindowY, WindowWidth, WindowHeight}, members};
    frame = Frame{{WidgetKind::Frame, 1, 1, 637, 334}};
    menu_background = FilledBar{{WidgetKind::FilledBar, 3, 3, 633, 20}, &colours::role[7]};

    // An ActionItem without a group is drawn in the highlighted colours.
    title_text = editor::view().model ? editor::view().model->title : nullptr;
    title_field =
        ui::make_item(WidgetKind::ActionItem, 170, 50, TitleColumns, &title_text, KeyAltO);
    title_field.action = title_field_action;

    status_line = ui::make_label(10, 338, MsgStatusLine);

    // Until the first switch by macro playback the bar has the colour of title bars.
    indicator_bar = FilledBar{{WidgetKind::FilledBar, 554, 336, 66, 10}, &colours::role[7]};
    indicator_text = IndicatorIdle;
    indicator = ui::make_label(556, 338, &indicator_text);

    Widget* const list[] = {&frame,
                            &menu_background,
                            menu_title(FileMenu),
                            menu_title(ModelMenu),
                            quit_button(),
                            setup_button(),
                            menu_title(PrioritiesMenu),
                            menu_title(AnalysisMenu),
                            submenu_bar(),
                            &title_field,
                            &editor::view(),
                            &status_line,
                            editor::vertical_bar(),
                            editor::horizontal_bar(),
                            &indicator_bar,
                            &indicator,
                            nullptr};
    static_assert(sizeof list / sizeof list[0] == sizeof members / sizeof members[0]);
    for (int i = 0; i < 17; ++i) members[i] = list[i];
    rebuilding = -1;
}

bool main_window_open() { return ui::is_open(&main_parts().window); }

// One widget of the main window drawn where the window puts it, on the whole screen.
void draw_member_on_screen(Widget* w) {
    gfx::OriginGuard at_window(main_parts().window.x, main_parts().window.y);
    ui::draw(w);
}

}  // namespace

void init(model::Model& m) {
    main_parts().title_text = m.title;
    editor::attach_model(m);
    editor::reset_view();
    editor::place_view(editor::ViewX, editor::ViewY);
}

void install() {
    install_menus();
    macro::set_indicator_hook(macro_indicator);
}

void open_main_window() {
    screen_state::push(screens::FileMenu);
    ui::show(&main_parts().window);
}

// Closes from the top down, the main window included, until the stack is empty.
void close_main_window() {
    while (Window* w = ui::top_window()) ui::close(w);
}

// The hierarchy view holds it: the window has no copy of its own to fall out of step.
model::Model& shown_model() {
    assert(editor::view().model && "main window used before init");
    return *editor::view().model;
}

Window* main_window() { return &main_parts().window; }

void macro_indicator(bool on) {
    MainWindow& parts = main_parts();
    parts.indicator_bar.colour = &colours::role[on ? 3 : 1];
    parts.indicator_text = on ? IndicatorMacro : IndicatorIdle;
    // Role 2, the colour of labels, equals role 3 in some schemes; the Selected pair's
    // foreground shows on role 3 in every scheme.
    parts.indicator.colour = on ? &colours::role[4] : nullptr;
    if (!main_window_open()) return;   // the window draws it when it opens
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
    draw_member_on_screen(&parts.indicator_bar);
    draw_member_on_screen(&parts.indicator);
    ui::select_top();
}

void rebuild_screen(model::Model& m, int code) {
    MainWindow& parts = main_parts();
    // Everything goes but the global hot keys and status-line buttons.
    ui::caret(false);
    gfx::clear_device();
    ui::reset_window_stack();
    registry::reset();
    screen_state::clear();

    editor::end_mode();
    ui::show(&parts.window);
    screen_state::push(screens::FileMenu);
    parts.rebuilding = code;
    const screens::Row& row = screens::row(code);
    if (row.menu < 0) {
        open_menu(FileMenu);
    } else {
        open_menu(row.menu / 100);
        if (row.behaviour.reopen) row.behaviour.reopen({m, editor::cursor()});
    }
    parts.rebuilding = -1;
}

int rebuilding_code() { return main_parts().rebuilding; }

void reset() {
    main_parts().reset();  // the menus too
    init_title_dialog();
}

}  // namespace mainwin

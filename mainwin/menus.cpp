#include "mainwin/menus.h"

#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "input/commands.h"
#include "input/keys.h"
#include "input/registry.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/scroll.h"
#include "ui/window_stack.h"

namespace mainwin {
namespace {

// Message numbers of the labels.
constexpr int MsgFile = 6, MsgModel = 7, MsgPriorities = 8, MsgAnalysis = 9, MsgSetup = 10,
              MsgQuit = 11;
constexpr int MsgLoad = 12, MsgSave = 13, MsgNew = 14, MsgDelete = 15, MsgChdir = 16;
constexpr int MsgName = 19, MsgMove = 20, MsgConnect = 21, MsgDeleteElement = 22,
              MsgUndelete = 23;
constexpr int MsgShowMissing = 24, MsgHideMissing = 25, MsgPrioritiesItem = 26,
              MsgRating = 120;
constexpr int MsgComposite = 27, MsgSensitivity = 28, MsgPlane = 124;

constexpr int KeyAltX = 1045;

// ScreenState code and view mode of each menu.
constexpr int MenuState[4] = {screens::FileMenu, screens::ModelMenu, screens::PrioritiesMenu,
                              screens::AnalysisMenu};
constexpr int MenuViewMode[4] = {editor::Idle, editor::Browse, editor::Select, editor::Select};

// The SubmenuBar lies at (10, 29); its members are placed relative to it.
constexpr int SubmenuX = 10, SubmenuY = 29;
// Items stand on screen row 30 and the bar starts at 29, so their relative y is 1, one pixel below
// the bar's top edge.
constexpr int ItemY = 30 - SubmenuY;

// MODEL items are radio-style buttons of the SubmenuBar: the group's current id is the
// button of the active editing mode (0: none), so repairs draw it as the view left it.
constexpr int NameId = 1, MoveId = 2, ConnectId = 3, UndeleteId = 4, DeleteId = 5;

void run(void (*fn)()) {
    if (fn) fn();
}

void file_load() { run(commands::table().load); }
void file_save() { run(commands::table().save); }
void file_new() { run(commands::table().new_model); }
void file_delete() { run(commands::table().delete_file); }
void file_chdir() { run(commands::table().chdir); }
void setup_command() { run(commands::table().setup); }
void quit_command() {
    // Quitting would disturb a name being typed, an element being moved or connections.
    if (editor::editing()) return;
    run(commands::table().quit);
}
void priorities_command() { run(commands::table().priorities); }
void rating_command() { run(commands::table().rating); }
void composite_command() { run(commands::table().composite); }
void sensitivity_command() { run(commands::table().sensitivity); }
void plane_command() { run(commands::table().plane); }
void toggle_missing();

void file_menu();
void model_menu();
void priorities_menu();
void analysis_menu();

struct Menus {
    Button titles[4];
    Group title_group;
    Widget* title_members[5];
    Button setup, quit;

    Group submenu;
    FilledBar background;

    Button file_items[5];
    Button model_items[5];
    Button priority_items[3];
    Button analysis_items[3];
    Widget* lists[4][7];

    void reset();
    void make_title_row();
    void make_items();
    void make_submenu();
};

Menus menus;

// `x` is a screen column: item(90, ...) is stored as 80 because the bar starts at 10. The parent
// is the global record's bar.
Button item(int x, int width, int message, void (*action)()) {
    return ui::make_button(WidgetKind::PushButton, x - SubmenuX, ItemY, width, message, 0,
                           action, 0, &menus.submenu);
}

Button mode_item(int x, int width, int message, int fkey, void (*action)(), int id) {
    // A negative key: only the F-key answers, the label gives no hot letter.
    return ui::make_button(WidgetKind::RadioButton, x - SubmenuX, ItemY, width, message, -fkey,
                           action, id, &menus.submenu);
}

void Menus::reset() {
    make_title_row();
    make_items();
    make_submenu();
}

// The menu titles, a radio group on the top row, and Setup and Quit beside them.
void Menus::make_title_row() {
    void (*const title_actions[4])() = {file_menu, model_menu, priorities_menu, analysis_menu};
    const int title_x[4] = {10, 100, 190, 290};
    const int title_width[4] = {75, 75, 85, 75};
    const int title_message[4] = {MsgFile, MsgModel, MsgPriorities, MsgAnalysis};
    title_group = ui::make_group(0, 0, title_members, ui::select, FileMenu);
    for (int i = 0; i < 4; ++i) {
        titles[i] = ui::make_button(WidgetKind::RadioButton, title_x[i], 8, title_width[i],
                                    title_message[i], 0, title_actions[i], i, &title_group);
        title_members[i] = &titles[i];
    }
    title_members[4] = nullptr;
    setup = ui::make_button(WidgetKind::PushButton, 380, 8, 75, MsgSetup, 0, setup_command);
    quit = ui::make_button(WidgetKind::PushButton, 510, 8, 110, MsgQuit, KeyAltX, quit_command);
}

void Menus::make_items() {
    file_items[0] = item(10, 65, MsgLoad, file_load);
    file_items[1] = item(90, 65, MsgSave, file_save);
    file_items[2] = item(170, 65, MsgNew, file_new);
    file_items[3] = item(250, 65, MsgDelete, file_delete);
    file_items[4] = item(330, 80, MsgChdir, file_chdir);

    // Listed in the order Name, Move, Connect, Undel, Delete.
    model_items[0] = mode_item(10, 80, MsgName, KeyF2, editor::toggle_naming, NameId);
    model_items[1] = mode_item(100, 80, MsgMove, KeyF3, editor::toggle_moving, MoveId);
    model_items[2] = mode_item(190, 80, MsgConnect, KeyF4, editor::toggle_connecting, ConnectId);
    model_items[3] = mode_item(370, 88, MsgUndelete, KeyF7, editor::undelete_at_cursor,
                               UndeleteId);
    model_items[4] = mode_item(280, 80, MsgDeleteElement, KeyF8, editor::delete_at_cursor,
                               DeleteId);

    priority_items[0] = item(10, 90, MsgPrioritiesItem, priorities_command);
    priority_items[1] = item(110, 98, MsgRating, rating_command);
    priority_items[2] = item(218, 144, MsgShowMissing, toggle_missing);

    analysis_items[0] = item(10, 165, MsgComposite, composite_command);
    analysis_items[1] = item(190, 168, MsgSensitivity, sensitivity_command);
    analysis_items[2] = item(373, 142, MsgPlane, plane_command);
}

// The bar under the titles: one member list per menu, each on the same background.
void Menus::make_submenu() {
    background = FilledBar{{WidgetKind::FilledBar, 0, 0, 510, 12}, &colours::role[1]};
    Button* const sets[4] = {file_items, model_items, priority_items, analysis_items};
    const int sizes[4] = {5, 5, 3, 3};
    for (int m = 0; m < 4; ++m) {
        lists[m][0] = &background;
        for (int i = 0; i < sizes[m]; ++i) lists[m][i + 1] = &sets[m][i];
        for (int i = sizes[m] + 1; i < 7; ++i) lists[m][i] = nullptr;
    }
    submenu = ui::make_group(SubmenuX, SubmenuY, lists[FileMenu], nullptr);
}

// Draw one member of the SubmenuBar where it stands on screen, if the main window is the
// one on top (otherwise the repair after the covering window closes draws it).
void redraw_item(Button* b) {
    Window* top = ui::top_window();
    if (!top || !top->members) return;
    bool in_top = false;
    for (Widget* const* p = top->members; *p; ++p) in_top = in_top || *p == &menus.submenu;
    if (!in_top) return;
    ui::select_top();
    ui::InWindow place(b);
    ui::draw(b);
}

// The view's mode is the state and the label merely follows it, naming what the next press will
// do: once missing judgements are shown, it offers to hide them.
void toggle_missing() {
    Button* b = &menus.priority_items[2];
    if (editor::mode() == editor::ShowMissing) {
        b->label = messages::slot(MsgShowMissing);
        editor::set_mode(editor::Select);
    } else {
        b->label = messages::slot(MsgHideMissing);
        editor::set_mode(editor::ShowMissing);
    }
    redraw_item(b);
}

// The view draws the button of an editing mode highlighted while the mode is active.
void mode_button(int mode, bool active) {
    int id = mode == editor::Naming ? NameId
             : mode == editor::Moving ? MoveId
             : mode == editor::Connecting ? ConnectId
                                          : 0;
    if (!id) return;
    Group& g = menus.submenu;
    // Switching off clears the current id only if it is still this mode's own, so a late "off" for
    // Naming cannot wipe out Moving when that was set in between.
    if (active)
        g.current = id;
    else if (g.current == id)
        g.current = 0;
    // While another menu's items are on the bar the id is still recorded, but nothing is drawn, as
    // the button is not on screen.
    if (g.members == menus.lists[ModelMenu]) redraw_item(&menus.model_items[id - 1]);
}

// The command of a menu title; the title's group selects it afterwards.
void menu_command(int menu) {
    editor::set_mode(MenuViewMode[menu]);   // ends the active mode first
    menus.submenu.current = 0;              // so no editing mode is active any more
    registry::remove_widget(&menus.submenu);
    menus.submenu.members = menus.lists[menu];
    if (menu == PrioritiesMenu) menus.priority_items[2].label = messages::slot(MsgShowMissing);
    if (menu == AnalysisMenu) run(commands::table().all_elements_visible);
    ui::show(&menus.submenu);
    screen_state::replace_top(MenuState[menu]);
}

void file_menu() { menu_command(FileMenu); }
void model_menu() { menu_command(ModelMenu); }
void priorities_menu() { menu_command(PrioritiesMenu); }
void analysis_menu() { menu_command(AnalysisMenu); }

}  // namespace

Widget* menu_title(int menu) { return menu >= 0 && menu < 4 ? &menus.titles[menu] : nullptr; }
Widget* setup_button() { return &menus.setup; }
Widget* quit_button() { return &menus.quit; }
Group* submenu_bar() { return &menus.submenu; }

// Selects the title itself because menu_command leaves title_group untouched. A number outside 0
// to 3 changes nothing.
void open_menu(int menu) {
    if (menu < 0 || menu > 3) return;
    menu_command(menu);
    ui::select(&menus.title_group, menu, MouseLeftDown);
}

int open_menu_index() { return menus.title_group.current; }

Widget* const* submenu_items(int menu) {
    return menu >= 0 && menu < 4 ? menus.lists[menu] : nullptr;
}

Button* missing_button() { return &menus.priority_items[2]; }

void init_menus() { menus.reset(); }

void install_menus() { editor::set_mode_button_hook(mode_button); }

}  // namespace mainwin

#include "setup/setup_windows.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/colours.h"
#include "base/messages.h"
#include "input/keys.h"
#include "model/history.h"
#include "setup/config.h"
#include "ui/box.h"
#include "ui/field.h"
#include "ui/grid.h"
#include "ui/list.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace setup {
namespace {

// Two entries are the first of a run addressed by adding an index: the schemes use 71 to 74 and
// the conversion modes 170 to 172. The messages of such a run must stay consecutive and in index
// order.
enum : int {
    MsgSettings = 65, MsgPrinter = 66, MsgColours = 67, MsgSave = 69, MsgColourTitle = 70,
    MsgFirstScheme = 71, MsgPrinterTitle = 75, MsgSelect = 76, MsgPrinterLabel = 78,
    MsgOutputTo = 79, MsgSavingFailed = 87, MsgTextsTitle = 99, MsgOriginalTexts = 100,
    MsgTexts = 101, MsgModel = 102, MsgScaleLabel = 147, MsgTextsLabel = 148,
    MsgDefaultScale = 162, MsgNinthsScale = 163, MsgConversionTitle = 169,
    MsgFirstConversion = 170, MsgConversion = 173, MsgLowestLevel = 174, MsgBalancedScale = 181,
};
// Fixed (untranslated) texts of the language buttons.
constexpr int FixedSuomi = 4, FixedEnglish = 5, FixedSwedish = 6;

// Characters in a scale cell, without the terminator. "0.333333" just fits; a longer number is
// rounded by write_scale_texts.
constexpr int ScaleChars = 8;
constexpr int Codes = config::ScaleCount;   // rows: code 9 at the top down to code 1
constexpr int SaveFailedX = 140, SaveFailedY = 150;

using ui::make_label;

// Counterpart of open_window: one window and one screen code go together. Closing one without the
// other would leave the code on top describing a different window from the one the user sees.
void close_top() {
    ui::close(ui::top_window());
    screen_state::pop();
}

// --- SETTINGS -------------------------------------------------------------------------

void open_printer();
void open_colours();
void save_setup();
void open_texts();
void open_conversion();
void choose_language(int language);

struct SettingsWindow {
    ui::DialogParts parts;
    Button printer, colours, save, texts, conversion;
    Label model_label;
    Button english, suomi, swedish;
    // Thirteen widgets and the closing null. A new widget means changing this size, the list in
    // reset and the bound of the copy loop together.
    Widget* members[14];
    Window window;

    void reset() {
        ui::init_dialog(parts, 300, 190, messages::slot(MsgSettings), close_top);
        using ui::make_button;
        const WidgetKind Push = WidgetKind::PushButton;
        printer = make_button(Push, 40, 40, 121, MsgPrinter, 0, open_printer);
        colours = make_button(Push, 40, 60, 121, MsgColours, 0, open_colours);
        save = make_button(Push, 40, 80, 121, MsgSave, 0, save_setup);
        model_label = make_label(20, 110, MsgModel);
        texts = make_button(Push, 40, 130, 121, MsgTexts, 0, open_texts);
        conversion = make_button(Push, 40, 150, 121, MsgConversion, 0, open_conversion);
        english = language_button(40, FixedEnglish, [] { choose_language(messages::English); });
        suomi = language_button(60, FixedSuomi, [] { choose_language(messages::Finnish); });
        swedish = language_button(80, FixedSwedish, [] { choose_language(messages::Swedish); });
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                                &printer,     &colours,         &save,      &model_label,
                                &texts,       &conversion,      &english,   &suomi,
                                &swedish,     nullptr};
        for (int i = 0; i < 14; ++i) members[i] = list[i];
        window = Window{{WidgetKind::Window, 100, 60, 300, 190}, members};
    }
    static Button language_button(int y, int fixed, void (*action)()) {
        return ui::make_button(WidgetKind::PushButton, 181, y, 85, messages::fixed_slot(fixed), 0,
                               action);
    }
};

// --- COLOR SETTING ----------------------------------------------------------------------

struct ColourWindow {
    ui::DialogParts parts;
    Button scheme[colours::SchemeCount];
    Widget* scheme_members[colours::SchemeCount + 1];
    Group group;
    Widget* members[6];
    Window window;

    void reset() {
        ui::init_dialog(parts, 170, 110, messages::slot(MsgColourTitle), close_top);
        void (*const choose[colours::SchemeCount])() = {
            [] { colours::apply_scheme(0); }, [] { colours::apply_scheme(1); },
            [] { colours::apply_scheme(2); }, [] { colours::apply_scheme(3); }};
        for (int i = 0; i < colours::SchemeCount; ++i) {
            scheme[i] = ui::make_button(WidgetKind::RadioButton, 10, 30 + 20 * i, 150,
                                        MsgFirstScheme + i, '1' + i, choose[i], i, &group);
            scheme_members[i] = &scheme[i];
        }
        scheme_members[colours::SchemeCount] = nullptr;
        group = ui::make_group(0, 0, scheme_members, ui::select, colours::current_scheme());
        Widget* const list[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                                &group, nullptr};
        for (int i = 0; i < 6; ++i) members[i] = list[i];
        window = Window{{WidgetKind::Window, 110, 65, 170, 110}, members};
    }
};

// --- PRINTER SETTING ----------------------------------------------------------------------

void select_printer();
void close_printer();

struct PrinterWindow {
    ui::DialogParts parts;
    Label output_label;
    TextField output;
    // The field holds the address of this pointer, not the buffer itself. OutputChars leaves room
    // for the terminator in the 13 byte setting.
    char* output_text;            // the field edits the setting in place
    Label printer_label;
    FilledBar name_bar;
    Label name;
    // The name label points at this variable, so select_printer only has to change it and redraw.
    const char* name_text;        // the current printer's name, shown in the bar
    ListBox list;
    const char* names[config::PrinterTypeCount];
    Button select;
    Widget* members[12];
    Window window;

    void reset() {
        ui::init_dialog(parts, 285, 170, messages::slot(MsgPrinterTitle), close_printer);
        output_label = make_label(10, 25, MsgOutputTo);
        output_text = config::settings.printer_output;
        output = ui::make_field(WidgetKind::TextField, 133, 23, &output_text, config::OutputChars);
        printer_label = make_label(10, 40, MsgPrinterLabel);
        name_bar = FilledBar{{WidgetKind::FilledBar, 95, 40, 184, 10}, &colours::role[8]};
        name_text = config::printer_name(config::settings.printer_type);
        name = make_label(95 + ui::Margin, 40 + ui::TextInset, &name_text);
        for (int i = 0; i < config::PrinterTypeCount; ++i) names[i] = config::printer_name(i);
        list = ui::make_list(20, 60, 23, 5);
        ui::list_set_items(&list, names, config::PrinterTypeCount);
        select = ui::make_button(WidgetKind::PushButton, 175, 145, 65, MsgSelect, KeyEnter,
                                 select_printer);
        // The list after the field: its arrow keys reach the list first.
        Widget* const all[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                               &output_label, &output, &printer_label, &name_bar,
                               &name, &list, &select, nullptr};
        for (int i = 0; i < 12; ++i) members[i] = all[i];
        window = Window{{WidgetKind::Window, 110, 65, 285, 170}, members};
    }
};

// --- SET COMPARISON TEXTS ------------------------------------------------------------------

void original_texts();
void preset(int which);
void close_texts();

struct TextsWindow {
    ui::DialogParts parts;
    Label texts_label, scale_label;
    Grid grid;
    const char* text_values[Codes];     // the current language's texts, edited in place
    char scale_text[Codes][ScaleChars + 1];
    const char* scale_values[Codes];
    // A value the cell could not show with "%g" is shown shorter; left untouched, it is
    // taken back as it was instead of as its shortened text.
    bool shortened[Codes];
    char shortened_text[Codes][ScaleChars + 1];
    float shortened_value[Codes];
    // The scale and the current language's texts as the window opened: a difference at its
    // close is unsaved work (the model file carries both).
    float scale_before[Codes];
    char texts_before[Codes][messages::ComparisonTextSize];
    Button original, default_scale, ninths_scale, balanced_scale;
    Widget* members[12];
    Window window;

    void reset() {
        ui::init_dialog(parts, 355, 220, messages::slot(MsgTextsTitle), close_texts);
        texts_label = make_label(33, 30, MsgTextsLabel);
        scale_label = make_label(217, 30, MsgScaleLabel);
        grid = ui::make_grid(30, 40, 2, Codes);
        for (int r = 0; r < Codes; ++r) {
            scale_text[r][0] = '\0';
            scale_values[r] = scale_text[r];
            shortened[r] = false;
            text_values[r] = nullptr;
        }
        using ui::make_button;
        const WidgetKind Push = WidgetKind::PushButton;
        original = make_button(Push, 30, 150, 120, MsgOriginalTexts, 0, original_texts);
        default_scale = make_button(Push, 180, 150, 160, MsgDefaultScale, 0,
                                    [] { preset(model::DefaultScale); });
        ninths_scale = make_button(Push, 180, 170, 160, MsgNinthsScale, 0,
                                   [] { preset(model::NinthsScale); });
        balanced_scale = make_button(Push, 180, 190, 160, MsgBalancedScale, 0,
                                     [] { preset(model::BalancedScale); });
        Widget* const all[] = {&parts.frame,   &parts.title_bar, &parts.esc,    &parts.title,
                               &texts_label,   &scale_label,     &grid,         &original,
                               &default_scale, &ninths_scale,    &balanced_scale, nullptr};
        for (int i = 0; i < 12; ++i) members[i] = all[i];
        window = Window{{WidgetKind::Window, 110, 65, 355, 220}, members};
    }
};

// --- AHP/VALUE conversion modes ---------------------------------------------------------------

void close_conversion();

struct ConversionWindow {
    static constexpr int Modes = 3;
    ui::DialogParts parts;
    Label lowest_label;
    Button mode[Modes];
    Widget* mode_members[Modes + 1];
    Group group;
    Widget* members[7];
    Window window;

    void reset() {
        ui::init_dialog(parts, 300, 120, messages::slot(MsgConversionTitle), close_conversion);
        lowest_label = make_label(10, 25, MsgLowestLevel);
        for (int i = 0; i < Modes; ++i) {
            // The group's select makes the choice; ESC takes it over.
            mode[i] = ui::make_button(WidgetKind::RadioButton, 30, 50 + 20 * i, 150,
                                      MsgFirstConversion + i, 0, [] {}, i, &group);
            mode_members[i] = &mode[i];
        }
        mode_members[Modes] = nullptr;
        group = ui::make_group(0, 0, mode_members, ui::select, model::NoConversion);
        Widget* const all[] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                               &lowest_label, &group, nullptr};
        for (int i = 0; i < 7; ++i) members[i] = all[i];
        window = Window{{WidgetKind::Window, 107, 62, 300, 120}, members};
    }
};

struct SetupWindows {
    SettingsWindow settings;
    ColourWindow colour;
    PrinterWindow printer;
    TextsWindow texts;
    ConversionWindow conversion;

    void reset() {
        settings.reset();
        colour.reset();
        printer.reset();
        texts.reset();
        conversion.reset();
    }
};

SetupWindows& windows() { return ui::built_once<SetupWindows>(); }

// The caller brings the widgets up to date first, because ui::show comes before anything else
// here.
void open_window(Window* w, int code) {
    ui::show(w);
    screen_state::push(code);
}

void mark_stale() {
    model::mark_pairwise_stale(screens::context().model);
}

// --- commands ---------------------------------------------------------------------------------

void choose_language(int language) {
    messages::set_current_language(language);
    messages::select_language(language);
    // The widgets are not rebuilt for a new language; redrawing everything is what brings the new
    // words to the screen.
    ui::redraw_all();
}

// A failed save says so: the user must not believe the settings are kept when they are not.
// The old kd.cnf stays as it was.
void save_setup() {
    if (config::write_config()) return;
    ui::show_box(screens::Box, ui::message_box,
                 "%s", SaveFailedX, SaveFailedY, messages::text(MsgSavingFailed));
}

void open_colours() {
    ColourWindow& c = windows().colour;
    // The scheme may have changed since the window was built, so the marked button is set again at
    // each opening.
    c.group.current = colours::current_scheme();
    open_window(&c.window, screens::ColourSetting);
}

void open_printer() {
    PrinterWindow& p = windows().printer;
    p.output_text = config::settings.printer_output;
    int type = config::settings.printer_type;
    // A type outside the list puts the selection on row 0, while the name bar still uses the
    // stored type and shows the empty name. The setting itself changes only through
    // select_printer.
    if (type < 0 || type >= config::PrinterTypeCount) type = 0;
    p.name_text = config::printer_name(config::settings.printer_type);
    ui::list_set_items(&p.list, p.names, config::PrinterTypeCount);
    p.list.current = type;
    // Scrolls just far enough to make the current type the last visible row: with 5 rows, type 7
    // gives top 3 and shows types 3 to 7. Types 0 to 4 need no scrolling.
    if (type >= p.list.rows) p.list.top = type - p.list.rows + 1;
    p.list.scroll_bar.position = p.list.top;
    open_window(&p.window, screens::PrinterSetting);
}

void select_printer() {
    PrinterWindow& p = windows().printer;
    const int type = p.list.current;
    // The list index goes straight into the settings, so an index outside the printer types is
    // dropped here.
    if (type < 0 || type >= config::PrinterTypeCount) return;
    config::settings.printer_type = type;
    p.name_text = config::printer_name(type);
    // The bar goes first because the name is drawn on top of it; the other order would cover the
    // new name. The window stays open after a choice.
    ui::draw(&p.name_bar);
    ui::draw(&p.name);
}

// "LPT1:" names the device LPT1.
void close_printer() {
    char* out = config::settings.printer_output;
    const std::size_t n = std::strlen(out);
    // Removes one colon at most, and the length test keeps an empty text from being read at index
    // -1. The edit is made in the setting itself, so the shortened name is what gets saved later.
    if (n > 0 && out[n - 1] == ':') out[n - 1] = '\0';
    close_top();
}

void write_scale_text(int r) {
    TextsWindow& t = windows().texts;
    // A value from kd.cnf or a model may need more than the cell holds: fewer digits
    // then, never a cut text ("1.23457e+06" cut is 1.23457, which ESC would take over).
    const double v = model::comparison_scale.scale_value[r];
    t.scale_text[r][0] = '\0';
    t.shortened[r] = false;
    for (int digits = 6; digits >= 1; --digits) {
        char text[32];
        if (std::snprintf(text, sizeof text, "%.*g", digits, v) > ScaleChars) continue;
        std::memcpy(t.scale_text[r], text, std::strlen(text) + 1);  // fits: checked above
        if (digits < 6) {
            t.shortened[r] = true;
            std::memcpy(t.shortened_text[r], text, std::strlen(text) + 1);
            t.shortened_value[r] = model::comparison_scale.scale_value[r];
        }
        break;
    }
}

void write_scale_texts() {
    for (int r = 0; r < Codes; ++r) write_scale_text(r);
}

void open_texts() {
    TextsWindow& t = windows().texts;
    const int language = messages::current_language();
    for (int r = 0; r < Codes; ++r) {
        t.text_values[r] = messages::comparison_text(language, r);
        std::memcpy(t.texts_before[r], t.text_values[r], messages::ComparisonTextSize);
        t.scale_before[r] = model::comparison_scale.scale_value[r];
    }
    write_scale_texts();
    Grid& g = t.grid;
    ui::grid_define_column(&g, 0, ui::GridText, config::TextChars, t.text_values, nullptr);
    ui::grid_define_column(&g, 1, ui::GridText, ScaleChars, t.scale_values, nullptr);
    ui::grid_setup(&g, Codes, nullptr, nullptr);
    open_window(&t.window, screens::ComparisonTexts);
}

void original_texts() {
    // Restores the current language only; the texts of the other two keep their edits.
    config::restore_builtin_texts(messages::current_language());
    mark_stale();
    ui::draw(&windows().texts.window);
}

void preset(int which) {
    model::apply_scale_preset(which);
    // The cells must be refilled after a preset, because close_texts reads them back into the
    // scale. Left as they were, the old texts would undo the preset on closing.
    write_scale_texts();
    mark_stale();
    ui::draw(&windows().texts.grid);
}

bool take_typed_scale(const float typed[Codes]);

// The cells as numbers; a refused cell gives the value it had (and, with `restore`, shows
// it again). Returns the first refused row, -1 when none.
int typed_scale(float typed[Codes], bool restore) {
    TextsWindow& t = windows().texts;
    int refused = -1;
    for (int r = 0; r < Codes; ++r) {
        if (t.shortened[r] && std::strcmp(t.scale_text[r], t.shortened_text[r]) == 0) {
            typed[r] = t.shortened_value[r];
        } else if (!read_scale_text(t.scale_text[r], typed[r])) {
            typed[r] = model::comparison_scale.scale_value[r];
            if (refused < 0) refused = r;
            if (restore) write_scale_text(r);
        }
    }
    return refused;
}

// The typed scale in force; the model is changed when its scale or texts are.
void take_scale(const float typed[Codes]) {
    const TextsWindow& t = windows().texts;
    if (take_typed_scale(typed)) mark_stale();
    bool changed = std::memcmp(t.scale_before, model::comparison_scale.scale_value,
                               sizeof t.scale_before) != 0;
    for (int r = 0; r < Codes && !changed; ++r)
        changed = t.text_values[r] && std::strcmp(t.texts_before[r], t.text_values[r]) != 0;
    if (changed) screens::context().model.unchanged = 0;
}

void close_texts() {
    float typed[Codes];
    const int refused = typed_scale(typed, true);
    if (refused >= 0) {
        // Nothing is taken over: the window stays open with the old value in the cell.
        ui::draw(&windows().texts.grid);
        char code[12];
        std::snprintf(code, sizeof code, "%d", Codes - refused);
        ui::show_box(screens::Box, ui::message_box, messages::text(messages::MsgScaleNotNumber),
                     SaveFailedX, SaveFailedY, code);
        return;
    }
    close_top();
    take_scale(typed);
}

void open_conversion() {
    ConversionWindow& c = windows().conversion;
    c.group.current = screens::context().model.conversion_mode;
    open_window(&c.window, screens::ColourSetting);
}

// Only a real change of the mode is unsaved work.
void take_conversion() {
    const int chosen = windows().conversion.group.current;
    model::Model& m = screens::context().model;
    if (chosen == m.conversion_mode) return;
    model::set_conversion_mode(m, chosen);
    m.unchanged = 0;
}

void close_conversion() {
    close_top();
    take_conversion();
}

// The run ends: the open windows' choices and cells go in as their ESC would take them.
void keep(const screens::Context&) {
    SetupWindows& w = windows();
    if (ui::is_open(&w.conversion.window)) take_conversion();
    if (ui::is_open(&w.texts.window)) {
        float typed[Codes];
        typed_scale(typed, false);
        take_scale(typed);
    }
}

// The typed values over the scale; true when it changed. The order rule may change a
// value nobody typed (a kd.cnf scale out of order), so the result is compared, not the
// typing.
bool take_typed_scale(const float typed[Codes]) {
    float before[Codes];
    // The copy has to be taken before set_scale_values overwrites the scale, as it is the only
    // record of the old values.
    std::memcpy(before, model::comparison_scale.scale_value, sizeof before);
    model::set_scale_values(typed);
    // Compares bytes, not numbers, so 0.0 and -0.0 would count as a change.
    return std::memcmp(before, model::comparison_scale.scale_value, sizeof before) != 0;
}

}  // namespace

bool read_scale_text(const char* text, float& value) {
    float v;
    if (!config::read_number_text(text, v) || v == 0.0f) return false;
    value = v;
    return true;
}

void open_settings() {
    if (!screens::top_allows(screens::AllowSetup)) return;
    SetupWindows& w = windows();
    if (ui::is_open(&w.settings.window)) return;
    open_window(&w.settings.window, screens::Settings);
}

// After an undo rebuilt the screen: the settings window, and the conversion modes over it
// with the mode the model now has. (A load cannot come while they are open.)
void reopen_settings(const screens::Context&) {
    open_window(&windows().settings.window, screens::Settings);
}
void reopen_conversion(const screens::Context&) { open_conversion(); }

// A mode chosen is the model's only on ESC.
bool held_conversion(bool put_back) {
    ConversionWindow& c = windows().conversion;
    if (!ui::is_open(&c.window)) return false;
    const int mode = screens::context().model.conversion_mode;
    if (c.group.current == mode) return false;
    if (put_back) ui::select(&c.group, mode, MouseLeftDown);
    return true;
}

void register_screens() {
    // No report, the print reads the window: the rows' defaults. Defining them states that
    // this module owns them. The windows holding edits keep them when the run ends.
    screens::define(screens::PrinterSetting, screens::Behaviour{});
    screens::define(screens::ComparisonTexts, {.keep = keep});
    screens::define(screens::Settings, {.reopen = reopen_settings});
    // And the conversion modes.
    screens::define(screens::ColourSetting,
                    {.reopen = reopen_conversion, .held_edits = held_conversion, .keep = keep});
}

void install() {
    colours::set_scheme_choice_hook([](int index) { windows().colour.group.current = index; });
}

Window* settings_window() { return &windows().settings.window; }
Window* colour_window() { return &windows().colour.window; }
Window* printer_window() { return &windows().printer.window; }
Window* texts_window() { return &windows().texts.window; }
Window* conversion_window() { return &windows().conversion.window; }

bool undo_allowed_in(int code) {
    // 420 is the colours window too, which has nothing of the model.
    return code != screens::ColourSetting || ui::is_open(&windows().conversion.window);
}

// Rebuilds in place, so pointers from the accessors above stay valid. It calls neither ui::close
// nor screen_state::pop, and it forgets the model until the next open_settings.
void reset_setup_windows() { windows().reset(); }

}  // namespace setup

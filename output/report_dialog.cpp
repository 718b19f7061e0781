// The TEXT Report dialog and the F10 / Alt+F10 commands.
#include "output/report_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <ctime>

#include "editor/descriptions.h"
#include "input/keys.h"
#include "output/print.h"
#include "output/report.h"
#include "platform/dosfs.h"
#include "ui/box.h"
#include "ui/field.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace report {
namespace {

enum : int {
    MsgOutputTo = 59, MsgSavingFailed = 87, MsgNoReport = 177, MsgTitle = 178, MsgWrite = 179,
    MsgAdd = 180, MsgTitleTabs = 182,
};

constexpr int NameChars = 12;
constexpr char DefaultName[] = "kd.out";

using Writer = void (*)(const screens::Context&, std::string&, bool);

// Kept while the program runs: the output name and the layout; the rest is for the dialog
// that is open.
struct ReportState {
    char name[NameChars + 1];
    bool tabs;
    bool append;
    Writer writer;
    void reset() {
        std::snprintf(name, sizeof name, "%s", DefaultName);
        tabs = false;
        append = false;
        writer = nullptr;
    }
    ReportState() { reset(); }
};
ReportState state;

void write_pressed();
void add_pressed();
void close_pressed();

struct ReportDialog {
    ui::DialogParts parts;
    char* name_text = state.name;
    Label output_label = ui::make_label(10, 32, MsgOutputTo);
    Field name_field = ui::make_field(WidgetKind::TextField, 160, 30, &name_text, NameChars);
    Button write = ui::make_button(WidgetKind::PushButton, 63, 50, 64, MsgWrite, 0, write_pressed);
    Button add = ui::make_button(WidgetKind::PushButton, 137, 50, 64, MsgAdd, KeyEnter, add_pressed);
    Widget* members[9] = {&parts.frame, &parts.title_bar, &parts.esc,  &parts.title, &output_label,
                          &name_field,  &write,           &add,        nullptr};
    Window window = Window{{WidgetKind::Window, 30, 30, 280, 70}, members};
    void reset() { ui::init_dialog(parts, 280, 70, messages::slot(MsgTitle), close_pressed, 272); }
};

ReportDialog& dialog() { return ui::built_once<ReportDialog>(); }

void close_dialog() {
    ui::close(&dialog().window);
    screen_state::pop();
}

void close_pressed() { close_dialog(); }

void show_box(int message) {
    ui::show_box(screens::Box, ui::message_box, messages::text(message), 30, 31);
}

void write_now() {
    // "PRN:" names the device PRN; the entry keeps the shortened name.
    const std::size_t n = std::strlen(state.name);
    if (n > 0 && state.name[n - 1] == ':') state.name[n - 1] = 0;
    close_dialog();
    // Opened first: when the output cannot be opened, the report is not even made (making
    // it may take over weights being edited).
    bool preamble = false;
    dosfs::File* f = open_output(state.name, state.append, preamble);
    if (!f) {
        show_box(MsgSavingFailed);
        return;
    }
    std::string text;
    if (state.writer) state.writer(screens::context(), text, state.tabs);
    if (!finish_output(f, preamble, text)) {
        show_box(MsgSavingFailed);
        return;
    }
    ui::redraw_all();
}

void write_confirmed() {
    state.append = false;
    write_now();
}

// A model or kd.cnf, as their readers take them: "KADRO ", the version characters (none
// for an old model), blanks or line ends, then "Model" or "config file". A report's
// preamble has a date there.
bool holds_kadro_file(const char* name) {
    if (dosfs::is_device(name)) return false;
    dosfs::File* f = dosfs::open(name, "rb");
    if (!f) return false;
    char head[64] = {};
    const std::size_t n = dosfs::read(head, sizeof head - 1, f);
    dosfs::close(f);
    const std::string text(head, n);
    auto blanks = [&text](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
        return at;
    };
    auto at_word = [&text](std::size_t at, const char* word) {
        return at <= text.size() && text.compare(at, std::strlen(word), word) == 0;
    };
    std::size_t at = blanks(0);
    if (!at_word(at, "KADRO ")) return false;
    at += 6;
    if (at_word(at, "Model")) return true;
    at = blanks(at + 2);
    if (at_word(at, "Model")) return true;
    return at_word(at, "config") && at_word(blanks(at + 6), "file");
}

// "Write" replaces the file; a model or the settings file there is not replaced unasked.
void write_pressed() {
    const std::size_t n = std::strlen(state.name);
    if (n > 0 && state.name[n - 1] == ':') state.name[n - 1] = 0;
    if (!holds_kadro_file(state.name)) {
        write_confirmed();
        return;
    }
    ui::show_box(screens::Box, ui::question_box, messages::text(messages::MsgReplaceKadroFile), 30,
                 31, write_confirmed, state.name);
}

void add_pressed() {
    state.append = true;
    write_now();
}

// The rows as the descriptions window lists them (descriptions as typed so far).
void descriptions_report(const screens::Context& c, std::string& out, bool tabs) {
    const editor::DescriptionRows& listed = editor::description_rows();
    static ElementRow rows[editor::MaxDescriptionRows];
    int count = 0;
    for (int i = 0; i < listed.count && i < editor::MaxDescriptionRows; ++i) {
        const editor::DescriptionRow& d = listed.row[i];
        if (!d.element) continue;
        ElementRow& r = rows[count++];
        std::snprintf(r.level, sizeof r.level, "%s", d.level);
        std::snprintf(r.name, sizeof r.name, "%.*s", model::NameSize - 1, d.element->name);
        std::snprintf(r.type, sizeof r.type, "%s", d.status ? d.status : "");
        std::snprintf(r.description, sizeof r.description, "%.*s", model::DescriptionSize - 1,
                      d.element->description);
        r.element = d.element;
    }
    model_report(c.model, c.model_name, rows, count, tabs, out);
}

// F10 on a menu screen: the model report.
void menu_report(const screens::Context& c, std::string& out, bool tabs) {
    model_report(c.model, c.model_name, tabs, out);
}

}  // namespace

std::string preamble_text(int weekday, int month, int day, int hour, int minute, int second, int year) {
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char date[64];
    std::snprintf(date, sizeof date, "%s %s %02d %02d:%02d:%02d %4d\n", Days[(weekday % 7 + 7) % 7],
                  Months[(month % 12 + 12) % 12], day, hour, minute, second, year);
    char line[96];
    std::snprintf(line, sizeof line, "KADRO 3+  %s\n\n", date);
    return line;
}

dosfs::File* open_output(const char* name, bool append, bool& preamble) {
    // "Add" to a file writes a replacement: the old bytes, then the report. A write that
    // fails then leaves the file as it was instead of half a report at its end.
    std::string kept;
    bool existed = false, copied = false;
    if (dosfs::File* probe = dosfs::open(name, "rb")) {
        existed = true;
        if (append) {
            char buffer[4096];
            for (std::size_t n; (n = dosfs::read(buffer, sizeof buffer, probe)) > 0;) kept.append(buffer, n);
            copied = !dosfs::failed(probe);
        }
        dosfs::close(probe);
    }
    preamble = !append || !existed;
    if (!append) return dosfs::open(name, "w");
    // Devices take the report as it comes; a file that could not be read whole is
    // appended to in place rather than replaced by less than it held.
    if (dosfs::is_device(name) || (existed ? !copied : dosfs::exists(name))) return dosfs::open(name, "a");
    dosfs::File* f = dosfs::open(name, "w");
    // A directory that takes no new file may still let the file itself grow.
    if (!f) return dosfs::open(name, "a");
    if (!kept.empty()) dosfs::write(kept.data(), kept.size(), f);  // failures show at the end
    return f;
}

bool finish_output(dosfs::File* f, bool preamble, const std::string& text) {
    if (preamble) {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        const std::string head =
            preamble_text(t.tm_wday, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
        dosfs::put_string(head.c_str(), f);
    }
    // Text mode: each "\n" becomes CR LF. The text holds no NUL byte, so put_string writes
    // it whole.
    dosfs::put_string(text.c_str(), f);
    // A failed write leaves a replaced file as it was; say so rather than report success.
    if (dosfs::failed(f)) {
        dosfs::abandon(f);
        return false;
    }
    return dosfs::close(f);
}

void report_command(bool tabs) {
    ReportDialog& d = dialog();
    state.tabs = tabs;
    d.parts.title.text = messages::slot(tabs ? MsgTitleTabs : MsgTitle);
    const screens::Row& row = screens::top_row();
    if (!row.behaviour.report) {
        if (!(row.allow & screens::QuietReport)) show_box(MsgNoReport);
        return;
    }
    state.append = false;
    state.writer = row.behaviour.report;
    ui::show(&d.window);
    screen_state::push(screens::ReportDialog);
}

void register_screens() {
    for (int code : {screens::FileMenu, screens::ModelMenu, screens::PrioritiesMenu,
                     screens::AnalysisMenu})
        screens::define(code, {.report = menu_report, .print_area = print::menu_area});
    screens::define(screens::Descriptions,
                    {.reopen = editor::reopen_descriptions,
                     .report = descriptions_report,
                     .keep = [](const screens::Context&) { editor::keep_descriptions(); }});
}

const char* output_name() { return state.name; }
Window* report_dialog() { return &dialog().window; }

void reset_report() { state.reset(); }

}  // namespace report

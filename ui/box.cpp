#include "ui/box.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "input/keys.h"
#include "platform/gfx.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace ui {
namespace {

constexpr int MainBufferSize = 241;
constexpr int NoticeBufferSize = 80;
constexpr int Notice2BufferSize = 254;

void close_main();
void answer_yes();
void answer_no();
void close_notice();

// Placed when the box is laid out.
Button box_button(int message, int key, void (*action)(), int width) {
    return make_button(WidgetKind::PushButton, 0, 0, width, message, key, action);
}

struct BoxParts {
    char buffer[Notice2BufferSize];  // large enough for every box
    const char* line1 = "";
    const char* line2 = "";
    Frame frame{{WidgetKind::Frame, 1, 1, 0, 0}};
    Label first = make_label(10, 10, &line1);
    Label second = make_label(10, 20, &line2);
    Button buttons[3];
    Widget* members[7] = {};
    Window window{{WidgetKind::Window, 0, 0, 0, 0}, members};
};

struct Boxes {
    BoxParts main, notice, notice2;
    void (*yes)() = nullptr;
    void (*no)() = nullptr;
    void (*value_graph)() = nullptr;
};

Boxes boxes;

// Formats into the box's buffer; a text longer than the buffer is cut at its end.
void format_into(BoxParts& p, int size, const char* format, va_list args) {
    std::vsnprintf(p.buffer, size, format ? format : "", args);
    p.line1 = p.buffer;
    p.line2 = "";
}

// At the first line break; the second line, or nullptr when there is none.
char* split(BoxParts& p) {
    char* nl = std::strchr(p.buffer, '\n');
    if (!nl) return nullptr;
    *nl = '\0';
    p.line2 = nl + 1;
    return nl + 1;
}

int text_w(const char* t) { return gfx::text_width(t); }

// Widest text a box can show: the box itself is at most as wide as the screen.
int widest_line() { return gfx::screen_width() - 20; }

// A line wider than the screen keeps its start and its end around "...", so that both
// the subject (a long file name) and the reason or question after it stay readable.
void fit_line(char* line) {
    const int limit = widest_line();
    if (text_w(line) <= limit) return;
    const int len = int(std::strlen(line));
    const int keep = limit / CharWidth - 3;
    if (keep <= 0 || keep + 3 >= len) return;  // the shortened line must be shorter
    const int head = keep / 2, tail = keep - head;
    std::memmove(line + head + 3, line + len - tail, size_t(tail) + 1);
    std::memcpy(line + head, "...", 3);
}

// Lays out frame, labels and the given buttons, then shows the window.
void layout_and_show(BoxParts& p, int x, int y, int width, int height, bool two_lines,
                     int button_count, int button_y, int first_button_x, int pitch) {
    Widget** m = p.members;
    p.frame.width = width - 2;
    p.frame.height = height - 2;
    *m++ = &p.frame;
    *m++ = &p.first;
    if (two_lines) *m++ = &p.second;
    for (int i = 0; i < button_count; ++i) {
        p.buttons[i].x = first_button_x + i * pitch;
        p.buttons[i].y = button_y;
        *m++ = &p.buttons[i];
    }
    *m = nullptr;
    // A box that would reach past the screen is moved back onto it, so that its
    // buttons can be seen and clicked.
    if (x + width > gfx::screen_width()) x = gfx::screen_width() - width;
    if (y + height > gfx::screen_height()) y = gfx::screen_height() - height;
    p.window.x = x < 0 ? 0 : x;
    p.window.y = y < 0 ? 0 : y;
    p.window.width = width;
    p.window.height = height;
    show(&p.window);
}

void show_main(const char* format, int x, int y, int kind, va_list args) {
    BoxParts& p = boxes.main;
    format_into(p, MainBufferSize, format, args);
    char* second = split(p);
    const bool has_second = second != nullptr;
    fit_line(p.buffer);
    if (second) fit_line(second);
    const int minimum = kind == 1 ? 100 : kind == 2 ? 120 : 180;
    int width = text_w(p.line1) + 20;
    if (has_second && text_w(p.line2) + 20 > width) width = text_w(p.line2) + 20;
    if (width < minimum) width = minimum;
    const int height = has_second ? 60 : 50;
    if (kind == 1) {
        p.buttons[0] = box_button(0, KeyEnter, close_main, 40);
        layout_and_show(p, x, y, width, height, has_second, 1, height - 20, (width - 40) / 2, 0);
    } else if (kind == 2) {
        p.buttons[0] = box_button(2, KeyEnter, answer_yes, 50);
        p.buttons[1] = box_button(3, KeyEsc, answer_no, 50);
        layout_and_show(p, x, y, width, height, has_second, 2, height - 20, (width - 110) / 2, 60);
    } else {
        p.buttons[0] = box_button(2, KeyEnter, answer_yes, 50);
        p.buttons[1] = box_button(3, 0, answer_no, 50);
        p.buttons[2] = box_button(1, KeyEsc, close_main, 50);
        layout_and_show(p, x, y, width, height, has_second, 3, height - 20, (width - 170) / 2, 60);
    }
}

void close_main() {
    close(&boxes.main.window);
    screen_state::pop();
    if (screen_state::top() == screens::RangeWarning && boxes.value_graph) boxes.value_graph();
}

void answer_yes() {
    void (*action)() = boxes.yes;
    close_main();
    if (action) action();
}

void answer_no() {
    void (*action)() = boxes.no;
    close_main();
    if (action) action();
}

void close_notice() {
    close(top_window());
    screen_state::pop();
}

// The notice whose text is already in its buffer.
void show_notice(BoxParts& p, bool two_lines, int x, int y) {
    if (two_lines)
        if (char* second = split(p)) fit_line(second);
    fit_line(p.buffer);
    int width = text_w(p.line1) + 20;
    if (two_lines && text_w(p.line2) + 20 > width) width = text_w(p.line2) + 20;
    if (width < 100) width = 100;
    p.buttons[0] = box_button(0, KeyEnter, close_notice, 40);
    layout_and_show(p, x, y, width, 50, two_lines, 1, 30, (width - 40) / 2, 0);
}

}  // namespace

void message_box(const char* format, int x, int y, ...) {
    va_list args;
    va_start(args, y);
    // A global key may act while a question waits (Alt+F9, F6, F10): its message comes
    // over the question in a notice, since reusing the main box would take the question
    // off the screen while its ScreenState stays.
    if (is_open(&boxes.main.window) && !is_open(&boxes.notice2.window)) {
        BoxParts& p = boxes.notice2;
        format_into(p, Notice2BufferSize, format, args);
        show_notice(p, true, x, y);
    } else {
        show_main(format, x, y, 1, args);
    }
    va_end(args);
}

void question_box(const char* format, int x, int y, void (*yes)(), ...) {
    boxes.yes = yes;
    boxes.no = nullptr;
    va_list args;
    va_start(args, yes);
    show_main(format, x, y, 2, args);
    va_end(args);
}

void question_box_2(const char* format, int x, int y, void (*yes)(), void (*no)(), ...) {
    boxes.yes = yes;
    boxes.no = no;
    va_list args;
    va_start(args, no);
    show_main(format, x, y, 2, args);
    va_end(args);
}

void question_box_3(const char* format, int x, int y, void (*yes)(), void (*no)(), ...) {
    boxes.yes = yes;
    boxes.no = no;
    va_list args;
    va_start(args, no);
    show_main(format, x, y, 3, args);
    va_end(args);
}

void notice_box(const char* format, int x, int y, ...) {
    BoxParts& p = boxes.notice;
    va_list args;
    va_start(args, y);
    format_into(p, NoticeBufferSize, format, args);
    va_end(args);
    show_notice(p, false, x, y);
}

void notice_box_2(const char* format, int x, int y, ...) {
    BoxParts& p = boxes.notice2;
    va_list args;
    va_start(args, y);
    format_into(p, Notice2BufferSize, format, args);
    va_end(args);
    show_notice(p, true, x, y);
}

void set_value_graph_hook(void (*fn)()) { boxes.value_graph = fn; }

Window* main_box() { return &boxes.main.window; }
Window* notice_window() { return &boxes.notice.window; }
Window* notice_window_2() { return &boxes.notice2.window; }

void analysis_error(int code, const char* first, const char* second) {
    static constexpr int Message[6] = {-1, 128, 129, 130, 131, 151};
    const char* format = code >= 1 && code <= 5 ? messages::text(Message[code]) : "";
    show_box(screens::AnalysisError, message_box,
             format, 100, 100, first ? first : "", second ? second : "");
}

}  // namespace ui

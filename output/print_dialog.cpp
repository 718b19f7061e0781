// The print dialog, the choice of the rectangle, the dispatch to the writers and the
// result boxes.
#include <cstring>
#include <strings.h>

#include "base/colours.h"
#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "output/png_file.h"
#include "output/print.h"
#include "platform/dosfs.h"
#include "platform/gfx.h"
#include "setup/config.h"
#include "ui/box.h"
#include "ui/field.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace print {

namespace {

constexpr int MsgOutputTo = 59, MsgTitle = 60, MsgPrint = 61, MsgNoPrinter = 62,
              MsgNoSuccess = 63, MsgDone = 64;
constexpr int TitleRows = 25;  // the model title above the hierarchy view

// Declared ahead because PrintDialog::reset() hands both handlers to its widgets, while their
// bodies need dialog(), which needs the complete struct.
void print_pressed();
void cancel_pressed();

// The members array holds the addresses of sibling fields, so a copy of this object would still
// refer to the widgets of the original.
struct PrintDialog {
    Window window;
    ui::DialogParts parts;
    Label output_label;
    // The field is given the address of this pointer, so it has to live as long as the dialog and
    // cannot be a local of reset().
    char* output_text;
    TextField output;
    Button print;
    Widget* members[8];
    bool whole_screen;  // Alt+F9 asked for the whole screen

    void reset() {
        window = Window{{WidgetKind::Window, 30, 30, 280, 70}, members};
        ui::init_dialog(parts, 280, 70, messages::slot(MsgTitle), cancel_pressed, 272);
        output_label = ui::make_label(10, 32, MsgOutputTo);
        // The setting itself: a changed name stays for later prints and is saved with the setup.
        output_text = config::settings.printer_output;
        output = ui::make_field(WidgetKind::TextField, 160, 30, &output_text, config::OutputChars);
        print = ui::make_button(WidgetKind::PushButton, 100, 50, 64, MsgPrint, KeyEnter, print_pressed);
        // Seven widgets and a closing null make the eight entries; the static_assert stops the
        // build when this list and the array differ in length.
        Widget* const list[] = {&parts.title_bar, &parts.title, &output_label, &output,
                                &parts.esc,       &print,       &parts.frame,  nullptr};
        static_assert(sizeof list / sizeof list[0] == sizeof members / sizeof members[0]);
        for (int i = 0; i < 8; ++i) members[i] = list[i];
        whole_screen = false;
    }
};

PrintDialog& dialog() { return ui::built_once<PrintDialog>(); }

// Undoes the show and push of print_command(). It leaves whole_screen alone, because
// print_pressed() still reads the flag after closing.
void close_dialog() {
    ui::close(&dialog().window);
    screen_state::pop();
}

// Dropping the request matters: left set, it would let a later F9 skip the AllowPrint check and
// print the whole screen.
void cancel_pressed() {
    close_dialog();
    dialog().whole_screen = false;
}

int screen_pixel(const void*, int x, int y) { return gfx::get_pixel(x, y); }


// The top window's interior inside its 3-pixel border, in its viewport.
Rect top_window_area() {
    const Window* w = ui::top_window();
    if (!w) return {0, 0, 0, 0};
    // The far edges are exclusive: a window 100 wide gives x 3 to 96, leaving columns 97 to 99 for
    // the border.
    return {3, 3, w->width - 3, w->height - 3};
}

// May move the viewport, and pixels are read relative to it, so call this before reading the
// viewport or any pixel.
Rect choose_rect(int top, bool whole_screen) {
    if (whole_screen) {
        gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), false);
        // With exclusive ends this covers x 1 to 638 and y 1 to 346, a picture of 638 by 346.
        return {1, 1, 639, 347};
    }
    if (auto area = screens::row(top).behaviour.print_area) {
        screens::Area a = area();
        return {a.x1, a.y1, a.x2, a.y2};
    }
    return top_window_area();
}

bool ends_with_png(const char* name) {
    std::size_t n = std::strlen(name);
    // The length test comes first, so that name + n - 4 never points before the start of a short
    // name.
    return n >= 4 && strcasecmp(name + n - 4, ".png") == 0;
}

// Reports nothing back to the sink; print_to() learns of a failed write from dosfs::failed().
void drain_to_file(void* file, const std::uint8_t* data, std::size_t size) {
    dosfs::write(data, size, static_cast<dosfs::File*>(file));
}

// Ink black, everything else white: what the two-colour picture file shows.
struct InkPicture {
    const Picture* screen;
    bool monochrome;
};
// The values index black_white in print_to(), so ink is 0 here, the reverse of the bit
// write_pcx_mono() sets.
int ink_pixel(const void* context, int x, int y) {
    const InkPicture* ink = static_cast<const InkPicture*>(context);
    return is_ink(ink->screen->at(x, y), ink->monochrome) ? 0 : 1;
}

// The dialog is closed and the windows redrawn before any pixel is read, since the picture is
// taken from the screen itself. The stack top is read after the pop, so it names the screen
// beneath the dialog.
void print_pressed() {
    close_dialog();
    char* out = config::settings.printer_output;
    std::size_t n = std::strlen(out);
    // Cuts one trailing colon in the setting itself: "LPT1:" is stored as "LPT1" from here on.
    if (n > 0 && out[n - 1] == ':') out[n - 1] = '\0';
    const int top = screen_state::top();
    ui::redraw_all();

    Mode mode;
    mode.whole_screen = dialog().whole_screen;
    mode.monochrome = colours::monochrome();
    Rect r = choose_rect(top, mode.whole_screen);
    int type = config::settings.printer_type;
    if (type < 0 || type >= PrinterTypeCount) type = NoPrinter;

    int message = MsgNoPrinter;
    if (type != NoPrinter) {
        std::uint32_t rgb[16];
        for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i);
        PictureInfo info;
        // Taken after choose_rect(), which may have set another viewport.
        info.screen_top = gfx::viewport().top;
        info.screen_width = gfx::screen_width();
        info.screen_height = gfx::screen_height();
        info.title = editor::view().model ? editor::view().model->title : nullptr;
        mouse::hide();
        int result = print_to(type, out, screen_picture(), r, mode, rgb, info);
        mouse::show();
        message = result == Done ? MsgDone : MsgNoSuccess;
    }
    ui::show_box(screens::Box, ui::message_box, "%s", 30, 30, messages::text(message));
    // The request ends with this print, whether it succeeded or not, so the next F9 is an ordinary
    // one.
    if (dialog().whole_screen) {
        dialog().whole_screen = false;
        ui::select_top();
    }
}

}  // namespace

Picture screen_picture() { return Picture{screen_pixel, nullptr}; }

int print_to(int type, const char* output, const Picture& p, Rect r, const Mode& m,
             const std::uint32_t* screen_rgb, const PictureInfo& info) {
    if (type <= NoPrinter || type >= PrinterTypeCount) return NotOpened;
    const bool png = (type == PcxMono || type == PcxColour) && ends_with_png(output);
    const bool text = !png && text_stream(type);
    dosfs::File* f = dosfs::open(output, text ? "w" : "wb");
    if (!f) return NotOpened;
    bool ok = true;
    {
        // The inner block ends the sink's life before the file is checked: its destructor flushes
        // up to 4096 buffered bytes, and a short stream may reach the file only then.
        Sink sink(drain_to_file, f, text);
        if (!png) {
            // Returns no result, so for these types ok stays true and only the file's own state
            // shows a failure.
            write_stream(type, p, r, m, sink);
        } else if (type == PcxColour) {
            ok = write_png(p, r, screen_rgb, 16, sink, info);
        } else {
            static const std::uint32_t black_white[2] = {0x000000, 0xFFFFFF};
            InkPicture ink{&p, m.monochrome};
            ok = write_png(Picture{ink_pixel, &ink}, r, black_white, 2, sink, info);
        }
    }
    // A full disk or a refused print job is no success: the old file stays then.
    if (!ok || dosfs::failed(f)) {
        dosfs::abandon(f);
        return NotOpened;
    }
    // Closing can fail as well, so Done waits for its result.
    return dosfs::close(f) ? Done : NotOpened;
}

void print_command() {
    // Alt+F9 over the open dialog: it prints the whole screen, but opens nothing more.
    if (ui::is_open(&dialog().window)) return;
    // A whole-screen request passes without asking the top screen for permission.
    if (!dialog().whole_screen && !screens::top_allows(screens::AllowPrint)) return;
    ui::show(&dialog().window);
    screen_state::push(screens::PrintDialog);
}

void print_screen_command() {
    // Set first, because print_command() reads it; if the dialog is already open, its Print button
    // then picks up the flag.
    dialog().whole_screen = true;
    print_command();
}

screens::Area menu_area() {
    // The viewport is set to the bottom window so that the view's coordinates count from that
    // window's corner when the pixels are read.
    if (const Window* w = ui::window_at(0))
        gfx::set_viewport(w->x, w->y, w->x + w->width - 1, w->y + w->height - 1, false);
    const HierarchyView& v = editor::view();
    return {v.x, v.y - TitleRows, v.x + v.width - 1, v.y + v.height - 1};
}

void register_screens() { screens::define(screens::Empty, {.print_area = menu_area}); }

bool whole_screen_request() { return dialog().whole_screen; }

Window* print_dialog() { return &dialog().window; }

void reset() { dialog().reset(); }

}  // namespace print

// The SDL2 window: the framebuffer is scaled (nearest neighbour) into the largest 4:3
// rectangle of the window, black bars around it. Where the window system offers one, the
// picture goes straight into the window's own surface, and only the rectangle that changed
// since the last frame is converted and shown: a 640x350 picture needs no GPU, and a
// blinking caret then costs a few hundred pixels instead of a whole frame. Elsewhere
// (Wayland) a texture and renderer do it. Input events are turned into console key bytes
// and mouse states for the display layer's queues.
#include <SDL2/SDL.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/display.h"
#include "platform/display_backend.h"
#include "platform/display_keymap.h"
#include "platform/gfx.h"
#include "platform/x11_present.h"

// packaging/kadro.png, built in (cmake/embed.cmake).
extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

namespace display {

namespace {

constexpr int InitialWidth = 800;  // 4:3
constexpr int InitialHeight = 600;

// The window's own surface and how the framebuffer maps into it.
struct SurfacePath {
    bool usable = false;
    SDL_Surface* surface = nullptr;  // as last seen; a resize replaces it
    int w = 0, h = 0;                // its size then
    int fw = 0, fh = 0;              // the framebuffer size it was laid out for
    SDL_Rect picture{};
    // Source column of each picture column, source row of each picture row: the same
    // mapping as the pointer's, so a click lands on the pixel seen under it.
    std::vector<int> column_of, row_of;
    bool whole = true;  // everything is to be drawn again (new surface, bars)
};

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SurfacePath direct;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    std::vector<Uint32> rgb;
    // What was shown last, so that only what changed is drawn again: the program
    // presents between polls to show the caret blinking.
    std::vector<std::uint8_t> shown;
    int shown_w = 0;
    std::uint32_t shown_colours[16] = {};
    bool headless = false;
    // A key press that made a code may also come back as text; that text is dropped.
    bool swallow_text = false;
    Uint32 opened_at = 0;
};
SdlDisplay sdl;

bool asked_for_headless() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && (strcasecmp(d, "dummy") == 0 || strcasecmp(d, "offscreen") == 0);
}

// A Wayland compositor can only be reached through WAYLAND_SOCKET, an absolute
// WAYLAND_DISPLAY or a valid (absolute) XDG_RUNTIME_DIR. Without any of them SDL's
// Wayland driver would still try, and the Wayland library complains on stderr.
bool wayland_unreachable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return !set("WAYLAND_SOCKET") && !(display && display[0] == '/') &&
           !(runtime && runtime[0] == '/');
}

// The drivers with a screen that SDL offers, Wayland left out, as a list for the driver
// hint. The off-screen ones are left out too: they count only when asked for by name,
// and this list is used only when nothing was. "" when Wayland is not among them (SDL
// then chooses as usual).
std::string drivers_without_wayland() {
    std::string list;
    bool dropped = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name) continue;
        if (strcasecmp(name, "wayland") == 0) {
            dropped = true;
            continue;
        }
        if (strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0 ||
            strcasecmp(name, "evdev") == 0)
            continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return dropped ? list : std::string();
}

// The 4:3 picture rectangle inside an area of w x h.
SDL_Rect picture_rect(int w, int h) {
    SDL_Rect r;
    if (w * 3 > h * 4) {
        r.h = h;
        r.w = h * 4 / 3;
    } else {
        r.w = w;
        r.h = w * 3 / 4;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// Window coordinates of the pointer to framebuffer pixels.
void to_framebuffer(int wx, int wy, int& x, int& y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl.window, &w, &h);
    int fw = gfx::screen_width(), fh = gfx::screen_height();
    SDL_Rect r = picture_rect(w, h);
    if (r.w <= 0 || r.h <= 0 || fw <= 0 || fh <= 0) {
        x = y = 0;
        return;
    }
    x = picture_source(wx - r.x, r.w, fw);
    y = picture_source(wy - r.y, r.h, fh);
    x = x < 0 ? 0 : (x >= fw ? fw - 1 : x);
    y = y < 0 ? 0 : (y >= fh ? fh - 1 : y);
}

// The installed icon on the window itself, for window lists and task bars that do not
// look the desktop entry up. A picture that does not decode leaves the default icon.
void set_window_icon(SDL_Window* window) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, window_icon_png, window_icon_png_size)) return;
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        rgba.data(), int(image.width), int(image.height), 32, int(image.width) * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// A signal handler may not call SDL, but it may write to a pipe: a thread blocked on the
// other end turns each byte into an event, which ends SDL's wait for events at once.
struct Waker {
    int pipe_fd[2] = {-1, -1};
    std::thread thread;

    void start() {
        if (pipe2(pipe_fd, O_CLOEXEC) != 0) {
            pipe_fd[0] = pipe_fd[1] = -1;
            return;
        }
        fcntl(pipe_fd[1], F_SETFL, O_NONBLOCK);  // a full pipe already wakes
        const int in = pipe_fd[0];
        thread = std::thread([in] {
            char byte;
            for (;;) {
                const ssize_t n = read(in, &byte, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0 || byte == 'q') return;
                SDL_Event e{};
                e.type = SDL_USEREVENT;
                SDL_PushEvent(&e);
            }
        });
    }
    void stop() {
        if (pipe_fd[1] < 0) return;
        const char quit = 'q';
        while (write(pipe_fd[1], &quit, 1) < 0 && errno == EINTR) {
        }
        if (thread.joinable()) thread.join();
        ::close(pipe_fd[0]);
        ::close(pipe_fd[1]);
        pipe_fd[0] = pipe_fd[1] = -1;
    }
    void wake() const {  // async-signal-safe
        const int saved = errno;
        const char byte = 'w';
        if (pipe_fd[1] >= 0) (void)!write(pipe_fd[1], &byte, 1);
        errno = saved;
    }
};
Waker waker;

bool sdl_open(int width, int height) {
    sdl = SdlDisplay{};
    sdl.headless = asked_for_headless();
    // On Windows SDL itself makes Alt+F4 a close request; the program's own Alt+F4
    // (keystroke recording) is to arrive as a key there. Elsewhere the window manager
    // usually takes Alt+F4 before we see it, and it comes as a close request: the quit
    // question is then asked, and recording stays reachable through -REC. Grabbing the
    // keyboard to keep it would also take Alt+Tab and every other desktop shortcut.
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "1");
    const bool narrowed = !std::getenv("SDL_VIDEODRIVER") && wayland_unreachable();
    if (narrowed) {
        std::string drivers = drivers_without_wayland();
        if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // The window system's text conversions (the UTF-8 title) follow the character type of
    // the C locale; in the plain "C" locale a title beyond ASCII would not arrive.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (!ctype || !std::strstr(ctype, "UTF-8")) std::setlocale(LC_CTYPE, "C.UTF-8");
    const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (narrowed) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (init != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreen = driver && (strcmp(driver, "dummy") == 0 || strcmp(driver, "offscreen") == 0);
    if (offscreen && !sdl.headless) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    (void)width;
    (void)height;
    Uint32 flags = SDL_WINDOW_RESIZABLE | (sdl.headless ? SDL_WINDOW_HIDDEN : 0);
    sdl.window = SDL_CreateWindow("KADRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  InitialWidth, InitialHeight, flags);
    if (!sdl.window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(sdl.window, 320, 240);
    set_window_icon(sdl.window);
    // Left to itself SDL would back the window surface with an OpenGL texture: tens of
    // megabytes and a slow start for a picture this small. The window system's own
    // surface (shared memory under X11) is enough; a driver without one (Wayland) gets
    // a renderer instead, headless runs need none.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.direct.usable = SDL_GetWindowSurface(sdl.window) != nullptr;
    if (sdl.direct.usable) x11_present::open(sdl.window);
    if (!sdl.direct.usable && !sdl.headless) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
        if (!sdl.renderer) {
            SDL_DestroyWindow(sdl.window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    SDL_StartTextInput();
    waker.start();
    sdl.opened_at = SDL_GetTicks();
    input().mouse_events_stick = false;
    return true;
}

void sdl_close() {
    waker.stop();
    x11_present::close();
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl = SdlDisplay{};
}

// The smallest rectangle of the framebuffer that differs from what was shown; w = 0 when
// nothing does. Rows are compared whole first, so an unchanged frame costs one memcmp.
SDL_Rect changed_area(const std::uint8_t* px, const std::uint8_t* was, int fw, int fh) {
    int x0 = fw, x1 = -1, y0 = -1, y1 = -1;
    for (int y = 0; y < fh; ++y) {
        const std::uint8_t* a = px + static_cast<size_t>(y) * fw;
        const std::uint8_t* b = was + static_cast<size_t>(y) * fw;
        if (std::memcmp(a, b, fw) == 0) continue;
        if (y0 < 0) y0 = y;
        y1 = y;
        int l = 0;
        while (a[l] == b[l]) ++l;
        int r = fw - 1;
        while (a[r] == b[r]) --r;
        if (l < x0) x0 = l;
        if (r > x1) x1 = r;
    }
    if (y0 < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Lays the picture out again when the surface is new (first frame, resize) or the
// framebuffer changed size. False when the window has no surface now.
SDL_Surface* surface_for(int fw, int fh) {
    SurfacePath& d = sdl.direct;
    SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
    if (!s) return nullptr;
    if (s != d.surface || s->w != d.w || s->h != d.h || fw != d.fw || fh != d.fh) d.whole = true;
    if (d.whole) {
        d.surface = s;
        d.w = s->w;
        d.h = s->h;
        d.fw = fw;
        d.fh = fh;
        d.picture = picture_rect(s->w, s->h);
        d.column_of.resize(d.picture.w > 0 ? d.picture.w : 0);
        d.row_of.resize(d.picture.h > 0 ? d.picture.h : 0);
        for (int x = 0; x < d.picture.w; ++x) d.column_of[x] = picture_source(x, d.picture.w, fw);
        for (int y = 0; y < d.picture.h; ++y) d.row_of[y] = picture_source(y, d.picture.h, fh);
    }
    return s;
}

template <typename Pixel>
void convert_row(const std::uint8_t* src, const int* column_of, int n, const Uint32* colours,
                 std::uint8_t* out) {
    Pixel* o = reinterpret_cast<Pixel*>(out);
    for (int i = 0; i < n; ++i) o[i] = static_cast<Pixel>(colours[src[column_of[i]] & 15]);
}

void convert_row_3(const std::uint8_t* src, const int* column_of, int n, const Uint32* colours,
                   std::uint8_t* out) {
    for (int i = 0; i < n; ++i, out += 3) {
        const Uint32 c = colours[src[column_of[i]] & 15];
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            out[0] = Uint8(c), out[1] = Uint8(c >> 8), out[2] = Uint8(c >> 16);
        } else {
            out[0] = Uint8(c >> 16), out[1] = Uint8(c >> 8), out[2] = Uint8(c);
        }
    }
}

// Draws the framebuffer area `src` into the surface; returns the window rectangle it
// covers (w = 0: none).
SDL_Rect draw_into_surface(SDL_Surface* s, const std::uint8_t* px, int fw, int fh,
                           const std::uint32_t rgb[16], SDL_Rect src) {
    const SurfacePath& d = sdl.direct;
    const SDL_Rect& p = d.picture;
    if (p.w <= 0 || p.h <= 0 || src.w <= 0 || src.h <= 0) return SDL_Rect{0, 0, 0, 0};
    // The picture columns whose source column lies in the area, the same for rows.
    const int x0 = std::min(picture_first(src.x, p.w, fw), p.w);
    const int x1 = std::min(picture_first(src.x + src.w, p.w, fw), p.w);
    const int y0 = std::min(picture_first(src.y, p.h, fh), p.h);
    const int y1 = std::min(picture_first(src.y + src.h, p.h, fh), p.h);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = SDL_MapRGB(s->format, Uint8(rgb[i] >> 16), Uint8(rgb[i] >> 8), Uint8(rgb[i]));
    const int bpp = s->format->BytesPerPixel;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return SDL_Rect{0, 0, 0, 0};
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    const size_t bytes = static_cast<size_t>(x1 - x0) * bpp;
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = base + static_cast<size_t>(p.y + y) * s->pitch +
                            static_cast<size_t>(p.x + x0) * bpp;
        if (y > y0 && d.row_of[y] == d.row_of[y - 1]) {
            std::memcpy(out, out - s->pitch, bytes);  // the same source row again
            continue;
        }
        const std::uint8_t* row = px + static_cast<size_t>(d.row_of[y]) * fw;
        const int* cols = d.column_of.data() + x0;
        switch (bpp) {
        case 4: convert_row<Uint32>(row, cols, x1 - x0, colours, out); break;
        case 3: convert_row_3(row, cols, x1 - x0, colours, out); break;
        case 2: convert_row<Uint16>(row, cols, x1 - x0, colours, out); break;
        default: convert_row<Uint8>(row, cols, x1 - x0, colours, out); break;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return SDL_Rect{p.x + x0, p.y + y0, x1 - x0, y1 - y0};
}

void present_surface(bool force, const std::uint8_t* px, int fw, int fh,
                     const std::uint32_t rgb[16], SDL_Rect area) {
    SDL_Surface* s = surface_for(fw, fh);
    if (!s) return;
    SurfacePath& d = sdl.direct;
    if (d.whole) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        area = SDL_Rect{0, 0, fw, fh};
    }
    SDL_Rect shown = draw_into_surface(s, px, fw, fh, rgb, area);
    // A small change (the caret, a typed character) goes without a wait for the window
    // system where it can; a larger one is cheaper through SDL's shared memory.
    constexpr long SmallArea = 1 << 16;
    if (force || d.whole)
        SDL_UpdateWindowSurface(sdl.window);
    else if (shown.w > 0 && !(long(shown.w) * shown.h <= SmallArea && x11_present::put(s, shown)))
        SDL_UpdateWindowSurfaceRects(sdl.window, &shown, 1);
    d.whole = false;
}

void present_renderer(const std::uint8_t* px, int fw, int fh, const std::uint32_t rgb[16],
                      SDL_Rect area) {
    if (!sdl.texture || sdl.texture_w != fw || sdl.texture_h != fh) {
        if (sdl.texture) SDL_DestroyTexture(sdl.texture);
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, fw, fh);
        if (!sdl.texture) return;
        SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeNearest);
        sdl.texture_w = fw;
        sdl.texture_h = fh;
        sdl.rgb.assign(static_cast<size_t>(fw) * fh, 0);
        area = SDL_Rect{0, 0, fw, fh};
    }
    if (area.w > 0) {
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                const size_t i = static_cast<size_t>(y) * fw + x;
                sdl.rgb[i] = 0xFF000000u | rgb[px[i] & 15];
            }
        SDL_UpdateTexture(sdl.texture, &area, sdl.rgb.data() + static_cast<size_t>(area.y) * fw + area.x,
                          fw * 4);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
    SDL_Rect dst = picture_rect(ow, oh);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &dst);
    SDL_RenderPresent(sdl.renderer);
}

// force: the window needs its picture again (exposed, resized) even if nothing changed.
void present_frame(bool force) {
    if (!sdl.direct.usable && !sdl.renderer) return;
    const int fw = gfx::screen_width(), fh = gfx::screen_height();
    const std::uint8_t* px = gfx::pixels();
    if (fw <= 0 || fh <= 0 || !px) return;
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i) & 0xFFFFFFu;
    const size_t n = static_cast<size_t>(fw) * fh;
    SDL_Rect area{0, 0, fw, fh};
    if (sdl.shown.size() == n && sdl.shown_w == fw &&
        std::memcmp(sdl.shown_colours, rgb, sizeof rgb) == 0)
        area = changed_area(px, sdl.shown.data(), fw, fh);
    // `whole` belongs to the surface path: the renderer never clears it, and reading it
    // there would present every unchanged frame again.
    if (area.w == 0 && !force && !(sdl.direct.usable && sdl.direct.whole)) return;
    if (area.w > 0) {
        sdl.shown.resize(n);
        for (int y = area.y; y < area.y + area.h; ++y) {
            const size_t at = static_cast<size_t>(y) * fw + area.x;
            std::memcpy(sdl.shown.data() + at, px + at, area.w);
        }
        sdl.shown_w = fw;
        std::memcpy(sdl.shown_colours, rgb, sizeof rgb);
    }
    if (sdl.direct.usable)
        present_surface(force, px, fw, fh, rgb, area);
    else
        present_renderer(px, fw, fh, rgb, area);
}

void sdl_present() { present_frame(false); }

// A new size means a new surface and new bars; an exposed window has lost its picture.
void window_event(const SDL_WindowEvent& w, Input& in) {
    if (w.event == SDL_WINDOWEVENT_CLOSE)
        in.quit = true;
    else if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        sdl.direct.whole = true;
        present_frame(true);
    } else if (w.event == SDL_WINDOWEVENT_EXPOSED) {
        present_frame(true);
    }
}

// The text of a key already queued by its code is dropped, so it does not arrive twice.
void text_input(const SDL_TextInputEvent& t, Input& in) {
    if (sdl.swallow_text) {
        sdl.swallow_text = false;
        return;
    }
    unsigned char chars[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int n = utf8_to_cp437(t.text, chars, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < n; ++i) in.key_bytes.push_back(chars[i]);
}

// One notch a queued step. Shift turns the wheel sideways, as desktop programs do: down
// goes right.
void wheel(const SDL_MouseWheelEvent& w, Input& in) {
    const bool flipped = w.direction == SDL_MOUSEWHEEL_FLIPPED;
    int dx = flipped ? -w.x : w.x, dy = flipped ? -w.y : w.y;
    if (SDL_GetModState() & KMOD_SHIFT) {
        dx = -dy;
        dy = 0;
    }
    for (int i = 0; i < std::abs(dy); ++i) in.wheel.push_back(dy > 0 ? WheelUp : WheelDown);
    for (int i = 0; i < std::abs(dx); ++i) in.wheel.push_back(dx > 0 ? WheelRight : WheelLeft);
}

// Any button moves the pointer; only the left and right ones are events the program sees.
void mouse_button(const SDL_MouseButtonEvent& b, bool down, Input& in) {
    to_framebuffer(b.x, b.y, in.live.x, in.live.y);
    if (b.button == SDL_BUTTON_LEFT)
        in.live.left = down;
    else if (b.button == SDL_BUTTON_RIGHT)
        in.live.right = down;
    else
        return;
    // Kept in order so a click between two polls is not lost.
    in.mouse_events.push_back(in.live);
}

void handle(const SDL_Event& e) {
    Input& in = input();
    switch (e.type) {
    case SDL_QUIT:
        in.quit = true;
        break;
    case SDL_WINDOWEVENT:
        window_event(e.window, in);
        break;
    case SDL_KEYDOWN: {
        int code = map_key_down(e.key.keysym.sym, e.key.keysym.mod);
        sdl.swallow_text = code != 0;
        queue_key_code(code);
        break;
    }
    case SDL_KEYUP:
        // A key's own text comes before its release; text after that was typed apart
        // from it (an input method, a compose sequence) and is kept.
        sdl.swallow_text = false;
        break;
    case SDL_TEXTINPUT:
        text_input(e.text, in);
        break;
    case SDL_MOUSEMOTION:
        to_framebuffer(e.motion.x, e.motion.y, in.live.x, in.live.y);
        break;
    case SDL_MOUSEWHEEL:
        wheel(e.wheel, in);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouse_button(e.button, e.type == SDL_MOUSEBUTTONDOWN, in);
        break;
    default:
        break;
    }
}

void sdl_pump(int timeout_ms) {
    SDL_Event e;
    if (timeout_ms > 0) {
        if (SDL_WaitEventTimeout(&e, timeout_ms)) handle(e);
    }
    while (SDL_PollEvent(&e)) handle(e);
}

void sdl_set_title(const char* utf8) {
    if (sdl.window) SDL_SetWindowTitle(sdl.window, utf8);
}

long sdl_now() { return static_cast<long>(SDL_GetTicks() - sdl.opened_at); }

void sdl_wake() { waker.wake(); }

// Headless, nobody can type: once everything has been read, waiting would never end.
bool sdl_dry() {
    const Input& in = input();
    return sdl.headless && in.key_bytes.empty() && in.mouse_events.empty() && in.wheel.empty();
}

}  // namespace

const BackendOps SdlOps = {sdl_open, sdl_close, sdl_present,   sdl_pump,
                           sdl_now,  sdl_dry,   sdl_set_title, sdl_wake};

}  // namespace display

// The SDL2 window: the framebuffer goes to a texture that is scaled (nearest neighbour)
// into the largest 4:3 rectangle of the window, black bars around it. Input events are
// turned into console key bytes and mouse states for the display layer's queues.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/display.h"
#include "platform/display_backend.h"
#include "platform/display_keymap.h"
#include "platform/gfx.h"

namespace display {

namespace {

constexpr int InitialWidth = 800;  // 4:3
constexpr int InitialHeight = 600;

struct SdlDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    std::vector<Uint32> rgb;
    // What was shown last, so that an unchanged frame is not uploaded again: the
    // program presents between polls to show the caret blinking.
    std::vector<std::uint8_t> shown;
    Uint32 shown_colours[16] = {};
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
    x = (wx - r.x) * fw / r.w;
    y = (wy - r.y) * fh / r.h;
    x = x < 0 ? 0 : (x >= fw ? fw - 1 : x);
    y = y < 0 ? 0 : (y >= fh ? fh - 1 : y);
}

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
    if (!sdl.headless) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
        if (!sdl.renderer) {
            SDL_DestroyWindow(sdl.window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
    }
    SDL_StartTextInput();
    sdl.opened_at = SDL_GetTicks();
    input().mouse_events_stick = false;
    return true;
}

void sdl_close() {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl = SdlDisplay{};
}

void present_frame(bool force) {
    if (!sdl.renderer) return;
    int fw = gfx::screen_width(), fh = gfx::screen_height();
    const std::uint8_t* px = gfx::pixels();
    if (fw <= 0 || fh <= 0 || !px) return;
    if (!sdl.texture || sdl.texture_w != fw || sdl.texture_h != fh) {
        if (sdl.texture) SDL_DestroyTexture(sdl.texture);
        sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, fw, fh);
        if (!sdl.texture) return;
        SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeNearest);
        sdl.texture_w = fw;
        sdl.texture_h = fh;
        sdl.rgb.assign(static_cast<size_t>(fw) * fh, 0);
    }
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | gfx::palette_rgb(i);
    const size_t n = static_cast<size_t>(fw) * fh;
    if (!force && sdl.shown.size() == n && std::memcmp(sdl.shown.data(), px, n) == 0 &&
        std::memcmp(sdl.shown_colours, colours, sizeof colours) == 0)
        return;
    sdl.shown.assign(px, px + n);
    std::memcpy(sdl.shown_colours, colours, sizeof colours);
    for (size_t i = 0; i < n; ++i) sdl.rgb[i] = colours[px[i] & 15];
    SDL_UpdateTexture(sdl.texture, nullptr, sdl.rgb.data(), fw * 4);

    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl.renderer, &ow, &oh);
    SDL_Rect dst = picture_rect(ow, oh);
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &dst);
    SDL_RenderPresent(sdl.renderer);
}

void sdl_present() { present_frame(false); }

void handle(const SDL_Event& e) {
    Input& in = input();
    switch (e.type) {
    case SDL_QUIT:
        in.quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            in.quit = true;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            present_frame(true);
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
    case SDL_TEXTINPUT: {
        if (sdl.swallow_text) {
            sdl.swallow_text = false;
            break;
        }
        unsigned char chars[SDL_TEXTINPUTEVENT_TEXT_SIZE];
        int n = utf8_to_cp437(e.text.text, chars, SDL_TEXTINPUTEVENT_TEXT_SIZE);
        for (int i = 0; i < n; ++i) in.key_bytes.push_back(chars[i]);
        break;
    }
    case SDL_MOUSEMOTION:
        to_framebuffer(e.motion.x, e.motion.y, in.live.x, in.live.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        to_framebuffer(e.button.x, e.button.y, in.live.x, in.live.y);
        if (e.button.button == SDL_BUTTON_LEFT)
            in.live.left = down;
        else if (e.button.button == SDL_BUTTON_RIGHT)
            in.live.right = down;
        else
            break;
        // Kept in order so a click between two polls is not lost.
        in.mouse_events.push_back(in.live);
        break;
    }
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

long sdl_now() { return static_cast<long>(SDL_GetTicks() - sdl.opened_at); }

// Headless, nobody can type: once everything has been read, waiting would never end.
bool sdl_dry() {
    const Input& in = input();
    return sdl.headless && in.key_bytes.empty() && in.mouse_events.empty();
}

}  // namespace

const BackendOps SdlOps = {sdl_open, sdl_close, sdl_present, sdl_pump, sdl_now, sdl_dry};

}  // namespace display

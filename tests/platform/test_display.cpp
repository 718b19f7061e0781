// Display backends: the scripted queues and clock, the window backend headless, and the
// refusal of a display nobody can see.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gfx.h"

namespace {

struct ScriptedDisplay : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(display::open(display::Backend::Scripted, 640, 350));
        scripted::reset();
    }
    void TearDown() override { display::close(); }
};

TEST_F(ScriptedDisplay, KeysArriveAsConsoleBytes) {
    scripted::push_key('a');
    scripted::push_key(1068);  // F10: 0 then its scan code
    scripted::push_key(0x84);  // ä
    const int expected[] = {'a', 0, 68, 0x84};
    for (int b : expected) {
        ASSERT_TRUE(display::key_waiting());
        EXPECT_EQ(display::read_key_byte(), b);
    }
    EXPECT_FALSE(display::key_waiting());
    EXPECT_TRUE(display::input_dry());
}

TEST_F(ScriptedDisplay, QueuedMouseStatesAreSeenOncePerPollAndStay) {
    scripted::set_mouse(5, 6, false, false);
    scripted::push_mouse(10, 20, true, false);
    scripted::push_mouse(11, 21, false, true);
    int x, y;
    bool l, r;
    display::mouse_state(x, y, l, r);
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{10, 20, true, false}));
    display::mouse_state(x, y, l, r);
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{11, 21, false, true}));
    display::mouse_state(x, y, l, r);  // the last queued state stays
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{11, 21, false, true}));
}

TEST_F(ScriptedDisplay, WithoutMouseDriverStateReadsZero) {
    scripted::set_mouse_present(false);
    scripted::set_mouse(30, 40, true, true);
    int x = -1, y = -1;
    bool l = true, r = true;
    display::mouse_state(x, y, l, r);
    EXPECT_FALSE(display::mouse_present());
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{0, 0, false, false}));
}

TEST_F(ScriptedDisplay, DelayPresentsAndAdvancesTheClock) {
    EXPECT_EQ(timer::ticks(), 0);
    timer::delay_ms(1000);
    EXPECT_EQ(scripted::present_count(), 1);
    EXPECT_EQ(display::now_ms(), 1000);
    EXPECT_EQ(timer::ticks(), 18);  // 18.2 a second, whole ticks
    timer::delay_ms(100);
    EXPECT_EQ(timer::ticks(), 20);  // 1.1 s
}

// The first millisecond of each tick, against the clock read millisecond by millisecond.
TEST_F(ScriptedDisplay, EachTickIsFirstReachedWhereTheClockSaysSo) {
    long tick = 0;
    for (long ms = 0; ms <= 60000; ++ms) {
        for (; tick <= timer::ticks(); ++tick) ASSERT_EQ(timer::ms_at_tick(tick), ms) << tick;
        timer::delay_ms(1);
    }
}

// Along one axis of the scaled picture, by walking it: the framebuffer index under each
// picture index's centre, and for each framebuffer index the first picture index at or
// past it.
TEST(PictureScale, EveryIndexAgainstAWalkOfTheAxis) {
    for (int source : {350, 348, 640, 720, 201}) {
        for (int picture = 1; picture <= 1300; ++picture) {
            int at = 0;
            for (int source_at = 0; source_at <= source; ++source_at) {
                while (int((at + 0.5) * source / picture) < source_at) ++at;
                ASSERT_EQ(display::picture_first(source_at, picture, source), at)
                    << source_at << " of " << source << " in " << picture;
            }
            for (int i = 0; i < picture; ++i)
                ASSERT_EQ(display::picture_source(i, picture, source), int((i + 0.5) * source / picture))
                    << i << " of " << picture << " from " << source;
        }
    }
}

TEST_F(ScriptedDisplay, CloseRequestIsClearedOnRead) {
    EXPECT_FALSE(display::quit_requested());
    scripted::request_quit();
    EXPECT_TRUE(display::quit_requested());
    EXPECT_FALSE(display::quit_requested());
}

// Runs the window backend with SDL_VIDEODRIVER set to `driver` (nullptr: unset, and no
// display server either) and reports whether it opened. What it wrote on stderr goes
// to `noise` when given.
bool opens_with(const char* driver, std::string* noise = nullptr) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                           "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
    if (driver) {
        setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
        for (const char* n : names) unsetenv(n);
    }
    std::fflush(stderr);
    const int err = dup(2);
    std::FILE* capture = std::tmpfile();
    if (capture) dup2(fileno(capture), 2);
    bool ok = display::open(display::Backend::Sdl, 640, 350);
    if (ok) display::close();
    std::fflush(stderr);
    dup2(err, 2);
    ::close(err);
    if (capture) {
        std::rewind(capture);
        std::string text;
        for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
        std::fclose(capture);
        if (noise) *noise = text;
    }
    for (const auto& [n, v] : saved) {
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
    return ok;
}

TEST(SdlDisplay, HeadlessOnlyWhenAskedForByName) {
    EXPECT_TRUE(opens_with("dummy"));
    EXPECT_TRUE(opens_with("offscreen"));
    // SDL would fall back to its off-screen driver here; nobody could type, so no.
    // And finding no display is quiet: start-up prints its own message.
    std::string noise;
    EXPECT_FALSE(opens_with(nullptr, &noise));
    EXPECT_EQ(noise, "");
}

TEST(SdlDisplay, HeadlessRunPresentsAndNeverWaitsForInputThatCannotCome) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gfx::init_screen(640, 350);
    ASSERT_TRUE(display::open(display::Backend::Sdl, 640, 350));
    display::present();
    EXPECT_FALSE(display::key_waiting());
    EXPECT_TRUE(display::input_dry());
    EXPECT_EQ(display::read_key_byte(), 0);  // answers instead of blocking
    long before = display::now_ms();
    timer::delay_ms(30);
    EXPECT_GE(display::now_ms() - before, 30);
    display::close();
}

// Events as the window system sends them, pushed into SDL's own queue.
struct SdlEvents : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        gfx::init_screen(640, 350);
        ASSERT_TRUE(display::open(display::Backend::Sdl, 640, 350));
    }
    void TearDown() override { display::close(); }

    static void key(int sym, int mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = static_cast<Uint16>(mod);
        SDL_PushEvent(&e);
    }
    static void key_up(int sym) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        SDL_PushEvent(&e);
    }
    static void button(int x, int y, int which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(which);
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static std::string bytes() {
        std::string s;
        while (display::key_waiting()) s += static_cast<char>(display::read_key_byte());
        return s;
    }
};

// A signal handler's wake ends the wait for events at once, however long it was to last,
// and as often as it comes.
TEST_F(SdlEvents, AWakeFromASignalHandlerEndsTheWaitAtOnce) {
    static volatile std::sig_atomic_t woke = 0;
    struct sigaction wake {}, before {};
    wake.sa_handler = [](int) {
        display::wake();
        woke = 1;
    };
    sigemptyset(&wake.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &wake, &before), 0);
    for (int round = 0; round < 3; ++round) {
        woke = 0;
        std::thread signaller([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(getpid(), SIGUSR1);
        });
        const auto start = std::chrono::steady_clock::now();
        while (!woke) display::wait_event(10000);
        const auto waited = std::chrono::steady_clock::now() - start;
        signaller.join();
        EXPECT_LT(waited, std::chrono::seconds(3)) << round;
    }
    sigaction(SIGUSR1, &before, nullptr);
}

TEST_F(SdlEvents, EachKeyArrivesOnce) {
    key(SDLK_a, 0);  // a character: its press gives nothing, its text gives it
    text("a");
    key(SDLK_x, KMOD_LALT);  // Alt+X: the press gives the code, the text is dropped
    text("x");
    key(SDLK_RETURN, 0);  // no text follows Enter
    key(SDLK_b, 0);
    text("b");
    key(SDLK_F10, 0);
    key(SDLK_c, KMOD_LCTRL);
    key(0xE4, 0);  // ä on its own key of a Nordic layout
    text("\xC3\xA4");
    EXPECT_EQ(bytes(), std::string("a\0\x2D\rb\0\x44\x03\x84", 9));
}

TEST_F(SdlEvents, TextWithoutAKeyPressIsKeptAfterAKeyThatGaveACode) {
    // Input methods, compose sequences and keys the window system has no key symbol for
    // deliver text alone; after F2 has been released it is not F2's text.
    key(SDLK_F2, 0);
    key_up(SDLK_F2);
    text("\xC3\xA4");
    key(SDLK_RETURN, 0);
    key_up(SDLK_RETURN);
    text("\xC3\xA5");
    EXPECT_EQ(bytes(), std::string("\0\x3C\x84\r\x86", 5));
}

TEST_F(SdlEvents, MouseMapsToFramebufferPixelsAndKeepsEveryClick) {
    // The 4:3 window is filled by the picture: its centre is the framebuffer's centre.
    button(400, 300, SDL_BUTTON_LEFT, true);
    button(799, 599, SDL_BUTTON_LEFT, false);  // released before anyone polled
    int x, y;
    bool l, r;
    display::mouse_state(x, y, l, r);
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{320, 175, true, false}));
    display::mouse_state(x, y, l, r);
    EXPECT_EQ((std::tuple{x, y, l, r}), (std::tuple{639, 349, false, false}));
}

// A wheel event gives one notch for each step, the vertical ones first; a flipped wheel
// turns the other way, and Shift turns a vertical wheel sideways, down to the right.
TEST_F(SdlEvents, WheelStepsArriveAsNotches) {
    using display::Wheel;
    struct Case {
        int x, y;
        bool flipped, shift;
        std::vector<Wheel> notches;
    } cases[] = {
        {0, 1, false, false, {display::WheelUp}},
        {0, -2, false, false, {display::WheelDown, display::WheelDown}},
        {0, 1, true, false, {display::WheelDown}},
        {2, 0, false, false, {display::WheelRight, display::WheelRight}},
        {-1, 0, true, false, {display::WheelRight}},
        {1, 1, false, false, {display::WheelUp, display::WheelRight}},
        {0, -1, false, true, {display::WheelRight}},
        {0, 1, false, true, {display::WheelLeft}},
        {0, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.flipped ? " flipped" : "") +
                     (c.shift ? " shift" : ""));
        SDL_SetModState(c.shift ? KMOD_LSHIFT : KMOD_NONE);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = c.x;
        e.wheel.y = c.y;
        e.wheel.direction = c.flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        display::wait_event(0);
        std::vector<Wheel> got;
        for (Wheel w; (w = display::take_wheel()) != display::WheelNone;) got.push_back(w);
        EXPECT_EQ(got, c.notches);
    }
    SDL_SetModState(KMOD_NONE);
}

TEST_F(SdlEvents, CloseButtonIsAQuitRequest) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(display::quit_requested());
    EXPECT_FALSE(display::quit_requested());
}

// The picture in the window itself (the dummy driver gives the window a surface in
// memory): nearest-neighbour scaling into the 4:3 rectangle, black bars, and the pixel
// seen under the pointer being the one a click reports.
struct SdlPicture : SdlEvents {
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 100; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    static std::uint32_t shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window());
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        Uint32 v = 0;
        std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }
    // Neighbours differ and the pattern does not repeat within a few pixels, so a
    // mapping off by a pixel or more shows.
    static void draw_pattern(int salt) {
        std::vector<std::uint8_t> img(640 * 350);
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) img[y * 640 + x] = std::uint8_t((x * 5 + y * 11 + x / 3 + salt) % 16);
        gfx::set_viewport(0, 0, 639, 349, true);
        gfx::put_image(0, 0, 640, 350, img.data());
    }
    static std::uint32_t framebuffer_rgb(int x, int y) {
        return gfx::palette_rgb(gfx::pixels()[y * 640 + x]) & 0xFFFFFF;
    }
    static void resize(int w, int h) {
        SDL_SetWindowSize(window(), w, h);
        display::key_waiting();  // takes the resize in
        display::present();
    }
    // The source pixel under the centre of picture pixel i of n (of m source pixels).
    static int centre(int i, int n, int m) { return int((i + 0.5) * m / n); }
    // Every window pixel against the framebuffer pixel it scales from (inside the 4:3
    // rectangle) or black (outside); returns the first mismatch as text.
    static std::string mismatch(int w, int h) {
        const int pw = w * 3 > h * 4 ? h * 4 / 3 : w, ph = w * 3 > h * 4 ? h : w * 3 / 4;
        const int px = (w - pw) / 2, py = (h - ph) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= px && x < px + pw && y >= py && y < py + ph;
                const std::uint32_t want =
                    inside ? framebuffer_rgb(centre(x - px, pw, 640), centre(y - py, ph, 350)) : 0;
                if (shown(x, y) != want)
                    return std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x) +
                           "," + std::to_string(y);
            }
        return "";
    }
};

TEST_F(SdlPicture, ScaledExactlyIntoTheFourByThreeRectangleAtEverySize) {
    draw_pattern(0);
    display::present();
    const int sizes[][2] = {{800, 600}, {1000, 600}, {640, 700}, {333, 251}, {1280, 960}};
    for (const auto& size : sizes) {
        resize(size[0], size[1]);
        EXPECT_EQ(mismatch(size[0], size[1]), "");
    }
}

// At every size, bars at the sides or above and below, and a picture smaller than the
// framebuffer: the pixel a pointer reports is the one under its centre, as drawn.
TEST_F(SdlPicture, PointerReportsThePixelShownUnderIt) {
    draw_pattern(3);
    const int sizes[][2] = {{1000, 640}, {800, 600}, {640, 700}, {333, 251}, {1280, 960}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        resize(w, h);
        const int pw = w * 3 > h * 4 ? h * 4 / 3 : w, ph = w * 3 > h * 4 ? h : w * 3 / 4;
        const int px = (w - pw) / 2, py = (h - ph) / 2;
        const int step = w > 700 ? 3 : 1;
        for (int wy = py; wy < py + ph; wy += step)
            for (int wx = px; wx < px + pw; wx += step) {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.x = wx;
                e.motion.y = wy;
                SDL_PushEvent(&e);
                int x, y;
                bool l, r;
                display::mouse_state(x, y, l, r);
                ASSERT_EQ(x, centre(wx - px, pw, 640)) << w << "x" << h << " at " << wx << "," << wy;
                ASSERT_EQ(y, centre(wy - py, ph, 350)) << w << "x" << h << " at " << wx << "," << wy;
                ASSERT_EQ(shown(wx, wy), framebuffer_rgb(x, y)) << w << "x" << h << " at " << wx << "," << wy;
            }
    }
}

TEST_F(SdlPicture, OnlyWhatChangedIsDrawnAgainAndAPaletteChangeRedrawsAll) {
    draw_pattern(5);
    resize(800, 600);
    ASSERT_EQ(mismatch(800, 600), "");
    // A mark in the window far from the change below stays: that part is not drawn again.
    SDL_Surface* s = SDL_GetWindowSurface(window());
    const Uint32 mark = SDL_MapRGB(s->format, 1, 2, 3);
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + 500 * s->pitch + 700 * 4, &mark, 4);
    gfx::set_colour(15);
    gfx::set_fill_style(1, 15);
    gfx::bar(10, 10, 17, 17);  // a caret-sized change
    display::present();
    EXPECT_EQ(shown(700, 500), 0x010203u);
    for (int y = 10 * 600 / 350; y < 18 * 600 / 350; ++y)
        for (int x = 13; x < 22; ++x) ASSERT_EQ(shown(x, y), framebuffer_rgb(centre(x, 800, 640), centre(y, 600, 350)));
    // Nothing changed: nothing is drawn.
    display::present();
    EXPECT_EQ(shown(700, 500), 0x010203u);
    // The same indices in other colours: everything is drawn again.
    const int old = gfx::palette_entry(3);
    gfx::set_palette(3, old == 63 ? 0 : 63);
    display::present();
    EXPECT_EQ(mismatch(800, 600), "");
    gfx::set_palette(3, old);
}

}  // namespace

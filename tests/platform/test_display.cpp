// Display backends: the scripted queues and clock, the window backend headless, and the
// refusal of a display nobody can see.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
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

TEST_F(SdlEvents, CloseButtonIsAQuitRequest) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(display::quit_requested());
    EXPECT_FALSE(display::quit_requested());
}

}  // namespace

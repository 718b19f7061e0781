// The real program in a real X window: a private Xvfb server on a display it picks
// itself (-displayfd, so that parallel tests never share one), xdotool for the mouse and
// the keys, and what the window carries (title, properties).
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace xwindow {

bool have(const char* program);  // on PATH

struct XRun {
    std::string display;  // ":N" once the server runs
    pid_t server = -1, program = -1;
    std::string window;   // its id, once found
    int width = 0, height = 0;

    XRun() = default;
    XRun(const XRun&) = delete;
    XRun& operator=(const XRun&) = delete;
    ~XRun();  // ends the program and the server (by their ids)

    bool start_server();
    // Starts the program in `dir` and waits for its window (class "kadro"); false when
    // none appeared.
    bool start_program(const std::vector<std::string>& args, const std::string& dir);
    // Waits for the program to end; its exit status, -1 when it did not end in time.
    int wait_exit(int timeout_ms = 5000);

    std::string x(const std::string& xdotool_args) const;  // xdotool's output
    std::string property(const std::string& name) const;   // "NAME=n, n, ...": 32-bit numbers
    std::string title() const;  // _NET_WM_NAME, the UTF-8 title

    // At the program's framebuffer pixel (fx, fy) of its 640x350 screen, shown 4:3 and
    // centred in the window.
    void move(int fx, int fy) const;
    void click(int fx, int fy) const;
    void wheel(int fx, int fy, bool down, int notches) const;
    void keys(const std::string& names) const;  // xdotool key names
};

}  // namespace xwindow

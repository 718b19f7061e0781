/*
 * Drives a program in its own X server from outside: processes are started by fork and exec, while
 * pointer, keys and window queries go through shell commands whose output is read back.
 * start_server has to succeed first, because it sets the display that the program and the later
 * commands use. start_program then finds the window id and size on which the pointer and key
 * methods depend. The pointer methods turn framebuffer pixels into window pixels and sleep
 * afterwards, since the program handles its input in another process.
 */
#include "support/xwindow.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xwindow {
namespace {

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Descriptors other than 0..2 are inherited as they are (Xvfb's -displayfd).
pid_t spawn(const std::vector<std::string>& args, const std::string& dir, const std::string& display) {
    // The child leaves by _exit when something fails, so it does not run the test process's exit
    // handlers or flush its copied stdio buffers.
    const pid_t pid = fork();
    if (pid == 0) {
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        const int null_fd = open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            dup2(null_fd, 0);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        // The X and D-Bus client libraries keep allocations until the process ends; under a
        // sanitizer build they would count as leaks of the program.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Appended to options already set: "a=1" becomes "a=1:detect_leaks=0", an unset variable
        // gives "detect_leaks=0" alone.
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Ends a child it started (by its id) and reaps it.
void stop(pid_t pid) {
    // A pid of -1 means not started or already reaped; kill(-1) would signal every process the
    // user may signal.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // 50 tries of 20 ms give about a second to end in order before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        sleep_ms(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string run_output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace

bool have(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The program ends first, while its display still exists.
XRun::~XRun() {
    stop(program);
    stop(server);
}

bool XRun::start_server() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // The child inherits the pipe's write end under the same number. The parent closes its own
    // copy afterwards, so read reports end of file if the server dies early.
    server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"},
                   "", "");
    ::close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may arrive in pieces, so only the newline shows that it is complete; the wait is
    // about 10 seconds at most.
    for (int waited = 0; waited < 10000 && number.find('\n') == std::string::npos; waited += 50) {
        if (poll(&p, 1, 50) <= 0) continue;
        char c[16];
        const ssize_t n = read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, std::size_t(n));
    }
    ::close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) return false;
    display = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool XRun::start_program(const std::vector<std::string>& args, const std::string& dir) {
    program = spawn(args, dir, display);
    for (int i = 0; i < 100 && window.empty(); ++i) {
        sleep_ms(50);
        const std::string w = x("search --classname kadro");
        // Several windows may match, one id per line; the first is kept.
        if (!w.empty()) window = w.substr(0, w.find('\n'));
    }
    if (window.empty()) return false;
    const std::string geometry = x("getwindowgeometry " + window);
    const auto at = geometry.find("Geometry:");
    return at != std::string::npos &&
           std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) == 2;
}

int XRun::wait_exit(int timeout_ms) {
    int status = 0;
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (waitpid(program, &status, WNOHANG) == program) {
            // Forgetting the reaped id keeps the destructor from signalling a process that has
            // since been given the same number.
            program = -1;
            // Death by a signal is reported as the shell does it: SIGTERM (15) gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        sleep_ms(50);
    }
    return -1;
}

std::string XRun::x(const std::string& args) const {
    return run_output("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

std::string XRun::property(const std::string& name) const {
    // As numbers: xprop would draw an icon as a picture.
    return run_output("DISPLAY=" + display + " xprop -id " + window + " -notype -f " + name +
                      " 32c '=$0+\\n' " + name + " 2>/dev/null");
}

std::string XRun::title() const {
    // What desktops show: the UTF-8 name, "_NET_WM_NAME = "...""
    const std::string line = run_output("DISPLAY=" + display + " xprop -id " + window +
                                        " -notype _NET_WM_NAME 2>/dev/null");
    const auto first = line.find('"'), last = line.rfind('"');
    return first == std::string::npos || last <= first ? "" : line.substr(first + 1, last - first - 1);
}

void XRun::move(int fx, int fy) const {
    // The largest 4:3 picture that fits: a 1000x600 window would need height 750, so it becomes
    // 800x600 with 100 pixels free on each side.
    int pw = width, ph = width * 3 / 4;
    if (ph > height) {
        ph = height;
        pw = height * 4 / 3;
    }
    // Adding 0.5 aims at the middle of the framebuffer pixel, so rounding down cannot land on its
    // neighbour.
    const int wx = (width - pw) / 2 + int((fx + 0.5) * pw / 640);
    const int wy = (height - ph) / 2 + int((fy + 0.5) * ph / 350);
    x("mousemove --window " + window + " " + std::to_string(wx) + " " + std::to_string(wy));
    sleep_ms(150);
}

void XRun::click(int fx, int fy) const {
    move(fx, fy);
    x("click --window " + window + " 1");
    sleep_ms(250);
}

void XRun::wheel(int fx, int fy, bool down, int notches) const {
    move(fx, fy);
    // X reports the wheel as buttons 4 (up) and 5 (down).
    x("click --window " + window + " --repeat " + std::to_string(notches) + " --delay 60 " +
      (down ? "5" : "4"));
    sleep_ms(300);
}

void XRun::keys(const std::string& names) const {
    x("key --window " + window + " --delay 150 " + names);
    sleep_ms(300);
}

}  // namespace xwindow

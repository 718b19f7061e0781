// Whole-program runs of the kadro binary for tests: a temporary working directory with
// its own files, and a run with a time limit so that a program waiting for keys fails
// the test instead of hanging it.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// A temporary directory that is removed again with everything in it.
struct Sandbox {
    std::string dir;

    // kd_cnf: content of the configuration file to put there (nullptr: none).
    explicit Sandbox(const char* kd_cnf = nullptr);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    std::string path(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;  // bytes as given
    std::string read(const std::string& name) const;   // "" when missing
    bool exists(const std::string& name) const;
};

struct RunOptions {
    // SDL_VIDEODRIVER for the child; nullptr leaves it unset (and clears DISPLAY and
    // WAYLAND_DISPLAY, so that no display can be found).
    const char* video_driver = "dummy";
    int timeout_ms = 20000;
    // The child runs without LC_ALL, LC_MESSAGES and LANG (English), then with these
    // "NAME=value" settings.
    std::vector<std::string> env;
};

struct Result {
    int exit_code = -1;     // -1 when killed or not started
    bool timed_out = false;
    std::string out, err;
};

// Runs `program` in the sandbox directory with the arguments, standard input empty.
Result run_program(const char* program, const Sandbox& box, const std::vector<std::string>& args,
                   RunOptions options = {});

#ifdef KADRO_BINARY
// The kadro binary of this build (the macro is defined for each test program).
inline Result run(const Sandbox& box, const std::vector<std::string>& args,
                  RunOptions options = {}) {
    return run_program(KADRO_BINARY, box, args, options);
}
#endif

}  // namespace e2e

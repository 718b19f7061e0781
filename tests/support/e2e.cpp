/*
 * Runs a program as a child process inside a temporary directory and collects its output. Sandbox
 * makes the directory, and its file methods resolve names against it. run_program forks, enters
 * that directory in the child and execs there, while the parent drains two pipes and then reaps
 * the child. One deadline covers both waits, so a child that closes its output but keeps running
 * is still stopped.
 */
#include "e2e.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

Sandbox::Sandbox(const char* kd_cnf) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/kadro-e2e-XXXXXX";
    char* d = mkdtemp(tmpl);
    // Without its own directory every path below would name a file in "/".
    if (!d) {
        std::perror("mkdtemp");
        std::abort();
    }
    dir = d;
    if (kd_cnf) write("kd.cnf", kd_cnf);
}

Sandbox::~Sandbox() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

std::string Sandbox::path(const std::string& name) const { return dir + "/" + name; }

void Sandbox::write(const std::string& name, const std::string& content) const {
    std::ofstream f(path(name), std::ios::binary);
    f << content;
}

std::string Sandbox::read(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Sandbox::exists(const std::string& name) const {
    return std::filesystem::exists(path(name));
}

Result run_program(const char* program, const Sandbox& box, const std::vector<std::string>& args,
                   RunOptions options) {
    Result r;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0) return r;
    if (pipe(err_pipe) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return r;
    }

    // The pointers borrow from `program` and `args`, which outlive the exec; execv needs the
    // closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) dup2(null_in, 0);
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        if (options.video_driver) {
            setenv("SDL_VIDEODRIVER", options.video_driver, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        // putenv keeps the pointer it is given; the strings belong to `options`, which lives until
        // execv copies the environment.
        for (const std::string& setting : options.env) putenv(const_cast<char*>(setting.c_str()));
        // _exit skips the exit handlers and stdio buffers inherited from the parent; 127 marks a
        // failed chdir or exec.
        if (chdir(box.dir.c_str()) != 0) _exit(127);
        execv(program, argv.data());
        _exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (pid < 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return r;
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open_pipes = 2;
    while (open_pipes > 0) {
        // Recomputed on each pass, so output that keeps trickling in cannot extend the limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, int(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe's descriptor is -1, which poll ignores. Hang-up counts as readable,
            // because the read that then returns 0 is what closes the pipe.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, std::size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);

    // The pipes may close before the program ends; the time limit still holds.
    int status = 0;
    // WNOHANG gives 0 while the child still runs. A child killed in the loop above is reaped here
    // too.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    // After a timeout or death by signal exit_code keeps its -1.
    if (!r.timed_out && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    return r;
}

}  // namespace e2e

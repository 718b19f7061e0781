#include "app/startup_signals.h"

#include <csignal>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>

#include "app/graphics_start.h"
#include "input/keys.h"

namespace startup {
namespace {

void on_signal(int signal) { keys::note_signal(signal); }

}  // namespace

void install_signal_handlers() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction note {};
    note.sa_handler = on_signal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;  // blocking calls go on; the wait for input sees the note
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // Started under nohup (or with the signal ignored otherwise), the run is meant to
        // outlive the terminal: the ignore stays.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &note, nullptr);
    }
}

void end_after_signal(int exit_code) {
    graphics::close();
    std::fflush(stderr);
    std::exit(exit_code);
}

}  // namespace startup

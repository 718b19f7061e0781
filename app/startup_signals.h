// Signals the run must answer on its own: a file-size limit must fail a write instead of
// killing the program, and a logout, shutdown, closed terminal or interrupt (SIGTERM, SIGHUP,
// SIGINT) must end it without waiting for a question nobody answers (input/keys takes those up).
#pragma once

namespace startup {

// SIGXFSZ ignored (the write then fails with EFBIG and the save reports it); SIGTERM,
// SIGHUP and SIGINT noted for keys::get_key, unless the run was started with them ignored (nohup). Installed before the graphics start, so that the display
// library leaves these handlers in place instead of turning SIGTERM into a close request.
void install_signal_handlers();

// Closes the graphics screen and ends the process with `exit_code`; for the signal hook.
[[noreturn]] void end_after_signal(int exit_code);

}  // namespace startup

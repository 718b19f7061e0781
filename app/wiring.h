// The composition root: the one place that owns the program's model and connects the
// layers. Every hook, widget class and screen row is set here, once, at start-up; it fills
// the command table, the file commands' hooks, the global keys and the start-up steps.
#pragma once

#include "app/startup.h"

namespace wiring {

// Every hook of the layers below, every widget class and every screen row. Once per run,
// before the first window (tests: once after resetting the tables).
void install();

// The program's model and what acts on it: the command table, the file commands' hooks,
// the signal hook, and the start-up steps to run. Idempotent.
startup::Hooks startup_hooks();

}  // namespace wiring

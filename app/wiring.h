// The composition root: the one place that owns the program's model and connects the
// layers. Every hook, widget class and screen row is set here, once, at start-up; it fills
// the command table, the file commands' hooks, the global keys and the start-up steps.
#pragma once

#include "app/startup.h"

namespace wiring {

// The part that needs no model: every hook of the layers below, every widget class and
// every screen row. Once per run (tests: once after resetting the tables).
void install();

// Wire everything once (idempotent) and give the start-up steps to run.
startup::Hooks startup_hooks();

}  // namespace wiring

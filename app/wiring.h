// The composition root: the one place that owns the program's model and connects the
// layers. It fills the main window's command table, the file commands' hooks, the global
// keys and the start-up steps, and lets each window module define its screens.
#pragma once

#include "app/startup.h"

namespace wiring {

// Wire everything once (idempotent) and give the start-up steps to run.
startup::Hooks startup_hooks();

}  // namespace wiring

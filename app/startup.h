// The start-up sequence of kadro and its command line.
//
// The steps built in later layers (configuration, hierarchy view, global keys, main
// window, model loading, start-up notes, macro indicator, event loop) are reached through
// Hooks that main() fills from those layers; a step whose hook is not set is skipped.
#pragma once

#include <string>
#include <vector>

#include "app/graphics_start.h"
#include "platform/display.h"

namespace startup {

constexpr int ModelNameSize = 128;   // including the terminator

struct Hooks {
    // 2. Read kd.cnf and apply scheme, language, printer, comparison texts and scale.
    //    Unset: the initial language and scheme are applied.
    void (*read_configuration)() = nullptr;
    // 4. Set up the hierarchy view of the main window.
    void (*init_hierarchy_view)() = nullptr;
    // 7. Register the global hot keys and the status-line buttons.
    void (*register_global_keys)() = nullptr;
    // 9. Push ScreenState 0 and show the main window (draws it, registers its handlers).
    void (*open_main_window)() = nullptr;
    // 10. Load the model named on the command line: model_name is what the file commands
    //     show, file_name what is read (the cut name with ".MOD").
    void (*load_model)(const char* model_name, const char* file_name) = nullptr;
    // 11. No model named: warn about a non-standard comparison scale or conversion mode.
    void (*startup_notes)() = nullptr;
    // 12. During playback: switch the macro indicator on.
    void (*show_macro_indicator)() = nullptr;
    // 13. The event loop; returns when the run ends. Unset: registry::event_loop, but
    //     only once a main window is open (nothing could end the loop otherwise).
    void (*event_loop)() = nullptr;
};

struct Options {
    graphics::Adapter adapter = graphics::Adapter::Vga;
    display::Backend backend = display::Backend::Sdl;
};

// The whole run; returns the exit code (1 for the start-up failures, 0 otherwise).
int run(int argc, char** argv, const Hooks& hooks, Options options = {});

// The pieces of the command line, for tests and for run().
// Help and Version are the host's usual "--help" and "--version", exactly as written:
// they print to standard output and end the run before graphics start.
enum class ArgKind { Run, Rec, Adapter, Ignored, Model, Help, Version, Open };
ArgKind classify(const char* arg);

// "--open PATH" (a desktop's double-click): the arguments as `kadro NAME` would get them
// in PATH's folder, which `folder` receives ("" when PATH has none). "--open" with no PATH
// (a launch from the menu) goes to the home directory and names no model. The file name
// comes first, ahead of any other model argument, and is never taken for an option; the
// other arguments stay as they are. False when PATH is missing its file name.
bool open_arguments(int argc, char** argv, std::vector<std::string>& args, std::string& folder);

// What "--help" prints.
extern const char* const UsageText;

// The name tried for existence: the argument, with ".mod" when its file part (after the
// last directory separator) has no ".". False when that, or the name loaded after the
// cut, does not fit ModelNameSize.
bool tested_name(const char* arg, char* out, int size);

// After start-up: cut at the first "." of the file part, the part after the last
// directory separator is the model name, and the cut name with ".MOD" is loaded.
// Both outputs are ModelNameSize bytes.
void cut_model_name(const char* arg, char* model_name, char* file_name);

}  // namespace startup

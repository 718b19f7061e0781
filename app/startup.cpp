#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "base/colours.h"
#include "base/messages.h"
#include "app/startup_signals.h"
#include "app/title.h"
#include "input/keys.h"
#include "input/macro.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/dosfs.h"

namespace startup {
namespace {

bool begins_with(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Start of the file part of a DOS or host path.
const char* file_part(const char* path) {
    const char* part = path;
    for (const char* p = path; *p; ++p)
        if (is_separator(*p)) part = p + 1;
    return part;
}

// The emulated adapter comes from the command line before anything else runs.
bool read_adapter(int argc, char** argv, graphics::Adapter& adapter) {
    const std::size_t n = std::strlen(graphics::AdapterOption);
    for (int i = 1; i < argc; ++i) {
        if (classify(argv[i]) != ArgKind::Adapter) continue;
        if (!graphics::adapter_from_name(argv[i] + n, adapter)) {
            std::printf("unknown adapter \"%s\" (use VGA, EGA, EGA64, EGAMONO, HERC or NONE)\n",
                        argv[i] + n);
            return false;
        }
    }
    return true;
}

void start_playback(const char* file) {
    // Recording and playback share the one macro file: a recording started earlier
    // on the command line ends before the playback begins.
    if (macro::recording()) macro::toggle_recording();
    errno = 0;
    if (macro::start_playback(file)) return;
    const int error = errno;
    std::fprintf(stderr, "kadro: cannot open the macro file %s%s%s; nothing is played\n", file,
                 error ? ": " : "", error ? std::strerror(error) : "");
}

void start_recording(const char* file) {
    // During playback the switch does nothing, and the file is left alone too: nothing
    // would be recorded into it.
    if (macro::playing()) return;
    char name[macro::FileNameSize];
    std::snprintf(name, sizeof name, "%s", file);
    macro::start_recording(name);
}

// The pointer is shown only from step 8 on.
void end_run(bool pointer_shown) {
    if (pointer_shown) mouse::hide();
    graphics::close();
}

}  // namespace

const char* const UsageText =
    "Usage: kadro [option ...] [model]\n"
    "Interactive decision analysis: hierarchies, pairwise comparisons, composite priorities.\n"
    "\n"
    "  model          model file to load; \".mod\" is appended when the name has no \".\"\n"
    "  -RUNfile       play the keystroke macro file back from the start (Esc stops it)\n"
    "  -RECfile       record keystrokes into file (deleted first); Alt+F4 switches\n"
    "                 recording on and off during a run (default file record.kdm)\n"
    "  -ADAPTER:name  emulate a display adapter: VGA (the default), EGA, EGA64,\n"
    "                 EGAMONO, HERC or NONE\n"
    "  --open PATH    change to the folder of the model PATH, then start as\n"
    "                 \"kadro NAME\" there; without PATH, start in the home directory\n"
    "  --report ...   analyse models on standard output without graphics\n"
    "                 (kadro --report --help tells more)\n"
    "  --help         show this text and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Other arguments beginning with \"-\" are ignored. Models (*.MOD) and the settings\n"
    "file kd.cnf are read from and written to the current directory.\n"
    "Exit code 1 when the named model does not exist or no graphics screen can be\n"
    "opened, 0 otherwise.\n";

ArgKind classify(const char* arg) {
    if (std::strcmp(arg, "--help") == 0) return ArgKind::Help;
    if (std::strcmp(arg, "--version") == 0) return ArgKind::Version;
    if (std::strcmp(arg, "--open") == 0) return ArgKind::Open;
    if (begins_with(arg, "-RUN")) return ArgKind::Run;
    if (begins_with(arg, "-REC")) return ArgKind::Rec;
    if (begins_with(arg, graphics::AdapterOption)) return ArgKind::Adapter;
    if (arg[0] == '-') return ArgKind::Ignored;
    return ArgKind::Model;
}

bool tested_name(const char* arg, char* out, int size) {
    // Only the file part decides, as for the cut below: "..\models\plan" is plan.mod
    // in that directory, not a file named "plan" there.
    const char* dot = std::strchr(file_part(arg), '.');
    int n = std::snprintf(out, size, "%s%s", arg, dot ? "" : ".mod");
    // The name loaded afterwards (cut at that dot, ".MOD" appended) must fit as well.
    const int cut = int(dot ? dot - arg : std::strlen(arg));
    return n >= 0 && n < size && cut + 4 < ModelNameSize;
}

void cut_model_name(const char* arg, char* model_name, char* file_name) {
    // The cut looks at the file part only, so that "..\models\plan.mod" and
    // "./plan.mod" still load plan.MOD.
    const char* part = file_part(arg);
    const char* dot = std::strchr(part, '.');
    const int cut = int(dot ? dot - arg : std::strlen(arg));
    std::snprintf(file_name, ModelNameSize, "%.*s.MOD", cut, arg);
    std::snprintf(model_name, ModelNameSize, "%.*s", int(cut - (part - arg)), part);
}

bool open_arguments(int argc, char** argv, std::vector<std::string>& args, std::string& folder) {
    args.clear();
    folder.clear();
    bool opened = false;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || classify(argv[i]) != ArgKind::Open) {
            args.push_back(argv[i]);
            continue;
        }
        if (opened) continue;  // one folder only; a second "--open" is ignored
        opened = true;
        if (i + 1 >= argc) {
            const char* home = std::getenv("HOME");
            folder = home && *home ? home : "";
            continue;
        }
        const std::string path = argv[++i];
        const std::size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty()) return false;
        if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
        // A file name is never an option: "-RECplan.mod" opened must not delete plan.mod.
        if (name[0] == '-') name = "./" + name;
        // The first plain argument is the model: the one opened comes before any other.
        args.insert(args.begin() + 1, name);
    }
    return true;
}

namespace {

// "--open": from here on the run is the one of `kadro NAME` in the model's folder.
int run_opened(int argc, char** argv, const Hooks& hooks, Options options) {
    std::vector<std::string> args;
    std::string folder;
    if (!open_arguments(argc, argv, args, folder)) {
        std::fprintf(stderr, "kadro: --open needs the path of a model file\n");
        return 1;
    }
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kadro: cannot change to the folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return run(int(args.size()), pointers.data(), hooks, options);
}

// The first of --help and --version answers, wherever it stands; nothing else runs.
bool answered_help_or_version(int argc, char** argv, int& exit_code) {
    for (int i = 1; i < argc; ++i) {
        const ArgKind kind = classify(argv[i]);
        if (kind != ArgKind::Help && kind != ArgKind::Version) continue;
        std::fputs(kind == ArgKind::Help ? UsageText : "kadro 3.14\n", stdout);
        exit_code = std::fflush(stdout) == 0 ? 0 : 1;
        return true;
    }
    return false;
}

// Without a configuration hook the present language and scheme still take effect.
void read_configuration(const Hooks& hooks) {
    if (hooks.read_configuration) {
        hooks.read_configuration();
    } else {
        messages::select_language(messages::current_language());
        colours::apply_scheme(colours::current_scheme());
    }
}

// Macro options take effect in the order they stand, those before a refused model too.
// `model` is left pointing into `model_name`; false when the run must end.
bool read_command_line(int argc, char** argv, std::string& model_name, const char*& model) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        switch (classify(arg)) {
        case ArgKind::Run: start_playback(arg + 4); break;
        case ArgKind::Rec: start_recording(arg + 4); break;
        case ArgKind::Adapter:
        case ArgKind::Open:
        case ArgKind::Help:
        case ArgKind::Version:
        case ArgKind::Ignored: break;
        case ArgKind::Model: {
            if (model) break;
            char tried[ModelNameSize];
            if (!tested_name(arg, tried, sizeof tried)) {
                end_run(false);
                std::printf("model file name too long: %s\n", arg);
                return false;
            }
            model_name = dosfs::name_from_host(arg);
            char in_code_page[ModelNameSize];
            tested_name(model_name.c_str(), in_code_page, sizeof in_code_page);
            if (!dosfs::can_read(in_code_page)) {
                end_run(false);
                std::printf("model file %s not found", tried);
                std::fflush(stdout);
                return false;
            }
            model = model_name.c_str();
            break;
        }
        }
    }
    return true;
}

// The named model is loaded as the load dialog would; without one the user hears about
// settings that differ from the usual ones instead.
void load_model_or_notes(const char* model, const Hooks& hooks) {
    if (model) {
        char model_name[ModelNameSize], file_name[ModelNameSize];
        cut_model_name(model, model_name, file_name);
        if (hooks.load_model) hooks.load_model(model_name, file_name);
    } else if (hooks.startup_notes) {
        hooks.startup_notes();
    }
}

}  // namespace

int run(int argc, char** argv, const Hooks& hooks, Options options) {
    for (int i = 1; i < argc; ++i)
        if (classify(argv[i]) == ArgKind::Open) return run_opened(argc, argv, hooks, options);

    int exit_code = 0;
    if (answered_help_or_version(argc, argv, exit_code)) return exit_code;

    if (!read_adapter(argc, argv, options.adapter)) return 1;

    install_signal_handlers();
    // What a killed run was writing here when it ended is of no use to anyone.
    dosfs::remove_stale_temporaries();

    // 1. Graphics screen.
    if (!graphics::start(options.adapter, options.backend)) return 1;

    // 2. Configuration: scheme, language, printer, comparison texts and scale.
    read_configuration(hooks);

    // 3. Mouse driver.
    mouse::reset();

    // 4. Hierarchy view.
    if (hooks.init_hierarchy_view) hooks.init_hierarchy_view();

    // 5. Command line: macro options in order, the first plain argument is the model.
    const char* model = nullptr;
    std::string model_name;  // the model argument in the code page, as the load dialog names it
    if (!read_command_line(argc, argv, model_name, model)) return 1;

    // 6. Title screen; from here on the registry holds only its base row.
    KeyCode first = title::show();
    registry::reset();
    if (first == KeyCtrlC) {   // Ctrl+C (or the window closed) ends the run here too
        end_run(false);
        return 0;
    }

    // 7. Global hot keys and status-line buttons.
    if (hooks.register_global_keys) hooks.register_global_keys();

    // 8. Mouse pointer.
    mouse::show();

    // 9. ScreenState 0 and the main window.
    if (hooks.open_main_window) hooks.open_main_window();

    // 10. / 11. The named model, or the notes about non-standard settings.
    load_model_or_notes(model, hooks);

    // 12. The title screen and the main window have covered the macro indicator.
    if (macro::playing() && hooks.show_macro_indicator) hooks.show_macro_indicator();

    // 13. Event loop.
    if (hooks.event_loop)
        hooks.event_loop();
    else if (hooks.open_main_window)
        registry::event_loop();

    // 14.
    end_run(true);
    return 0;
}

}  // namespace startup

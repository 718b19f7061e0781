// The file commands: Load, Save, New, Delete, Chdir and Quit, their dialogs, the list of
// model files, the questions about unsaved work, and the start-up load of a model named on
// the command line.
//
// Every command checks the ScreenState top before it acts, pushes its code when its window
// or box opens and leaves the popping to the window or box that closes. Names are given
// without the extension; ".MOD" is appended before a file is opened, tested, written or
// deleted. The commands act on the model they are given (the program's, which the
// hierarchy view shows); an open dialog keeps acting on it until it closes.
#pragma once

#include <string>

#include "model/model.h"
#include "ui/screens.h"

struct Window;  // ui/widget.h

namespace files {

constexpr int NameSize = 128;          // dialog name and model name, terminator included
constexpr int DialogNameChars = 8;     // typed into the LOAD and SAVE dialogs
constexpr int DirectoryChars = 35;     // typed into the CHANGE DIRECTORY dialog
constexpr int MaxListed = 100;         // names in the file list
constexpr int ListedNameSize = 9;      // 8 characters and the terminator

// ScreenState codes of the file commands.
constexpr int LoadState = screens::LoadDialog, LoadErrorState = screens::LoadError;
constexpr int SaveState = screens::SaveDialog, SaveErrorState = screens::SaveError;
constexpr int NewState = screens::NewQuestion;
constexpr int DeleteState = screens::DeleteDialog, DeleteQuestionState = screens::DeleteQuestion,
              DeleteErrorState = screens::DeleteError;
constexpr int ChdirState = screens::ChdirDialog, ChdirErrorState = screens::ChdirError;
constexpr int QuitState = screens::QuitQuestion, SaveBeforeQuitState = screens::SaveBeforeQuit;
constexpr int BoxState = screens::Box;

// The module's state: the two names, the directory text, the file list.
struct FileCommands {
    char dialog_name[NameSize];       // shown and edited in LOAD and SAVE ("noname")
    char model_name[NameSize];        // the model in memory ("noname")
    char directory[DirectoryChars + 1];
    char listed[MaxListed][ListedNameSize];
    int listed_count;
    void reset();
};
extern FileCommands state;

// What the file commands need from the main window, which lives above this module. Both
// must be set (the composition root does) before a load or a quit.
struct Hooks {
    void (*rebuild_screen)(int code) = nullptr;   // after a load, with the code of its start
    void (*close_main_window)() = nullptr;        // quitting: ends the event loop
    // The window's title (UTF-8) after a load, New or a save under a name.
    void (*show_title)(const char* utf8) = nullptr;
};

// "KADRO – NAME" for a model name (code page 437), "KADRO" for none.
std::string window_title(const char* model_name);
void set_hooks(const Hooks& hooks);

// --- commands (menu items, hot keys, the window's close button) --------------------------
// They and their dialogs act on the model of screens::context().
void load_command();                   // "Load", F5
void save_command();                   // "Save", F6
void new_command();                    // "New"
void delete_command();                 // "Delete"
void chdir_command();                  // "Chdir"
void quit_command();                   // "QUIT alt-X", Alt+X
// The window's close button: the quit question, unless a box is already being answered or
// no window is open yet.
void close_button();

// --- operations ---------------------------------------------------------------------------
// "*.MOD" of the current directory (case-insensitive, regular files), each name up to its
// first ".", at most `max` of them. Returns the count.
int list_model_files(char names[][ListedNameSize], int max = MaxListed);
// Drive letter, ":", "\" and the current directory into state.directory; returns it.
const char* current_directory_text();

// Load name + ".MOD" into the view's model; name becomes the dialog name. Success: the
// dialog name becomes the model name, the saved cursor comes back (the top element when
// the FILE menu is the screen), the screen is rebuilt for the ScreenState top, and the
// notes about non-standard settings are shown. A read failure shows "File load error in
// file %s : %s", leaves an empty model named with the language's "noname" text (so that no
// Save puts it over the file of the model it replaced), and rebuilds the screen on
// the menu of the ScreenState top (no window showing the lost model stays open). A file
// that cannot be opened changes nothing and shows the same box with the reason.
// Returns 0 loaded, 1 read failure, -1 not opened.
int load_model(model::Model& m, const char* name);
// Write the model to name + ".MOD", replacing the old file only once the new one is
// complete. Success: the model is marked unchanged and the name becomes the model name.
// False (nothing shown here): the old file, the flag and the name are as they were.
bool save_model(model::Model& m, const char* name);
// Could name + ".MOD" be written? Leaves nothing on disk.
bool can_save(const char* name);

// --- start-up -----------------------------------------------------------------------------
// Step 10: model_name becomes the dialog name, then file_name (the cut name with ".MOD"
// already appended) is loaded as load_model does.
void startup_load(model::Model& m, const char* model_name, const char* file_name);
// Step 11 (no model named): the note about a non-standard comparison scale (with the
// conversion note below it when that applies too), else the conversion note unless a macro
// plays back.
void startup_notes(const model::Model& m);

// The dialog windows, for tests and for callers that check what is open.
Window* load_dialog();
Window* save_dialog();
Window* delete_dialog();
Window* chdir_dialog();

// Back to the start-up state (names "noname", no hooks). For tests.
void reset();

}  // namespace files

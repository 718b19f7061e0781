// Inside the file commands: the dialog windows and the steps the commands share.
#pragma once

#include "files/commands.h"

namespace files::detail {

// Message numbers of the file commands' texts.
enum : int {
    MsgNoname = 4,
    MsgLoadTitle = 80, MsgName = 81, MsgLoadButton = 82, MsgNotSaved = 83, MsgNotFound = 84,
    MsgSaveTitle = 85, MsgSaveButton = 86, MsgSavingFailed = 87, MsgDiscard = 88,
    MsgReallyQuit = 89, MsgDeleteTitle = 90, MsgDeleteButton = 91, MsgDeletePermanently = 92,
    MsgChdirTitle = 93, MsgDirectory = 94, MsgChdirButton = 95, MsgNoDisk = 96,
    MsgNoDirectory = 97, MsgScaleNote = 149, MsgConversionNote = 175,
};

// Each opens its window over the others and pushes its ScreenState code.
void open_load_dialog();    // the file list filled, the model name as the dialog name
void open_save_dialog();
void open_delete_dialog();
void open_chdir_dialog();

// Closes the dialog on top and pops its code.
void close_dialog(Window* w);

// "Saving unsuccessful" at (30, 31), ScreenState 21.
void saving_unsuccessful();
// Load flow after the LOAD dialog closed: ask about unsaved work, then load.
void load_after_dialog();

const Hooks& hooks();

}  // namespace files::detail

// The text report commands (F10 columnar, Alt+F10 tabs) and their dialog: the output name
// (a file or a DOS device, kept for the run), "Write" to replace the file, "Add" to append
// to it. Which report is written is the ScreenState top's report behaviour.
#pragma once

#include <string>

#include "model/model.h"
#include "ui/screens.h"

struct Window;  // ui/widget.h

namespace dosfs {
struct File;
}

namespace report {

// F10 (tabs false) and Alt+F10 (tabs true): open the dialog for the screen on top and push
// its ScreenState code; "No text report available here" where that screen has no report;
// nothing where the screen takes no report quietly. The writer is given screens::context()
// when the report is written: the model, the cursor and the name the report prints.
void report_command(bool tabs);

// The rows of the four menu screens (F10: the model report, F9: the hierarchy view) and
// of the element descriptions window. Called once by the composition root.
void register_screens();

// Open the output as "Write" (append false) or "Add" does; `preamble` tells whether the
// file is replaced or new, and so gets the preamble. "Add" to a file copies it into a
// replacement first, so the file changes only once the report is complete. nullptr when
// it cannot be opened.
dosfs::File* open_output(const char* name, bool append, bool& preamble);
// Write the preamble (when asked) with the local date and time, then the text, with CR LF
// line ends, and close. False when anything failed (a replaced file then stays as it was).
bool finish_output(dosfs::File* f, bool preamble, const std::string& text);

// The preamble for a time given as the C library's broken-down local time fields.
std::string preamble_text(int weekday, int month, int day, int hour, int minute, int second, int year);

// Module state, for tests.
const char* output_name();
Window* report_dialog();
void reset_report();

}  // namespace report

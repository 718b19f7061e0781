// Keystroke macros: playback of a macro file in place of keyboard and mouse, and
// recording of the keys the event loop receives into one.
#pragma once

#include <cstddef>
#include <string>

#include "input/keys.h"

namespace macro {

constexpr int FileNameSize = 120;  // including the terminator
constexpr int MaxBracketText = 9;  // text between "<" and ">"
constexpr int NamedKeyCount = 123;  // 97, and ca .. cz for Ctrl+A .. Ctrl+Z

struct NamedKey {
    const char* name;
    KeyCode code;
};
extern const NamedKey NamedKeys[NamedKeyCount];  // sorted by name, byte order

KeyCode lookup_name(const char* name);  // binary search; NoKey when absent
const char* name_of(KeyCode code);      // the name recording writes; nullptr when none

// The reader of the macro format: it only returns data; playback adds pauses and the
// effects. Bytes are code page 437; the buffer is not owned.
struct Reader {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    int repeat = 0;       // how many more times `last` is to be given
    KeyCode last = NoKey;  // set by the caller after each code read, NoKey included
    int delay = 2;        // tenths of a second before each key
    bool ended = false;   // end of file, or a "<" without ">"
    int line = 1;         // of the byte read last
    // The last entry that could not be played: an unknown name (playback goes on) or a
    // "<" without ">" (the end). The caller clears it once reported.
    enum Problem { None, UnknownName, Unclosed } problem = None;
    int problem_line = 0;
    char problem_text[4 * (MaxBracketText + 1) + 1] = {};  // bytes below 32 as escapes
};
void reader_init(Reader& r, const void* data, std::size_t size);
// Next code: a key, or NoKey for an entry that gives none (a delay, an unknown name)
// and at the end, when `ended` is set.
KeyCode read_code(Reader& r);

// Playback.
bool start_playback(const char* file);  // false when the file cannot be read
// The reader's problem as a line for standard error ("" when none), naming the file.
std::string problem_line(const Reader& r, const char* file);
void stop_playback();
bool playing();
KeyCode next_played_code();  // for get_key while playing

// Recording.
bool recording();
void start_recording(const char* file);  // -REC: set the name, delete the file, record
void toggle_recording();                 // the Alt+F4 hot key
void record(KeyCode code);               // for get_key while recording
char* file_name();                       // the macro file name buffer

// The indicator of the main window; the main window sets the drawing hook.
void set_indicator_hook(void (*fn)(bool on));
bool indicator_on();

void reset();  // stop both, name back to "record.kdm", hooks cleared

}  // namespace macro

// DOS file, directory and drive services on the host file system.
//
// Names are given as the program always wrote them: case does not matter, "\" (or "/")
// separates components, "X:" in front names a drive. A name that is not found as written
// is resolved component by component without regard to case, so writing over "PLAN.MOD"
// when "plan.mod" exists replaces "plan.mod" instead of creating a twin.
//
// Names are code page 437 like every text of the program; on the host they are UTF-8
// (a host name that is not UTF-8 is taken byte for byte). Case is folded for ASCII letters
// and for the accented letters that have capitals in the code page (ä Ä, ö Ö, å Å, ...).
//
// Drives: every drive letter maps to a host directory. Initially only C: exists, mapped to
// the host root "/", and it is the current drive; its current directory is the host's
// working directory, so the current-directory text reads e.g. "C:\home\ann\models"
// (components keep their host case). Other letters are refused until map_drive gives them
// a host directory. Each drive keeps its own current directory; the host process's
// working directory always follows the current drive's one.
//
// Devices: "lpt1", "lpt2", "lpt3" and "prn" (any case, a trailing ":" allowed) opened for
// writing collect the stream and hand it, complete, to the system print queue on close
// (`lpr`, started with a fixed argument list and an absolute spool file name, never through
// a shell; an empty stream sends no job); when there is no `lpr`, opening fails. "nul"
// writes nowhere and reads as empty.
//
// Writing ("w", "wb") goes to a temporary file beside the target, which replaces the target
// only when close() succeeds; a failed or abandoned write leaves the old file untouched.
// Where the system allows it (Linux) the temporary has no name until close(), so a
// killed program leaves nothing behind; elsewhere it is a hidden file beside the target.
// "wx" creates a new file only: it fails with Error::Exists when the name is taken, also
// when another file takes it before close(). A replacement keeps the old file's
// permission bits, not its set-id bits.
//
// Links: writing through a link writes the file it names, except where the kernel's
// protected-symlinks rule would refuse to follow it (in a sticky world-writable directory
// such as /tmp, a link owned neither by us nor by the directory's owner): Error::Denied.
// remove_file deletes files and links only, never a directory, device, pipe or socket.
// Appending ("a", "ab") writes straight to the end of the file. Streams still open at
// normal program exit are closed (and so completed) then, as the DOS runtime did.
//
// Text mode (mode without "b"): "\n" is written as CR LF; reading turns CR LF into "\n",
// keeps LF alone as "\n", and stops at a Ctrl+Z byte (DOS end-of-text mark).
//
// Errors are values: functions return nullptr / false / -1, and last_error() tells why.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace dosfs {

enum class Error {
    None = 0,
    NotFound,     // no such file or directory
    NoDrive,      // drive letter without a mapping
    Denied,       // permission or read-only
    NoDevice,     // device cannot be used that way (no print queue, reading a printer)
    BadName,      // empty or malformed name, wrong mode text
    Io,           // a read, write, flush or rename failed
    Exists,       // "wx": a file of that name is there already
};
Error last_error();
const char* error_text(Error e);  // short English text for logs and tests

// --- drives and directories --------------------------------------------------------
constexpr int DriveCount = 26;  // A..Z
int drive_count();              // DriveCount; a letter below it may still be unmapped
bool drive_exists(int drive);   // A = 0
int current_drive();
// Map a drive letter to a host directory (must exist); nullptr or "" removes the mapping
// (C: included). The drive's current directory starts at its root.
bool map_drive(int drive, const char* host_directory);
// Make `drive` current; false (Error::NoDrive) when it has no mapping.
bool change_drive(int drive);
// DOS chdir: "X:" in front changes that drive's current directory without making it the
// current drive; a leading "\" starts at the drive's root; "." and ".." work (".." at the
// root stays there). False when the directory does not exist; nothing changes then.
bool change_directory(const char* dos_path);
// "C:\", "C:\WORK\MODELS": drive letter, ":", "\" and the current directory of the
// current drive. Copies at most size-1 characters; returns the full length.
int current_directory_text(char* out, int size);
std::string current_directory_text();

// Host path for a DOS name ("" with last_error() set when the drive is unknown or the name
// empty). Components that exist are found whatever their case; the others stay as written.
std::string host_path(const char* dos_name);
// A name as the host gives it (a command-line argument) in the program's code page; a
// name with a character the code page lacks stays byte for byte, as it is still found so.
std::string name_from_host(const char* host_name);
bool is_device(const char* dos_name);

// --- whole files -------------------------------------------------------------------
bool exists(const char* dos_name);     // an existing regular file (devices: false)
bool can_write(const char* dos_name);  // a write to this name could be created (tests, leaves nothing)
// open(name, "r") would succeed, without reading the file (open reads all of it at once).
bool can_read(const char* dos_name);
bool remove_file(const char* dos_name);

// Temporaries (a file being written, before it replaces its target) are named
// ".NAME.~kd<pid>.<unique>" beside the target. At start-up those in the current directory
// whose process no longer exists are removed: regular files of ours only, nothing of any
// other name. Returns how many went.
int remove_stale_temporaries();
bool is_temporary_name(const char* name);  // the form above

// Case-insensitive wildcard search: "*" any run, "?" one character; "*.*" also matches
// names without a dot. The pattern may start with a directory ("..\MODELS\*.MOD").
// Only regular files whose names fit the DOS 8.3 form in code page 437 are found (others
// could not be opened again through an 8-character name field). Names are sorted case-insensitively
// and at most `max` are stored; returns the number stored.
struct FoundName {
    char name[13];  // "plan.MOD": host case kept, code page 437, 8.3, terminated
};
int find_files(const char* pattern, FoundName* out, int max);

// --- streams -----------------------------------------------------------------------
struct File;  // opaque

// mode: "r", "w" or "a", optionally followed by "b" (binary) or "t" (text, the default);
// "w" may also carry "x" (create a new file only).
File* open(const char* dos_name, const char* mode);
// Ends the stream. For "w" the new content replaces the old file only now; false when
// anything failed on the way (the old file is then kept and the temporary removed) or,
// for a printer, when the print queue refused the job.
bool close(File* f);
// Ends a write without keeping it: the old file stays as it was. Same as close() for
// reading streams.
void abandon(File* f);

// Reading (streams opened with "r"); the same contracts as the C functions named.
int get_char(File* f);                             // fgetc; EOF at the end
int unget_char(int c, File* f);                    // ungetc
char* read_line(char* buffer, int size, File* f);  // fgets
int scan(File* f, const char* format, ...)         // fscanf
    __attribute__((format(scanf, 2, 3)));
std::size_t read(void* buffer, std::size_t size, File* f);  // bytes
bool at_end(File* f);                              // feof
// The stdio stream the reading functions use (already translated in text mode), for a
// reader that wants to work with it directly; it stays valid until close().
FILE* read_stream(File* f);

// Writing (streams opened with "w" or "a"); in text mode "\n" becomes CR LF.
int put_char(int c, File* f);                      // c or EOF
int put_string(const char* s, File* f);            // >= 0 or EOF
int print(File* f, const char* format, ...)        // fprintf: characters or -1
    __attribute__((format(printf, 2, 3)));
int vprint(File* f, const char* format, va_list args);
std::size_t write(const void* data, std::size_t size, File* f);  // bytes, untranslated
bool flush(File* f);  // push buffered output to the file (appending logs)

bool failed(File* f);  // a read or write on this stream has failed (ferror)

// Tests: forget drive mappings and return to the start state (C: at the host's working
// directory). Streams still open are abandoned.
void reset();

}  // namespace dosfs

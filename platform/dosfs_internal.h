// What the dosfs_*.cpp files share; no other file includes this.
#pragma once

#include "platform/dosfs.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace dosfs {

enum class Kind { Reader, Replace, Append, Null, Printer };

struct File {
    Kind kind;
    bool text;
    bool failed;
    FILE* stream;
    std::vector<char> content;  // reader: the (translated) bytes fmemopen reads
    std::string target;         // Replace: the file to replace
    std::string temporary;      // Replace, Printer: where the bytes go first ("" if unnamed)
    bool unnamed = false;       // Replace: the bytes are in a file without a name yet
    bool exclusive = false;     // Replace: never over an existing file
};

struct Drive {
    std::string root;       // host directory, absolute, no trailing "/" except "/" itself
    std::string directory;  // current directory while the drive is not current
};

struct DosFs {
    bool started = false;
    bool exit_hook = false;
    Drive drives[DriveCount];
    int current = 2;
    Error error = Error::None;
    std::vector<File*> open_files;
};

extern DosFs state;

// --- the error state and the drives (dosfs_drives.cpp) ------------------------------
bool fail(Error e);  // sets last_error(), returns false
Error error_from_errno(int e);
void start();  // the start state, once
std::string host_cwd();
std::string drive_directory(int drive);

// --- names (dosfs_names.cpp) -----------------------------------------------------------
int fold(int c);
std::string to_host(const std::string& name);
bool from_host(const std::string& host, std::string& out);
bool same_name(const char* a, const char* b);
std::string join(const std::string& directory, const std::string& name);
std::string parent(const std::string& path);
bool under(const std::string& path, const std::string& root);

struct Name {
    int drive = -1;
    bool drive_given = false;
    std::string rest;  // after the drive
};
bool split_drive(const char* dos_name, Name& out);
std::string resolve_on(int drive, const std::string& rest);

enum class Device { None, Null, Printer };
Device device_of(const char* dos_name);

bool is_regular(const std::string& host);
bool is_directory(const std::string& host);
bool read_only(const std::string& host, const struct stat& st);
bool creatable(const char* dos_name);

// --- the print queue (dosfs_spool.cpp) -------------------------------------------------
std::string print_queue();
bool submit_print(const std::string& file, bool binary);

// --- streams (dosfs.cpp, dosfs_streams.cpp) --------------------------------------------
File* track(File* f);
File* new_file(Kind kind, bool text);
File* open_reader(const std::string& host, bool text, bool null_device);
bool write_target(const std::string& host, std::string& target);

}  // namespace dosfs

#include "platform/dosfs.h"

#include "platform/cp437.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <vector>

extern char** environ;

namespace dosfs {

namespace {

enum class Kind { Reader, Replace, Append, Null, Printer };

}  // namespace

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

namespace {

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

DosFs state;

bool fail(Error e) {
    state.error = e;
    return false;
}

Error error_from_errno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return Error::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return Error::Denied;
    case ENAMETOOLONG:
        return Error::BadName;
    default:
        return Error::Io;
    }
}

void start() {
    if (state.started) return;
    state.started = true;
    for (Drive& d : state.drives) d = Drive{};
    state.drives[2].root = "/";
    state.drives[2].directory = "/";
    state.current = 2;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Upper case as DOS compares names: ASCII letters and the accented letters that have a
// capital in code page 437.
int fold(int c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    switch (c) {
    case 0x81: return 0x9A;  // ü
    case 0x82: return 0x90;  // é
    case 0x84: return 0x8E;  // ä
    case 0x86: return 0x8F;  // å
    case 0x87: return 0x80;  // ç
    case 0x91: return 0x92;  // æ
    case 0x94: return 0x99;  // ö
    case 0xA4: return 0xA5;  // ñ
    default: return c;
    }
}

// The program's names are code page 437, host names UTF-8.

std::string to_host(const std::string& name) { return cp437::to_utf8(name); }

// Host name in code page 437. A name that is not UTF-8 at all is taken byte for byte (it
// came from a DOS disk unconverted). False, with "?" in the gaps, when some character has
// no code page 437 form.
bool from_host(const std::string& host, std::string& out) {
    std::string converted;
    bool complete = true;
    const auto* p = reinterpret_cast<const unsigned char*>(host.data());
    for (std::size_t i = 0; i < host.size();) {
        int used;
        long u = cp437::decode_utf8(p + i, host.size() - i, used);
        if (u < 0) {
            out = host;  // not UTF-8: raw code page bytes
            return true;
        }
        int byte = cp437::from_unicode(unsigned(u));
        if (byte < 0) complete = false;
        converted += byte < 0 ? '?' : char(byte);
        i += std::size_t(used);
    }
    out = converted;
    return complete;
}

bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (fold((unsigned char)*a) != fold((unsigned char)*b)) return false;
    return *a == *b;
}

// Case-insensitive order, byte order between names that differ only in case.
bool name_before(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int x = fold((unsigned char)a[i]), y = fold((unsigned char)b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string parent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool under(const std::string& path, const std::string& root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

std::string host_cwd() {
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    return ec ? std::string("/") : cwd;
}

// The directory relative names of `drive` start from.
std::string drive_directory(int drive) {
    if (drive == state.current) return host_cwd();
    return state.drives[drive].directory;
}

// The entry of `directory` called `name` in any case: the name as written when it exists,
// else the first case-insensitive match in name order, else "" .
std::string find_entry(const std::string& directory, const std::string& name) {
    struct stat st;
    std::string host = to_host(name);
    if (lstat(join(directory, host).c_str(), &st) == 0) return host;
    if (lstat(join(directory, name).c_str(), &st) == 0) return name;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return std::string();
    std::string best, seen;
    while (dirent* e = readdir(dir)) {
        if (from_host(e->d_name, seen) && same_name(seen.c_str(), name.c_str()) && (best.empty() || e->d_name < best))
            best = e->d_name;
    }
    closedir(dir);
    return best;
}

struct Name {
    int drive = -1;
    bool drive_given = false;
    std::string rest;  // after the drive
};

bool split_drive(const char* dos_name, Name& out) {
    start();
    if (!dos_name) return fail(Error::BadName);
    out = Name{};
    std::size_t len = std::strlen(dos_name);
    // ASCII letters only, whatever the locale: the letter indexes the drive table.
    const char letter = dos_name[0];
    if (len >= 2 && dos_name[1] == ':' &&
        ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        out.drive = fold((unsigned char)dos_name[0]) - 'A';
        out.drive_given = true;
        out.rest = dos_name + 2;
    } else {
        out.drive = state.current;
        out.rest = dos_name;
    }
    if (state.drives[out.drive].root.empty()) return fail(Error::NoDrive);
    return true;
}

// Host path of `rest` on `drive`, found case-insensitively component by component.
std::string resolve_on(int drive, const std::string& rest) {
    const std::string& root = state.drives[drive].root;
    std::string path;
    if (!rest.empty() && is_separator(rest[0])) {
        path = root;
    } else {
        path = drive_directory(drive);
    }
    std::string floor = under(path, root) ? root : std::string("/");
    std::size_t i = 0;
    while (i < rest.size()) {
        std::size_t j = i;
        while (j < rest.size() && !is_separator(rest[j])) ++j;
        std::string component = rest.substr(i, j - i);
        i = j + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (path != floor) path = parent(path);
            continue;
        }
        std::string found = find_entry(path, component);
        path = join(path, found.empty() ? to_host(component) : found);
    }
    return path;
}

enum class Device { None, Null, Printer };

Device device_of(const char* dos_name) {
    if (!dos_name) return Device::None;
    const char* last = dos_name;
    for (const char* p = dos_name; *p; ++p)
        if (is_separator(*p) || (p == dos_name + 1 && *p == ':')) last = p + 1;
    std::string name = last;
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (same_name(name.c_str(), "nul")) return Device::Null;
    for (const char* printer : {"prn", "lpt1", "lpt2", "lpt3"})
        if (same_name(name.c_str(), printer)) return Device::Printer;
    return Device::None;
}

bool is_regular(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// DOS's read-only attribute is a file without write permission. It holds for root too,
// who could write over it on the host.
bool read_only(const std::string& host, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || access(host.c_str(), W_OK) != 0;
}

// A name DOS could create: its last component has a base before any dot (".MOD" would be
// a hidden host file that no listing shows).
bool creatable(const char* dos_name) {
    const char* last = dos_name;
    for (const char* p = dos_name; *p; ++p)
        if (is_separator(*p) || (p == dos_name + 1 && *p == ':')) last = p + 1;
    return *last && *last != '.';
}

// The print queue program, looked up on the search path; "" when there is none.
std::string print_queue() {
    const char* path = std::getenv("PATH");
    std::string list = path && *path ? path : "/usr/bin:/bin";
    std::size_t i = 0;
    while (i <= list.size()) {
        std::size_t j = list.find(':', i);
        if (j == std::string::npos) j = list.size();
        std::string candidate = join(list.substr(i, j - i).empty() ? "." : list.substr(i, j - i), "lpr");
        if (is_regular(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
        i = j + 1;
    }
    return std::string();
}

// Hands a finished print file to the queue: fixed arguments, no shell, waits for it.
bool submit_print(const std::string& file, bool binary) {
    std::string program = print_queue();
    if (program.empty()) return fail(Error::NoDevice);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("lpr"));
    if (binary) argv.push_back(const_cast<char*>("-l"));  // raw: the stream is printer language
    argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return fail(Error::NoDevice);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return fail(Error::NoDevice);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail(Error::NoDevice);
    return true;
}

void close_all_at_exit() {
    while (!state.open_files.empty()) close(state.open_files.back());
}

File* track(File* f) {
    if (!state.exit_hook) {
        state.exit_hook = true;
        std::atexit(close_all_at_exit);
    }
    state.open_files.push_back(f);
    return f;
}

void untrack(File* f) {
    auto it = std::find(state.open_files.begin(), state.open_files.end(), f);
    if (it != state.open_files.end()) state.open_files.erase(it);
}

File* new_file(Kind kind, bool text) {
    File* f = new File{};
    f->kind = kind;
    f->text = text;
    f->failed = false;
    f->stream = nullptr;
    return f;
}

File* open_reader(const std::string& host, bool text, bool null_device) {
    File* f = new_file(Kind::Reader, text);
    if (!null_device) {
        struct stat before;
        if (stat(host.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            delete f;  // a directory, pipe or device: opening a pipe would wait forever
            state.error = Error::NotFound;
            return nullptr;
        }
        FILE* raw = std::fopen(host.c_str(), "rb");
        if (!raw) {
            state.error = error_from_errno(errno);
            delete f;
            return nullptr;
        }
        struct stat st;
        if (fstat(fileno(raw), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(raw);
            delete f;
            state.error = Error::NotFound;
            return nullptr;
        }
        char chunk[8192];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, raw)) > 0) f->content.insert(f->content.end(), chunk, chunk + n);
        bool bad = std::ferror(raw);
        std::fclose(raw);
        if (bad) {
            delete f;
            state.error = Error::Io;
            return nullptr;
        }
    }
    if (text) {
        std::vector<char>& c = f->content;
        std::size_t out = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (c[i] == 0x1A) break;  // DOS end of text
            if (c[i] == '\r' && i + 1 < c.size() && c[i + 1] == '\n') continue;
            c[out++] = c[i];
        }
        c.resize(out);
    }
    f->content.push_back('\0');  // fmemopen needs a valid pointer even for empty files
    f->stream = fmemopen(f->content.data(), f->content.size() - 1, "r");
    if (!f->stream) {
        delete f;
        state.error = Error::Io;
        return nullptr;
    }
    return track(f);
}

// Mode bits a new file gets: the old file's permissions (never its set-id or sticky bits,
// which a replacement written by someone else must not inherit), else what the user's
// umask allows.
mode_t new_file_mode(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0) return st.st_mode & 0777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Every temporary of the program is named ".STEM.~kd<pid>." and a unique ending, so that
// one left by a process that was killed can be told from anything else.
constexpr const char* TemporaryMark = ".~kd";

std::string temporary_prefix(const std::string& stem) {
    return "." + stem + TemporaryMark + std::to_string(long(getpid())) + ".";
}

// The process a temporary's name says made it; 0 for a name of any other form.
long temporary_owner(const char* name) {
    if (name[0] != '.') return 0;
    const char* mark = std::strstr(name + 1, TemporaryMark);
    if (!mark || mark == name + 1) return 0;
    const char* digits = mark + std::strlen(TemporaryMark);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || end[1] == '\0' || pid <= 0 || digits[0] == '0') return 0;
    for (const char* p = end + 1; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p))) return 0;
    return pid;
}

// A stream over the new file `fd`, which gets the mode bits `mode`; nullptr (fd closed)
// when no stream can be made.
File* open_new_fd(Kind kind, bool text, int fd, mode_t mode) {
    fchmod(fd, mode);
    FILE* stream = fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    File* f = new_file(kind, text);
    f->stream = stream;
    return track(f);
}

File* open_temporary(Kind kind, bool text, const std::string& directory, const std::string& stem, mode_t mode) {
    std::string pattern = join(directory, temporary_prefix(stem) + "XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0) {
        state.error = error_from_errno(errno);
        return nullptr;
    }
    File* f = open_new_fd(kind, text, fd, mode);
    if (!f) {
        state.error = Error::Io;
        unlink(buffer.data());
        return nullptr;
    }
    f->temporary = buffer.data();
    return f;
}

// The name under which the file of `fd` can be linked into a directory.
std::string fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in `directory` (Linux O_TMPFILE), so that a process killed before
// close() leaves nothing behind; it gets its name only when it is complete. nullptr where
// the system or the file system cannot do that (the caller then uses a named temporary).
File* open_unnamed(bool text, const std::string& directory, mode_t mode) {
#ifdef O_TMPFILE
    int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return nullptr;
    // Without /proc the file could never be linked into place.
    if (access(fd_path(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return nullptr;
    }
    File* f = open_new_fd(Kind::Replace, text, fd, mode);
    if (f) f->unnamed = true;
    return f;
#else
    (void)text;
    (void)directory;
    (void)mode;
    return nullptr;
#endif
}

bool link_unnamed(int fd, const std::string& path) {
    return linkat(AT_FDCWD, fd_path(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Links the complete unnamed file under a fresh hidden name beside `target`, for the
// rename that replaces the target in one step; "" when that fails.
std::string link_beside(int fd, const std::string& target) {
    static unsigned counter = 0;
    std::string base = join(parent(target), temporary_prefix(target.substr(target.find_last_of('/') + 1)));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%x", ++counter);
        std::string name = base + suffix;
        if (link_unnamed(fd, name)) return name;
        if (errno != EEXIST) break;
    }
    return std::string();
}

bool is_link(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The kernel's protected-symlinks rule: in a sticky directory that everyone may write to
// (/tmp), a link owned neither by us nor by the directory's owner is not followed; someone
// may have put it there to turn our write onto a file of theirs choosing.
bool protected_link(const std::string& link, const struct stat& st) {
    if (st.st_uid == geteuid()) return false;
    struct stat dir;
    if (stat(parent(link).c_str(), &dir) != 0) return true;
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return false;
    return dir.st_uid != st.st_uid;
}

// The file a write to `host` goes to, with every link on the way resolved here, as the
// kernel would, and the rule above applied to each (our own resolving must not get round
// it): a write through a link goes to the file it names, so that the link stays; a link
// whose file does not exist is replaced itself. False (Error::Denied) when a link may not
// be followed, or for a loop of links.
bool write_target(const std::string& host, std::string& target) {
    std::vector<std::string> pending;  // components still to walk, the next one last
    auto push_components = [&pending](const std::string& path) {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i <= path.size();) {
            std::size_t j = path.find('/', i);
            if (j == std::string::npos) j = path.size();
            if (j > i) parts.push_back(path.substr(i, j - i));
            i = j + 1;
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    std::string at = !host.empty() && host[0] == '/' ? std::string("/") : host_cwd();
    push_components(host);
    int links = 0;
    bool followed = false;
    while (!pending.empty()) {
        const std::string part = pending.back();
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            at = parent(at);
            continue;
        }
        const std::string next = join(at, part);
        struct stat st;
        if (lstat(next.c_str(), &st) != 0) {
            // Not there (yet): the rest is taken as written.
            at = next;
            while (!pending.empty()) {
                at = join(at, pending.back());
                pending.pop_back();
            }
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            at = next;
            continue;
        }
        if (++links > 40 || protected_link(next, st)) return fail(Error::Denied);
        std::vector<char> buffer(std::size_t(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(next.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || std::size_t(n) >= buffer.size()) return fail(Error::Denied);
        const std::string to(buffer.data(), std::size_t(n));
        if (to[0] == '/') at = "/";
        push_components(to);
        followed = true;
    }
    target = host;
    if (followed) {
        struct stat st;
        if (stat(at.c_str(), &st) == 0 || !is_link(host)) target = at;
    }
    return true;
}

File* open_writer(const std::string& host, bool text, bool append, bool exclusive) {
    std::string target;
    struct stat entry;
    if (exclusive && lstat(host.c_str(), &entry) == 0) {
        // Any entry of that name, a link that may not be followed included, is taken:
        // a new file goes under another name.
        state.error = Error::Exists;
        return nullptr;
    }
    if (!write_target(host, target)) return nullptr;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (exclusive) {
            state.error = Error::Exists;
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            state.error = Error::Denied;
            return nullptr;
        }
        if (read_only(target, st)) {  // as on DOS
            state.error = Error::Denied;
            return nullptr;
        }
    } else if (!is_directory(parent(target))) {
        state.error = Error::NotFound;
        return nullptr;
    }
    if (append) {
        FILE* stream = std::fopen(target.c_str(), "ab");
        if (!stream) {
            state.error = error_from_errno(errno);
            return nullptr;
        }
        File* f = new_file(Kind::Append, text);
        f->stream = stream;
        return track(f);
    }
    const mode_t mode = new_file_mode(target);
    File* f = open_unnamed(text, parent(target), mode);
    if (!f) {
        std::string stem = target.substr(target.find_last_of('/') + 1);
        f = open_temporary(Kind::Replace, text, parent(target), stem, mode);
    }
    if (f) {
        f->target = target;
        f->exclusive = exclusive;
    }
    return f;
}

// Gives a complete Replace stream's file its name; the stream is still open.
bool place(File* f) {
    const int fd = fileno(f->stream);
    if (f->unnamed && f->exclusive) {
        if (link_unnamed(fd, f->target)) return true;
        return fail(errno == EEXIST ? Error::Exists : error_from_errno(errno));
    }
    if (f->unnamed) {
        f->temporary = link_beside(fd, f->target);
        if (f->temporary.empty()) return fail(Error::Io);
    }
    if (f->exclusive) {
        // link() refuses an existing name where rename() would replace it.
        const bool linked = link(f->temporary.c_str(), f->target.c_str()) == 0;
        const int e = errno;
        unlink(f->temporary.c_str());
        f->temporary.clear();
        if (!linked) return fail(e == EEXIST ? Error::Exists : error_from_errno(e));
        return true;
    }
    if (std::rename(f->temporary.c_str(), f->target.c_str()) != 0) return fail(error_from_errno(errno));
    f->temporary.clear();
    return true;
}

bool write_bytes(File* f, const char* data, std::size_t size) {
    if (!f || f->kind == Kind::Reader || !f->stream) return fail(Error::BadName);
    bool ok = true;
    if (!f->text) {
        ok = std::fwrite(data, 1, size, f->stream) == size;
    } else {
        std::size_t start = 0;
        for (std::size_t i = 0; i < size && ok; ++i) {
            if (data[i] != '\n') continue;
            if (i > start) ok = std::fwrite(data + start, 1, i - start, f->stream) == i - start;
            if (ok) ok = std::fwrite("\r\n", 1, 2, f->stream) == 2;
            start = i + 1;
        }
        if (ok && start < size) ok = std::fwrite(data + start, 1, size - start, f->stream) == size - start;
    }
    if (!ok) {
        f->failed = true;
        return fail(Error::Io);
    }
    return true;
}

bool sync_directory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool wildcard(const char* pattern, const char* name) {
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            while (pattern[1] == '*') ++pattern;
            if (!pattern[1]) return true;
            for (const char* n = name; *n; ++n)
                if (wildcard(pattern + 1, n)) return true;
            return wildcard(pattern + 1, name + std::strlen(name));
        }
        if (!*name) return false;
        if (*pattern != '?' && fold((unsigned char)*pattern) != fold((unsigned char)*name)) return false;
    }
    return !*name;
}

bool dos_matches(const char* pattern, const std::string& name) {
    if (wildcard(pattern, name.c_str())) return true;
    // DOS sees "README" as "README." so "*.*" and "*." find it.
    return name.find('.') == std::string::npos && wildcard(pattern, (name + ".").c_str());
}

bool fits_8_3(const std::string& name) {
    std::size_t dot = name.find('.');
    std::size_t base = dot == std::string::npos ? name.size() : dot;
    if (base == 0 || base > 8) return false;
    if (dot != std::string::npos) {
        std::size_t ext = name.size() - dot - 1;
        if (ext > 3 || name.find('.', dot + 1) != std::string::npos) return false;
    }
    for (unsigned char c : name)
        if (c < 32 || c == 127 || std::strchr(" \"*+,/:;<=>?[\\]|", c)) return false;
    return true;
}

}  // namespace

// --- errors ------------------------------------------------------------------------

Error last_error() { return state.error; }

const char* error_text(Error e) {
    switch (e) {
    case Error::None: return "no error";
    case Error::NotFound: return "not found";
    case Error::NoDrive: return "no such drive";
    case Error::Denied: return "access denied";
    case Error::NoDevice: return "device not available";
    case Error::BadName: return "bad name or mode";
    case Error::Io: return "read or write error";
    case Error::Exists: return "file exists";
    }
    return "unknown error";
}

// --- drives and directories ----------------------------------------------------------

int drive_count() { return DriveCount; }

bool drive_exists(int drive) {
    start();
    return drive >= 0 && drive < DriveCount && !state.drives[drive].root.empty();
}

int current_drive() {
    start();
    return state.current;
}

bool map_drive(int drive, const char* host_directory) {
    start();
    if (drive < 0 || drive >= DriveCount) return fail(Error::NoDrive);
    if (!host_directory || !*host_directory) {
        if (drive == state.current) return fail(Error::Denied);
        state.drives[drive] = Drive{};
        return true;
    }
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(host_directory, ec);
    if (ec || !is_directory(real.string())) return fail(Error::NotFound);
    state.drives[drive].root = real.string();
    state.drives[drive].directory = real.string();
    if (drive == state.current && chdir(real.c_str()) != 0) return fail(error_from_errno(errno));
    return true;
}

bool change_drive(int drive) {
    if (!drive_exists(drive)) return fail(Error::NoDrive);
    if (drive == state.current) return true;
    std::string target = state.drives[drive].directory;
    if (!is_directory(target)) target = state.drives[drive].root;  // removed meanwhile
    std::string leaving = host_cwd();
    if (chdir(target.c_str()) != 0) return fail(error_from_errno(errno));
    state.drives[state.current].directory = leaving;
    state.drives[drive].directory = target;
    state.current = drive;
    return true;
}

bool change_directory(const char* dos_path) {
    Name n;
    if (!split_drive(dos_path, n)) return false;
    if (n.rest.empty()) {
        if (n.drive_given) return true;  // "D:" names the directory the drive is in
        return fail(Error::BadName);
    }
    std::string host = resolve_on(n.drive, n.rest);
    if (!is_directory(host)) return fail(Error::NotFound);
    if (n.drive != state.current) {
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(host, ec);
        if (ec) return fail(Error::NotFound);
        state.drives[n.drive].directory = real.string();
        return true;
    }
    if (chdir(host.c_str()) != 0) return fail(error_from_errno(errno));
    return true;
}

std::string current_directory_text() {
    start();
    const std::string& root = state.drives[state.current].root;
    std::string cwd = host_cwd();
    std::string inside;
    if (under(cwd, root))
        inside = cwd.substr(root == "/" ? 1 : root.size());
    else
        inside = cwd.substr(1);
    if (!inside.empty() && inside[0] == '/') inside.erase(0, 1);
    std::string shown;
    from_host(inside, shown);
    inside = shown;
    std::replace(inside.begin(), inside.end(), '/', '\\');
    std::string text = "?:\\";
    text[0] = char('A' + state.current);
    return text + inside;
}

int current_directory_text(char* out, int size) {
    std::string text = current_directory_text();
    if (out && size > 0) {
        std::size_t n = std::min<std::size_t>(text.size(), std::size_t(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return int(text.size());
}

std::string host_path(const char* dos_name) {
    Name n;
    if (!split_drive(dos_name, n)) return std::string();
    if (n.rest.empty() && !n.drive_given) {
        fail(Error::BadName);
        return std::string();
    }
    return resolve_on(n.drive, n.rest);
}

bool is_device(const char* dos_name) { return device_of(dos_name) != Device::None; }

// --- whole files ----------------------------------------------------------------------

bool exists(const char* dos_name) {
    if (is_device(dos_name)) return false;
    std::string host = host_path(dos_name);
    if (host.empty()) return false;
    if (!is_regular(host)) return fail(Error::NotFound);
    return true;
}

bool can_read(const char* dos_name) {
    start();
    if (!dos_name || !*dos_name) return fail(Error::BadName);
    switch (device_of(dos_name)) {
    case Device::Null: return true;
    case Device::Printer: return fail(Error::NoDevice);
    case Device::None: break;
    }
    std::string host = host_path(dos_name);
    if (host.empty()) return false;
    // Non-blocking, so that a FIFO under the name does not wait for a writer.
    int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        state.error = error_from_errno(errno);
        return false;
    }
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular || fail(Error::NotFound);
}

bool can_write(const char* dos_name) {
    switch (device_of(dos_name)) {
    case Device::Null: return true;
    case Device::Printer: return !print_queue().empty() || fail(Error::NoDevice);
    case Device::None: break;
    }
    if (!creatable(dos_name)) return fail(Error::BadName);
    std::string host = host_path(dos_name);
    if (host.empty()) return false;
    std::string target;
    if (!write_target(host, target)) return false;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || read_only(target, st)) return fail(Error::Denied);
        // Replacing also needs the directory (temporary file and rename).
        if (access(parent(target).c_str(), W_OK | X_OK) != 0) return fail(Error::Denied);
        return true;
    }
    if (errno != ENOENT) return fail(error_from_errno(errno));
    std::string directory = parent(target);
    if (!is_directory(directory)) return fail(Error::NotFound);
    if (access(directory.c_str(), W_OK | X_OK) != 0) return fail(Error::Denied);
    return true;
}

bool remove_file(const char* dos_name) {
    if (is_device(dos_name)) return fail(Error::Denied);
    std::string host = host_path(dos_name);
    if (host.empty()) return false;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return fail(Error::NotFound);
    // Only files (or a link, which goes without what it names): never a directory, a
    // device node, a pipe or a socket, which a name given by the user may well be.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return fail(Error::Denied);
    if (S_ISREG(st.st_mode) && read_only(host, st)) return fail(Error::Denied);
    if (unlink(host.c_str()) != 0) return fail(error_from_errno(errno));
    return true;
}

int find_files(const char* pattern, FoundName* out, int max) {
    if (!pattern || !*pattern) {
        fail(Error::BadName);
        return 0;
    }
    // Split "X:\DIR\*.MOD" into the directory and the name pattern.
    const char* name = pattern;
    for (const char* p = pattern; *p; ++p)
        if (is_separator(*p) || (p == pattern + 1 && *p == ':')) name = p + 1;
    std::string directory(pattern, name);
    std::string host;
    if (directory.empty()) {
        start();
        host = host_cwd();
    } else {
        host = host_path(directory.c_str());
        if (host.empty()) return 0;
    }
    DIR* dir = opendir(host.c_str());
    if (!dir) {
        state.error = error_from_errno(errno);
        return 0;
    }
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string entry;
        if (!from_host(e->d_name, entry)) continue;  // could not be typed back
        if (!fits_8_3(entry) || !dos_matches(name, entry)) continue;
        if (!is_regular(join(host, e->d_name))) continue;
        names.push_back(entry);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), name_before);
    int count = 0;
    for (const std::string& entry : names) {
        if (count >= max) break;
        std::snprintf(out[count].name, sizeof out[count].name, "%s", entry.c_str());
        ++count;
    }
    state.error = Error::None;
    return count;
}

// --- streams --------------------------------------------------------------------------

File* open(const char* dos_name, const char* mode) {
    start();
    if (!dos_name || !*dos_name || !mode || !*mode) {
        state.error = Error::BadName;
        return nullptr;
    }
    char how = mode[0];
    bool text = true;
    bool exclusive = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == 'b')
            text = false;
        else if (*m == 'x' && how == 'w')
            exclusive = true;
        else if (*m != 't') {
            state.error = Error::BadName;  // no update modes: nothing here needs them
            return nullptr;
        }
    }
    if (how != 'r' && how != 'w' && how != 'a') {
        state.error = Error::BadName;
        return nullptr;
    }
    switch (device_of(dos_name)) {
    case Device::Null:
        if (how == 'r') return open_reader(std::string(), text, true);
        {
            FILE* stream = std::fopen("/dev/null", "wb");
            if (!stream) {
                state.error = Error::NoDevice;
                return nullptr;
            }
            File* f = new_file(Kind::Null, text);
            f->stream = stream;
            return track(f);
        }
    case Device::Printer: {
        if (how == 'r' || print_queue().empty()) {
            state.error = Error::NoDevice;
            return nullptr;
        }
        // Absolute, so that the spool file's name can never read as an option of lpr
        // (a temporary directory "-x" would otherwise be one).
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        if (ec) dir = "/tmp";
        std::string temp = std::filesystem::absolute(dir, ec).string();
        if (ec || temp.empty() || temp[0] != '/') temp = "/tmp";
        File* f = open_temporary(Kind::Printer, text, temp, "kadro-print", 0600);
        if (!f) state.error = Error::NoDevice;
        return f;
    }
    case Device::None:
        break;
    }
    std::string host = host_path(dos_name);
    if (host.empty()) return nullptr;
    if (how == 'r') return open_reader(host, text, false);
    if (!creatable(dos_name)) {
        state.error = Error::BadName;
        return nullptr;
    }
    return open_writer(host, text, how == 'a', exclusive);
}

bool close(File* f) {
    if (!f) return fail(Error::BadName);
    untrack(f);
    bool ok = !f->failed;
    switch (f->kind) {
    case Kind::Reader:
    case Kind::Null:
    case Kind::Append:
        if (std::fclose(f->stream) != 0) ok = false;
        break;
    case Kind::Replace: {
        if (std::fflush(f->stream) != 0 || std::ferror(f->stream)) ok = false;
        if (ok && fsync(fileno(f->stream)) != 0) ok = false;
        // The name comes last: until then the old file stands as it was.
        const bool placed = ok && place(f);
        // Once placed, the file is complete on disk (flushed and synced before).
        if (std::fclose(f->stream) != 0 && !placed) ok = false;
        if (!f->temporary.empty()) unlink(f->temporary.c_str());
        if (ok && !placed) {
            delete f;
            return false;  // place() has said why
        }
        if (ok) sync_directory(parent(f->target));
        break;
    }
    case Kind::Printer: {
        if (std::fflush(f->stream) != 0 || std::ferror(f->stream)) ok = false;
        const bool empty = std::ftell(f->stream) == 0;  // nothing to print: no job
        if (std::fclose(f->stream) != 0) ok = false;
        if (ok && !empty && !submit_print(f->temporary, !f->text)) ok = false;
        unlink(f->temporary.c_str());
        delete f;
        if (!ok && state.error == Error::None) state.error = Error::NoDevice;
        return ok;
    }
    }
    delete f;
    if (!ok) return fail(Error::Io);
    return true;
}

void abandon(File* f) {
    if (!f) return;
    untrack(f);
    std::fclose(f->stream);
    if (!f->temporary.empty()) unlink(f->temporary.c_str());
    delete f;
}

int get_char(File* f) {
    if (!f || f->kind != Kind::Reader) return EOF;
    return std::fgetc(f->stream);
}

int unget_char(int c, File* f) {
    if (!f || f->kind != Kind::Reader) return EOF;
    return std::ungetc(c, f->stream);
}

char* read_line(char* buffer, int size, File* f) {
    if (!f || f->kind != Kind::Reader) return nullptr;
    return std::fgets(buffer, size, f->stream);
}

int scan(File* f, const char* format, ...) {
    if (!f || f->kind != Kind::Reader) return EOF;
    va_list args;
    va_start(args, format);
    int n = std::vfscanf(f->stream, format, args);
    va_end(args);
    return n;
}

std::size_t read(void* buffer, std::size_t size, File* f) {
    if (!f || f->kind != Kind::Reader) return 0;
    return std::fread(buffer, 1, size, f->stream);
}

bool at_end(File* f) { return !f || f->kind != Kind::Reader || std::feof(f->stream); }

FILE* read_stream(File* f) { return f && f->kind == Kind::Reader ? f->stream : nullptr; }

int put_char(int c, File* f) {
    char byte = char(c);
    return write_bytes(f, &byte, 1) ? (unsigned char)byte : EOF;
}

int put_string(const char* s, File* f) {
    if (!s) return EOF;
    return write_bytes(f, s, std::strlen(s)) ? 0 : EOF;
}

int vprint(File* f, const char* format, va_list args) {
    char small[1024];
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return -1;
    }
    bool ok;
    if (std::size_t(n) < sizeof small) {
        ok = write_bytes(f, small, std::size_t(n));
    } else {
        std::vector<char> big(std::size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        ok = write_bytes(f, big.data(), std::size_t(n));
    }
    va_end(again);
    return ok ? n : -1;
}

int print(File* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vprint(f, format, args);
    va_end(args);
    return n;
}

std::size_t write(const void* data, std::size_t size, File* f) {
    if (!f || f->kind == Kind::Reader || !f->stream) return 0;
    if (std::fwrite(data, 1, size, f->stream) != size) {
        f->failed = true;
        state.error = Error::Io;
        return 0;
    }
    return size;
}

bool flush(File* f) {
    if (!f || !f->stream) return fail(Error::BadName);
    if (f->kind == Kind::Reader) return true;
    if (std::fflush(f->stream) != 0) {
        f->failed = true;
        return fail(Error::Io);
    }
    return true;
}

bool failed(File* f) { return !f || f->failed || (f->stream && std::ferror(f->stream)); }

void reset() {
    while (!state.open_files.empty()) abandon(state.open_files.back());
    state.started = false;
    state.error = Error::None;
    start();
}

int remove_stale_temporaries() {
    DIR* dir = opendir(".");
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* d = readdir(dir)) {
        const long pid = temporary_owner(d->d_name);
        if (pid == 0 || pid == long(getpid())) continue;
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // its process lives
        struct stat st;
        if (lstat(d->d_name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
        if (unlink(d->d_name) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

bool is_temporary_name(const char* name) { return temporary_owner(name) != 0; }

}  // namespace dosfs

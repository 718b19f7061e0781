// Opening and closing streams. A write goes to a temporary beside the target that takes
// the target's name only when it is complete.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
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

namespace dosfs {

namespace {

void close_all_at_exit() {
    while (!state.open_files.empty()) close(state.open_files.back());
}

}  // namespace

File* track(File* f) {
    if (!state.exit_hook) {
        state.exit_hook = true;
        std::atexit(close_all_at_exit);
    }
    state.open_files.push_back(f);
    return f;
}

namespace {

void untrack(File* f) {
    auto it = std::find(state.open_files.begin(), state.open_files.end(), f);
    if (it != state.open_files.end()) state.open_files.erase(it);
}

}  // namespace

File* new_file(Kind kind, bool text) {
    File* f = new File{};
    f->kind = kind;
    f->text = text;
    f->failed = false;
    f->stream = nullptr;
    return f;
}

namespace {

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
    errno = 0;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || end[1] == '\0' || pid <= 0 || digits[0] == '0') return 0;
    // A number no process id can be would reach kill() cut short, as some other process.
    if (errno == ERANGE || long(pid_t(pid)) != pid) return 0;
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

}  // namespace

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

namespace {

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

bool sync_directory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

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

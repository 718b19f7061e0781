// Drive letters, each drive's current directory, and the error state every part sets.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace dosfs {

// Keeps the drive table and the last error in one shared `state`, and ties the current drive to
// the host process's working directory. For the current drive that working directory is the truth,
// read afresh through host_cwd(); the `directory` field of a drive counts only while another drive
// is current. change_drive() therefore saves the one and restores the other. Functions that report
// failure do so through fail(), and the public drive functions run start() before they touch the
// table.
DosFs state;

// Returns false so that a caller can write `return fail(...)`. Success does not reset the error
// here, so last_error() means something only right after a failure.
bool fail(Error e) {
    state.error = e;
    return false;
}

// ENOTDIR counts as not found because a component in the middle of the path is a plain file, so
// nothing can exist below it.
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

// Does its work once; later calls return at the flag, so mappings made since then survive.
void start() {
    if (state.started) return;
    state.started = true;
    for (Drive& d : state.drives) d = Drive{};
    state.drives[2].root = "/";
    state.drives[2].directory = "/";
    state.current = 2;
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
    // The range test comes first, as it guards the array index; an empty root marks an unmapped
    // letter.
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
        // The current drive cannot lose its mapping, since relative names and the directory text
        // depend on its root.
        if (drive == state.current) return fail(Error::Denied);
        state.drives[drive] = Drive{};
        return true;
    }
    std::error_code ec;
    // The canonical form is absolute and free of links, like the path host_cwd() reports, so the
    // two can be compared by prefix.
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
    // Must be read before chdir(), which overwrites it. The table changes only after chdir()
    // succeeds, so a failure leaves the old drive current.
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
    // For another drive the directory is only remembered; the process moves there when
    // change_drive() selects it.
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

// With D: on "/srv/dos" and the working directory "/srv/dos/work", cutting the root leaves
// "/work", and the result is "D:\work". A directory outside the root is shown with its whole host
// path.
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
    // The full length, even when cut: "C:\WORK" with size 5 stores "C:\W" and returns 7, so a
    // result of `size` or more means truncation.
    return int(text.size());
}

}  // namespace dosfs

// Whole files: whether a name can be read or written, and removing one.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dosfs {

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

}  // namespace dosfs

// DOS names on the host: case folding, code page 437, resolving a name component by
// component, device names, and the wildcard search.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include "platform/cp437.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dosfs {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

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

}  // namespace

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

namespace {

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

std::string name_from_host(const char* host_name) {
    std::string name;
    return from_host(host_name ? host_name : "", name) ? name : std::string(host_name ? host_name : "");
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

}  // namespace dosfs

// DOS name resolution on any name: on a drive mapped to a folder, whatever the name ("..",
// drive letters, separators, odd bytes) the host path never leaves that folder; an
// unmapped drive gives no path; the same name resolves the same way twice.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dosfs.h"

namespace {

std::string root;

bool under_root(const std::string& path) {
    return path == root || (path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/kadro-fuzz-names-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    root = std::filesystem::canonical(pattern).string();
    std::filesystem::create_directories(root + "/Models/Old");
    std::ofstream(root + "/Plan.MOD") << "x";
    std::ofstream(root + "/Models/job.mod") << "x";
    dosfs::reset();
    if (!dosfs::map_drive(3, root.c_str()) || !dosfs::change_drive(3)) std::abort();
    if (!dosfs::change_directory("MODELS")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string name = bytes.substr(0, bytes.find('\0'));
    const std::string path = dosfs::host_path(name.c_str());
    if (path != dosfs::host_path(name.c_str())) std::abort();
    const char letter = name.size() >= 2 && name[1] == ':' ? name[0] : 0;
    const bool other_drive = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
                             letter != 'D' && letter != 'd';
    if (other_drive && letter != 'C' && letter != 'c') {
        if (!path.empty()) std::abort();   // no mapping: no path
        return 0;
    }
    if (other_drive) return 0;             // C: is the host root; anything is under it
    if (name.empty() || (letter && name.size() == 2)) return 0;
    if (path.empty() || !under_root(path)) std::abort();
    dosfs::is_device(name.c_str());
    return 0;
}

// A fresh working directory for one test: the DOS file services see it as the current
// directory of C:, so kd.cnf and model files land there. Removed afterwards.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dosfs.h"

struct TempDir {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path;

    TempDir() {
        char pattern[] = "/tmp/kadro-files-XXXXXX";
        path = mkdtemp(pattern);
        std::filesystem::current_path(path);
        dosfs::reset();
    }
    ~TempDir() {
        dosfs::reset();
        std::filesystem::current_path(previous);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    int file_count() const {
        int n = 0;
        for (auto& entry : std::filesystem::directory_iterator(path)) n += entry.is_regular_file();
        return n;
    }
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void put_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// While alive, writes beyond `bytes` bytes fail (EFBIG) in this process: a disk that
// fills up in the middle of a save.
struct FileSizeLimit {
    rlimit old{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

// The printer devices: a finished print stream goes to the system print queue.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace dosfs {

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

}  // namespace dosfs

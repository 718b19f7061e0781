/*
 * Saves a changed model under an unused numbered name when the run is cut short. keep_unsaved_work
 * hands the model to write_recovery, which starts after the highest number on disk and moves on
 * until both the exclusive open and the close succeed. Failures reach the user through
 * dosfs::last_error, so its text is fetched before the message is put together.
 */
#include "files/recovery.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files/model_file.h"
#include "model/model.h"
#include "platform/dosfs.h"

namespace files {
namespace {

constexpr int MaxScanned = 1000;

// The highest number among the recovery files present (0: none).
int highest_recovery_number() {
    static dosfs::FoundName found[MaxScanned];
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "%s???.MOD", RecoveryStem);
    const int count = dosfs::find_files(pattern, found, MaxScanned);
    const std::size_t stem = std::strlen(RecoveryStem);
    int highest = 0;
    for (int i = 0; i < count; ++i) {
        // RECOV007.MOD leaves "007.MOD", a digit run of 3, and counts as 7; RECOVABC.MOD has a run
        // of 0 and is skipped.
        const char* digits = found[i].name + stem;
        if (std::strspn(digits, "0123456789") != 3) continue;
        highest = std::max(highest, std::atoi(std::string(digits, 3).c_str()));
    }
    return highest;
}

}  // namespace

bool write_recovery(const model::Model& m, std::string& written) {
    int number = highest_recovery_number();
    // Past the last number the free ones below it are used; the exclusive creation keeps
    // every existing file, also one that appears meanwhile.
    for (int attempt = 0; attempt < MaxRecoveryNumber; ++attempt) {
        // Keeps the number in 1..999: 0 gives 1, 41 gives 42, 999 wraps to 1. The 999 attempts
        // thus try each number once.
        number = number % MaxRecoveryNumber + 1;
        char name[16];
        std::snprintf(name, sizeof name, "%s%03d.MOD", RecoveryStem, number);
        dosfs::File* f = dosfs::open(name, "wx");
        if (!f) {
            if (dosfs::last_error() == dosfs::Error::Exists) continue;
            return false;  // the directory cannot take it
        }
        if (!model_file::write_model(f, m)) {
            dosfs::abandon(f);
            return false;
        }
        if (!dosfs::close(f)) {
            // The name may prove taken only at the close; the model is then written again under
            // the next number.
            if (dosfs::last_error() == dosfs::Error::Exists) continue;
            return false;
        }
        written = dosfs::host_path(name);
        return true;
    }
    return false;
}

int keep_unsaved_work(const model::Model& m, const char* model_name, std::FILE* err) {
    if (m.unchanged) return 0;
    std::string written;
    if (write_recovery(m, written)) {
        std::fprintf(err, "kadro: the unsaved changes to %s are kept in %s\n", model_name,
                     written.c_str());
        return 0;
    }
    const char* why = dosfs::error_text(dosfs::last_error());
    std::fprintf(err, "kadro: the unsaved changes to %s could not be kept in %s (%s)\n",
                 model_name, dosfs::host_path(".").c_str(), why);
    return 1;
}

}  // namespace files

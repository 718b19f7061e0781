/*
 * Fetches model file names and the current directory through dosfs, as bare names and shared text.
 */
#include <cstdio>
#include <cstring>

#include "files/commands.h"
#include "platform/dosfs.h"

namespace files {

int list_model_files(char names[][ListedNameSize], int max) {
    // found holds MaxListed entries; a larger max would let the search overrun it.
    if (max > MaxListed) max = MaxListed;
    if (max <= 0) return 0;
    dosfs::FoundName found[MaxListed];
    const int n = dosfs::find_files("*.MOD", found, max);
    for (int i = 0; i < n; ++i) {
        const char* dot = std::strchr(found[i].name, '.');
        const int length = dot ? int(dot - found[i].name) : int(std::strlen(found[i].name));
        // PLAN.MOD has its dot at 4, giving PLAN; longer stems are cut to 8 characters.
        std::snprintf(names[i], ListedNameSize, "%.*s", length, found[i].name);
    }
    return n;
}

const char* current_directory_text() {
    // Overwrites the text the CHANGE DIRECTORY field edits.
    dosfs::current_directory_text(state.directory, sizeof state.directory);
    return state.directory;
}

}  // namespace files

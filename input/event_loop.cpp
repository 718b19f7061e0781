#include "input/keys.h"
#include "input/registry.h"

namespace registry {

void event_loop() {
    while (count() > 1) {
        const KeyCode key = keys::get_key();
        // After a signal nothing is dispatched: the run ends as it stands.
        if (keys::pending_signal()) return;
        dispatch(key);
    }
}

}  // namespace registry

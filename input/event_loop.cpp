/*
 * Dispatches key codes one by one until count() drops to 1.
 */
#include "input/keys.h"
#include "input/registry.h"

namespace registry {

void event_loop() {
    while (count() > 1) dispatch(keys::get_key());
}

}  // namespace registry

/*
 * Shares one mutable command table by reference; resetting empties it in place.
 */
#include "input/commands.h"

namespace commands {
namespace {
Commands program_commands;
}

Commands& table() { return program_commands; }

void reset() { program_commands = Commands{}; }

}  // namespace commands

// What is kept when the program has to end without asking (SIGTERM, SIGHUP: a logout, a
// shutdown, a closed terminal): a changed model goes to a recovery file of its own in the
// current directory, where the LOAD list shows it.
#pragma once

#include <cstdio>
#include <string>

namespace model {
struct Model;
}

namespace files {

// RECOV001.MOD, RECOV002.MOD, ... RECOV999.MOD: each recovery gets the number after the
// highest one present, and never replaces a file, whoever wrote it.
constexpr const char* RecoveryStem = "RECOV";
constexpr int MaxRecoveryNumber = 999;

// Writes the model to the next free recovery name; `written` gets the host path of the
// file. False (nothing left on disk) when no recovery file could be written.
bool write_recovery(const model::Model& m, std::string& written);

// The end of a run cut short: an unchanged model needs nothing; a changed one is written
// with write_recovery and a line on `err` names the file, or says that it could not be
// written. Returns the exit code: 0 when nothing is lost, 1 when the changes are.
int keep_unsaved_work(const model::Model& m, const char* model_name, std::FILE* err);

}  // namespace files

// kadro --report: the analysis of models on standard output, with no screen.
//
//     kadro --report [--format=text|json|csv|tsv] [--complete] [--group] MODEL [MODEL ...]
//
// Exit codes: 0 success; 1 a model cannot be read (or the judges' hierarchies differ);
// 2 the analysis cannot be computed; 64 a malformed command line. On a failure nothing
// goes to standard output and the reason goes to standard error.
#pragma once

#include <string>

namespace cli {

constexpr const char* ReportOption = "--report";
constexpr int UsageError = 64;

// How the program's command line turns a model argument into file names (the start-up
// sequence owns the rule; the report uses the same).
struct ModelNames {
    int size;   // of the buffers below, terminator included
    // The name tested for existence; false when a name does not fit.
    bool (*tested_name)(const char* arg, char* out, int size);
    // The model's name (the file's stem) and the file then read.
    void (*cut_model_name)(const char* arg, char* model_name, char* file_name);
};

// Whether the command line asks for the report instead of the program's screen.
bool wants_report(int argc, char** argv);
// The whole report run; the exit code.
int run(int argc, char** argv, const ModelNames& names);
// The same with the two streams' texts returned instead of written (nothing in `out` on
// a failure).
int produce(int argc, char** argv, const ModelNames& names, std::string& out, std::string& err);

}  // namespace cli

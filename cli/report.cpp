/*
 * Turns a command line into a finished report: the arguments are parsed, the models loaded and
 * analysed, singly or combined as a group, and the chosen layout is collected in a string that
 * `run` writes at the end. Nothing is printed before that, so a failure part way leaves no half
 * report. The comparison scale is global state which each load resets, so an analysis has to
 * follow its own load or put the right scale back first. Model contents are released by explicit
 * calls on top of the owning pointers.
 */
#include "cli/report.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "cli/analysis.h"
#include "cli/formats.h"
#include "files/model_file.h"
#include "model/model.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"

namespace cli {

namespace {

// Comes from `run`, the one place that writes to standard output, and replaces the code `produce`
// returned.
constexpr int WriteError = 74;

const char* const Usage =
    "Usage: kadro --report [--format=text|json|csv|tsv] [--complete] [--group] MODEL [MODEL ...]\n"
    "The analysis of each model on standard output, without a screen.\n"
    "\n"
    "  --format=FORMAT  text (the default), json (one object per model and line),\n"
    "                   csv or tsv (alternative and composite priority per row)\n"
    "  --complete       complete missing comparisons by the values that make the\n"
    "                   principal eigenvalue least\n"
    "  --group          the models are several judges' judgements on one hierarchy,\n"
    "                   combined by the geometric mean\n"
    "\n"
    "Exit codes: 0 success, 1 a model cannot be read, 2 the analysis cannot be\n"
    "computed, 64 a malformed command line, 74 standard output cannot be written.\n";

enum class Format { Text, Json, Csv, Tsv };

struct Options {
    Format format = Format::Text;
    bool complete = false;
    bool group = false;
    bool help = false;
    // Pointers into argv, which must outlive the options.
    std::vector<const char*> models;
};

// Parses the arguments after the program name; false with `error` set on a malformed one.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    // After "--" everything is a model name, so "-- -x" names the model "-x". A lone "-" is a name
    // too. The report option itself is accepted and does nothing, and the last --format wins.
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (options_end || arg[0] != '-' || arg[1] == '\0') {
            o.models.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if (std::strcmp(arg, ReportOption) == 0) {
        } else if (std::strcmp(arg, "--complete") == 0) {
            o.complete = true;
        } else if (std::strcmp(arg, "--group") == 0) {
            o.group = true;
        } else if (std::strcmp(arg, "--help") == 0) {
            o.help = true;
        } else if (std::strncmp(arg, "--format=", 9) == 0) {
            const char* f = arg + 9;
            if (std::strcmp(f, "text") == 0) o.format = Format::Text;
            else if (std::strcmp(f, "json") == 0) o.format = Format::Json;
            else if (std::strcmp(f, "csv") == 0) o.format = Format::Csv;
            else if (std::strcmp(f, "tsv") == 0) o.format = Format::Tsv;
            else {
                error = std::string("unknown format \"") + f + "\" (use text, json, csv or tsv)";
                return false;
            }
        } else {
            error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
    }
    // Help needs no model, but a malformed option is still an error beside --help.
    if (!o.help && o.models.empty()) {
        error = "no model named";
        return false;
    }
    return true;
}

std::string to_cp437(const char* utf8) {
    // A code page 437 letter is one byte and a UTF-8 letter at least one, so the input's length
    // plus the terminator is room enough.
    std::vector<char> out(std::strlen(utf8) + 1);
    messages::utf8_to_cp437(utf8, out.data(), int(out.size()));
    return out.data();
}

struct Loaded {
    std::string stem;   // code page 437
    std::string file;   // as the host names it
    std::unique_ptr<model::Model> model;
};

void free_model(Loaded& l) {
    // The pointer is null for entries of a group not loaded yet, which lets `release` run over the
    // whole vector.
    if (l.model) model::clear_model(*l.model);
}

// The model named `arg`, resolved and read as the program's own command line does it.
bool load(const ModelNames& names, const char* arg, Loaded& out, Failure& failure) {
    std::vector<char> tried(names.size), stem(names.size), file(names.size);
    char text[512];
    if (!names.tested_name(arg, tried.data(), names.size)) {
        std::snprintf(text, sizeof text, "model file name too long: %s", arg);
        failure = Failure{1, text};
        return false;
    }
    if (!dosfs::can_read(tried.data())) {
        std::snprintf(text, sizeof text, "model file %s not found", tried.data());
        failure = Failure{1, text};
        return false;
    }
    names.cut_model_name(arg, stem.data(), file.data());
    out.stem = to_cp437(stem.data());
    out.file = file.data();
    out.model = std::make_unique<model::Model>();
    model::init_model(*out.model);
    // Each model starts from the program's own scale, as in a run of its own.
    model::comparison_scale.reset();
    const int r = model_file::load_model_file(out.file.c_str(), *out.model);
    if (r == 0) return true;
    // A negative result is explained by the last system error, a positive one by the reader's own
    // message, which is in code page 437.
    const std::string reason = r < 0 ? dosfs::error_text(dosfs::last_error())
                                     : cp437::to_utf8(model_file::read_message());
    if (r > 0) model::clear_model(*out.model);
    std::snprintf(text, sizeof text, model_file::LoadErrorFormat, out.file.c_str(), reason.c_str());
    failure = Failure{1, text};
    return false;
}

// `first` puts the table header before the first model only, and `several` adds the model column.
// JSON needs neither, as each object names its model.
void append(const Options& o, const Analysis& a, bool first, bool several, std::string& out) {
    switch (o.format) {
    case Format::Json: format_json(a, out); break;
    case Format::Csv: format_table(a, ',', several, first, out); break;
    case Format::Tsv: format_table(a, '\t', several, first, out); break;
    case Format::Text:
        if (!first) out += "\n\n";
        format_text(a, out);
        break;
    }
}

// Analysis with what --complete asks for; the failure text in UTF-8.
bool analyse_model(model::Model& m, const Settings& settings, Analysis& a, Failure& failure) {
    Completions completions;
    // Completion must come first, because the analysis works on the weights it puts into the
    // model.
    if (settings.complete) complete_model(m, completions);
    if (analyse(m, settings, settings.complete ? &completions : nullptr, a, failure)) return true;
    failure.message = cp437::to_utf8(failure.message);
    return false;
}

bool single_models(const ModelNames& names, const Options& o, std::string& out, Failure& failure) {
    Settings settings;
    settings.complete = o.complete;
    for (std::size_t i = 0; i < o.models.size(); ++i) {
        // One model at a time, loaded and analysed before the next, so the scale in force is its
        // own. The first failure ends the whole run.
        Loaded l;
        if (!load(names, o.models[i], l, failure)) return false;
        Analysis a;
        a.model = l.stem;
        const bool ok = analyse_model(*l.model, settings, a, failure);
        free_model(l);
        if (!ok) return false;
        append(o, a, i == 0, o.models.size() > 1, out);
    }
    return true;
}

bool group(const ModelNames& names, const Options& o, std::string& out, Failure& failure) {
    std::vector<Loaded> loaded(o.models.size());
    std::vector<Judge> judges;
    auto release = [&] {
        for (Loaded& l : loaded) free_model(l);
    };
    for (std::size_t i = 0; i < o.models.size(); ++i) {
        if (!load(names, o.models[i], loaded[i], failure)) {
            release();
            return false;
        }
        Judge j;
        j.file = loaded[i].file;
        j.model = loaded[i].model.get();
        // Copied at once, since the next load resets the global scale.
        std::memcpy(j.scale, model::comparison_scale.scale_value, sizeof j.scale);
        judges.push_back(j);
        const std::string difference = first_difference(*judges[0].model, *j.model);
        if (!difference.empty()) {
            failure = Failure{1, j.file + " differs from " + judges[0].file + " in " + cp437::to_utf8(difference)};
            release();
            return false;
        }
    }
    model::Model combined;
    model::init_model(combined);
    Completions completions;
    const bool any_measure = combine(judges, o.complete, combined, completions);
    Settings settings;
    settings.complete = o.complete;
    settings.advice = false;   // a combined matrix holds no codes to re-judge
    // Set outright because the scale in force is the first judge's alone: if that one is standard
    // and the second judge's is not, the current scale would point to CR although the report must
    // say CM.
    settings.measure = any_measure ? 1 : 0;
    Analysis a;
    a.model = loaded[0].stem;
    a.judges = int(judges.size());
    const bool ok = analyse(combined, settings, o.complete ? &completions : nullptr, a, failure);
    model::clear_model(combined);
    if (!ok) {
        failure.message = cp437::to_utf8(failure.message);
        release();
        return false;
    }
    // Each judge's own composite priorities; a judge whose own model cannot be computed
    // has none.
    Settings own;
    own.complete = o.complete;
    own.thresholds = false;
    own.advice = false;
    // NaN stands until a judge's figure replaces it; the layouts show it as null or a dash.
    for (Alternative& alt : a.alternatives) alt.by_judge.assign(judges.size(), NAN);
    for (std::size_t j = 0; j < judges.size(); ++j) {
        // `combine` left the first judge's scale in force, so each judge's own is restored before
        // the analysis.
        use_scale(judges[j].scale);
        Analysis mine;
        Failure ignored;
        if (!analyse_model(*judges[j].model, own, mine, ignored)) continue;
        // Alternatives are matched by position, which works because all judges passed the
        // comparison of hierarchies above.
        for (std::size_t i = 0; i < a.alternatives.size() && i < mine.alternatives.size(); ++i)
            a.alternatives[i].by_judge[j] = mine.alternatives[i].priority;
    }
    release();
    append(o, a, true, false, out);
    return true;
}

}  // namespace

bool wants_report(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], ReportOption) == 0) return true;
    return false;
}

int produce(int argc, char** argv, const ModelNames& names, std::string& out, std::string& err) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        err = "kadro: " + error + "\n" + Usage;
        return UsageError;
    }
    if (o.help) {
        out = Usage;
        return 0;
    }
    // Chosen before any model is read, so that messages from loading and analysis come out in
    // English.
    messages::select_language(messages::English);
    Failure failure;
    const bool ok = o.group ? group(names, o, out, failure) : single_models(names, o, out, failure);
    if (!ok) {
        // Reports of models already done are dropped: with a good first model and a bad second,
        // only the error text remains.
        out.clear();
        err = failure.message + "\n";
        return failure.code;
    }
    return 0;
}

int run(int argc, char** argv, const ModelNames& names) {
    std::string out, err;
    const int code = produce(argc, argv, names, out, err);
    std::fputs(err.c_str(), stderr);
    // The flush is part of the test because fwrite may only fill a buffer, and a full disk would
    // show up only when it is emptied.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kadro: cannot write the report to standard output\n");
        return WriteError;
    }
    return code;
}

}  // namespace cli

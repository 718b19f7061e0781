// The figures of the command-line report, computed from a loaded model with the model's
// own code (the composite table, the sensitivity computation, the pairwise weights), and
// the combination of several judges' models into one.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace cli {

// Names and texts as the model holds them (code page 437); the formatters convert.
struct Alternative {
    std::string name;
    float priority = 0;
    std::vector<float> by_judge;   // group reports only; NaN where a judge's own failed
};

struct LinkWeight {
    std::string name;
    float weight = 0;
    bool known = false;
};

struct Completed {
    int a = 0, b = 0;   // 0-based link indices, a < b
    float value = 0;    // the completed entry a over b
};

struct ElementFigures {
    std::string name;
    int level = 0, position = 0;
    int weighting = model::WeightUndefined;   // as the file gave it
    bool weights_known = false;
    std::vector<LinkWeight> weights;
    bool pairwise = false;     // weighted by comparisons with usable weights
    bool cm = false;           // the consistency is the measure of a non-standard scale
    float consistency = 0;
    model::Rejudgement advice;
    bool completion_listed = false;   // with --complete, for pairwise elements
    std::vector<Completed> completed;
    std::vector<std::string> link_names;
};

struct Threshold {
    std::string element, varied, leader;
    float weight = 0;
    double from = 0, to = 1;
    std::string below, above;   // empty: the interval reaches 0 or 1
    bool has_below = false, has_above = false;
};

struct Analysis {
    std::string model;   // the file's stem
    std::string title;
    std::string top;
    std::vector<Alternative> alternatives;
    std::vector<ElementFigures> elements;
    std::vector<Threshold> thresholds;
    int judges = 0;      // 0: not a group report
};

// A failure: the exit code and the text for standard error (code page 437).
struct Failure {
    int code = 0;
    std::string message;
};

struct Settings {
    bool complete = false;
    bool thresholds = true;
    bool advice = true;
    int measure = -1;   // consistency reported as: -1 by the current scale, 0 CR, 1 CM
};

// What --complete does to a model: every pairwise element whose comparisons are
// incomplete but connected gets the weights of its optimal completion. The filled entries
// go to `completed`, per element cell.
struct Completions {
    std::vector<Completed> at[model::MaxLevels][model::MaxPositions];
    bool done[model::MaxLevels][model::MaxPositions] = {};
};
void complete_model(model::Model& m, Completions& out);

// The whole analysis of `m` relative to the first element of level 0; the weighting modes
// reported are those the model holds before the call. false with `failure` set (exit
// code 2) when it cannot be computed.
bool analyse(model::Model& m, const Settings& settings, const Completions* completions,
             Analysis& out, Failure& failure);

// One judge's model as loaded, with the comparison scale it was loaded with.
struct Judge {
    std::string file;
    model::Model* model = nullptr;
    float scale[9] = {};
};
// The first way in which b's hierarchy differs from a's (elements, cells, links, weighting
// modes, ratings, value functions, conversion mode), "" when they agree.
std::string first_difference(const model::Model& a, const model::Model& b);
// Into `out` (an empty model): the first judge's hierarchy with every pairwise judgement
// the geometric mean of the judges who gave it and every direct weight the normalised
// geometric mean of the judges' normalised weights. With `complete`, combined matrices
// that still miss comparisons are completed (recorded in `completions`). True when the
// consistency is the measure of a non-standard scale (some judge's scale is not the
// standard one). The first judge's scale is in force afterwards.
bool combine(const std::vector<Judge>& judges, bool complete, model::Model& out,
             Completions& completions);
// Put a judge's comparison scale in force.
void use_scale(const float scale[9]);

}  // namespace cli

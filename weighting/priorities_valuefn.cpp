// The Valuefn mode of the PRIORITIES window: E is an attribute and its alternatives are
// valued through E's value function. Around the graph: the point, range and unit fields,
// the shape, number-of-points and assessment-method radio groups, and "Linearize".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "charts/value_graph.h"
#include "input/keys.h"
#include "weighting/priorities.h"
#include "model/history.h"
#include "model/model.h"
#include "output/report.h"
#include "setup/config.h"
#include "ui/box.h"
#include "ui/caret.h"
#include "ui/field.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace priorities {
namespace {

// The Msg numbers go to messages::text and to make_label, while the Fixed numbers below index a
// separate table read by fixed_slot and fixed_text, so the two sets cannot be exchanged.
constexpr int MsgAttribute = 116, MsgUnit = 117, MsgIncreasing = 121, MsgDecreasing = 122,
              MsgExponential = 125, MsgPiecewise = 126, MsgPoints = 127, MsgRangeOfValue = 139,
              MsgRangeOf = 140, MsgLinearize = 142, MsgLinearizeQuestion = 143, MsgValue = 152,
              MsgBisection = 159, MsgDirect = 160, MsgMinimumWarning = 164,
              MsgMaximumWarning = 165;
constexpr int FixedMin = 19, FixedMax = 20, FixedQuarter = 21, FixedHalf = 22,
              FixedThreeQuarters = 23;

// The order of FieldId carries meaning: commit takes everything up to ThreeQuarters as a point,
// draw_fields draws inclusive runs such as Quarter to AttributeMax, and show_refusal indexes a
// table by it. A new field must keep these runs whole, and FieldCount must follow it.
constexpr int FieldCount = 7;
enum FieldId : int { Quarter = 0, Half = 1, ThreeQuarters = 2, ValueMax = 3, AttributeMin = 4,
                     AttributeMax = 5, Unit = 6 };
constexpr int FieldChars = 10, UnitChars = 8;

// What commit reports back. The two range warnings come after the new value is stored; NotANumber
// means it was refused and the old one is back in the field.
enum Warning : int { NoWarning = 0, MinimumWarning, MaximumWarning, NotANumber };

// Declared ahead because ValuefnState takes their addresses while it builds its widgets.
void shape_increasing();
void shape_decreasing();
void one_point();
void three_points();
void by_bisection();
void by_values();
void linearize_action();
void graph_notify(Group* g, int id, int key);
void field_notify(Group* g, int id, int key);
void format_range_label(Group* g);

// The widgets point into this same struct: groups at their member arrays, labels at the slots,
// fields at texts. A copied or moved state would keep pointing at the old object, so it has to
// stay where it was built.
struct ValuefnState {
    Label attribute_label, attribute_name;
    // One slot read by both attribute_name and the graph's name_title. It is null after reset, and
    // enter points it at the element's own name, so both labels change together.
    messages::Slot name_text;
    ValueFunctionGraph graph;
    Group graph_group;
    Widget* graph_members[2];
    Label value_title, name_title;
    Label points_label, quarter_label, half_label, three_quarters_label;
    Label range_of_value, value_min_label, value_zero, value_max_label;
    messages::Slot zero_text;
    Label range_of_attribute, attribute_min_label, attribute_max_label;
    char range_of_text[64];
    messages::Slot range_of_slot;
    Group range_group;  // formats the label again on each install, e.g. in a new language
    Widget* range_members[2];
    Label unit_label;
    FormField fields[FieldCount];
    char buffers[FieldCount][FieldChars + 1];
    // Each field edits through a pointer to its text pointer, so texts[i] must go on pointing at
    // buffers[i].
    char* texts[FieldCount];
    bool typed;  // the focused field holds typed text not yet taken over
    Group field_group;
    Widget* field_members[FieldCount + 1];
    Group shape_group, points_group, method_group;
    Button shape_buttons[2], points_buttons[2], method_buttons[2];
    Widget* shape_members[3];
    Widget* points_members[3];
    Widget* method_members[3];
    Button linearize;
    Widget* members[32];

    void reset() {
        attribute_label = ui::make_label(80, 50, MsgAttribute);
        name_text = nullptr;
        attribute_name = ui::make_label(186, 50, &name_text);
        make_graph();
        make_range_labels();
        make_fields();
        make_choices();
        // Only top-level widgets stand here. The graph, the range label, the fields and the radio
        // buttons are reached through their groups, and listing them as well would enter them
        // twice.
        Widget* const list[] = {&attribute_label, &attribute_name, &graph_group, &value_title,
                                &name_title, &points_label, &quarter_label, &half_label,
                                &three_quarters_label, &range_of_value, &value_min_label,
                                &value_zero, &value_max_label, &range_group,
                                &attribute_min_label, &attribute_max_label, &unit_label,
                                &field_group, &shape_group, &points_group, &method_group,
                                &linearize, nullptr};
        // The count includes the closing nullptr: 23 entries now, against room for 32. A list that
        // outgrows the array stops the build instead of writing past its end.
        static_assert(sizeof list / sizeof list[0] <= sizeof members / sizeof members[0]);
        int n = 0;
        for (Widget* w : list) members[n++] = w;
    }

    // The graph, in a group of its own that hears the keys it takes, and its axis titles.
    void make_graph() {
        graph_group = ui::make_group(0, 0, graph_members, graph_notify);
        graph = ui::make_record<ValueFunctionGraph>(WidgetKind::ValueFunctionGraph, 70, 70,
                                                    280, 190);
        // Has to follow make_record, whose result replaces the whole graph record, parent
        // included.
        graph.parent = &graph_group;
        graph_members[0] = &graph;
        graph_members[1] = nullptr;
        value_title = ui::make_label(30, 90, MsgValue);
        name_title = ui::make_label(224, 262, &name_text);
    }

    // The labels of the points and of the two ranges, beside their fields.
    void make_range_labels() {
        using messages::fixed_slot;
        points_label = ui::make_label(408, 77, MsgPoints);
        quarter_label = ui::make_label(428, 92, fixed_slot(FixedQuarter));
        half_label = ui::make_label(428, 107, fixed_slot(FixedHalf));
        three_quarters_label = ui::make_label(428, 122, fixed_slot(FixedThreeQuarters));
        range_of_value = ui::make_label(408, 142, MsgRangeOfValue);
        value_min_label = ui::make_label(428, 157, fixed_slot(FixedMin));
        zero_text = "0";
        value_zero = ui::make_label(463, 158, &zero_text);
        value_max_label = ui::make_label(428, 172, fixed_slot(FixedMax));
        range_of_text[0] = '\0';
        range_of_slot = range_of_text;
        range_of_attribute = ui::make_label(408, 192, &range_of_slot);
        range_group = ui::make_group(0, 0, range_members, nullptr);
        // The label's text contains a translated phrase and the element's name, so it cannot come
        // from a message number alone; the hook composes it into range_of_text.
        range_group.install_hook = format_range_label;
        range_members[0] = &range_of_attribute;
        range_members[1] = nullptr;
        attribute_min_label = ui::make_label(428, 207, fixed_slot(FixedMin));
        attribute_max_label = ui::make_label(428, 222, fixed_slot(FixedMax));
        unit_label = ui::make_label(428, 237, MsgUnit);
    }

    // Each field's id is its FieldId, which lets field_notify and leave use the group's current id
    // directly as an index into fields and buffers.
    void make_fields() {
        field_group = ui::make_group(0, 0, field_members, field_notify, -1);
        const int field_x[FieldCount] = {460, 460, 460, 460, 460, 460, 476};
        const int field_y[FieldCount] = {90, 105, 120, 170, 205, 220, 235};
        for (int i = 0; i < FieldCount; ++i) {
            buffers[i][0] = '\0';
            texts[i] = buffers[i];
            fields[i] = ui::make_field(WidgetKind::FormField, field_x[i], field_y[i], &texts[i],
                                       i == Unit ? UnitChars : FieldChars, i, &field_group);
            field_members[i] = &fields[i];
        }
        field_members[FieldCount] = nullptr;
        typed = false;
    }

    // The three pairs of radio buttons (shape, points, method) and Linearize.
    void make_choices() {
        // These groups have no notify function: the work is done by each button's action. The ids
        // 0 and 1 given below must agree with the values select_radios stores as the current
        // button.
        shape_group = ui::make_group(0, 0, shape_members, nullptr);
        points_group = ui::make_group(0, 0, points_members, nullptr);
        method_group = ui::make_group(0, 0, method_members, nullptr);
        auto radio = [](Group* g, int x, int y, int width, int message, void (*action)(), int id) {
            return ui::make_button(WidgetKind::RadioButton, x, y, width, message, 0, action, id, g);
        };
        shape_buttons[0] = radio(&shape_group, 50, 285, 86, MsgIncreasing, shape_increasing, 0);
        shape_buttons[1] = radio(&shape_group, 50, 300, 86, MsgDecreasing, shape_decreasing, 1);
        points_buttons[0] = radio(&points_group, 146, 285, 174, MsgExponential, one_point, 0);
        points_buttons[1] = radio(&points_group, 146, 300, 174, MsgPiecewise, three_points, 1);
        method_buttons[0] = radio(&method_group, 330, 285, 104, MsgBisection, by_bisection, 0);
        method_buttons[1] = radio(&method_group, 330, 300, 104, MsgDirect, by_values, 1);
        for (int i = 0; i < 2; ++i) {
            shape_members[i] = &shape_buttons[i];
            points_members[i] = &points_buttons[i];
            method_members[i] = &method_buttons[i];
        }
        shape_members[2] = points_members[2] = method_members[2] = nullptr;
        linearize = ui::make_button(WidgetKind::PushButton, 460, 295, 104, MsgLinearize, 0,
                                    linearize_action);
    }
};
ValuefnState& valuefn_mode() { return ui::built_once<ValuefnState>(); }

// May be null. The helpers that dereference it without a test, such as write_point_fields and
// after_change, rely on their callers having checked shown() or the element first.
model::Element* block() { return shared().element; }

// The guard of the actions and notifications. The last condition holds only after enter has given
// this element to the graph; without it, a control could change an element whose values were never
// written to the fields.
bool shown() {
    return is_open() && shared().mode == ValuefnMode && block() &&
           valuefn_mode().graph.function == block();
}

// Tells what VfP1 to VfP3 mean. On the X curves they are levels, the places where the value
// reaches 1/4, 1/2 and 3/4; on the Y curves they are the values at the levels 1/4, 1/2 and 3/4.
bool levels_are_points(const model::Element& e) {
    return e.vf_curve == model::CurveSmoothX || e.vf_curve == model::CurveLinearX;
}

// "Range of %s:" with E's name, in the language of the moment.
void format_range_label(Group*) {
    // Without an element the name is left empty, and a name too long for the buffer is cut by
    // snprintf.
    const model::Element* e = block();
    std::snprintf(valuefn_mode().range_of_text, sizeof valuefn_mode().range_of_text,
                  messages::text(MsgRangeOf), e ? e->name : "");
}

// --- texts of the fields ------------------------------------------------------------------

// As much of src as dst holds, always terminated.
void copy_text(char* dst, std::size_t size, const char* src) {
    // The size must be at least 1, since the terminator is written in any case. With size 11, at
    // most ten characters are copied and the eleventh place takes the terminator.
    std::size_t n = 0;
    for (; src[n] && n + 1 < size; ++n) dst[n] = src[n];
    dst[n] = '\0';
}

// Changes the buffer only; the caller has to draw the field afterwards.
void set_text(int field, const char* text) {
    copy_text(valuefn_mode().buffers[field], sizeof valuefn_mode().buffers[field], text);
}

// "%g", with fewer digits where the field would not hold them all.
void write_number(int field, float value) {
    // Digits are dropped until the text fits, because cutting it in set_text could lose an
    // exponent or change the magnitude. For -0.000123456, six digits need 12 characters and five
    // need 11; four give -0.0001235, which fits the ten.
    char text[32];
    for (int digits = 6; digits >= 1; --digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (int(std::strlen(text)) <= FieldChars) break;
    }
    set_text(field, text);
}

// Stored points are converted to the units the user sees, and commit converts back with
// units_to_point. Four digits need no fitting loop: the longest results, such as -1.235e-05, have
// exactly ten characters.
void write_point(int field, float p) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", double(model::point_to_units(*block(), p)));
    set_text(field, text);
}

// With one point only the half field has a meaning, so the other two are emptied rather than left
// showing stale numbers.
void write_point_fields() {
    const model::Element& e = *block();
    write_point(Half, e.vf_param[model::VfP2]);
    if (e.vf_points == model::ThreePoints) {
        write_point(Quarter, e.vf_param[model::VfP1]);
        write_point(ThreeQuarters, e.vf_param[model::VfP3]);
    } else {
        set_text(Quarter, "");
        set_text(ThreeQuarters, "");
    }
}

void draw_member(Member* m) {
    ui::InWindow place(m);
    ui::draw(m);
}

// Both ends are included, in FieldId order.
void draw_fields(int first, int last) {
    for (int i = first; i <= last; ++i) draw_member(&valuefn_mode().fields[i]);
}

void draw_graph() { draw_member(&valuefn_mode().graph); }

// Redraws the curve alone, for changes that move points but leave the range as it was; a new range
// goes through draw_graph.
void redraw_curve() {
    ui::InWindow place(&valuefn_mode().graph);
    charts::redraw_curve(&valuefn_mode().graph);
}


// --- range warnings ----------------------------------------------------------------------

// Smallest and largest rating on E among the alternatives: the elements of the last level
// that holds connected elements. Alternatives not yet rated (the no-rating value) hold none.
void rating_range(const model::Model& m, const model::Element& e, float& lo, float& hi) {
    // The search runs from the last level upwards and stops after the first one with a connected
    // element, even if nothing on it is rated. In that case both results stay 0, which
    // range_warning reads as nothing to compare.
    lo = hi = 0.0f;
    bool any = false;
    for (int l = model::MaxLevels - 1; l >= 0; --l) {
        bool connected = false;
        for (int p = 0; p < model::MaxPositions; ++p) {
            const model::Element* a = m.grid[l][p];
            // An element with neither links of its own nor parents stands loose in the grid; it
            // must not make its level count as the alternatives' level.
            if (!a || (a->link_count == 0 && model::parents_of(m, l, p).count == 0)) continue;
            connected = true;
            float r;
            if (a->link_count != 0 || !model::find_rating(*a, e, r)) continue;
            // Compared byte by byte, which works even for a marker that == would never match, such
            // as a NaN.
            if (std::memcmp(&r, &model::NoRating, sizeof r) == 0) continue;
            // The first rating sets both ends, so the initial zeros take no part: ratings 5 and 8
            // give 5 to 8, not 0 to 8.
            lo = any ? std::fmin(lo, r) : r;
            hi = any ? std::fmax(hi, r) : r;
            any = true;
        }
        if (connected) break;
    }
}

// Checks only the end that was just changed. With ratings from 10 to 50, a new minimum of 12 lies
// above 10 and gives MinimumWarning, while a minimum of 10 passes.
Warning range_warning(const model::Model& m, int field) {
    const Shared& s = shared();
    float lo, hi;
    rating_range(m, *s.element, lo, hi);
    if (lo == 0.0f && hi == 0.0f) return NoWarning;
    if (field == AttributeMin && s.element->vf_param[model::VfMin] > lo) return MinimumWarning;
    if (field == AttributeMax && s.element->vf_param[model::VfMax] < hi) return MaximumWarning;
    return NoWarning;
}

// Both messages receive the smallest and the largest rating, as doubles and in that order, so
// their texts must have matching places.
void show_warning(const model::Model& m, Warning w) {
    const Shared& s = shared();
    float lo, hi;
    rating_range(m, *s.element, lo, hi);
    ui::show_box(screens::RangeWarning, ui::message_box,
                 messages::text(w == MinimumWarning ? MsgMinimumWarning : MsgMaximumWarning), 100,
                 152, double(lo), double(hi));
}

// --- field commit -----------------------------------------------------------------------------

// Takes over the text of `field`; redraws what changed. Returns the warning the change
// calls for.
Warning commit(const model::Model& m, int field) {
    // will_change comes before the first write to the element; any new assignment here belongs
    // after it.
    model::Element& e = *block();
    model::will_change(e);
    float* p = e.vf_param;
    const char* text = valuefn_mode().buffers[field];
    // Handled before the number is read, since a unit is free text. For this reason Unit can never
    // end in NotANumber, which show_refusal depends on.
    if (field == Unit) {
        copy_text(e.unit, sizeof e.unit, text);
        return NoWarning;
    }
    float x = 0;
    const bool number = read_field_number(text, x);
    if (field <= ThreeQuarters) {
        // In one-point mode the quarter and three-quarters points do not exist, so whatever was
        // typed there is wiped, valid number or not.
        if (field != Half && e.vf_points != model::ThreePoints) {
            set_text(field, "");
            draw_fields(field, field);
            return NoWarning;
        }
        if (!number) {
            // Refused: the point stays, and the field shows it again.
            write_point_fields();
            draw_fields(Quarter, ThreeQuarters);
            return NotANumber;
        }
        const int index = field == Quarter ? model::VfP1 : field == Half ? model::VfP2 : model::VfP3;
        // Sanitising can alter points other than the typed one, so all three fields are written
        // again from the element, not just this one.
        p[index] = model::units_to_point(e, x);
        model::vf_sanitise(e);
        write_point_fields();
        draw_fields(Quarter, ThreeQuarters);
        redraw_curve();
        return NoWarning;
    }
    const int index = field == ValueMax ? model::VfHigh : field == AttributeMin ? model::VfMin
                                                                                 : model::VfMax;
    if (!number) {
        write_number(field, p[index]);
        draw_fields(field, field);
        return NotANumber;
    }
    // The comparisons are strict, so the range can never become empty: with a range of 0 to 100, a
    // new minimum of 100 fails 100 < 100 and is turned down. An unchanged value also counts as not
    // accepted, which spares the redraw and the warning.
    const bool accepted = x != p[index] && (field == ValueMax       ? x > p[model::VfLow]
                                            : field == AttributeMin ? x < p[model::VfMax]
                                                                    : x > p[model::VfMin]);
    if (!accepted) {
        // A value the range cannot take is replaced by the old one, without a message.
        write_number(field, p[index]);
        draw_fields(field, field);
        return NoWarning;
    }
    // The bound is stored first because point_to_units takes its range from the element; the point
    // texts written next must already use it. A warning returned below does not undo the change.
    p[index] = x;
    write_number(field, x);
    write_point_fields();
    draw_fields(Quarter, AttributeMax);
    draw_graph();
    return field == ValueMax ? NoWarning : range_warning(m, field);
}

// Keys that edit the text. Any other key, if something was typed, makes field_notify take the text
// over.
bool typing_key(int key) { return (key >= 32 && key <= 256) || key == KeyBackspace; }

// What the refusal box calls a field: "Salary Min", "Value Max", "Salary 1/2".
void show_refusal(int field) {
    // Indexed by FieldId, with no entry for Unit, which is never refused.
    const int fixed[] = {FixedQuarter, FixedHalf, FixedThreeQuarters, FixedMax, FixedMin, FixedMax};
    std::string name = field == ValueMax ? messages::text(MsgValue) : block()->name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The fixed text may end in a colon, as it does beside a field; inside the box's sentence
    // "Min:" becomes "Min".
    std::string label = messages::fixed_text(fixed[field]);
    if (!label.empty() && label.back() == ':') label.pop_back();
    name += " " + label;
    ui::show_box(screens::Box, ui::message_box, messages::text(messages::MsgMustBeNumber), 100,
                 152, name.c_str());
}

// Typing "12" and then Tab arrives here three times: the two digits only set typed, and Tab
// commits the buffer. Notifications for a field other than the group's current one are ignored.
void field_notify(Group* g, int id, int key) {
    ValuefnState& state = valuefn_mode();
    if (!shown() || id != g->current || id < 0 || id >= FieldCount) return;
    if (typing_key(key)) {
        state.typed = true;
        return;
    }
    // Text that was not typed into is as it was written; taking it over again would only
    // round the points to the four digits shown.
    if (!state.typed) return;
    // Cleared before the commit and the boxes, so a further notification does not take over the
    // same text twice.
    state.typed = false;
    const model::Model& m = screens::context().model;
    const Warning w = commit(m, id);
    if (w == NoWarning) return;
    if (w == NotANumber)
        show_refusal(id);
    else
        show_warning(m, w);
    // Leaving the field by Tab, an arrow or a click: the focus stays in it.
    if (key != KeyEnter) g->current = ui::SelectionVeto;
}

// --- graph --------------------------------------------------------------------------------------

void graph_notify(Group*, int, int) {
    // The arguments do not matter: the point texts are simply written again from the element after
    // each notification.
    if (!shown()) return;
    write_point_fields();
    draw_fields(Quarter, ThreeQuarters);
}

// Redraw under a closed range warning.
void graph_after_box() {
    // The shown() test matters because this runs as a hook, when the mode may no longer be the one
    // on screen.
    if (shown()) draw_graph();
}

// --- radio groups -------------------------------------------------------------------------------

// After a change of the block by a control: points in order, graph and point fields anew.
void after_change() {
    // Sanitising comes first so that the graph and the fields show the same settled points.
    // Callers have already checked shown() and announced the change.
    model::vf_sanitise(*block());
    draw_graph();
    write_point_fields();
    draw_fields(Quarter, ThreeQuarters);
}

void select_in(Group* g, int id) { ui::select(g, id, MouseLeftDown); }

// Sets the current buttons without drawing. Callers that may alter a group already on screen draw
// it themselves, as three_points and one_point do with the method group.
void select_radios() {
    ValuefnState& state = valuefn_mode();
    const model::Element& e = *block();
    state.shape_group.current = e.vf_shape != model::ShapeIncreasing ? 1 : 0;
    state.points_group.current = e.vf_points == model::ThreePoints ? 1 : 0;
    state.method_group.current = levels_are_points(e) ? 0 : 1;
}

void set_shape(int shape) {
    if (!shown()) return;
    model::Element& e = *block();
    model::will_change(e);
    const int from = shape == model::ShapeDecreasing ? model::ShapeIncreasing : model::ShapeDecreasing;
    // Acts only on a change from the opposite shape. Without this test, a second click on the
    // selected button would mirror the points again.
    if (e.vf_shape != from) return;
    e.vf_shape = std::uint8_t(shape);
    float* p = e.vf_param;
    if (levels_are_points(e)) {
        // Levels are mirrored: a curve that reached the value 1/4 at level 0.2 reaches it at 0.8
        // once it is turned round. Points 0.2, 0.5, 0.7 become 0.8, 0.5, 0.3.
        for (int i = model::VfP1; i <= model::VfP3; ++i) p[i] = 1.0f - p[i];
    } else {
        // Values at fixed levels trade places instead, since level 1/4 mirrors to 3/4 and 1/2 to
        // itself. Values 0.1, 0.4, 0.8 become 0.8, 0.4, 0.1.
        const float t = p[model::VfP1];
        p[model::VfP1] = p[model::VfP3];
        p[model::VfP3] = t;
    }
    select_in(&valuefn_mode().shape_group, shape == model::ShapeDecreasing ? 1 : 0);
    after_change();
}

void shape_increasing() { set_shape(model::ShapeIncreasing); }
void shape_decreasing() { set_shape(model::ShapeDecreasing); }

// Bisection (0): the points become the levels where the curve has the values 1/4, 1/2,
// 3/4; direct values (1): the curve's values at those levels.
void set_method(int method) {
    if (!shown()) return;
    model::Element& e = *block();
    model::will_change(e);
    const bool levels = method == 0;
    // The curve kinds the conversion starts from. A curve already in the wanted method matches
    // neither and is left alone, so choosing the selected method again changes nothing.
    const int linear_from = levels ? model::CurveLinearY : model::CurveLinearX;
    const int smooth_from = levels ? model::CurveSmoothY : model::CurveSmoothX;
    // vf_inverse finds the level for a value and vf_curve_value the value at a level, so the same
    // three fractions serve both directions.
    float (*const point)(const model::Element&, float) =
        levels ? model::vf_inverse : model::vf_curve_value;
    float* p = e.vf_param;
    if (e.vf_curve == linear_from) {
        // All three are computed before any is stored, because point() reads the same parameters
        // and curve kind; storing the first early would bend the curve the other two are read
        // from.
        const float q1 = point(e, 0.25f), q2 = point(e, 0.5f), q3 = point(e, 0.75f);
        p[model::VfP1] = q1;
        p[model::VfP2] = q2;
        p[model::VfP3] = q3;
        e.vf_curve = std::uint8_t(levels ? model::CurveLinearX : model::CurveLinearY);
    } else if (e.vf_curve == smooth_from) {
        // A smooth curve has the middle point alone, so only that one is converted, and the kind
        // changes after it has been read.
        p[model::VfP2] = point(e, 0.5f);
        e.vf_curve = std::uint8_t(levels ? model::CurveSmoothX : model::CurveSmoothY);
    } else {
        return;
    }
    select_in(&valuefn_mode().method_group, method);
    after_change();
}

void by_bisection() { set_method(0); }
void by_values() { set_method(1); }

// The two new points are read off the existing smooth curve, so the piecewise curve starts close
// to the old one. The middle point stays, and the curve kind changes last because the readings
// depend on it.
void three_points() {
    if (!shown()) return;
    model::Element& e = *block();
    model::will_change(e);
    if (e.vf_points != model::OnePoint) return;
    float* p = e.vf_param;
    if (levels_are_points(e)) {
        p[model::VfP1] = model::vf_inverse(e, 0.25f);
        p[model::VfP3] = model::vf_inverse(e, 0.75f);
        e.vf_curve = model::CurveLinearX;
    } else {
        p[model::VfP1] = model::vf_curve_value(e, 0.25f);
        p[model::VfP3] = model::vf_curve_value(e, 0.75f);
        e.vf_curve = model::CurveLinearY;
    }
    e.vf_points = model::ThreePoints;
    select_in(&valuefn_mode().points_group, 1);
    select_radios();
    draw_member(&valuefn_mode().method_group);
    after_change();
}

// Keeps the middle point and the method: an X curve stays an X curve. The outer points are not
// kept for a return, since three_points computes them anew from the smooth curve.
void one_point() {
    if (!shown()) return;
    model::Element& e = *block();
    model::will_change(e);
    if (e.vf_points != model::ThreePoints) return;
    e.vf_points = model::OnePoint;
    if (e.vf_curve == model::CurveLinearX) e.vf_curve = model::CurveSmoothX;
    if (e.vf_curve == model::CurveLinearY) e.vf_curve = model::CurveSmoothY;
    select_in(&valuefn_mode().points_group, 0);
    select_radios();
    draw_member(&valuefn_mode().method_group);
    after_change();
}

// --- Linearize ------------------------------------------------------------------------------------

void linearize_yes() {
    // Runs as the answer to the question box, so it checks again that the mode is still shown.
    if (!shown()) return;
    model::Element& e = *block();
    model::will_change(e);
    float* p = e.vf_param;
    if (e.vf_points == model::ThreePoints) {
        const bool down = e.vf_shape == model::ShapeDecreasing;
        // These numbers suit both methods. On a falling straight line the value 1/4 lies at level
        // 3/4, and the value at level 1/4 is 3/4. Curve kind and number of points stay, so no
        // radio button needs an update.
        p[model::VfP1] = down ? 0.75f : 0.25f;
        p[model::VfP3] = down ? 0.25f : 0.75f;
    }
    p[model::VfP2] = 0.5f;
    model::vf_sanitise(e);
    write_point_fields();
    draw_fields(Quarter, ThreeQuarters);
    redraw_curve();
}

void linearize_action() {
    if (!shown()) return;
    ui::show_box(screens::Box, ui::question_box,
                 messages::text(MsgLinearizeQuestion), 400, 275, linearize_yes);
}

// --- the mode ---------------------------------------------------------------------------------------

// The seven fields as the record has them; nothing typed is left.
void write_fields(const model::Element& e) {
    write_point_fields();
    write_number(AttributeMin, e.vf_param[model::VfMin]);
    write_number(AttributeMax, e.vf_param[model::VfMax]);
    write_number(ValueMax, e.vf_param[model::VfHigh]);
    set_text(Unit, e.unit);
    valuefn_mode().typed = false;
}

// Refuses before touching anything if there is no element or the mode is disabled. Otherwise the
// element is marked as weighted by its value function just by entering.
bool enter(Shared& s, model::Model&) {
    ValuefnState& state = valuefn_mode();
    if (!s.element || !s.valuefn_enabled) return false;
    model::Element& e = *s.element;
    model::will_change(e);
    e.weighting = model::WeightValueFunction;
    // From here on the graph belongs to this element, which shown() and leave test for.
    state.graph.function = &e;
    select_radios();
    state.name_text = e.name;
    format_range_label(nullptr);
    write_fields(e);
    // Keeps the field that last had the focus; only an id outside the fields is replaced.
    if (state.field_group.current < 0 || state.field_group.current >= FieldCount)
        state.field_group.current = AttributeMax;
    return true;
}

// Leaving for another mode, or closing: the field being typed is taken over as a click
// would take it. A warning is not shown then, since the window it belongs to goes away.
void leave(Shared& s, model::Model& m) {
    ValuefnState& state = valuefn_mode();
    // If enter never took this element, the buffers hold another one's texts, and committing them
    // would write foreign values into it.
    if (!s.element || state.graph.function != s.element) return;
    const int id = state.field_group.current;
    if (state.typed && id >= 0 && id < FieldCount) {
        state.typed = false;
        commit(m, id);
    }
    // Done even when nothing was typed, so the element is left with its points in order.
    model::vf_sanitise(*s.element);
}

}  // namespace

bool read_field_number(const char* text, float& value) { return config::read_field_value(text, value); }

// Copies the texts as they stand in the fields, including typing not yet taken over. When the mode
// is not shown, it returns false and leaves t untouched.
bool valuefn_field_texts(report::ValueFunctionTexts& t) {
    ValuefnState& state = valuefn_mode();
    if (!shown()) return false;
    t = report::ValueFunctionTexts{};
    // The lower end of the value range has no field, only a fixed label, so its text comes from
    // that label's slot.
    copy_text(t.value_min, sizeof t.value_min, state.zero_text);
    copy_text(t.value_max, sizeof t.value_max, state.buffers[ValueMax]);
    copy_text(t.attribute_min, sizeof t.attribute_min, state.buffers[AttributeMin]);
    copy_text(t.attribute_max, sizeof t.attribute_max, state.buffers[AttributeMax]);
    copy_text(t.unit, sizeof t.unit, state.buffers[Unit]);
    // Relies on Quarter, Half and ThreeQuarters being consecutive. In one-point mode the first and
    // last texts are normally empty.
    for (int k = 0; k < 3; ++k)
        copy_text(t.point[k], sizeof t.point[k], state.buffers[Quarter + k]);
    return true;
}

// Tells whether typed text is still waiting to be committed. With put_back the typing is dropped:
// the fields return to the element's values and typed is cleared, yet the result is still true.
bool valuefn_held_typing(bool put_back) {
    if (!shown() || !valuefn_mode().typed) return false;
    if (put_back) {
        write_fields(*block());
        draw_fields(Quarter, Unit);
    }
    return true;
}

void install_valuefn() { ui::set_value_graph_hook(graph_after_box); }

ModeOps valuefn_mode_ops() {
    // The state is built before its members array is handed out; ops keeps pointing into it, and
    // the element is set only later, by enter.
    valuefn_mode().reset();
    ModeOps ops;
    ops.members = valuefn_mode().members;
    ops.enter = enter;
    ops.leave = leave;
    return ops;
}

}  // namespace priorities

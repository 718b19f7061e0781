// The undo history: pending records of the step in progress (whole images taken before the
// first change), and the kept steps as the byte runs that differ before and after them. A
// kept step stores one side only: an undo or redo swaps the stored bytes with the model's,
// so a done step holds what was there before it and an undone one what it had made.
#include "model/history.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/internal.h"

namespace model {

namespace {

enum Kind : std::uint8_t { ElementRecord, CellSlot, RingSlots, TitleText, ConversionValue };

struct RingImage {
    Element* slot[UndeleteSlots];
    std::int16_t index;
};

// One changed target of a kept step; its bytes are bytes[at, at + size) of the step.
struct Entry {
    Kind kind;
    std::int16_t level, position;
    Element* element;
    std::uint32_t at, size;
};

struct Step {
    std::vector<Entry> entries;
    std::vector<std::uint8_t> bytes;  // element runs: offset, length, the other side's bytes
};

struct Pending {
    std::vector<Element*> elements;
    std::vector<Element> images;  // parallel to elements
    std::vector<bool> user;
    std::unordered_map<const Element*, int> index;
    std::vector<int> cells;  // level * MaxPositions + position
    std::vector<Element*> cell_images;
    bool cell_seen[MaxCells];
    bool ring_seen, title_seen, conversion_seen;
    RingImage ring;
    char title[TitleSize];
    int conversion;

    void clear() {
        elements.clear();
        images.clear();
        user.clear();
        index.clear();
        for (int c : cells) cell_seen[c] = false;
        cells.clear();
        cell_images.clear();
        ring_seen = title_seen = conversion_seen = false;
    }
    bool empty() const {
        return elements.empty() && cells.empty() && !ring_seen && !title_seen && !conversion_seen;
    }
};

struct History {
    Model* model = nullptr;
    std::vector<Step> steps;
    int cursor = 0;  // steps[0, cursor) are done, the rest undone
    int saved = 0;   // cursor of the saved model; -1 when no step leads back to it
    int updates_only = 0;
    Pending pending{};

    void reset() {
        updates_only = 0;
        model = nullptr;
        steps.clear();
        cursor = 0;
        saved = 0;
        pending.clear();
    }
};

History history;

bool recording(const Model& m) { return history.model == &m; }

RingImage ring_of(const Model& m) {
    RingImage r{};
    for (int i = 0; i < UndeleteSlots; ++i) r.slot[i] = m.ring[i];
    r.index = m.ring_index;
    return r;
}

bool same_ring(const RingImage& a, const RingImage& b) {
    for (int i = 0; i < UndeleteSlots; ++i)
        if (a.slot[i] != b.slot[i]) return false;
    return a.index == b.index;
}

void put_ring(Model& m, const RingImage& r) {
    for (int i = 0; i < UndeleteSlots; ++i) m.ring[i] = r.slot[i];
    m.ring_index = r.index;
}

// An image as a step keeps it: the composite priority is left out, since the model report
// computes it afresh each time; kept, a report after each change would add a figure for
// every element under the one changed.
Element kept_image(const Element& image, const Element& now) {
    Element e;
    std::memcpy(&e, &image, sizeof e);
    e.composite = now.composite;
    return e;
}

bool same_record(const Element& image, const Element& now) {
    const Element kept = kept_image(image, now);
    return std::memcmp(&kept, &now, sizeof now) == 0;
}

// Does the step in progress hold a change a user made (and not only weights brought up
// to date)?
bool user_change(const Model& m) {
    const Pending& p = history.pending;
    for (std::size_t i = 0; i < p.elements.size(); ++i)
        if (p.user[i] && !same_record(p.images[i], *p.elements[i])) return true;
    for (std::size_t i = 0; i < p.cells.size(); ++i)
        if (m.grid[p.cells[i] / MaxPositions][p.cells[i] % MaxPositions] != p.cell_images[i]) return true;
    if (p.ring_seen && !same_ring(p.ring, ring_of(m))) return true;
    if (p.title_seen && std::memcmp(p.title, m.title, TitleSize) != 0) return true;
    if (p.conversion_seen && p.conversion != m.conversion_mode) return true;
    return false;
}

template <class T>
void append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), b, b + sizeof value);
}

template <class T>
T read_at(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void add_entry(Step& s, Kind kind, int level, int position, Element* e, std::size_t from) {
    s.entries.push_back(Entry{kind, std::int16_t(level), std::int16_t(position), e, std::uint32_t(from),
                              std::uint32_t(s.bytes.size() - from)});
}

// The runs where the two images differ; runs closer than a run header are joined.
void append_runs(std::vector<std::uint8_t>& out, const Element& before, const Element& after) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&before);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&after);
    const int n = int(sizeof(Element));
    int i = 0;
    while (i < n) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        int end = i + 1, same = 0;
        for (int j = end; j < n && same < 4; ++j) {
            if (a[j] == b[j]) {
                ++same;
            } else {
                same = 0;
                end = j + 1;
            }
        }
        append(out, std::uint16_t(i));
        append(out, std::uint16_t(end - i));
        out.insert(out.end(), a + i, a + end);
        i = end;
    }
}

Step step_from_pending(const Model& m) {
    Pending& p = history.pending;
    Step s;
    for (std::size_t i = 0; i < p.elements.size(); ++i) {
        Element* e = p.elements[i];
        if (same_record(p.images[i], *e)) continue;
        const std::size_t from = s.bytes.size();
        append_runs(s.bytes, kept_image(p.images[i], *e), *e);
        add_entry(s, ElementRecord, 0, 0, e, from);
    }
    for (std::size_t i = 0; i < p.cells.size(); ++i) {
        const int l = p.cells[i] / MaxPositions, q = p.cells[i] % MaxPositions;
        if (m.grid[l][q] == p.cell_images[i]) continue;
        const std::size_t from = s.bytes.size();
        append(s.bytes, p.cell_images[i]);
        add_entry(s, CellSlot, l, q, nullptr, from);
    }
    if (p.ring_seen && !same_ring(p.ring, ring_of(m))) {
        const std::size_t from = s.bytes.size();
        append(s.bytes, p.ring);
        add_entry(s, RingSlots, 0, 0, nullptr, from);
    }
    if (p.title_seen && std::memcmp(p.title, m.title, TitleSize) != 0) {
        const std::size_t from = s.bytes.size();
        s.bytes.insert(s.bytes.end(), p.title, p.title + TitleSize);
        add_entry(s, TitleText, 0, 0, nullptr, from);
    }
    if (p.conversion_seen && p.conversion != m.conversion_mode) {
        const std::size_t from = s.bytes.size();
        append(s.bytes, p.conversion);
        add_entry(s, ConversionValue, 0, 0, nullptr, from);
    }
    s.entries.shrink_to_fit();
    s.bytes.shrink_to_fit();
    return s;
}

// Every element a step refers to (whether or not the model holds it now); the other side of
// each of its cells and of its ring is in the model or in a later or earlier step.
template <class F>
void each_element(const Step& s, F&& f) {
    for (const Entry& e : s.entries) {
        const std::uint8_t* at = s.bytes.data() + e.at;
        switch (e.kind) {
        case ElementRecord: f(e.element); break;
        case CellSlot: f(read_at<Element*>(at)); break;
        case RingSlots:
            for (Element* x : read_at<RingImage>(at).slot) f(x);
            break;
        default: break;
        }
    }
}

// Frees the elements of the dropped steps that neither the model nor any other step or
// the pending records can still reach.
void free_unreachable(const std::vector<Step>& dropped) {
    std::unordered_set<Element*> candidates;
    for (const Step& s : dropped) each_element(s, [&](Element* e) { if (e) candidates.insert(e); });
    if (candidates.empty()) return;
    const Model& m = *history.model;
    auto keep = [&](Element* e) { candidates.erase(e); };
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) keep(m.grid[l][p]);
    for (Element* e : m.ring) keep(e);
    for (const Step& s : history.steps) each_element(s, keep);
    const Pending& p = history.pending;
    for (Element* e : p.elements) keep(e);
    for (Element* e : p.cell_images) keep(e);
    if (p.ring_seen)
        for (Element* e : p.ring.slot) keep(e);
    for (Element* e : candidates) destroy_element(e);
}

void drop_steps(int from, int to) {
    if (from >= to) return;
    std::vector<Step> dropped(std::make_move_iterator(history.steps.begin() + from),
                              std::make_move_iterator(history.steps.begin() + to));
    history.steps.erase(history.steps.begin() + from, history.steps.begin() + to);
    free_unreachable(dropped);
}

// The pending records, as one step, unless nothing a user did is in them.
void commit(Model& m) {
    if (!user_change(m)) return;
    Step s = step_from_pending(m);
    history.pending.clear();
    if (history.saved > history.cursor) history.saved = -1;
    // In first, so that what it refers to is not freed with the undone steps.
    history.steps.insert(history.steps.begin() + history.cursor, std::move(s));
    ++history.cursor;
    drop_steps(history.cursor, int(history.steps.size()));
    if (int(history.steps.size()) > HistorySteps) {
        drop_steps(0, 1);
        --history.cursor;
        history.saved = history.saved > 0 ? history.saved - 1 : -1;
    }
}

// The model as the history knows it: what was only brought up to date goes back.
void take_back_pending(Model& m) {
    Pending& p = history.pending;
    for (std::size_t i = 0; i < p.elements.size(); ++i) std::memcpy(p.elements[i], &p.images[i], sizeof(Element));
    for (std::size_t i = 0; i < p.cells.size(); ++i)
        m.grid[p.cells[i] / MaxPositions][p.cells[i] % MaxPositions] = p.cell_images[i];
    if (p.ring_seen) put_ring(m, p.ring);
    if (p.title_seen) std::memcpy(m.title, p.title, TitleSize);
    if (p.conversion_seen) m.conversion_mode = p.conversion;
    p.clear();
}

// The stored runs into a record (swap: and the record's bytes into the runs).
void put_runs(Element* target, std::uint8_t* at, std::uint32_t size, bool swap) {
    auto* record = reinterpret_cast<std::uint8_t*>(target);
    const std::uint8_t* end = at + size;
    while (at < end) {
        const auto offset = read_at<std::uint16_t>(at);
        const auto length = read_at<std::uint16_t>(at + 2);
        if (swap) {
            std::uint8_t kept[sizeof(Element)];  // a run lies inside one record
            std::memcpy(kept, record + offset, length);
            std::memcpy(record + offset, at + 4, length);
            std::memcpy(at + 4, kept, length);
        } else {
            std::memcpy(record + offset, at + 4, length);
        }
        at += 4 + length;
    }
}

void swap_bytes(void* model_side, std::uint8_t* stored, std::size_t size) {
    std::swap_ranges(stored, stored + size, static_cast<std::uint8_t*>(model_side));
}

// Undo of a done step or redo of an undone one: the stored side and the model's trade places.
void apply(Model& m, Step& s) {
    for (const Entry& e : s.entries) {
        std::uint8_t* at = s.bytes.data() + e.at;
        switch (e.kind) {
        case ElementRecord: put_runs(e.element, at, e.size, true); break;
        case CellSlot: swap_bytes(&m.grid[e.level][e.position], at, sizeof(Element*)); break;
        case RingSlots: {
            RingImage r = ring_of(m);
            swap_bytes(&r, at, sizeof r);
            put_ring(m, r);
            break;
        }
        case TitleText: swap_bytes(m.title, at, TitleSize); break;
        case ConversionValue: swap_bytes(&m.conversion_mode, at, sizeof(int)); break;
        }
    }
}

void record(Element* e, bool user);

// What was brought up to date after the newest step (nothing was undone since) becomes part
// of it, so that redoing it gives the model back as it was left.
void fold_pending_into_last(Model& m) {
    Step& last = history.steps[history.cursor - 1];
    Pending& p = history.pending;
    for (const Entry& e : last.entries) {
        std::uint8_t* at = last.bytes.data() + e.at;
        switch (e.kind) {
        case ElementRecord: {
            record(e.element, false);
            Element& image = p.images[p.index[e.element]];
            put_runs(&image, at, e.size, false);
            break;
        }
        case CellSlot: {
            const int c = e.level * MaxPositions + e.position;
            record_cell(m, e.level, e.position);
            for (std::size_t i = 0; i < p.cells.size(); ++i)
                if (p.cells[i] == c) p.cell_images[i] = read_at<Element*>(at);
            break;
        }
        case RingSlots:
            p.ring_seen = true;
            p.ring = read_at<RingImage>(at);
            break;
        case TitleText:
            p.title_seen = true;
            std::memcpy(p.title, at, TitleSize);
            break;
        case ConversionValue:
            p.conversion_seen = true;
            p.conversion = read_at<int>(at);
            break;
        }
    }
    last = step_from_pending(m);
    p.clear();
}

void after_move(Model& m) { m.unchanged = history.cursor == history.saved ? 1 : 0; }

void record(Element* e, bool user) {
    user = user && history.updates_only == 0;
    Pending& p = history.pending;
    auto found = p.index.find(e);
    if (found != p.index.end()) {
        if (user) p.user[found->second] = true;
        return;
    }
    p.index.emplace(e, int(p.elements.size()));
    p.elements.push_back(e);
    p.images.emplace_back();
    std::memcpy(&p.images.back(), e, sizeof(Element));  // padding too: records are compared bytewise
    p.user.push_back(user);
}

// An element of the recorded model: in its cell, in the ring, or already recorded.
bool belongs(const Model& m, const Element& e) {
    if (in_grid(e.level, e.position) && m.grid[e.level][e.position] == &e) return true;
    for (const Element* r : m.ring)
        if (r == &e) return true;
    return history.pending.index.count(&e) != 0;
}

}  // namespace

// --- recording, for the model's own operations ------------------------------------------------

void record_element(Model& m, Element* e, bool user) {
    if (e && recording(m)) record(e, user);
}

void record_owned(Element& e, bool user) {
    if (history.model && belongs(*history.model, e)) record(&e, user);
}

void record_cell(Model& m, int level, int position) {
    if (!recording(m) || !in_grid(level, position)) return;
    Pending& p = history.pending;
    const int c = level * MaxPositions + position;
    if (p.cell_seen[c]) return;
    p.cell_seen[c] = true;
    p.cells.push_back(c);
    p.cell_images.push_back(m.grid[level][position]);
}

void record_ring(Model& m) {
    if (!recording(m) || history.pending.ring_seen) return;
    history.pending.ring_seen = true;
    history.pending.ring = ring_of(m);
}

void release_element(Model& m, Element* e) {
    if (!recording(m)) destroy_element(e);  // else freed once no step can bring it back
}

void detach_history(Model& m) {
    if (recording(m)) forget_history(m);
}

// --- the interface -----------------------------------------------------------------------------

void enable_history(Model& m) {
    if (history.model && history.model != &m) disable_history();
    history.model = &m;
    forget_history(m);
}

void disable_history() {
    if (history.model) forget_history(*history.model);
    history.reset();
}

void begin_step(Model& m) {
    if (!recording(m)) return;
    if (user_change(m)) {
        commit(m);
        return;
    }
    if (history.pending.empty()) return;
    if (history.cursor > 0 && history.cursor == int(history.steps.size())) {
        fold_pending_into_last(m);
        return;
    }
    // Kept, as updates, until a step that changes something takes them along.
    Pending& p = history.pending;
    for (std::size_t i = 0; i < p.user.size(); ++i) p.user[i] = false;
}

void forget_history(Model& m) {
    if (!recording(m)) return;
    std::vector<Step> all = std::move(history.steps);
    history.steps.clear();
    // The pending images are dropped, not put back: their elements stay as they are.
    Step pending;
    auto refer = [&](Element* e) { pending.entries.push_back(Entry{ElementRecord, 0, 0, e, 0, 0}); };
    for (Element* e : history.pending.elements) refer(e);
    for (Element* e : history.pending.cell_images) refer(e);
    if (history.pending.ring_seen)
        for (Element* e : history.pending.ring.slot) refer(e);
    all.push_back(std::move(pending));
    history.pending.clear();
    free_unreachable(all);
    history.cursor = 0;
    history.saved = m.unchanged ? 0 : -1;
}

void mark_saved(Model& m) {
    if (!recording(m)) return;
    commit(m);
    history.saved = history.cursor;
}

bool differs_from_saved(const Model& m) {
    if (!recording(m)) return false;
    return history.cursor != history.saved || user_change(m);
}

int can_undo(const Model& m) { return recording(m) && (history.cursor > 0 || user_change(m)) ? 1 : 0; }

int can_redo(const Model& m) {
    return recording(m) && history.cursor < int(history.steps.size()) && !user_change(m) ? 1 : 0;
}

int undo(Model& m) {
    if (!recording(m)) return 0;
    commit(m);
    if (history.cursor == 0) return 0;
    if (history.cursor == int(history.steps.size()) && !history.pending.empty())
        fold_pending_into_last(m);
    else
        take_back_pending(m);
    apply(m, history.steps[history.cursor - 1]);
    --history.cursor;
    after_move(m);
    return 1;
}

int redo(Model& m) {
    if (!recording(m)) return 0;
    commit(m);
    if (history.cursor >= int(history.steps.size())) return 0;
    take_back_pending(m);
    apply(m, history.steps[history.cursor]);
    ++history.cursor;
    after_move(m);
    return 1;
}

UpdatesOnly::UpdatesOnly() { ++history.updates_only; }
UpdatesOnly::~UpdatesOnly() { --history.updates_only; }

void will_change(Element& e) { record_owned(e, true); }

void count_updates_as_change() {
    for (std::size_t i = 0; i < history.pending.user.size(); ++i) history.pending.user[i] = true;
}
void will_update(Element& e) { record_owned(e, false); }

void set_title(Model& m, const char* title) {
    char text[TitleSize] = {};
    std::strncpy(text, title ? title : "", TitleSize - 1);
    if (std::memcmp(text, m.title, TitleSize) == 0) return;
    if (recording(m) && !history.pending.title_seen) {
        history.pending.title_seen = true;
        std::memcpy(history.pending.title, m.title, TitleSize);
    }
    std::memcpy(m.title, text, TitleSize);
}

void set_conversion_mode(Model& m, int mode) {
    if (m.conversion_mode == mode) return;
    if (recording(m) && !history.pending.conversion_seen) {
        history.pending.conversion_seen = true;
        history.pending.conversion = m.conversion_mode;
    }
    m.conversion_mode = mode;
}

int place_element(Model& m, int level, int position, Element* e) {
    if (!e || !in_grid(level, position) || m.grid[level][position]) return 0;
    record_cell(m, level, position);
    m.grid[level][position] = e;
    e->level = std::int16_t(level);
    e->position = std::int16_t(position);
    return 1;
}

std::size_t history_bytes() {
    std::size_t n = 0;
    for (const Step& s : history.steps)
        n += sizeof(Step) + s.entries.capacity() * sizeof(Entry) + s.bytes.capacity();
    const Pending& p = history.pending;
    n += p.elements.size() * (sizeof(Element) + sizeof(Element*)) + p.cells.size() * (sizeof(int) + sizeof(Element*));
    return n;
}

int history_steps() { return int(history.steps.size()); }

}  // namespace model

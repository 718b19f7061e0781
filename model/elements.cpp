// Elements, the grid, links and the undelete ring.
#include "model/model.h"

#include "model/history.h"
#include "model/internal.h"

#include <cstring>
#include <new>

namespace model {

namespace {

// Copy at most `max_chars` characters and terminate.
void copy_text(char* dst, const char* src, int max_chars) {
    // The destination needs room for max_chars + 1 characters, since the terminator can land at
    // index max_chars; a null source gives an empty string.
    int i = 0;
    if (src)
        for (; i < max_chars && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

// Length without trailing blanks.
int trimmed_length(const char* s) {
    // Only the blank character is cut, not tabs; a string of nothing but blanks has length 0.
    int n = static_cast<int>(std::strlen(s));
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// Returns a 0-based slot, or -1. The comparison codes number links from 1, so callers add 1 before
// using pair_index.
int link_index(const Element& e, int level, int position) {
    for (int i = 0; i < e.link_count; ++i)
        if (e.link_level[i] == level && e.link_position[i] == position) return i;
    return -1;
}

// Recorded with user = false, and before the weighting changes: going stale alone must not count
// as a user's change. Weightings that are undefined or already stale stay as they are.
void make_stale(Element& e) {
    if (e.weighting == WeightPairwise || e.weighting == WeightDirect) record_owned(e, false);
    if (e.weighting == WeightPairwise) e.weighting = WeightPairwiseStale;
    else if (e.weighting == WeightDirect) e.weighting = WeightDirectStale;
}

// The upper and lower of two cells; false when they cannot be linked at all.
bool order_cells(const Model& m, int la, int pa, int lb, int pb, Element*& upper, Element*& lower) {
    // A link joins two different levels, and the smaller level number is the upper one. The
    // outputs are set only when the result is true.
    if (la == lb) return false;
    Element* a = element_at(m, la, pa);
    Element* b = element_at(m, lb, pb);
    if (!a || !b) return false;
    upper = la < lb ? a : b;
    lower = la < lb ? b : a;
    return true;
}

// A link is stored in the upper element alone, so finding a parent means searching every level
// above this one.
bool has_parent(const Model& m, int level, int position) {
    for (int l = 0; l < level; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            const Element* e = m.grid[l][p];
            if (e && link_index(*e, level, position) >= 0) return true;
        }
    return false;
}

// Reads the grid directly, so the level and position must already be in range.
bool is_connected_cell(const Model& m, int level, int position) {
    const Element* e = m.grid[level][position];
    return e && (e->link_count > 0 || has_parent(m, level, position));
}

}  // namespace

void init_model(Model& m) {
    // This frees nothing: elements the model already holds have to be released first, as
    // clear_model does.
    std::memset(&m, 0, sizeof m);
    m.unchanged = 1;
}

bool in_grid(int level, int position) {
    return level >= 0 && level < MaxLevels && position >= 0 && position < MaxPositions;
}

// Null means either an empty cell or coordinates outside the grid; callers that must tell them
// apart ask in_grid.
Element* element_at(const Model& m, int level, int position) {
    return in_grid(level, position) ? m.grid[level][position] : nullptr;
}

// The new element is in no grid yet and belongs to the caller; null when memory runs out.
Element* create_element(int level, int position, const char* name) {
    Element* e = new (std::nothrow) Element;
    if (!e) return nullptr;
    // Clears the padding too, which matters because the history compares and copies whole records
    // bytewise.
    std::memset(e, 0, sizeof *e);
    copy_text(e->name, name, NameChars);
    e->level = static_cast<std::int16_t>(level);
    e->position = static_cast<std::int16_t>(position);
    e->weighting = WeightUndefined;
    e->vf_shape = ShapeIncreasing;
    e->vf_curve = CurveSmoothX;
    e->vf_points = OnePoint;
    const float initial[7] = {0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    std::memcpy(e->vf_param, initial, sizeof initial);
    return e;
}

// Null is allowed, and clear_model relies on that for empty cells and ring slots.
void destroy_element(Element* e) { delete e; }

void delete_element(Model& m, int level, int position) {
    Element* e = element_at(m, level, position);
    if (!e) return;
    // The list is taken first because disconnecting alters the very links being searched. Only
    // links from above are cut; the element keeps its own links downward, so undelete_element can
    // bring them back with it.
    CellList parents = parents_of(m, level, position);
    for (int i = 0; i < parents.count; ++i)
        disconnect_elements(m, parents.cell[i].level, parents.cell[i].position, level, position);
    // Ring and cell are recorded before either changes, so that an undo has their old contents.
    record_ring(m);
    record_cell(m, level, position);
    // The slot under the index is empty by construction (see below).
    release_element(m, m.ring[m.ring_index]);
    m.ring[m.ring_index] = e;
    // The index moves on and the slot it reaches is emptied, so the slot under the index is free
    // for the next deletion and at most UndeleteSlots - 1 elements are kept. With index 2, the
    // element goes into slot 2, the index becomes 3 and whatever slot 3 held is given up.
    m.ring_index = static_cast<std::int16_t>((m.ring_index + 1) % UndeleteSlots);
    if (m.ring[m.ring_index]) {
        release_element(m, m.ring[m.ring_index]);
        m.ring[m.ring_index] = nullptr;
    }
    m.grid[level][position] = nullptr;
}

void undelete_element(Model& m, int level, int position) {
    if (!in_grid(level, position) || m.grid[level][position]) return;
    // The newest deletion sits just before the index. Adding UndeleteSlots keeps the left side of
    // % from going negative: index 0 leads to the last slot.
    int slot = (m.ring_index + UndeleteSlots - 1) % UndeleteSlots;
    Element* e = m.ring[slot];
    if (!e) return;  // stepping back and forward again leaves the index as it was
    record_ring(m);
    record_cell(m, level, position);
    // Recorded while it still has its old coordinates and links, before the lines below alter
    // them.
    record_element(m, e);
    m.ring_index = static_cast<std::int16_t>(slot);
    m.ring[slot] = nullptr;
    m.grid[level][position] = e;
    e->level = static_cast<std::int16_t>(level);
    e->position = static_cast<std::int16_t>(position);
    // The cell may differ from the one deleted, and the grid may have changed since, so links to
    // empty cells or to cells not below the new level are dropped. remove_link shifts the arrays,
    // hence the restart at 0; each removal shortens the list, so the loop ends.
    for (int i = 0; i < e->link_count;) {
        int l = e->link_level[i], p = e->link_position[i];
        if (!element_at(m, l, p) || l <= level) {
            remove_link(*e, l, p);
            i = 0;
        } else {
            ++i;
        }
    }
    make_stale(*e);
}

void clear_model(Model& m) {
    // Must come before the loops. The history frees the elements that only its steps refer to and
    // spares those in the grid and ring; with these already cleared it would free the same
    // elements a second time.
    detach_history(m);
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            destroy_element(m.grid[l][p]);
            m.grid[l][p] = nullptr;
        }
    for (int i = 0; i < UndeleteSlots; ++i) {
        destroy_element(m.ring[i]);
        m.ring[i] = nullptr;
    }
    m.ring_index = 0;
}

int count_elements(const Model& m) {
    int n = 0;
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) n += m.grid[l][p] != nullptr;
    return n;
}

// Only the cell and the element's own coordinates change. Links in other elements still name the
// old cell; relink repoints one such link. An occupied target is refused, which includes a move
// onto itself.
int move_element(Model& m, int from_level, int from_position, int to_level, int to_position) {
    Element* e = element_at(m, from_level, from_position);
    if (!e || !in_grid(to_level, to_position) || m.grid[to_level][to_position]) return 0;
    record_cell(m, from_level, from_position);
    record_cell(m, to_level, to_position);
    record_element(m, e);
    m.grid[from_level][from_position] = nullptr;
    m.grid[to_level][to_position] = e;
    e->level = static_cast<std::int16_t>(to_level);
    e->position = static_cast<std::int16_t>(to_position);
    return 1;
}

void rename_element(Model& m, int level, int position, const char* new_name) {
    Element* e = element_at(m, level, position);
    if (!e || !new_name) return;
    // Trailing blanks do not count, so "Cost  " has length 4, and a name of blanks alone leaves
    // the element as it was.
    int length = trimmed_length(new_name);
    if (length == 0) return;
    char name[NameSize];
    copy_text(name, new_name, length < NameChars ? length : NameChars);
    char old_name[NameSize];
    // The old name is saved and trimmed before e->name is overwritten, because the children below
    // are renamed from old to new.
    copy_text(old_name, e->name, NameChars);
    old_name[trimmed_length(old_name)] = '\0';
    record_element(m, e);
    for (int i = 0; i < e->link_count; ++i) {
        Element* child = element_at(m, e->link_level[i], e->link_position[i]);
        if (child) rename_rating(*child, old_name, name);
    }
    copy_text(e->name, name, NameChars);
}

int connect_elements(Model& m, int level_a, int position_a, int level_b, int position_b) {
    Element *upper, *lower;
    if (!order_cells(m, level_a, position_a, level_b, position_b, upper, lower)) return 0;
    // A duplicate link or a full list is refused here, since insert_link returns nothing and does
    // not look for duplicates.
    if (link_index(*upper, lower->level, lower->position) >= 0) return 0;
    if (upper->link_count >= MaxLinks) return 0;
    // The element records its cell; use the coordinates asked for, which are the same.
    int ll = level_a < level_b ? level_b : level_a;
    int lp = level_a < level_b ? position_b : position_a;
    insert_link(*upper, ll, lp);
    return 1;
}

int disconnect_elements(Model& m, int level_a, int position_a, int level_b, int position_b) {
    Element *upper, *lower;
    if (!order_cells(m, level_a, position_a, level_b, position_b, upper, lower)) return 0;
    int ll = level_a < level_b ? level_b : level_a;
    int lp = level_a < level_b ? position_b : position_a;
    // 1 when a link was removed, 0 when the two cells were not linked.
    return remove_link(*upper, ll, lp);
}

int is_connected(const Model& m, int level_a, int position_a, int level_b, int position_b) {
    Element *upper, *lower;
    if (!order_cells(m, level_a, position_a, level_b, position_b, upper, lower)) return 0;
    int ll = level_a < level_b ? level_b : level_a;
    int lp = level_a < level_b ? position_b : position_a;
    return link_index(*upper, ll, lp) >= 0;
}

// Keeps the links sorted by level, then position, and moves the comparison codes and weights along
// with them. A full list or a cell outside the grid changes nothing and records nothing.
void insert_link(Element& e, int level, int position) {
    int n = e.link_count;
    if (n < 0 || n >= MaxLinks || !in_grid(level, position)) return;
    record_owned(e);
    // s becomes the slot of the new link: with links (1,0) and (1,2), inserting (1,1) gives s = 1.
    int s = 0;
    while (s < n && e.link_level[s] < level) ++s;
    while (s < n && e.link_level[s] == level && e.link_position[s] < position) ++s;

    // Open a gap for link s+1: walk the enlarged triangle from its end, so every old
    // code moves to an index at or above its own and the block stays in place.
    const int inserted = s + 1;
    // Last code of the old triangle of n(n-1)/2 pairs. With n = 2 and the new link as number 2,
    // read is 0: pairs (2,3) and (1,2) are zeroed, and (1,3) receives the old code of (1,2).
    int read = n * (n - 1) / 2 - 1;
    for (int j = n + 1; j >= 2; --j)
        for (int i = j - 1; i >= 1; --i) {
            int w = pair_index(i, j);
            e.comparison[w] = (i == inserted || j == inserted) ? 0 : e.comparison[read--];
        }

    // Runs from the top down so that no entry is overwritten before it has been copied.
    for (int k = n; k > s; --k) {
        e.link_level[k] = e.link_level[k - 1];
        e.link_position[k] = e.link_position[k - 1];
        e.pairwise_weight[k] = e.pairwise_weight[k - 1];
        e.direct_weight[k] = e.direct_weight[k - 1];
    }
    e.link_level[s] = static_cast<std::int8_t>(level);
    e.link_position[s] = static_cast<std::int8_t>(position);
    e.direct_weight[s] = 0.0f;
    e.link_count = static_cast<std::int16_t>(n + 1);
    // An element that gains a link loses its ratings; a count of zero or below is left alone.
    if (e.rating_count > 0) e.rating_count = 0;
    make_stale(e);
}

// Returns 0, with nothing recorded, when there is no such link.
int remove_link(Element& e, int level, int position) {
    int s = link_index(e, level, position);
    if (s < 0) return 0;
    record_owned(e);
    const int removed = s + 1;
    int write = 0;
    // Closes the gap in place, over the whole triangle up to MaxLinks: write never gets ahead of
    // the pair being read. Removing link 2 of 3 skips (1,2) and (2,3) and moves the code of (1,3)
    // to the front.
    for (int j = 2; j <= MaxLinks; ++j)
        for (int i = 1; i < j; ++i)
            if (i != removed && j != removed) e.comparison[write++] = e.comparison[pair_index(i, j)];
    int n = e.link_count - 1;
    for (int k = s; k < n; ++k) {
        e.link_level[k] = e.link_level[k + 1];
        e.link_position[k] = e.link_position[k + 1];
        e.pairwise_weight[k] = e.pairwise_weight[k + 1];
        e.direct_weight[k] = e.direct_weight[k + 1];
    }
    e.link_count = static_cast<std::int16_t>(n);
    make_stale(e);
    return 1;
}

void relink(Element& e, int old_level, int old_position, int new_level, int new_position) {
    int s = link_index(e, old_level, old_position);
    // Checked before anything is removed, because insert_link would silently decline a cell
    // outside the grid and the link would be lost.
    if (s < 0 || !in_grid(new_level, new_position)) return;
    if ((new_level != old_level || new_position != old_position) && link_index(e, new_level, new_position) >= 0)
        return;  // would duplicate a link
    record_owned(e);
    const float pairwise = e.pairwise_weight[s];
    const float direct = e.direct_weight[s];
    const int n = e.link_count;
    std::int8_t codes[MaxLinks];  // code of each other link (in order) against the moved one
    int others = 0;
    // Read before the removal, which discards every code that involves the moved link.
    for (int k = 1; k <= n; ++k)
        if (k != s + 1) codes[others++] = static_cast<std::int8_t>(get_comparison(e, k, s + 1));
    remove_link(e, old_level, old_position);
    insert_link(e, new_level, new_position);
    // Sorting may put the link in another slot than before, so its weights go back to where it is
    // now.
    int t = link_index(e, new_level, new_position);
    e.pairwise_weight[t] = pairwise;
    e.direct_weight[t] = direct;
    int o = 0;
    // The other links keep their order among themselves through removal and insertion, so walking
    // them in ascending order matches codes one to one.
    for (int k = 1; k <= n; ++k) {
        if (k == t + 1) continue;
        // If link 1 had code 3 against the moved link 2, and the moved one is now number 1, the
        // pair (1,2) stores -3.
        int code = codes[o++];
        // Stored as (smaller, larger) number; get_comparison(k, moved) was read from k's side.
        if (k < t + 1) e.comparison[pair_index(k, t + 1)] = static_cast<std::int8_t>(code);
        else e.comparison[pair_index(t + 1, k)] = static_cast<std::int8_t>(-code);
    }
}

// Parents come out by level, then position, so cell[0] is the one on the highest level and
// furthest left there; climb_first_parents depends on this order.
CellList parents_of(const Model& m, int level, int position) {
    CellList list;
    if (!in_grid(level, position)) return list;
    for (int l = 0; l < level; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            const Element* e = m.grid[l][p];
            if (e && link_index(*e, level, position) >= 0) list.cell[list.count++] = Cell{l, p};
        }
    return list;
}

// Listed in link order, that is by level and position; a child cell may itself be empty.
CellList children_of(const Model& m, int level, int position) {
    CellList list;
    const Element* e = element_at(m, level, position);
    if (!e) return list;
    for (int i = 0; i < e->link_count; ++i) list.cell[list.count++] = Cell{e->link_level[i], e->link_position[i]};
    return list;
}

int deepest_level(const Model& m) {
    for (int l = MaxLevels - 1; l >= 0; --l)
        for (int p = 0; p < MaxPositions; ++p)
            if (m.grid[l][p]) return l;
    // No elements at all.
    return -1;
}

int last_used_position(const Model& m) {
    for (int p = MaxPositions - 1; p >= 0; --p)
        for (int l = 0; l < MaxLevels; ++l)
            if (m.grid[l][p]) return p;
    return -1;
}

// Takes the first element with links, going level by level from the top; failing that, the first
// element of any kind. With an empty grid it returns 0 and leaves top untouched.
int find_top_element(const Model& m, Cell& top) {
    bool any = false;
    Cell first{0, 0};
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            const Element* e = m.grid[l][p];
            if (!e) continue;
            if (e->link_count > 0) {
                top = Cell{l, p};
                return 1;
            }
            if (!any) first = Cell{l, p};
            any = true;
        }
    if (any) top = first;
    return any ? 1 : 0;
}

// Falls back from a connected element to any element and then to 0, so 0 is also the answer for an
// empty level or one out of range.
int first_connected_on_level(const Model& m, int level) {
    if (level < 0 || level >= MaxLevels) return 0;
    for (int p = 0; p < MaxPositions; ++p)
        if (is_connected_cell(m, level, p)) return p;
    for (int p = 0; p < MaxPositions; ++p)
        if (m.grid[level][p]) return p;
    return 0;
}

// Same fallbacks as first_connected_on_level but searched from the right; an empty level still
// gives 0, not the last position.
int last_connected_on_level(const Model& m, int level) {
    if (level < 0 || level >= MaxLevels) return 0;
    for (int p = MaxPositions - 1; p >= 0; --p)
        if (is_connected_cell(m, level, p)) return p;
    for (int p = MaxPositions - 1; p >= 0; --p)
        if (m.grid[level][p]) return p;
    return 0;
}

Cell climb_first_parents(const Model& m, Cell c) {
    for (;;) {  // parents lie on strictly higher levels, so this ends
        CellList parents = parents_of(m, c.level, c.position);
        if (parents.count == 0) return c;
        c = parents.cell[0];
    }
}

Cell descend_first_children(const Model& m, Cell c) {
    for (;;) {
        const Element* e = element_at(m, c.level, c.position);
        // A starting cell or link target that holds no element is returned as it is.
        if (!e || e->link_count == 0) return c;
        // A link that does not lead down (possible only in a hand-made file) ends the
        // descent instead of looping; the result is always a cell of the grid.
        if (e->link_level[0] <= c.level || !in_grid(e->link_level[0], e->link_position[0])) return c;
        c = Cell{e->link_level[0], e->link_position[0]};
    }
}

// True when no linked child has links of its own. Links to empty cells are ignored, and an element
// without links does not qualify.
int is_lowest_criterion(const Model& m, const Element& e) {
    if (e.link_count <= 0) return 0;
    for (int i = 0; i < e.link_count; ++i) {
        const Element* child = element_at(m, e.link_level[i], e.link_position[i]);
        if (child && child->link_count > 0) return 0;
    }
    return 1;
}

// Direct weightings are left alone. Each element is recorded before the change and not as a user's
// change, so this alone creates no undo step.
void mark_pairwise_stale(Model& m) {
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p)
            if (m.grid[l][p] && m.grid[l][p]->weighting == WeightPairwise) {
                record_element(m, m.grid[l][p], false);
                m.grid[l][p]->weighting = WeightPairwiseStale;
            }
}

}  // namespace model

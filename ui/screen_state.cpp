#include "ui/screen_state.h"

namespace screen_state {
namespace {

struct ScreenStateStack {
    int codes[MaxDepth];
    int depth = 0;
    Cell saved{0, 0};
    Cell (*get_cursor)() = nullptr;
    void (*set_cursor)(Cell) = nullptr;
    void reset() { *this = ScreenStateStack{}; }
};

ScreenStateStack state;

}  // namespace

void push(int code) {
    if (state.depth < MaxDepth) state.codes[state.depth++] = code;
}

void pop() {
    if (state.depth > 0) --state.depth;
}

int top() { return state.depth > 0 ? state.codes[state.depth - 1] : -1; }

void replace_top(int code) {
    if (state.depth > 0) state.codes[state.depth - 1] = code;
}

int depth() { return state.depth; }

int at(int index) { return index >= 0 && index < state.depth ? state.codes[index] : -1; }

void clear() { state.depth = 0; }

void set_cursor_hooks(Cell (*get)(), void (*set)(Cell)) {
    state.get_cursor = get;
    state.set_cursor = set;
}

void save_cursor() {
    if (state.get_cursor) state.saved = state.get_cursor();
}

void restore_cursor() {
    if (state.set_cursor) state.set_cursor(state.saved);
}

Cell saved_cursor() { return state.saved; }

void reset() { state.reset(); }

}  // namespace screen_state

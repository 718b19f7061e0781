/*
 * Keeps one program-wide stack of integer codes in a fixed array, where depth is both the count
 * and the next free index. Reads outside the stack give -1 instead of failing.
 */
#include "ui/screen_state.h"

#include <cassert>
#include <cstdio>

namespace screen_state {
namespace {

struct ScreenStateStack {
    int codes[MaxDepth];
    int depth = 0;
    void reset() { *this = ScreenStateStack{}; }
};

ScreenStateStack state;

}  // namespace

void push(int code) {
    assert(state.depth < MaxDepth && "screen state stack overflow");
    // Repeats the assertion's test because NDEBUG removes the assertion, and the write below would
    // then overrun the array.
    if (state.depth >= MaxDepth) {
        std::fprintf(stderr, "kadro: screen state %d not stored, %d are open\n", code, MaxDepth);
        return;
    }
    state.codes[state.depth++] = code;
}

void pop() {
    assert(state.depth > 0 && "screen state popped from an empty stack");
    if (state.depth == 0) {
        std::fprintf(stderr, "kadro: screen state popped from an empty stack\n");
        return;
    }
    --state.depth;
}

int top() { return state.depth > 0 ? state.codes[state.depth - 1] : -1; }

void replace_top(int code) {
    if (state.depth > 0) state.codes[state.depth - 1] = code;
}

int depth() { return state.depth; }

int at(int index) { return index >= 0 && index < state.depth ? state.codes[index] : -1; }

// Old codes stay in the array but cannot be read, as at and top check depth.
void clear() { state.depth = 0; }

void reset() { state.reset(); }

}  // namespace screen_state

#include "input/macro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dosfs.h"

namespace macro {

const NamedKey NamedKeys[NamedKeyCount] = {
    {"a0", 1129}, {"a1", 1120}, {"a2", 1121}, {"a3", 1122}, {"a4", 1123},
    {"a5", 1124}, {"a6", 1125}, {"a7", 1126}, {"a8", 1127}, {"a9", 1128},
    {"aA", 1030}, {"aB", 1048}, {"aC", 1046}, {"aD", 1032}, {"aE", 1018},
    {"aF", 1033}, {"aG", 1034}, {"aH", 1035}, {"aI", 1023}, {"aJ", 1036},
    {"aK", 1037}, {"aL", 1038}, {"aM", 1050}, {"aN", 1049}, {"aO", 1024},
    {"aP", 1025}, {"aQ", 1016}, {"aR", 1019}, {"aS", 1031}, {"aT", 1020},
    {"aU", 1022}, {"aV", 1047}, {"aW", 1017}, {"aX", 1045}, {"aY", 1021},
    {"aZ", 1044}, {"af0", 1113}, {"af1", 1104}, {"af2", 1105}, {"af3", 1106},
    {"af4", 1107}, {"af5", 1108}, {"af6", 1109}, {"af7", 1110}, {"af8", 1111},
    {"af9", 1112}, {"bs", 8}, {"ca", 1}, {"cb", 2}, {"cc", 3},
    {"cd", 4}, {"ce", 5}, {"cen", 1117}, {"cf", 6}, {"cf0", 1103},
    {"cf1", 1094}, {"cf2", 1095}, {"cf3", 1096}, {"cf4", 1097}, {"cf5", 1098},
    {"cf6", 1099}, {"cf7", 1100}, {"cf8", 1101}, {"cf9", 1102}, {"cg", 7},
    {"ch", 8}, {"cho", 1119}, {"ci", 9}, {"cj", 10}, {"ck", 11},
    {"cl", 12}, {"cle", 1115}, {"cm", 13}, {"cn", 14}, {"co", 15},
    {"cp", 16}, {"cpd", 1118}, {"cpu", 1132}, {"cq", 17}, {"cr", 18},
    {"cri", 1116}, {"cs", 19}, {"ct", 20}, {"ctb", 1015}, {"cu", 21},
    {"cv", 22}, {"cw", 23}, {"cx", 24}, {"cy", 25}, {"cz", 26},
    {"de", 1083}, {"dn", 1080}, {"en", 1079}, {"es", 27}, {"f0", 1068},
    {"f1", 1059}, {"f2", 1060}, {"f3", 1061}, {"f4", 1062}, {"f5", 1063},
    {"f6", 1064}, {"f7", 1065}, {"f8", 1066}, {"f9", 1067}, {"ho", 1071},
    {"in", 1082}, {"le", 1075}, {"pd", 1081}, {"pu", 1073}, {"ri", 1077},
    {"rt", 13}, {"sf0", 1093}, {"sf1", 1084}, {"sf2", 1085}, {"sf3", 1086},
    {"sf4", 1087}, {"sf5", 1088}, {"sf6", 1089}, {"sf7", 1090}, {"sf8", 1091},
    {"sf9", 1092}, {"tb", 9}, {"up", 1072},
};

KeyCode lookup_name(const char* name) {
    int lo = 0, hi = NamedKeyCount - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = std::strcmp(name, NamedKeys[mid].name);
        if (c == 0) return NamedKeys[mid].code;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return NoKey;
}

// Backspace, Tab and Enter are Ctrl+H, Ctrl+I and Ctrl+M too; their own names come first.
bool control_alias(const NamedKey& k) { return k.name[0] == 'c' && k.name[1] && !k.name[2]; }

const char* name_of(KeyCode code) {
    for (const NamedKey& k : NamedKeys)
        if (k.code == code && !control_alias(k)) return k.name;
    for (const NamedKey& k : NamedKeys)
        if (k.code == code) return k.name;
    return nullptr;
}

// ---- reader ---------------------------------------------------------------------

void reader_init(Reader& r, const void* data, std::size_t size) {
    r = Reader{};
    r.data = static_cast<const unsigned char*>(data);
    r.size = size;
}

namespace {

int next_byte(Reader& r) {
    if (r.pos >= r.size) return -1;
    // A line break counts once the byte after it is read, so a "<" at the end of a line
    // is reported on its own line.
    if (r.pos > 0 && r.data[r.pos - 1] == '\n') ++r.line;
    return r.data[r.pos++];
}

void note_problem(Reader& r, Reader::Problem p, int line, const char* text, int len) {
    r.problem = p;
    r.problem_line = line;
    // Bytes below 32 are written as escapes: the message stays on one line, and shows
    // the whole entry ("<f1" and a line break is no unknown "f1").
    std::string shown;
    for (int i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c >= 32) {
            shown += char(c);
        } else if (c == '\n' || c == '\r' || c == '\t') {
            shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        }
    }
    std::snprintf(r.problem_text, sizeof r.problem_text, "%s", shown.c_str());
}

// Decimal digits at the start of s, as far as they go (none: 0).
long leading_number(const char* s) {
    long n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) n = n * 10 + (*s - '0');
    return n;
}

KeyCode bracket_key(Reader& r, char* text) {
    std::size_t len = std::strlen(text);
    // A repeat suffix "*n" stands first, or after a two- or three-letter name.
    char* star = nullptr;
    if (text[0] == '*')
        star = text;
    else if (len > 2 && text[2] == '*')
        star = text + 2;
    else if (len > 3 && text[3] == '*')
        star = text + 3;
    if (star) {
        *star = '\0';
        long n = leading_number(star + 1);
        if (n >= 1 && n <= 9999) r.repeat = static_cast<int>(n - 1);
    }
    if (text[0] == '\0') {
        // "<*n>": the key given last, counting this one.
        if (r.repeat > 0) --r.repeat;
        return r.last;
    }
    return lookup_name(text);
}

KeyCode named_key(Reader& r, char* text, int line) {
    char whole[MaxBracketText + 2];
    std::snprintf(whole, sizeof whole, "%s", text);
    const KeyCode code = bracket_key(r, text);
    if (code == NoKey && text[0] != '\0')
        note_problem(r, Reader::UnknownName, line, whole, int(std::strlen(whole)));
    return code;
}

}  // namespace

KeyCode read_code(Reader& r) {
    if (r.ended) return NoKey;
    if (r.repeat > 0) {
        --r.repeat;
        return r.last;
    }
    for (;;) {
        int b = next_byte(r);
        if (b < 0) {
            r.ended = true;
            return NoKey;
        }
        if (b < 32) continue;
        if (b == '@') {
            while ((b = next_byte(r)) >= 0 && b != '\n') {
            }
            continue;
        }
        if (b != '<') return b;

        const int line = r.line;
        char text[MaxBracketText + 2];
        int len = 0;
        bool closed = false;
        while (len <= MaxBracketText) {
            b = next_byte(r);
            if (b < 0) break;
            if (b == '>') {
                closed = true;
                break;
            }
            text[len++] = static_cast<char>(b);
        }
        if (!closed) {
            r.ended = true;
            note_problem(r, Reader::Unclosed, line, text, len);
            return NoKey;
        }
        text[len] = '\0';
        if (text[0] >= '0' && text[0] <= '9') {
            r.delay = static_cast<int>(leading_number(text));
            return NoKey;
        }
        return named_key(r, text, line);
    }
}

std::string problem_line(const Reader& r, const char* file) {
    char out[FileNameSize + 160];
    switch (r.problem) {
    case Reader::None: return {};
    case Reader::UnknownName:
        std::snprintf(out, sizeof out, "kadro: %s, line %d: unknown key name <%s>, skipped",
                      file, r.problem_line, r.problem_text);
        break;
    case Reader::Unclosed:
        std::snprintf(out, sizeof out,
                      "kadro: %s, line %d: \"<%s\" has no \">\" within %d bytes; playback stopped",
                      file, r.problem_line, r.problem_text, MaxBracketText + 1);
        break;
    }
    return out;
}

// ---- playback and recording -------------------------------------------------------

namespace {

constexpr const char* DefaultFileName = "record.kdm";
constexpr long FastPresentMs = 40;

struct Macro {
    char file_name[FileNameSize] = "record.kdm";
    std::string script;  // the whole file being played
    char playing_name[FileNameSize] = {};  // for the messages about it
    Reader reader;
    bool playing = false;
    dosfs::File* record_file = nullptr;
    void (*indicator_hook)(bool on) = nullptr;
    bool indicator = false;
    long last_present_ms = 0;
};
Macro state;

void indicator(bool on) {
    state.indicator = on;
    if (state.indicator_hook) state.indicator_hook(on);
}

// What was typed or clicked while the macro played is not for the program: clicks
// would otherwise act on the screen the macro left behind.
void drop_waiting_input() {
    while (display::key_waiting()) display::read_key_byte();
    display::drop_mouse_events();
}

void stop_recording() {
    if (!state.record_file) return;
    dosfs::close(state.record_file);
    state.record_file = nullptr;
}

}  // namespace

bool start_playback(const char* file) {
    if (state.playing) stop_playback();
    dosfs::File* f = dosfs::open(file, "r");
    if (!f) return false;
    // Recording and playback share the one macro file; a recording in progress is
    // ended (and kept) once playback really starts, not by a file that cannot be read.
    stop_recording();
    std::string data;
    char buf[4096];
    for (std::size_t n; (n = dosfs::read(buf, sizeof buf, f)) > 0;) data.append(buf, n);
    dosfs::close(f);
    state.script = std::move(data);
    std::snprintf(state.playing_name, sizeof state.playing_name, "%s", file);
    reader_init(state.reader, state.script.data(), state.script.size());
    state.playing = true;
    indicator(true);
    return true;
}

void stop_playback() {
    if (!state.playing) return;
    state.playing = false;
    state.script.clear();
    indicator(false);
    drop_waiting_input();
}

bool playing() { return state.playing; }

KeyCode next_played_code() {
    Reader& r = state.reader;
    KeyCode code = read_code(r);
    if (r.problem != Reader::None) {
        std::fprintf(stderr, "%s\n", problem_line(r, state.playing_name).c_str());
        r.problem = Reader::None;
    }
    if (r.ended) {
        stop_playback();
        return NoKey;
    }
    if (code == NoKey) {
        // An entry that gives no key still becomes the last code: "<*n>" after it
        // repeats nothing.
        keys::idle_work();
        r.last = code;
        return code;
    }
    if (r.delay <= 0) {
        // No pauses, so nothing presents the frame: show it now and then, so that a
        // fast macro can be watched.
        long now = display::now_ms();
        if (now - state.last_present_ms >= FastPresentMs) {
            display::present();
            state.last_present_ms = now;
        }
    }
    for (int step = 0; step < r.delay && state.playing; ++step) {
        timer::delay_ms(100);
        keys::idle_work();
    }
    keys::idle_work();
    r.last = code;
    return code;
}

bool recording() { return state.record_file != nullptr; }

void toggle_recording() {
    if (state.playing) return;
    if (state.record_file) {
        stop_recording();
        return;
    }
    state.record_file = dosfs::open(state.file_name, "a");
}

void start_recording(const char* file) {
    std::snprintf(state.file_name, sizeof state.file_name, "%s", file);
    // Only a file is deleted. A device, pipe, socket or directory named here stays as it
    // is, and recording does not start, as for a file that cannot be created.
    dosfs::remove_file(state.file_name);
    stop_recording();  // a second -REC moves the recording, it does not end it
    toggle_recording();
}

void record(KeyCode code) {
    if (!state.record_file) return;
    if ((code >= 990 && code <= 999) || code == NoKey || code == KeyAltF4) return;
    if (code >= 32 && code <= 255) {
        dosfs::put_char(code, state.record_file);
    } else if (const char* name = name_of(code)) {
        dosfs::print(state.record_file, "<%s>", name);
    }
    if (code >= 1000 || code < 32) dosfs::put_char('\n', state.record_file);
    // Kept on disk key by key, so a run that ends abruptly loses nothing recorded.
    dosfs::flush(state.record_file);
}

char* file_name() { return state.file_name; }

void set_indicator_hook(void (*fn)(bool on)) { state.indicator_hook = fn; }
bool indicator_on() { return state.indicator; }

void reset() {
    stop_recording();
    state.playing = false;
    state = Macro{};
    std::snprintf(state.file_name, sizeof state.file_name, "%s", DefaultFileName);
}

}  // namespace macro

// Every menu item, menu-bar command, global hot key and status-line button, driven in the
// whole program (start-up, wiring, event loop) on the job-offer example. Each case runs in
// a process of its own, so no case sees what an earlier one left behind; what the screen
// shows when the input has run dry is sent back to the test and compared with the table.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/wiring.h"
#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "input/macro.h"
#include "mainwin/main_window.h"
#include "mainwin/menus.h"
#include "model/model.h"
#include "platform/scripted.h"
#include "support/e2e.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

// One press and release at a fixed point. queue_input() expands it into three mouse samples, so a
// row of the table only has to name the position.
struct Click {
    int x, y;  // absolute screen pixels
};

// One row of the table: what to feed the program and what to expect. The defaults let a row name
// just the fields it cares about, but designated initialisers must keep the declaration order, so
// a new field's place here decides where rows may write it. State is compared even when a row
// leaves it out: such a row expects 0. The other expectations are skipped while they hold null or
// -1.
struct Case {
    // Doubles as the label in failure output and as the source of the test's name. It has no
    // usable default, since both uses read through the pointer; and because case_name() drops
    // spaces and punctuation, the letters and digits alone must tell the rows apart.
    const char* command;
    int language = 1;                // 0 Finnish, 1 English, 2 Swedish (kd.cnf)
    // Parsed by key_codes() inside the child. A count repeats a key, so <dn*4> is four presses of
    // the down key; plain characters such as Zed stand for themselves.
    const char* keys = "";           // macro notation, typed after the key ending the title
    // Queued after all the keys, so a row can't express a click followed by typing.
    std::vector<Click> clicks = {};  // left clicks after the keys
    int state = 0;                   // ScreenState on top afterwards (Ended: run ended)
    // Compared as a whole string, not searched for, so leading spaces and the space before a
    // question mark count. Null skips the check.
    const char* box = nullptr;       // text the main box must show
    // Relative to the sandbox directory, which the child makes its working directory before the
    // program starts.
    const char* file = nullptr;      // a file that must exist afterwards ...
    // Looked at only when file is set, and matched anywhere in the contents.
    const char* holds = nullptr;     // ... holding this text
    int menu = -1;                   // open menu afterwards, -1 not checked
    int mode = -1;                   // view mode afterwards, -1 not checked
    // Zero is a real expectation, used by the row that empties the model, which is why the
    // unchecked value is -1.
    int elements = -1;               // elements in the model, -1 not checked
    const char* missing_label = nullptr;  // label of the show/hide missing item
};

// GoogleTest prints a parameter through this operator when a case fails. Without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.command; }

// Sent by the child in place of a ScreenState when no window is left. It is negative so that it
// can't be mistaken for the default state 0 or the screen numbers used in the table.
constexpr int Ended = -2;

// What the child process saw when its input ran dry.
struct Seen {
    // The numbers travel as text on one line in this same order: state, menu, mode, elements,
    // windows. The writer in child() and the reader in run_case() must be changed together.
    int state = 0, menu = 0, mode = 0, elements = 0, windows = 0;
    // The label takes exactly one line of the message; the box text comes last because it may
    // itself contain line breaks.
    std::string missing_label, box;
};

// A goal over two criteria: no element at (1,3), where the job example has one.
const char* const TwoCriteria =
    "KADRO 3+\r\nModel \"Two\"\r\nConvmode: Noconv\r\n(\r\n"
    "[ \"Goal\" @0,0 \"\"\r\n  use: direct\r\n  conn( @1,0 @1,1 )\r\n  dirwg( 1 1 )\r\n]\r\n"
    "[ \"First\" @1,0 \"\"\r\n  use: undef\r\n]\r\n"
    "[ \"Second\" @1,1 \"\"\r\n  use: undef\r\n]\r\n)\r\n";

// Returns the whole example model as a string, byte for byte, line endings included. A name that
// can't be opened gives an empty string rather than an error here.
std::string example(const char* name) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The input of the child's run, queued once the display is open.
std::vector<int> child_keys;
// File-level variables carry the input because queue_input() is installed as a hook without
// arguments. They are filled after the fork, so the test process keeps its own empty copies and
// nothing passes from one case to the next.
std::vector<Click> child_clicks;
// The program's own configuration hook, kept by child() so that queue_input() can still call it.
void (*read_configuration)();

// Takes the place of the configuration hook, a point in the start-up that comes before the title
// screen waits for a key. The real hook runs first, so the language and printer settings in the
// sandbox still take effect.
void queue_input() {
    read_configuration();
    // Has to go in ahead of the case's own keys, or the first of them would be spent on the title
    // screen.
    scripted::push_key('x');   // ends the title screen
    for (int k : child_keys) scripted::push_key(k);
    // Keys are read before the mouse is polled, so the clicks follow the keys.
    for (const Click& c : child_clicks) {
        // The pointer first arrives with the button up, then the button goes down, then up again,
        // so the program sees a clean change in both directions. Two clicks in a row make six
        // samples, with a release between the presses.
        scripted::push_mouse(c.x, c.y, false, false);
        scripted::push_mouse(c.x, c.y, true, false);
        scripted::push_mouse(c.x, c.y, false, false);
    }
}

// Expands macro notation into the key codes the scripted display takes. For example,
// <aM><ri><dn*4> becomes six codes: Alt+M, one right and four downs. Using the program's own macro
// reader keeps the table's notation the same as that of its macros.
std::vector<int> key_codes(const char* keys) {
    std::vector<int> codes;
    macro::Reader r;
    // The reader gets an explicit length, so the text ends there and not at a terminator it has to
    // look for.
    macro::reader_init(r, keys, std::strlen(keys));
    for (;;) {
        const int code = macro::read_code(r);
        // The reader relies on its caller for this. It has to be set before the next read, or a
        // count such as the one in <bs*3> would have no key to repeat.
        r.last = code;   // what a repeat gives again
        // Tested before the code is used, since the read that finds the end of the text brings no
        // key of its own.
        if (r.ended) break;
        // A read may yield no key without the text being over; such a result is dropped and the
        // loop goes on.
        if (code != NoKey) codes.push_back(code);
    }
    return codes;
}

// Runs the program in the forked process and writes what it shows to the pipe. It leaves through
// _exit() on each path, so the child doesn't return into GoogleTest, run its exit handlers or
// flush output buffers inherited from the parent. The codes 3 and 4 tell a failed chdir from a
// failed write in the parent's message.
[[noreturn]] void child(const e2e::Sandbox& box, const Case& c, int out) {
    alarm(20);   // a run waiting for ever is killed and fails the case
    // Makes relative names such as JOB, shot.pcx and kd.out land in this case's sandbox. Only the
    // child moves; the working directory of the test process stays as it was.
    if (chdir(box.dir.c_str()) != 0) _exit(3);
    // Input must be ready before startup::run(), because queue_input() is called from within it.
    child_keys = key_codes(c.keys);
    child_clicks = c.clicks;
    ui_harness::install();   // as main() does
    startup::Hooks hooks = wiring::startup_hooks();
    // The order of these two assignments matters: saved after the replacement, the pointer would
    // lead queue_input() back to itself without end.
    read_configuration = hooks.read_configuration;
    hooks.read_configuration = queue_input;
    // Writable arrays, because argv holds char* and a string literal does not convert to that. The
    // second argument names the model to start with, so a case begins on the job example.
    static char program[] = "kadro", model[] = "JOB";
    char* argv[] = {program, model, nullptr};
    startup::Options o;
    // Takes keys and mouse from the scripted queue, so no real display or keyboard is needed.
    o.backend = display::Backend::Scripted;
    // Comes back when the queue is empty or when the program has been quit. The queries below then
    // read the program's remaining global state, which is how a case can look at a screen that is
    // still open.
    startup::run(2, argv, hooks, o);

    std::ostringstream s;
    // Fetched after the run, so the label is the one left by the last language change or show/hide
    // toggle.
    const Button* missing = mainwin::missing_button();
    // The message has three parts: a line of five numbers, a line with the label, and the box text
    // up to the end. The label's line is written even when there is no label, so that the box text
    // keeps its place. The top of the screen stack is asked for only while a window exists.
    s << (ui::window_count() ? screen_state::top() : Ended) << ' ' << mainwin::open_menu_index()
      << ' ' << editor::mode() << ' ' << model::count_elements(mainwin::shown_model()) << ' '
      << ui::window_count() << '\n'
      << (missing->label && *missing->label ? *missing->label : "") << '\n'
      << ui_harness::main_box_text();
    const std::string text = s.str();
    // A partial write counts as a failure, since the parent could otherwise take a cut-off box
    // text for the real one.
    if (write(out, text.data(), text.size()) != ssize_t(text.size())) _exit(4);
    _exit(0);
}

// Runs the case in a child process; false with a reason when the child failed.
bool run_case(const e2e::Sandbox& box, const Case& c, Seen& seen, std::string& why) {
    // fd[0] is the reading end, kept by the parent; fd[1] is the writing end, handed to the child.
    int fd[2];
    // The comma operator stores the reason first and then returns false; the fork check below does
    // the same.
    if (pipe(fd) != 0) return why = "pipe", false;
    // The child starts with a copy of the test's memory, so whatever the program does to its
    // globals is gone when that process ends.
    const pid_t pid = fork();
    if (pid < 0) return why = "fork", false;
    // child() doesn't return, so everything after this block runs in the parent alone.
    if (pid == 0) {
        close(fd[0]);
        child(box, c, fd[1]);
    }
    // Without this the parent would itself hold a writing end open, and the read loop below would
    // wait for an end of data that can't come.
    close(fd[1]);
    std::string text;
    char buf[512];
    // Collects the message in pieces of up to 512 bytes until the child's end of the pipe is
    // closed, whether by a normal exit or by a signal. A read error ends the loop too.
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    close(fd[0]);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe could not exit while the parent
    // waited for it. This also collects the exit status, leaving no zombie process behind.
    waitpid(pid, &status, 0);
    // Checked before the text is parsed, because a child that died may have sent nothing, and the
    // zeros left in seen would look like a real result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // WEXITSTATUS has a meaning only for a normal exit and WTERMSIG only for a signal. A run
        // stopped by the alarm is reported as a signal, a failed chdir as exit code 3.
        why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                  : "exit code " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    std::istringstream in(text);
    in >> seen.state >> seen.menu >> seen.mode >> seen.elements >> seen.windows;
    // Skips the line break after the window count. Otherwise the next getline would stop at once
    // and give an empty label, pushing the real label into the box text.
    in.ignore(1);
    std::getline(in, seen.missing_label);
    // A zero byte as delimiter makes this take all that remains, line breaks included.
    std::getline(in, seen.box, '\0');
    return true;
}

// Status line: F5 (10,338) 72 wide, F6 (90) 80, F9 (186) 80, Alt+F2 (254) 120, F10 (390) 144.
constexpr Click StatusF5{40, 342}, StatusF6{120, 342}, StatusF9{200, 342},
    StatusAltF2{300, 342}, StatusF10{450, 342};
// These positions follow the layout of the main window; if a field or button moves, they have to
// move with it.
constexpr Click TitleField{200, 55};
// Titles and buttons on the menu bar share one height and can be clicked from the start, with no
// key first.
constexpr Click ModelTitle{130, 13}, PrioritiesTitle{230, 13}, SetupButton{400, 13},
    QuitButton{550, 13};
// Items of different menus occupy the same strip, so what a click hits depends on the open menu.
// LoadItem works at once because the run starts in the FILE menu, while NameItem needs <aM> first,
// MissingItem <aP> and PlaneItem <aA>.
constexpr Click LoadItem{30, 35}, PlaneItem{420, 35}, NameItem{40, 35}, DeleteItem{300, 35},
    UndelItem{400, 35}, MissingItem{280, 35};

// Held as int because Case and Seen store the view mode as a plain number, with -1 kept free for
// an unchecked mode.
constexpr int Idle = editor::Idle, Browse = editor::Browse, Select = editor::Select,
              ShowMissing = editor::ShowMissing;

// The language numbers written to the configuration. English needs no name here, being the default
// of a row.
constexpr int Fi = 0, Sv = 2;
// Compared in full, so the space before the question mark is part of what is expected.
constexpr const char* QuitQuestion = "Do you really want to quit ?";
// Searched for in saved models. Finding it in JOB.MOD after ESC shows that the typed title was not
// stored.
constexpr const char* JobTitle = "Model \"Choosing between three job offers\"";

// Runs start in the FILE menu with the eight-element job example and the cursor on the goal at
// (0,0). In <aM><ri><dn*4><f2>Zed<rt><aX><rt><rt> the cursor goes to (1,4), the element there is
// named Zed, and three Enters end the name, confirm quitting and agree to save. <bs*3> clears the
// name JOB from a file field before another is typed. Rows loading TWO from (1,3) expect the plain
// menu, since that three-element model has nothing there.
const Case Cases[] = {
    // Menu bar.
    {.command = "FILE Alt+F", .keys = "<aM><aF>", .menu = mainwin::FileMenu, .mode = Idle},
    {.command = "MODEL Alt+M", .keys = "<aM>", .state = 100, .menu = mainwin::ModelMenu,
     .mode = Browse},
    {.command = "PRIORITIES Alt+P", .keys = "<aP>", .state = 200,
     .menu = mainwin::PrioritiesMenu, .mode = Select},
    {.command = "ANALYSIS Alt+A", .keys = "<aA>", .state = 300, .menu = mainwin::AnalysisMenu,
     .mode = Select},
    {.command = "sEtup Alt+E", .keys = "<aE>", .state = 400},
    {.command = "QUIT Alt+Q", .keys = "<aQ>", .state = 510, .box = QuitQuestion},
    {.command = "QUIT Alt+X", .keys = "<aX>", .state = 510, .box = QuitQuestion},
    {.command = "MODEL by a click", .clicks = {ModelTitle}, .state = 100, .mode = Browse},
    {.command = "sEtup by a click", .clicks = {SetupButton}, .state = 400},
    {.command = "QUIT by a click", .clicks = {QuitButton}, .state = 510, .box = QuitQuestion},
    {.command = "QUIT answered yes ends the run", .keys = "<aX><rt>", .state = Ended},
    {.command = "QUIT of a changed model asks to save", .keys = "<aM><f8><aX><rt>",
     .state = 600, .box = " JOB has not been saved, save now ?"},
    {.command = "QUIT of a changed model, save answered yes",
     .keys = "<aM><ri><dn*4><f2>Zed<rt><aX><rt><rt>", .state = Ended, .file = "JOB.MOD",
     .holds = "\"Zed\""},
    {.command = "QUIT of a changed model, save answered no", .keys = "<aM><f8><aX><rt><aN>",
     .state = Ended},
    {.command = "QUIT of a changed model, save answered ESC", .keys = "<aM><f8><aX><rt><es>",
     .state = 100},
    {.command = "QUIT while a name is typed does nothing", .keys = "<aM><f2><aX>",
     .state = 110},
    {.command = "QUIT while moving does nothing", .keys = "<aM><f3><aX>", .state = 120},
    {.command = "QUIT while connecting does nothing", .keys = "<aM><f4><aX>", .state = 130},
    // FILE menu.
    {.command = "Load Alt+L", .keys = "<aL>", .state = 10},
    {.command = "Load by a click", .clicks = {LoadItem}, .state = 10},
    {.command = "Save Alt+S", .keys = "<aS>", .state = 20},
    {.command = "Save, Enter writes the model", .keys = "<aS><bs*3>COPY<rt>", .file = "COPY.MOD",
     .holds = JobTitle},
    {.command = "New Alt+N", .keys = "<aN>", .state = 30,
     .box = " Discard the current model and start a new one ?"},
    {.command = "New answered yes empties the model", .keys = "<aN><rt>", .elements = 0},
    {.command = "Delete Alt+D", .keys = "<aD>", .state = 40},
    {.command = "Chdir Alt+C", .keys = "<aC>", .state = 50},
    // MODEL menu.
    {.command = "Name F2", .keys = "<aM><f2>", .state = 110},
    {.command = "Move F3", .keys = "<aM><f3>", .state = 120},
    {.command = "Connect F4", .keys = "<aM><f4>", .state = 130},
    {.command = "Name by a click", .keys = "<aM>", .clicks = {NameItem}, .state = 110},
    {.command = "Delete by a click", .keys = "<aM>", .clicks = {DeleteItem}, .state = 100,
     .elements = 7},
    {.command = "Undel by a click", .keys = "<aM><f8>", .clicks = {UndelItem}, .state = 100,
     .elements = 8},
    {.command = "Name F2 while moving ends the move first", .keys = "<aM><f3><f2>",
     .state = 110},
    {.command = "Connect F4 while a name is typed", .keys = "<aM><f2><f4>", .state = 130},
    {.command = "Name F2 twice returns to Browse", .keys = "<aM><f2><f2>", .state = 100,
     .mode = Browse},
    {.command = "Delete F8", .keys = "<aM><f8>", .state = 100, .elements = 7},
    {.command = "Undel F7", .keys = "<aM><f8><f7>", .state = 100, .elements = 8},
    {.command = "F2 outside the MODEL menu does nothing", .keys = "<f2>", .mode = Idle},
    {.command = "F8 outside the MODEL menu does nothing", .keys = "<aP><f8>", .state = 200,
     .elements = 8},
    {.command = "MODEL chosen again ends connecting", .keys = "<aM><f4><aM>", .state = 100,
     .mode = Browse},
    {.command = "Alt+N in the MODEL menu does nothing", .keys = "<aM><aN>", .state = 100},
    {.command = "MODEL chosen again stores the name typed",
     .keys = "<aM><ri><dn*4><f2>Zed<aM><f6><rt>", .state = 100, .file = "JOB.MOD",
     .holds = "[ \"Zed\" @1,4"},
    // PRIORITIES menu.
    {.command = "Priorities Alt+P", .keys = "<aP><aP>", .state = 220},
    {.command = "Rating Alt+R on an attribute", .keys = "<aP><ri><aR>", .state = 341},
    {.command = "Rating of the goal does nothing", .keys = "<aP><aR>", .state = 200},
    {.command = "show miSsing Alt+S", .keys = "<aP><aS>", .state = 200, .mode = ShowMissing,
     .missing_label = "hide miSsing"},
    {.command = "hide miSsing Alt+S", .keys = "<aP><aS><aS>", .state = 200, .mode = Select,
     .missing_label = "show miSsing"},
    {.command = "show miSsing by a click", .keys = "<aP>", .clicks = {MissingItem},
     .state = 200, .mode = ShowMissing, .missing_label = "hide miSsing"},
    {.command = "PRIORITIES clicked again shows show miSsing", .keys = "<aP><aS>",
     .clicks = {PrioritiesTitle}, .state = 200, .mode = Select, .missing_label = "show miSsing"},
    // ANALYSIS menu.
    {.command = "Composite priorities Alt+C", .keys = "<aA><aC>", .state = 310},
    {.command = "Sensitivity analysis Alt+S", .keys = "<aA><aS>", .state = 320},
    {.command = "pRiority plane Alt+R", .keys = "<aA><aR>", .state = 325},
    {.command = "pRiority plane by a click", .keys = "<aA>", .clicks = {PlaneItem},
     .state = 325},
    {.command = "Composite priorities on an empty cell does nothing", .keys = "<aA><dn><aC>",
     .state = 300, .box = ""},
    {.command = "Composite priorities with a rating missing shows the analysis error",
     .keys = "<aM><ri><ri><dn*3><f2>Extra<rt><ho><ri><f4><ri><dn*3><rt><es><aA><ho><aC>",
     .state = 330, .box = "Element Extra, missing Salary"},
    // Title field.
    {.command = "title dialog Alt+O", .keys = "<aO>", .state = 700},
    {.command = "title dialog by a click", .clicks = {TitleField}, .state = 700},
    {.command = "title dialog OK stores the title", .keys = "<aO><bs*40>Two offers<rt><f6><rt>",
     .file = "JOB.MOD", .holds = "Model \"Two offers\""},
    {.command = "title dialog ESC keeps the title", .keys = "<aO><bs*40>Two offers<es><f6><rt>",
     .file = "JOB.MOD", .holds = JobTitle},
    {.command = "a new title is a change quitting asks about", .keys = "<aO>s<rt><aX><rt>",
     .state = 600},
    {.command = "Alt+O while a name is typed does nothing", .keys = "<aM><f2><aO>",
     .state = 110},
    {.command = "title field clicked while a name is typed does nothing", .keys = "<aM><f2>",
     .clicks = {TitleField}, .state = 110},
    {.command = "Alt+O while connecting does nothing", .keys = "<aM><f4><aO>", .state = 130},
    // Global hot keys.
    {.command = "F5 load", .keys = "<f5>", .state = 10},
    {.command = "F6 save", .keys = "<f6>", .state = 20},
    {.command = "F9 print", .keys = "<f9>", .state = 1000},
    {.command = "F9 print, Enter writes the picture", .keys = "<f9><rt>", .state = 999,
     .box = "Printing done", .file = "shot.pcx"},
    {.command = "F9 where nothing is printed does nothing", .keys = "<aS><f9>", .state = 20},
    {.command = "Alt+F9 prints from any screen", .keys = "<aS><af9>", .state = 1000},
    {.command = "Alt+F9, Enter writes the whole screen", .keys = "<aA><aC><af9><rt>",
     .state = 999, .box = "Printing done", .file = "shot.pcx"},
    {.command = "F10 report", .keys = "<f0>", .state = 1001},
    {.command = "F10 report, Enter adds it to kd.out", .keys = "<f0><rt>", .file = "kd.out",
     .holds = "Salary"},
    {.command = "Alt+F10 tab-separated report", .keys = "<af0><rt>", .file = "kd.out",
     .holds = "\tSalary"},
    {.command = "F10 where no report is written says so", .keys = "<aE><f0>", .state = 999,
     .box = "No text report available here"},
    // A message of a global key over a question comes and goes without taking the question.
    {.command = "Alt+F9 over the quit question keeps the question",
     .keys = "<aX><af9><rt><rt>", .state = 510, .box = QuitQuestion, .file = "shot.pcx"},
    {.command = "F10 over the quit question keeps the question", .keys = "<aX><f0><rt>",
     .state = 510, .box = QuitQuestion},
    {.command = "a failed save over the New question keeps the question",
     .keys = "<aN><f6><bs*3>a/b<rt><rt><es>", .state = 30,
     .box = " Discard the current model and start a new one ?"},
    {.command = "Alt+F2 descriptions", .keys = "<af2>", .state = 340},
    {.command = "Alt+F2 while a name is typed does nothing", .keys = "<aM><f2><af2>",
     .state = 110},
    {.command = "Alt+F4 records keys", .keys = "<af4>ab<af4>", .file = "record.kdm",
     .holds = "ab"},
    // A load rebuilds the screen it began on.
    {.command = "Load from the MODEL menu", .keys = "<aM><f5><rt>", .state = 100,
     .menu = mainwin::ModelMenu},
    {.command = "Load from the composite chart", .keys = "<aA><aC><f5><rt>", .state = 310},
    {.command = "Load from the sensitivity analysis", .keys = "<aA><aS><f5><rt>", .state = 320},
    {.command = "Load from the priority plane", .keys = "<aA><aR><f5><rt>", .state = 325},
    {.command = "Load from the composite chart of an element the new model lacks",
     .keys = "<aA><ri><dn*3><aC><f5><bs*3>TWO<rt>", .state = 300, .menu = mainwin::AnalysisMenu,
     .elements = 3},
    {.command = "Load from the PRIORITIES window of an element the new model lacks",
     .keys = "<aP><ri><dn*3><aP><f5><bs*3>TWO<rt>", .state = 200,
     .menu = mainwin::PrioritiesMenu, .elements = 3},
    {.command = "Load from the sensitivity analysis of an element the new model lacks",
     .keys = "<aA><ri><dn*3><aS><f5><bs*3>TWO<rt>", .state = 300, .elements = 3},
    {.command = "Load from the priority plane of an element the new model lacks",
     .keys = "<aA><ri><dn*3><aR><f5><bs*3>TWO<rt>", .state = 300, .elements = 3},
    {.command = "Load from the PRIORITIES window", .keys = "<aP><aP><f5><rt>", .state = 220},
    // F5 may offer to save: a move or a name in progress is finished first, as for F6.
    {.command = "Load during a move saves the finished move",
     .keys = "<aM><ri><dn*3><f3><dn><f5><rt><rt>", .state = 100, .file = "JOB.MOD",
     .holds = "conn( @1,0 @1,1 @1,2 @1,4 )"},
    {.command = "Load while a name is typed asks to save it",
     .keys = "<aM><ri><dn*4><f2>Zed<f5><rt>", .state = 999,
     .box = " JOB has not been saved, save now ?"},
    // Esc closes what a command opened and gives the screen back to its menu.
    {.command = "Esc after Load", .keys = "<aL><es>", .menu = mainwin::FileMenu},
    {.command = "Esc after Save", .keys = "<aS><es>"},
    {.command = "Esc after New", .keys = "<aN><es>", .elements = 8},
    {.command = "Esc after Delete", .keys = "<aD><es>"},
    {.command = "Esc after Chdir", .keys = "<aC><es>"},
    {.command = "Esc after sEtup", .keys = "<aE><es>"},
    {.command = "Esc after QUIT", .keys = "<aX><es>"},
    {.command = "Esc after the title dialog", .keys = "<aO><es>"},
    {.command = "Esc after Priorities", .keys = "<aP><aP><es>", .state = 200},
    {.command = "Esc after Rating", .keys = "<aP><ri><aR><es>", .state = 200},
    {.command = "Esc after Composite priorities", .keys = "<aA><aC><es>", .state = 300},
    {.command = "Esc after Sensitivity analysis", .keys = "<aA><aS><es>", .state = 300},
    {.command = "Esc after pRiority plane", .keys = "<aA><aR><es>", .state = 300},
    {.command = "Esc after Alt+F2", .keys = "<aM><af2><es>", .state = 100},
    {.command = "Esc after F9", .keys = "<aP><f9><es>", .state = 200},
    {.command = "Esc after F10", .keys = "<aA><f0><es>", .state = 300},
    {.command = "Esc after a name is typed", .keys = "<aM><f2><es>", .state = 100},
    {.command = "Esc after moving", .keys = "<aM><f3><es>", .state = 100},
    {.command = "Esc after connecting", .keys = "<aM><f4><es>", .state = 100},
    // Status-line buttons.
    {.command = "status line F5", .clicks = {StatusF5}, .state = 10},
    {.command = "status line F6", .clicks = {StatusF6}, .state = 20},
    {.command = "status line F9", .clicks = {StatusF9}, .state = 1000},
    {.command = "status line Alt+F2", .clicks = {StatusAltF2}, .state = 340},
    {.command = "status line F10", .clicks = {StatusF10}, .state = 1001},
    {.command = "status line F5 over the composite chart", .keys = "<aA><aC>",
     .clicks = {StatusF5}, .state = 10},
    {.command = "status line F9 over the PRIORITIES window", .keys = "<aP><aP>",
     .clicks = {StatusF9}, .state = 1000},
    {.command = "status line Alt+F2 over the priority plane", .keys = "<aA><aR>",
     .clicks = {StatusAltF2}, .state = 340},
    {.command = "status line F10 over the sensitivity analysis", .keys = "<aA><aS>",
     .clicks = {StatusF10}, .state = 999, .box = "No text report available here"},
    {.command = "status line F6 over the ratings window", .keys = "<aP><ri><aR>",
     .clicks = {StatusF6}, .state = 20},
    // Hot letters follow the language.
    {.command = "Finnish TIEDOSTO Alt+T", .language = Fi, .keys = "<aM><aT>",
     .menu = mainwin::FileMenu},
    {.command = "Finnish Talleta Alt+T wins over TIEDOSTO", .language = Fi, .keys = "<aT>",
     .state = 20},
    {.command = "Finnish Hae Alt+H", .language = Fi, .keys = "<aH>", .state = 10},
    {.command = "Finnish Uusi Alt+U", .language = Fi, .keys = "<aU>", .state = 30},
    {.command = "Finnish tuhOa Alt+O", .language = Fi, .keys = "<aM><aT><aO>", .state = 40},
    {.command = "Finnish haKemisto Alt+K", .language = Fi, .keys = "<aK>", .state = 50},
    {.command = "Finnish aSetus Alt+S", .language = Fi, .keys = "<aS>", .state = 400},
    {.command = "Finnish LOPETUS Alt+L", .language = Fi, .keys = "<aL>", .state = 510},
    {.command = "Finnish MALLI Alt+M", .language = Fi, .keys = "<aM>", .state = 100},
    {.command = "Finnish Painot Alt+P", .language = Fi, .keys = "<aP><aP>", .state = 220},
    {.command = "Finnish mIttaus Alt+I", .language = Fi, .keys = "<aP><ri><aI>", .state = 341},
    {.command = "Finnish pUuttuvat Alt+U", .language = Fi, .keys = "<aP><aU>", .state = 200,
     .mode = ShowMissing},
    {.command = "Finnish Kokonaispainot Alt+K", .language = Fi, .keys = "<aA><aK>",
     .state = 310},
    {.command = "Finnish Herkkyysanalyysi Alt+H", .language = Fi, .keys = "<aA><aH>",
     .state = 320},
    {.command = "Finnish pRioriteettitaso Alt+R", .language = Fi, .keys = "<aA><aR>",
     .state = 325},
    {.command = "Suomi chosen in the setup: aSetus answers to Alt+S",
     .keys = "<aE><aS><es><aS>", .state = 400},
    {.command = "Suomi chosen in the setup: Alt+E does nothing", .keys = "<aE><aS><es><aE>"},
    {.command = "Suomi chosen over the PRIORITIES menu: mIttaus answers to Alt+I",
     .keys = "<aP><aE><aS><es><ri><aI>", .state = 341},
    {.command = "Swedish FIL Alt+F", .language = Sv, .keys = "<aM><aF>",
     .menu = mainwin::FileMenu},
    {.command = "Swedish Ladda Alt+L", .language = Sv, .keys = "<aL>", .state = 10},
    {.command = "Swedish laGra Alt+G", .language = Sv, .keys = "<aG>", .state = 20},
    {.command = "Swedish Ny Alt+N", .language = Sv, .keys = "<aN>", .state = 30},
    {.command = "Swedish Radera Alt+R", .language = Sv, .keys = "<aR>", .state = 40},
    {.command = "Swedish Katalog Alt+K", .language = Sv, .keys = "<aK>", .state = 50},
    {.command = "Swedish Setup Alt+S", .language = Sv, .keys = "<aS>", .state = 400},
    {.command = "Swedish EXIT Alt+E", .language = Sv, .keys = "<aE>", .state = 510},
    {.command = "Swedish VIKTER and Vikter Alt+V", .language = Sv, .keys = "<aV><aV>",
     .state = 220},
    {.command = "Swedish maTning Alt+T", .language = Sv, .keys = "<aV><ri><aT>", .state = 341},
    {.command = "Swedish saKnande Alt+K", .language = Sv, .keys = "<aV><aK>", .state = 200,
     .mode = ShowMissing},
    {.command = "Swedish Totalvikter Alt+T", .language = Sv, .keys = "<aA><aT>", .state = 310},
    {.command = "Swedish Kanslighetsanalys Alt+K", .language = Sv, .keys = "<aA><aK>",
     .state = 320},
    {.command = "Swedish pReferensyta Alt+R", .language = Sv, .keys = "<aA><aR>", .state = 325},
};

// Holds no state: what a case needs is made in the test body and in the child.
class EveryCommand : public ::testing::TestWithParam<Case> {};

// Prepares a sandbox, runs the row in a child and compares the result. The expectations are
// independent, so a single run can report several differences at once.
TEST_P(EveryCommand, DoesWhatItsItemSays) {
    const Case& c = GetParam();
    // Printer type 10 writes a PCX picture into the named file.
    const std::string cnf = "KADRO 3+ config file\n2," + std::to_string(c.language) +
                            "\n10,'shot.pcx'\n";
    // A new sandbox for each case, started with the configuration text built above; a Finnish row,
    // for instance, has 2,0 as its second line. Files are checked before it goes out of scope at
    // the end of the test.
    e2e::Sandbox box(cnf.c_str());
    box.write("JOB.MOD", example("JOB.MOD"));
    // Written for each row, though only those that type TWO in the load dialog use it.
    box.write("TWO.MOD", TwoCriteria);
    Seen seen;
    std::string why;
    // Stops the test here, because the default values in seen would satisfy rows that expect state
    // 0.
    ASSERT_TRUE(run_case(box, c, seen, why)) << why;
    // The box text is added to the failure message because an unexpected question or error often
    // explains a wrong state.
    EXPECT_EQ(seen.state, c.state) << "box: " << seen.box;
    // A menu or an editing mode on top of the ScreenState stack: nothing is open over the
    // main window; any other screen is a window of its own.
    const bool main_window_only = c.state == 0 || c.state == 100 || c.state == 200 ||
                                  c.state == 300 || (c.state >= 110 && c.state <= 130);
    // After the program has ended there are no windows, so the rule about the main window doesn't
    // apply.
    if (c.state != Ended) {
        // Checks both directions: state 100 must have exactly one window, while state 310 must
        // not. This catches a window left open behind a menu as well as a screen number set
        // without its window.
        EXPECT_EQ(seen.windows == 1, main_window_only) << seen.windows << " windows";
    }
    // Tests the pointer, not the text, so a row can leave the box unchecked.
    if (c.box) {
        EXPECT_EQ(seen.box, c.box);
    }
    // Zero is a valid menu number and is compared like the others; only a negative value means
    // unchecked. The mode and the element count follow the same rule.
    if (c.menu >= 0) {
        EXPECT_EQ(seen.menu, c.menu);
    }
    if (c.mode >= 0) {
        EXPECT_EQ(seen.mode, c.mode);
    }
    if (c.elements >= 0) {
        EXPECT_EQ(seen.elements, c.elements);
    }
    if (c.missing_label) {
        EXPECT_EQ(seen.missing_label, c.missing_label);
    }
    if (c.file) {
        // Ends the test when the file is absent, before an attempt to read it.
        ASSERT_TRUE(box.exists(c.file)) << c.file;
        const std::string text = box.read(c.file);
        // A row may ask for the file alone, as those writing shot.pcx do, where no text is
        // searched for.
        if (c.holds) {
            // Compared with npos because a match at the very start has position 0. The contents
            // are printed on failure.
            EXPECT_NE(text.find(c.holds), std::string::npos) << text;
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and requires each
// name to be unique within the suite. "FILE Alt+F" becomes FILEAltF, so two labels that differ
// only in spaces or signs would clash.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast below is needed because isalnum() is undefined for negative values, which a plain
    // char can hold.
    for (const char* p = info.param.command; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Makes one test per row, named by case_name(), so a single command can be picked with a test
// filter. A new row in the table needs no other registration.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand, ::testing::ValuesIn(Cases), case_name);

}  // namespace

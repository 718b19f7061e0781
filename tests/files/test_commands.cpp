// The file commands in process: dialogs driven by keys and clicks, their questions and
// messages, what they do to the model, the two names and the files, in a directory of
// their own.
#include "support/fixture_model.h"
#include "files/commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/colours.h"
#include "base/messages.h"
#include "app/startup.h"
#include "editor/hierarchy_view.h"
#include "files/model_file.h"
#include "files/temp_dir.h"
#include "input/keys.h"
#include "input/registry.h"
#include "input/macro.h"
#include "model/model.h"
#include "setup/config.h"
#include "support/ui_harness.h"
#include "ui/box.h"
#include "ui/field.h"
#include "ui/list.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

namespace fs = std::filesystem;

// Three elements: Goal at level 0, position 0, linked to A and B at (1,0) and (1,1). Tests
// recognise this model by the title "Small" and by an element count of 3, so a change here changes
// the expectations below.
const char* const SmallModel =
    "KADRO 3+\nModel \"Small\"\n(\n[ \"Goal\" @0,0 \"\" conn( @1,0 @1,1 ) ]\n"
    "[ \"A\" @1,0 \"\" ]\n[ \"B\" @1,1 \"\" ]\n)\n";
// Its elements stand at position 3, so the cell (1,1), which holds B in SmallModel, is empty here.
// The cursor test relies on that difference, and the title "Other" tells which of two files was
// loaded.
const char* const OtherModel =
    "KADRO 3+\nModel \"Other\"\n(\n[ \"Top\" @0,3 \"\" conn( @1,3 ) ]\n[ \"X\" @1,3 \"\" ]\n)\n";

// Builds a model of one element with optional settings. A null argument leaves its line out
// altogether, which is a different case from a line that spells out the default. Convmode stands
// before the element list and cmpscale after it.
std::string with_settings(const char* convmode, const char* scale) {
    std::string s = "KADRO 3+\nModel \"Noted\"\n";
    if (convmode) s += std::string("Convmode: ") + convmode + "\n";
    s += "(\n[ \"Goal\" @0,0 \"\" ]\n)\n";
    if (scale) s += std::string("cmpscale( ") + scale + " )\n";
    return s;
}

// Answers No. In the question about unsaved work this differs from ESC: No goes on without saving,
// while ESC gives up the whole command.
const int AltN = keys::alt_letter_code('N');

// What a box window shows: its one or two lines, "\n" between them.
std::string box_text(Window* w) {
    // Relies on the member order of box windows: the first text is members[1], cast without a
    // check, and members[2] counts as a second line when it is a Label. An empty second label
    // still adds the "\n", so some expected one-line texts end in a line break.
    std::string text = *static_cast<Label*>(w->members[1])->text;
    if (w->members[2]->kind == WidgetKind::Label)
        text += std::string("\n") + *static_cast<Label*>(w->members[2])->text;
    return text;
}

// Tells that a question or message is waiting, not which one; tests compare box_text for that. The
// note after a load uses another window, ui::notice_window_2(), and is not seen here.
bool box_open() { return ui::is_open(ui::main_box()); }

// What the hooks were asked to do: the state code of each screen rebuild, in call order, and the
// number of times the main window was to close.
struct Rebuilds {
    std::vector<int> codes;
    int closes = 0;
};
// Lives at namespace scope because the hook lambdas capture nothing and still have to reach it.
// SetUp replaces it with an empty record for each test.
Rebuilds seen;

// The file commands' hooks with every open window redrawn in place instead of a rebuild.
files::Hooks in_place_hooks() {
    // The braces fill the first two hooks by position. Unlike the hook installed in SetUp, this
    // one leaves the state stack alone and records no code, so a depth of 1 after a load shows
    // that the dialog popped its own state.
    return {[](int) { ui::redraw_all(); }, [] { ++seen.closes; }};
}

// Each test begins in an empty directory with one state, code 0, on the stack. That is why depth()
// == 1 at the end of a step means that every dialog and box opened on the way has also taken its
// state away.
class FileCommands : public ui_harness::UiTest {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the resets in SetUp
    // already run inside the empty directory and find no files of an earlier test.
    TempDir dir;

    void SetUp() override {
        ui_harness::UiTest::SetUp();
        editor::attach_model(fixture_model());
        editor::reset();
        files::reset();
        config::reset();
        // The scale is kept outside the Model object, so clearing the model does not undo a scale
        // that an earlier test loaded or applied.
        model::comparison_scale.reset();
        messages::restore_comparison_texts();
        seen = Rebuilds{};
        files::Hooks hooks;
        // Stands in for the real rebuild: it notes the code and leaves a single state 0, as if all
        // windows had been closed. No window is reopened, whatever the code says.
        hooks.rebuild_screen = [](int code) {
            seen.codes.push_back(code);
            screen_state::clear();
            screen_state::push(0);
        };
        hooks.close_main_window = [] { ++seen.closes; };
        files::set_hooks(hooks);
        screen_state::push(0);
    }
    void TearDown() override {
        model::clear_model(shown_model());
        ui_harness::UiTest::TearDown();
    }

    model::Model& m() { return shown_model(); }
    // The cast matters for characters above 127: where char is signed, '\x84' would otherwise
    // reach key() as -124 instead of 132.
    void type(const char* text) {
        for (const char* p = text; *p; ++p) ui_harness::key(static_cast<unsigned char>(*p));
    }
    // Callers may ask for more than the field holds: the name fields take 8 characters, so
    // erase(8) empties them whatever name they show, and the surplus backspaces change nothing.
    void erase(int n) {
        for (int i = 0; i < n; ++i) ui_harness::key(KeyBackspace);
    }
    // Writes the file and loads it under its name without the extension, "small" for "small.MOD".
    // The codes are cleared at the end, so that seen.codes holds just the rebuilds of the step
    // under test.
    void load_text(const char* name, const char* text) {
        put_file(name, text);
        ASSERT_EQ(files::load_model(shown_model(), fs::path(name).stem().c_str()), 0) << name;
        seen.codes.clear();
    }
    // Reads through the absolute path of the test's directory, so it does not depend on the
    // current one. A file that cannot be opened reads as an empty string.
    std::string file(const char* name) { return slurp(dir.path / name); }
};

// --- file list and directory text --------------------------------------------------------

TEST_F(FileCommands, FileListHoldsModelNamesWithoutExtension) {
    put_file("plan.MOD", "");
    put_file("Job.mod", "");
    put_file("notes.txt", "");
    put_file("long_name_x.MOD", "");   // cannot be reopened through an 8-character field
    // A directory whose name has the right extension must be left out too; only regular files can
    // be loaded.
    fs::create_directory("dir.MOD");
    char names[files::MaxListed][files::ListedNameSize];
    // Two of the five entries qualify: plan.MOD and Job.mod, with the extension in either case.
    // The names keep their own case, and they come back ordered by name although plan.MOD was
    // written first.
    ASSERT_EQ(files::list_model_files(names), 2);
    EXPECT_STREQ(names[0], "Job");
    EXPECT_STREQ(names[1], "plan");
    // A listed name opens the same file.
    EXPECT_EQ(files::load_model(shown_model(), names[0]), 1);   // empty, so not a model, but found
}

TEST_F(FileCommands, FileListStopsAtOneHundred) {
    // More files than the list takes, so the count has to stop at the cap and not at the end of
    // the directory. The optional second argument lowers the cap, here to 7.
    for (int i = 0; i < 105; ++i) put_file("m" + std::to_string(i) + ".MOD", "");
    char names[files::MaxListed][files::ListedNameSize];
    EXPECT_EQ(files::list_model_files(names), 100);
    EXPECT_EQ(files::list_model_files(names, 7), 7);
}

TEST_F(FileCommands, DirectoryTextNamesDriveAndDirectory) {
    fs::create_directory("sub");
    ASSERT_TRUE(dosfs::change_directory("sub"));
    std::string text = files::current_directory_text();
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "C:\\");
    // The text is limited to DirectoryChars characters. Only a shorter one is certain to be whole,
    // and with a long temporary path the "\sub" at its end may have been cut off.
    if (text.size() < files::DirectoryChars) {
        EXPECT_EQ(text.substr(text.size() - 4), "\\sub");
    }
    EXPECT_LE(text.size(), std::size_t(files::DirectoryChars));
}

// --- dialog layout -------------------------------------------------------------------------

// One line per member that the layout names, at its position in the window (members of a
// group carry the group's offset); frames and bars are left out.
void describe(Widget* const* members, int dx, int dy, std::vector<std::string>& out) {
    char line[120];
    // Member arrays end with a null pointer. Positions are relative to the container, so dx and dy
    // carry the offset down: a label at (5,8) in a group at (60,40) is listed as 65,48.
    for (Widget* const* p = members; *p; ++p) {
        Widget* w = *p;
        const int x = w->x + dx, y = w->y + dy;
        switch (w->kind) {
        case WidgetKind::Group:
            // x and y already include this group's own offset, so nested groups add up. The
            // continue skips the push_back, since the group itself gets no line.
            describe(static_cast<Group*>(w)->members, x, y, out);
            continue;
        case WidgetKind::Label:
            std::snprintf(line, sizeof line, "Label %d,%d %s", x, y,
                          *static_cast<Label*>(w)->text);
            break;
        case WidgetKind::TextField:
            std::snprintf(line, sizeof line, "TextField %d,%d max %d", x, y,
                          static_cast<Field*>(w)->maximum);
            break;
        case WidgetKind::PushButton: {
            auto* b = static_cast<Button*>(w);
            std::snprintf(line, sizeof line, "PushButton %d,%d %dx%d key %d %s", x, y, w->width,
                          w->height, b->key, *b->label);
            break;
        }
        // The size is given in characters and rows, not in pixels as for the buttons.
        case WidgetKind::ListBox: {
            auto* l = static_cast<ListBox*>(w);
            std::snprintf(line, sizeof line, "ListBox %d,%d %d chars %d rows", x, y, l->columns,
                          l->rows);
            break;
        }
        default:
            // Skips the push_back as well; otherwise the text of the previous member, still in the
            // buffer, would be listed a second time.
            continue;
        }
        out.push_back(line);
    }
}

TEST_F(FileCommands, DialogsHaveTheirLayout) {
    // The commands and window getters are plain function pointers, which lambdas without captures
    // convert to. The expected members are compared in order, so moving a member within its dialog
    // fails the test even if its position stays the same.
    struct Case {
        void (*open)();
        Window* (*window)();
        int x, y, width, height;
        std::vector<std::string> members;
    } cases[] = {
        {[] { files::load_command(); }, files::load_dialog, 30, 30, 245, 136,
         {"PushButton 10,5 40x10 key 27 ESC", "Label 60,7 LOAD Model", "Label 115,48 Name:",
          "TextField 162,45 max 8", "ListBox 10,30 8 chars 9 rows",
          "PushButton 130,90 80x10 key 13 Load"}},
        {[] { files::save_command(); }, files::save_dialog, 30, 30, 190, 90,
         {"PushButton 10,5 40x10 key 27 ESC", "Label 60,7 SAVE Model", "Label 30,33 Name:",
          "TextField 80,33 max 8", "PushButton 65,60 60x10 key 13 Save"}},
        {files::delete_command, files::delete_dialog, 30, 30, 224, 120,
         {"PushButton 10,5 40x10 key 27 ESC", "Label 60,7 DELETE Model",
          "ListBox 10,30 8 chars 5 rows", "PushButton 130,70 60x10 key 0 Delete"}},
        {files::chdir_command, files::chdir_dialog, 30, 30, 410, 70,
         {"PushButton 10,5 40x10 key 27 ESC", "Label 60,7 CHANGE DIRECTORY",
          "Label 30,33 Directory:", "TextField 115,30 max 35",
          "PushButton 135,50 140x10 key 13 Change directory"}},
    };
    for (const auto& c : cases) {
        c.open();
        Window* w = c.window();
        ASSERT_TRUE(ui::is_open(w));
        EXPECT_EQ(w->x, c.x);
        EXPECT_EQ(w->y, c.y);
        EXPECT_EQ(w->width, c.width);
        EXPECT_EQ(w->height, c.height);
        std::vector<std::string> members;
        describe(w->members, 0, 0, members);
        EXPECT_EQ(members, c.members);
        // Each dialog has to be gone before the next case, because an open dialog can keep another
        // command from opening its own.
        ui_harness::key(KeyEsc);
        EXPECT_FALSE(ui::is_open(w));
        EXPECT_EQ(screen_state::depth(), 1);
    }
}

// --- load ------------------------------------------------------------------------------------

TEST_F(FileCommands, LoadDialogLoadsTypedNameWhateverItsCase) {
    // The host may tell upper and lower case apart, yet "small" must find SMALL.MOD. The model
    // name keeps the spelling that was typed, not that of the file.
    put_file("SMALL.MOD", SmallModel);
    put_file("other.MOD", OtherModel);
    files::load_command();
    ASSERT_TRUE(ui::is_open(files::load_dialog()));
    EXPECT_EQ(screen_state::top(), files::LoadState);
    EXPECT_STREQ(files::state.dialog_name, "noname");
    erase(6);
    type("small");
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
    // One rebuild, with code 0, the state that was on top when the dialog was opened.
    EXPECT_EQ(seen.codes, std::vector<int>{0});
    EXPECT_STREQ(files::state.model_name, "small");
    EXPECT_STREQ(m().title, "Small");
    EXPECT_EQ(model::count_elements(m()), 3);
    // The flag reads the other way round from a "modified" flag: 1 means nothing to save, 0 means
    // unsaved work.
    EXPECT_EQ(m().unchanged, 1);
    EXPECT_EQ(screen_state::top(), 0);
    EXPECT_EQ(screen_state::depth(), 1);
}

TEST_F(FileCommands, LoadDialogTakesTheListOnlyWhenChosenThere) {
    put_file("alpha.MOD", SmallModel);
    put_file("beta.MOD", OtherModel);
    // The field and the list are separate sources, and the one used last decides. The list starts
    // on "alpha", but that alone is no choice. After Down, two backspaces and "ha" the field holds
    // "noname" less two letters plus "ha", so "nonaha" is looked for, not "beta". With 'x', Down,
    // Up the list has the last word and "alpha" is loaded.
    struct Case {
        const char* what;
        std::vector<int> keys;
        const char* loaded;
    } cases[] = {
        {"typed name", {KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace, KeyBackspace,
                        KeyBackspace, 'b', 'e', 't', 'a', KeyEnter}, "beta"},
        {"chosen with Down", {KeyDown, KeyEnter}, "beta"},
        {"chosen, then typed", {KeyDown, KeyBackspace, KeyBackspace, 'h', 'a', KeyEnter},
         nullptr},   // "nonaha": not found
        {"typed, then chosen", {'x', KeyDown, KeyUp, KeyEnter}, "alpha"},
    };
    for (const auto& c : cases) {
        files::reset();
        // With the hook from SetUp the stack would be cleared by the rebuild, and the depth check
        // at the end of the loop could not show a state left behind.
        files::set_hooks(in_place_hooks());
        files::load_command();
        for (int k : c.keys) ui_harness::key(k);
        if (c.loaded) {
            EXPECT_FALSE(ui::is_open(files::load_dialog())) << c.what;
            EXPECT_STREQ(files::state.model_name, c.loaded) << c.what;
        } else {
            EXPECT_TRUE(box_open()) << c.what;
            // Enter answers the message and ESC then closes the dialog that stayed open beneath
            // it, so the next case starts from one state again.
            ui_harness::key(KeyEnter);
            ui_harness::key(KeyEsc);
        }
        EXPECT_EQ(screen_state::depth(), 1) << c.what;
    }
}

TEST_F(FileCommands, SaveOverTheLoadDialogLeavesItsNameAsTyped) {
    put_file("small.MOD", SmallModel);
    put_file("smallzz.MOD", OtherModel);
    // Exists from the start but is empty, so the non-empty content found at the end proves that
    // the save wrote it. A single Enter is enough; no question about overwriting comes in between.
    put_file("copy.MOD", "");
    for (const char* what : {"cancelled", "saved"}) {
        files::reset();
        files::set_hooks(in_place_hooks());
        // Sets the current model's name without loading anything. Both dialogs start from this
        // name, so LOAD shows "small" and typing "zz" makes it "smallzz", 7 of the 8 characters
        // allowed.
        std::snprintf(files::state.model_name, files::NameSize, "small");
        files::load_command();
        type("zz");
        files::save_command();   // F6 is a hot key: SAVE opens over LOAD
        ASSERT_TRUE(ui::is_open(files::save_dialog())) << what;
        // LOAD and SAVE share state.dialog_name. Opening SAVE puts the model name there, and
        // closing it, by either way, has to bring back the text LOAD had.
        EXPECT_STREQ(files::state.dialog_name, "small") << what;
        if (std::strcmp(what, "saved") == 0) {
            erase(5);
            type("copy");
        }
        ui_harness::key(std::strcmp(what, "saved") == 0 ? KeyEnter : KeyEsc);
        ASSERT_FALSE(ui::is_open(files::save_dialog())) << what;
        ASSERT_TRUE(ui::is_open(files::load_dialog())) << what;
        // LOAD's field still holds the name typed before F6, and Load uses it.
        EXPECT_STREQ(files::state.dialog_name, "smallzz") << what;
        // Loading "smallzz" gives the title "Other". Had the name from SAVE stayed in the field,
        // "small" or "copy" would be loaded instead.
        ui_harness::key(KeyEnter);
        EXPECT_STREQ(m().title, "Other") << what;
        EXPECT_EQ(screen_state::depth(), 1) << what;
    }
    EXPECT_EQ(file("small.MOD"), SmallModel);
    EXPECT_NE(file("copy.MOD"), "");
}

TEST_F(FileCommands, LoadDialogMembersAnswerAtTheirPositions) {
    put_file("alpha.MOD", SmallModel);
    put_file("beta.MOD", OtherModel);
    put_file("gamma.MOD", OtherModel);
    files::load_command();
    // Third row of the list (window (30, 30), list (10, 30), rows 10 high), then "Load".
    ui_harness::click(30 + 10 + 5, 30 + 30 + 2 * 10 + 5);
    // The middle of the 80x10 button at (130,90), on screen (200,125). The click on the row merely
    // chose "gamma"; this one loads it.
    ui_harness::click(30 + 130 + 40, 30 + 90 + 5);
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
    EXPECT_STREQ(files::state.model_name, "gamma");
    // "ESC" at (10, 5) closes the dialog and pops its state.
    files::load_command();
    ui_harness::click(30 + 10 + 20, 30 + 5 + 5);
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
    EXPECT_EQ(screen_state::depth(), 1);
}

TEST_F(FileCommands, LoadOfMissingNameKeepsDialogAndModel) {
    load_text("small.MOD", SmallModel);
    files::load_command();
    erase(8);
    type("nosuch");
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), " Problem not found");
    EXPECT_EQ(ui::main_box()->x, 30);
    EXPECT_EQ(ui::main_box()->y, 30);
    // The message has its own state above LoadState. Answering it pops just that one, and the
    // dialog is usable again.
    EXPECT_EQ(screen_state::top(), files::LoadErrorState);
    ui_harness::key(KeyEnter);
    EXPECT_TRUE(ui::is_open(files::load_dialog()));
    EXPECT_EQ(screen_state::top(), files::LoadState);
    // A name that is not found must be noticed before the current model is cleared: the three
    // elements and the old name are still there.
    EXPECT_EQ(model::count_elements(m()), 3);
    EXPECT_STREQ(files::state.model_name, "small");
}

TEST_F(FileCommands, LoadOfNonModelLeavesAnEmptyModelWithoutTheOldName) {
    load_text("small.MOD", SmallModel);
    put_file("bad.MOD", "this is no model\n");
    screen_state::replace_top(220);   // the failed load must not reopen a window
    // This hook only notes the code and leaves the state stack as it is.
    files::set_hooks({[](int code) { seen.codes.push_back(code); }, [] { ++seen.closes; }});
    // Returns 1 for a file that was found but is no model, and 0 for a loaded one. By then the old
    // model is gone, unlike with a missing name.
    EXPECT_EQ(files::load_model(shown_model(), "bad"), 1);
    EXPECT_EQ(model::count_elements(m()), 0);
    EXPECT_STREQ(m().title, "");
    // Under the old name a Save would put the empty model over small.MOD.
    EXPECT_STREQ(files::state.model_name, messages::text(4));
    // The screen is rebuilt with 200 rather than with the 220 it was in, so no window is opened on
    // the empty model.
    EXPECT_EQ(seen.codes, std::vector<int>{200});
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), "File load error in file bad.MOD : Not a KADRO model file");
    EXPECT_EQ(ui::main_box()->x, 50);
    EXPECT_EQ(ui::main_box()->y, 50);
    EXPECT_EQ(screen_state::top(), files::BoxState);
}

TEST_F(FileCommands, LoadRestoresSavedCursorAndRebuildsTheStateItBeganIn) {
    put_file("small.MOD", SmallModel);
    put_file("other.MOD", OtherModel);
    struct Case {
        int state;
        model::Cell cursor;   // after the load
    } cases[] = {
        {0, {0, 0}},     // FILE menu: the top element of small
        {220, {1, 1}},   // the cell the cursor stood on
        {310, {1, 1}},
    };
    for (const auto& c : cases) {
        // Each case starts from OtherModel with the cursor on (1,1), an empty cell there. After
        // small is loaded that cell holds B, so states 220 and 310 keep it, while state 0 goes to
        // Goal at (0,0).
        ASSERT_EQ(files::load_model(shown_model(), "other"), 0);
        editor::place_cursor(1, 1);
        // Drops the rebuild caused by loading "other", so that exactly one code, that of the case,
        // is expected afterwards.
        seen.codes.clear();
        screen_state::replace_top(c.state);
        files::load_command();
        erase(8);
        type("small");
        ui_harness::key(KeyEnter);
        EXPECT_EQ(seen.codes, std::vector<int>{c.state});
        EXPECT_EQ(editor::cursor(), c.cursor) << c.state;
        screen_state::clear();
        screen_state::push(0);
    }
}

TEST_F(FileCommands, LoadIsRefusedWhileDialogsOrLaterWindowsAreOpen) {
    // LOAD looks at the code on top of the stack; no window belonging to these codes is opened
    // here.
    for (int code : {files::LoadState, files::SaveState, 330, 999, 1000}) {
        screen_state::push(code);
        files::load_command();
        EXPECT_FALSE(ui::is_open(files::load_dialog())) << code;
        screen_state::pop();
    }
    files::save_command();   // the SAVE dialog, whatever the top says
    // With a harmless code on top, the open SAVE dialog itself has to keep LOAD away. The state
    // code alone is not enough, and the same holds for the question box below.
    screen_state::replace_top(0);
    files::load_command();
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
    ui_harness::key(KeyEsc);
    // A box waiting for its answer keeps F5 away too.
    files::new_command();
    screen_state::replace_top(0);
    files::load_command();
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
}

TEST_F(FileCommands, LoadOverUnsavedWorkAsksFirst) {
    put_file("other.MOD", OtherModel);
    struct Case {
        const char* what;
        int answer;
        bool saved, loaded;
    } cases[] = {
        {"Yes", KeyEnter, true, true},
        {"No", AltN, false, true},
        {"ESC", KeyEsc, false, false},
    };
    for (const auto& c : cases) {
        load_text("work.MOD", SmallModel);
        // Marks the model as unsaved, which is what brings up the question.
        m().unchanged = 0;
        // Replaces the content on disk after the load, so that anything other than "old" shows
        // that the model was written.
        put_file("work.MOD", "old");
        files::load_command();
        erase(8);
        type("other");
        ui_harness::key(KeyEnter);
        ASSERT_TRUE(box_open()) << c.what;
        EXPECT_EQ(box_text(ui::main_box()), " work has not been saved, save now ?");
        EXPECT_EQ(ui::main_box()->x, 100);
        EXPECT_EQ(ui::main_box()->y, 50);
        EXPECT_EQ(screen_state::top(), files::BoxState);
        ui_harness::key(c.answer);
        EXPECT_EQ(file("work.MOD") != "old", c.saved) << c.what;
        EXPECT_STREQ(m().title, c.loaded ? "Other" : "Small") << c.what;
        EXPECT_STREQ(files::state.model_name, c.loaded ? "other" : "work") << c.what;
        // With ESC no rebuild takes place, so a depth of 1 here means that the question and the
        // LOAD dialog beneath it both closed by themselves.
        EXPECT_EQ(screen_state::depth(), 1) << c.what;
    }
}

TEST_F(FileCommands, LoadAfterFailedSaveKeepsTheUnsavedModel) {
    put_file("other.MOD", OtherModel);
    load_text("work.MOD", SmallModel);
    m().unchanged = 0;
    fs::remove("work.MOD");
    fs::create_directory("work.MOD");   // cannot be replaced by a file
    files::load_command();
    erase(8);
    type("other");
    ui_harness::key(KeyEnter);
    ui_harness::key(KeyEnter);   // Yes, save now
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), "Saving unsuccessful");
    EXPECT_EQ(screen_state::top(), files::SaveErrorState);
    // The load was waiting for the save, so its failure also drops the load: "other" is not read,
    // and the model stays marked as unsaved.
    EXPECT_STREQ(m().title, "Small");
    EXPECT_EQ(m().unchanged, 0);
}

// --- save ------------------------------------------------------------------------------------

TEST_F(FileCommands, SaveWritesTheModelUnderTheDialogName) {
    load_text("small.MOD", SmallModel);
    m().unchanged = 0;
    files::save_command();
    ASSERT_TRUE(ui::is_open(files::save_dialog()));
    EXPECT_EQ(screen_state::top(), files::SaveState);
    EXPECT_STREQ(files::state.dialog_name, "small");
    files::save_command();   // already open: nothing
    // The initial state plus SaveState; a second F6 must not push another one.
    EXPECT_EQ(screen_state::depth(), 2);
    erase(5);
    type("copy");
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(ui::is_open(files::save_dialog()));
    EXPECT_EQ(screen_state::depth(), 1);
    // The writer's text as a DOS text file.
    std::string expected;
    // The writer's text uses "\n" alone, while the file on disk has CR LF: "(\n" becomes "(\r\n".
    // Other characters pass unchanged.
    for (char ch : model_file::format_model(m())) expected += ch == '\n' ? "\r\n" : std::string(1, ch);
    EXPECT_EQ(file("copy.MOD"), expected);
    // A successful save clears the unsaved mark, and the name typed in the dialog becomes the
    // model's name for the next save.
    EXPECT_EQ(m().unchanged, 1);
    EXPECT_STREQ(files::state.model_name, "copy");
    // Refused while the print dialog is up.
    screen_state::push(1000);
    files::save_command();
    EXPECT_FALSE(ui::is_open(files::save_dialog()));
}

TEST_F(FileCommands, FailedSaveKeepsOldFileFlagNameAndDialog) {
    load_text("small.MOD", SmallModel);
    put_file("big.MOD", "the previous content");
    // A regular file, so that "f\x" asks for a directory where there is none.
    put_file("f", "");
    put_file("Locked.MOD", "read-only");
    // The typed name differs in case from the file's. The save has to recognise the existing file
    // and respect its protection, not create a second file beside it.
    fs::permissions("Locked.MOD", fs::perms::owner_read | fs::perms::group_read);
    m().unchanged = 0;
    struct Case {
        const char* what;
        const char* name;
        bool limit;   // the disk fills up in the middle of the write
        const char* message = "Saving unsuccessful";
    } cases[] = {
        {"write fails", "big", true},
        {"path through a file", "f\\x", false},
        {"read-only file, in another case", "LOCKED", false},
        {"no name", "", false, " Give a name "},
        {"a blank", " ", false, " Give a name "},
        {"blanks", "   ", false, " Give a name "},
    };
    for (const auto& c : cases) {
        files::save_command();
        erase(8);
        type(c.name);
        {
            // The limit covers only the key that starts the save and ends with this block; it
            // applies to the whole process and would otherwise hit later writes too. Sixteen bytes
            // are too few for a model: with CR LF the first line of SmallModel already takes 10.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit) limit = std::make_unique<FileSizeLimit>(16);
            ui_harness::key(KeyEnter);
        }
        ASSERT_TRUE(box_open()) << c.what;
        EXPECT_EQ(box_text(ui::main_box()), c.message);
        EXPECT_EQ(ui::main_box()->x, 30);
        EXPECT_EQ(ui::main_box()->y, 31);
        EXPECT_EQ(screen_state::top(), files::SaveErrorState);
        ui_harness::key(KeyEnter);
        EXPECT_TRUE(ui::is_open(files::save_dialog())) << c.what;
        EXPECT_EQ(screen_state::top(), files::SaveState);
        ui_harness::key(KeyEsc);
        EXPECT_EQ(file("big.MOD"), "the previous content");
        EXPECT_EQ(file("Locked.MOD"), "read-only");
        // After a failure nothing may look saved: the flag stays 0, the model keeps the name
        // "small", and the earlier content of the target files is intact.
        EXPECT_EQ(m().unchanged, 0);
        EXPECT_STREQ(files::state.model_name, "small");
        EXPECT_EQ(dir.file_count(), 4) << c.what;   // no temporary or hidden file left behind
    }
}

// --- new -------------------------------------------------------------------------------------

TEST_F(FileCommands, NewAsksAlwaysAndStartsFromTheConfiguration) {
    // Both settings differ from the defaults, so the checks after New can tell that they were
    // really reset.
    load_text("noted.MOD", with_settings("AHPVal", "9 7 5 4 3 2 1.5 1.2 1").c_str());
    ASSERT_FALSE(model::is_default_scale());
    ui_harness::key(KeyEnter);   // the note
    // Nothing is unsaved at this point, and the question comes all the same.
    ASSERT_EQ(m().unchanged, 1);
    files::new_command();
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), " Discard the current model and start a new one ?");
    EXPECT_EQ(ui::main_box()->x, 55);
    EXPECT_EQ(ui::main_box()->y, 32);
    EXPECT_EQ(screen_state::top(), files::NewState);
    ui_harness::key(KeyEsc);
    EXPECT_EQ(model::count_elements(m()), 1);
    // Switched before the second New, so the name given to the fresh model is compared with the
    // message in the language then in force, not with a fixed "noname".
    messages::select_language(messages::Finnish);
    files::new_command();
    ui_harness::key(KeyEnter);
    EXPECT_EQ(model::count_elements(m()), 0);
    EXPECT_STREQ(m().title, "");
    EXPECT_EQ(m().conversion_mode, model::NoConversion);
    EXPECT_TRUE(model::is_default_scale());   // no kd.cnf: the built-in scale
    EXPECT_STREQ(files::state.model_name, messages::text(4));
    EXPECT_EQ(screen_state::depth(), 1);
}

// --- delete ----------------------------------------------------------------------------------

TEST_F(FileCommands, DeleteAsksThenRemovesAndKeepsTheListPlace) {
    for (const char* n : {"a.MOD", "b.MOD", "c.MOD", "d.MOD", "e.MOD", "f.MOD", "g.MOD"})
        put_file(n, "");
    files::delete_command();
    ASSERT_TRUE(ui::is_open(files::delete_dialog()));
    EXPECT_EQ(screen_state::top(), files::DeleteState);
    for (int i = 0; i < 6; ++i) ui_harness::key(KeyDown);   // current "g", rows c..g
    // The middle of the 60x10 button at (130,70) in a window at (30,30), on screen (190,105).
    const int delete_button_x = 30 + 130 + 30, delete_button_y = 30 + 70 + 5;
    ui_harness::click(delete_button_x, delete_button_y);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), "Delete g permanently");
    EXPECT_EQ(ui::main_box()->x, 30);
    EXPECT_EQ(ui::main_box()->y, 31);
    EXPECT_EQ(screen_state::top(), files::DeleteQuestionState);
    ui_harness::key(KeyEsc);   // No
    EXPECT_TRUE(fs::exists("g.MOD"));
    // The second way to the same question; this time Enter confirms it and the file goes.
    ui_harness::key(keys::alt_letter_code('D'));   // the button's hot letter
    ui_harness::key(KeyEnter);
    EXPECT_FALSE(fs::exists("g.MOD"));
    EXPECT_TRUE(ui::is_open(files::delete_dialog()));
    EXPECT_EQ(screen_state::top(), files::DeleteState);
    // The current index, now past the end, moves to the last name, which stays in view and
    // shows selected: the question names the row the user sees.
    const auto* list = static_cast<ListBox*>(files::delete_dialog()->members[4]);
    // Seven names had the cursor on index 6 and rows 2 to 6 in view. With six left, the index
    // moves to 5 and the top to 1, so that the five rows stay filled.
    EXPECT_EQ(list->current, 5);
    EXPECT_EQ(list->top, 1);   // rows b..f
    // The middle of the fifth row: with rows 10 high, 30 + 30 + 40 + 1 + 5 = 106. The pixel is
    // taken two to the right of the list's left edge and must show the background of the selected
    // row.
    const int last_row_y = 30 + 30 + 4 * ui::LineHeight + 1 + ui::LineHeight / 2;
    EXPECT_EQ(ui_harness::pixel(30 + 10 + 2, last_row_y),
              colours::colour_pair(colours::Selected).background);
    ui_harness::click(delete_button_x, delete_button_y);
    EXPECT_EQ(box_text(ui::main_box()), "Delete f permanently");
    // The file vanishes meanwhile.
    fs::remove("f.MOD");
    // The file went missing between the question and its answer, so the delete itself has to
    // report it. The dialog stays open under the message, hence the two keys that follow.
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), " Problem not found");
    EXPECT_EQ(screen_state::top(), files::DeleteErrorState);
    ui_harness::key(KeyEnter);
    ui_harness::key(KeyEsc);
    EXPECT_EQ(screen_state::depth(), 1);
}

// --- change directory --------------------------------------------------------------------------

TEST_F(FileCommands, ChangeDirectoryByDriveAndPath) {
    fs::create_directories("sub/deeper");
    fs::create_directories("dee/x");
    // Drives are counted from A as 0, so 2 is C: and 3 is D: here and in the drive column below.
    ASSERT_TRUE(dosfs::map_drive(3, (dir.path / "dee").c_str()));   // D:
    ASSERT_TRUE(dosfs::change_directory("D:x"));   // D:'s own directory, C: stays current
    const std::string start = dosfs::current_directory_text();
    struct Case {
        const char* text;
        const char* box;       // nullptr: the dialog closes
        int state;
        // The drive can change even when the command fails: "D:nosuch" switches to D: first and
        // then finds no directory, so D: stays current in its old directory \x. "Q:" and "1:sub"
        // fail at the drive and leave C: as it was.
        int drive;             // current afterwards
        const char* dir_end;   // end of the current directory text afterwards
    } cases[] = {
        {"d:", nullptr, 0, 3, "D:\\x"},            // only the drive changes
        {"Q:", "Disk not found", files::BoxState, 2, nullptr},
        {"1:sub", "Disk not found", files::BoxState, 2, nullptr},
        {"sub\\deeper", nullptr, 0, 2, "\\deeper"},
        {"nosuch", "Directory not found", files::ChdirErrorState, 2, nullptr},
        {"D:nosuch", "Directory not found", files::ChdirErrorState, 3, "D:\\x"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dosfs::change_drive(2));
        // Skips the "C:" at the front and keeps the path from the backslash on. It applies to the
        // current drive, so the change back to C: has to come first.
        ASSERT_TRUE(dosfs::change_directory(start.c_str() + 2));
        files::chdir_command();
        ASSERT_TRUE(ui::is_open(files::chdir_dialog())) << c.text;
        EXPECT_EQ(screen_state::top(), files::ChdirState);
        // The field shows the current directory, cut to what it can hold when the path is longer.
        EXPECT_EQ(std::string(files::state.directory), start.substr(0, files::DirectoryChars));
        erase(files::DirectoryChars);
        type(c.text);
        ui_harness::key(KeyEnter);
        if (c.box) {
            ASSERT_TRUE(box_open()) << c.text;
            EXPECT_EQ(box_text(ui::main_box()), c.box) << c.text;
            EXPECT_EQ(ui::main_box()->x, 30);
            EXPECT_EQ(ui::main_box()->y, 31);
            EXPECT_EQ(screen_state::top(), c.state) << c.text;
            ui_harness::key(KeyEnter);
            EXPECT_TRUE(ui::is_open(files::chdir_dialog())) << c.text;
            ui_harness::key(KeyEsc);
        } else {
            EXPECT_FALSE(ui::is_open(files::chdir_dialog())) << c.text;
        }
        EXPECT_EQ(screen_state::depth(), 1) << c.text;
        EXPECT_EQ(dosfs::current_drive(), c.drive) << c.text;
        const std::string now = dosfs::current_directory_text();
        if (c.dir_end) {
            // Compares the ends only, because the front depends on the name of the temporary
            // directory.
            EXPECT_EQ(now.substr(now.size() - std::strlen(c.dir_end)), c.dir_end) << c.text;
        } else if (c.drive == 2) {
            // No directory text is given for failures on C:, where the directory must be exactly
            // the one the case started in.
            EXPECT_EQ(now, start) << c.text;
        }
    }
}

TEST_F(FileCommands, UnchangedDirectoryTextStaysWhereItCannotNameTheDirectory) {
    struct Case {
        const char* what;
        // In both cases the text in the field cannot lead back to the directory: 40 letters do not
        // fit into 35 characters, and the second name has no form in the DOS code page.
        std::string host;   // directory below the test's own
    } cases[] = {
        {"too long for the field", std::string(40, 'd')},
        {"letters outside the code page", "\u65e5\u672c"},
    };
    for (const auto& c : cases) {
        fs::create_directories(dir.path / c.host);
        fs::current_path(dir.path / c.host);
        dosfs::reset();   // C: starts at the host's working directory
        const std::string start = dosfs::current_directory_text();
        files::chdir_command();
        // Enter on the untouched text has to mean "stay here". Taken as a path to change to, the
        // cut or replaced text would give an error or lead elsewhere.
        ui_harness::key(KeyEnter);
        EXPECT_FALSE(box_open()) << c.what;
        EXPECT_FALSE(ui::is_open(files::chdir_dialog())) << c.what;
        EXPECT_EQ(dosfs::current_directory_text(), start) << c.what;
        EXPECT_EQ(fs::current_path(), dir.path / c.host) << c.what;
        // Reached with something still open only if an expectation above did not hold; closing it
        // keeps the second case independent of the first.
        if (box_open()) ui_harness::key(KeyEnter);
        if (ui::is_open(files::chdir_dialog())) ui_harness::key(KeyEsc);
    }
}

// --- quit ------------------------------------------------------------------------------------

TEST_F(FileCommands, QuitQuestions) {
    struct Case {
        const char* what;
        bool changed;
        std::vector<int> answers;
        // quits and saved are independent: No quits without writing, while ESC at the second
        // question neither quits nor writes.
        bool quits, saved;
    } cases[] = {
        {"unchanged, yes", false, {KeyEnter}, true, false},
        {"unchanged, no", false, {KeyEsc}, false, false},
        {"changed, yes, yes", true, {KeyEnter, KeyEnter}, true, true},
        {"changed, yes, no", true, {KeyEnter, AltN}, true, false},
        {"changed, yes, ESC", true, {KeyEnter, KeyEsc}, false, false},
    };
    for (const auto& c : cases) {
        // Loaded anew for each case, because quitting empties the model. The file is then
        // overwritten with "old", so that a save can be seen.
        load_text("work.MOD", SmallModel);
        put_file("work.MOD", "old");
        m().unchanged = c.changed ? 0 : 1;
        seen.closes = 0;
        files::quit_command();
        ASSERT_TRUE(box_open());
        EXPECT_EQ(box_text(ui::main_box()), "Do you really want to quit ?");
        EXPECT_EQ(ui::main_box()->x, 380);
        EXPECT_EQ(ui::main_box()->y, 40);
        EXPECT_EQ(screen_state::top(), files::QuitState);
        ui_harness::key(c.answers[0]);
        if (c.answers.size() > 1) {
            ASSERT_TRUE(box_open()) << c.what;
            EXPECT_EQ(box_text(ui::main_box()), " work has not been saved, save now ?");
            EXPECT_EQ(ui::main_box()->x, 100);
            EXPECT_EQ(ui::main_box()->y, 35);
            EXPECT_EQ(screen_state::top(), files::SaveBeforeQuitState);
            ui_harness::key(c.answers[1]);
        }
        EXPECT_FALSE(box_open()) << c.what;   // an unchanged model is asked only once
        EXPECT_EQ(seen.closes, c.quits ? 1 : 0) << c.what;
        // Quitting clears the model, so the count drops to 0; any way back leaves all three
        // elements in place.
        EXPECT_EQ(model::count_elements(m()), c.quits ? 0 : 3) << c.what;
        EXPECT_EQ(file("work.MOD") != "old", c.saved) << c.what;
        EXPECT_EQ(screen_state::depth(), 1) << c.what;
    }
}

TEST_F(FileCommands, QuitStaysWhenTheSaveFails) {
    load_text("work.MOD", SmallModel);
    m().unchanged = 0;
    fs::remove("work.MOD");
    // A directory under the file's name cannot be replaced by a file, so the save asked for by the
    // second Enter fails.
    fs::create_directory("work.MOD");
    files::quit_command();
    ui_harness::key(KeyEnter);
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), "Saving unsuccessful");
    EXPECT_EQ(screen_state::top(), files::SaveErrorState);
    ui_harness::key(KeyEnter);
    // After the message the program goes on: the window was not told to close, and the model is
    // still there and still marked as unsaved.
    EXPECT_EQ(seen.closes, 0);
    EXPECT_EQ(model::count_elements(m()), 3);
    EXPECT_EQ(m().unchanged, 0);
}

TEST_F(FileCommands, QuitIsIgnoredWhileEditingOrAnswering) {
    // No window is open yet, and the close button then asks nothing.
    files::close_button();   // the title screen
    EXPECT_FALSE(box_open());
    editor::set_mode(editor::Browse);
    editor::toggle_naming();
    // Without an edit in progress the two calls below would be expected to open the question, so
    // the test must not go on.
    ASSERT_TRUE(editor::editing());
    files::quit_command();
    files::close_button();
    EXPECT_FALSE(box_open());
    // Ends the edit; otherwise the question would be held back in the next part as well.
    editor::set_mode(editor::Idle);
    // The close button asks the same question once a window is open, but not over a box
    // being answered.
    Window main_window{{WidgetKind::Window, 1, 1, 639, 347}, nullptr};
    ui::show(&main_window);
    files::close_button();
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box_text(ui::main_box()), "Do you really want to quit ?");
    files::close_button();
    // The initial state and one question: the second press of the close button added nothing.
    EXPECT_EQ(screen_state::depth(), 2);
    // One answer is enough, since this model has no unsaved work to ask about.
    ui_harness::key(KeyEnter);
    EXPECT_EQ(seen.closes, 1);
}

// --- start-up and notes ------------------------------------------------------------------------

TEST_F(FileCommands, NotesAfterLoad) {
    struct Case {
        const char* convmode;
        const char* scale;
        // One note puts the window at 60, two notes at 62. Writing out the default settings,
        // "Noconv" and the scale from 9 down to 1, must give no note, just like leaving them out.
        int y;              // 0: no note
        const char* text;
    } cases[] = {
        {nullptr, nullptr, 0, nullptr},
        {"Noconv", "9 8 7 6 5 4 3 2 1", 0, nullptr},
        {"AHPVal", nullptr, 60,
         "! AHP/Value conversion in use (see Setup/AHP-Value conv.)\n"},
        {"Valnorm", "9 7 5 4 3 2 1.5 1.2 1", 62,
         "! AHP/Value conversion in use (see Setup/AHP-Value conv.)\n"
         "! Non-stadard comparison scale in use (see Setup/comp.Texts)"},
        {nullptr, "9 7 5 4 3 2 1.5 1.2 1", 60,
         "! Non-stadard comparison scale in use (see Setup/comp.Texts)\n"},
    };
    for (const auto& c : cases) {
        // Keeps a scale loaded in the case before from causing a note in this one.
        model::comparison_scale.reset();
        put_file("noted.MOD", with_settings(c.convmode, c.scale));
        ASSERT_EQ(files::load_model(shown_model(), "noted"), 0);
        Window* note = ui::notice_window_2();
        // The "-" stands in for a null convmode, which must not be streamed as a string.
        EXPECT_EQ(ui::is_open(note), c.y != 0) << (c.convmode ? c.convmode : "-");
        if (c.y) {
            EXPECT_EQ(box_text(note), c.text);
            EXPECT_EQ(note->x, 50);
            EXPECT_EQ(note->y, c.y);
            EXPECT_EQ(screen_state::top(), files::BoxState);
            ui_harness::key(KeyEnter);
        }
        EXPECT_EQ(screen_state::depth(), 1);
    }
}

TEST_F(FileCommands, StartupNotesFromTheConfiguration) {
    // A macro file for the cases that need a playback in progress at start-up.
    put_file("go.kdm", "<0>xxxxxxxx");
    struct Case {
        // A running macro holds back the note about the conversion but not the one about the
        // scale, as the third and fourth cases show. When both notes appear, the scale comes
        // first, the reverse of the order after a load.
        bool scale, conversion, playing;
        const char* text;   // nullptr: no box
    } cases[] = {
        {false, false, false, nullptr},
        {false, true, false, "! AHP/Value conversion in use (see Setup/AHP-Value conv.)"},
        {false, true, true, nullptr},
        {true, false, true, "! Non-stadard comparison scale in use (see Setup/comp.Texts)"},
        {true, true, false,
         "! Non-stadard comparison scale in use (see Setup/comp.Texts)\n"
         "! AHP/Value conversion in use (see Setup/AHP-Value conv.)"},
    };
    for (const auto& c : cases) {
        model::comparison_scale.reset();
        if (c.scale) model::apply_scale_preset(model::NinthsScale);
        // Set in both directions, since the same model serves all cases and would keep the mode of
        // the one before.
        m().conversion_mode = c.conversion ? model::AhpToValue : model::NoConversion;
        if (c.playing) {
            ASSERT_TRUE(macro::start_playback("go.kdm"));
        }
        files::startup_notes(shown_model());
        // Stopped before the box is looked at and answered, so the Enter below comes from the test
        // and not from the macro.
        macro::stop_playback();
        EXPECT_EQ(box_open(), c.text != nullptr) << c.scale << c.conversion << c.playing;
        if (c.text) {
            EXPECT_EQ(box_text(ui::main_box()), c.text);
            EXPECT_EQ(ui::main_box()->x, 50);
            EXPECT_EQ(ui::main_box()->y, 60);
            EXPECT_EQ(screen_state::top(), files::BoxState);
            ui_harness::key(KeyEnter);
        }
        EXPECT_EQ(screen_state::depth(), 1);
    }
}

TEST_F(FileCommands, StartupLoadKeepsOnlyTheLastComponentAsModelName) {
    fs::create_directory("models");
    put_file("models/Plan.mod", SmallModel);
    char model_name[startup::ModelNameSize], file_name[startup::ModelNameSize];
    // The argument has a directory and differs in case from the file, which must still be found.
    // Only "plan" may remain as the model name.
    startup::cut_model_name("models\\plan.mod", model_name, file_name);
    files::startup_load(shown_model(), model_name, file_name);
    EXPECT_EQ(seen.codes, std::vector<int>{0});
    EXPECT_STREQ(files::state.model_name, "plan");
    EXPECT_EQ(model::count_elements(m()), 3);
    m().unchanged = 0;
    // The dialog opens with "plan" already in the field, so Enter alone saves. As the directory is
    // not part of the name, the file loaded from models stays untouched.
    files::save_command();
    ui_harness::key(KeyEnter);
    EXPECT_TRUE(fs::exists("plan.MOD"));   // into the current directory
    EXPECT_EQ(file("models/Plan.mod"), SmallModel);
}

// F5 and F6 reach the commands from anywhere, as keys or status-line buttons; the commands
// decide whether the screen allows them.
TEST_F(FileCommands, HotKeysAndStatusButtons) {
    commands::Commands actions;
    actions.load = [] { files::load_command(); };
    actions.save = [] { files::save_command(); };
    registry::register_global_keys(actions);
    ui_harness::click(10 + 30, 338 + 4);   // "F5=Load"
    ASSERT_TRUE(ui::is_open(files::load_dialog()));
    // F5 over the open LOAD dialog must not open or push it again.
    ui_harness::key(KeyF5);
    EXPECT_EQ(screen_state::depth(), 2);
    ui_harness::key(KeyEsc);
    ui_harness::click(90 + 30, 338 + 4);   // "F6=Save"
    ASSERT_TRUE(ui::is_open(files::save_dialog()));
    // Over SAVE neither key does anything. The rule is not symmetrical: F6 does open SAVE over
    // LOAD.
    ui_harness::key(KeyF5);
    ui_harness::key(KeyF6);
    EXPECT_FALSE(ui::is_open(files::load_dialog()));
    EXPECT_EQ(screen_state::depth(), 2);
    ui_harness::key(KeyEsc);
    EXPECT_EQ(screen_state::depth(), 1);
}

}  // namespace

// The window's title follows the model through a load, a failed load, New and a save
// under another name; nothing before the first of them changes it.
TEST_F(FileCommands, WindowTitleNamesTheModelAfterEveryLoadNewAndSave) {
    // Static so that the hook, a lambda without captures, can use it. It therefore outlives the
    // test body and is emptied first in case the test is run repeatedly.
    static std::vector<std::string> titles;
    titles.clear();
    files::Hooks hooks = in_place_hooks();
    // Set by name, because in_place_hooks fills only the first two hooks.
    hooks.show_title = [](const char* t) { titles.push_back(t); };
    files::set_hooks(hooks);
    load_text("small.MOD", SmallModel);
    put_file("bad.MOD", "this is no model\n");
    files::load_model(shown_model(), "bad");
    ui_harness::key(KeyEnter);  // the error box
    files::new_command();
    ui_harness::key(KeyEnter);
    ASSERT_TRUE(files::save_model(shown_model(), "Fresh"));
    // One title per step: the load, the failed load, New and the save. After the failed load the
    // title has no name at all, while New shows "noname", although both leave an empty model.
    EXPECT_EQ(titles, (std::vector<std::string>{"KADRO \u2013 small", "KADRO", "KADRO \u2013 noname",
                                                "KADRO \u2013 Fresh"}));
    // Names are kept as DOS bytes and the title is UTF-8: byte 0x84 is the letter U+00E4. In the
    // literal, the escape ends at 'y' because that is no hexadecimal digit.
    EXPECT_EQ(files::window_title("K\x84yr\x84"), "KADRO \u2013 K\u00e4yr\u00e4");  // code page 437
}

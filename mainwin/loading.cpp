// Loading the model named on the command line.
#include "editor/hierarchy_view.h"
#include "files/model_file.h"
#include "mainwin/main_window.h"
#include "ui/box.h"
#include "ui/screen_state.h"

namespace mainwin {
namespace {

constexpr int MsgProblemNotFound = 84;

// The context is the file name that load_startup_model() passes through load_view().
int read_file(model::Model& m, void* context) {
    return model_file::load_model_file(static_cast<const char*>(context), m);
}

}  // namespace

void load_startup_model(const char* /*model_name*/, const char* file_name) {
    const int result = editor::load_view(read_file, const_cast<char*>(file_name), true);
    // Runs whether or not the load succeeded, and before the message box, so that the box appears
    // over the finished screen. A negative result selects the not-found text, a positive one the
    // reader's message.
    rebuild_screen(screen_state::top());
    if (result == 0) return;
    if (result < 0)
        ui::message_box("%s", 50, 60, messages::text(MsgProblemNotFound));
    else
        ui::message_box("%s", 50, 60, model_file::read_message());
    screen_state::push(999);
}

}  // namespace mainwin

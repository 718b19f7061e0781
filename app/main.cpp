// kadro: start-up, the run, and the layers wired into the start-up sequence.
#include "app/startup.h"
#include "mainwin/main_window.h"
#include "ui/widget.h"

int main(int argc, char** argv) {
    ui::init_toolkit();
    return startup::run(argc, argv, mainwin::startup_hooks());
}

// kadro: start-up, the run, and the layers wired into the start-up sequence.
#include "app/startup.h"
#include "setup/config.h"

int main(int argc, char** argv) {
    startup::Hooks hooks;
    hooks.read_configuration = config::read_and_apply_config;
    // Still to be wired in as those layers arrive: the hierarchy view (editor), the
    // global keys and the main window (mainwin), loading a model (files), the start-up
    // notes and the macro indicator (mainwin). Until the main window is there, the run
    // ends after the title screen.
    return startup::run(argc, argv, hooks);
}

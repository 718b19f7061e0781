// kadro: start-up, the run, and the layers wired into the start-up sequence.
#include "app/startup.h"

int main(int argc, char** argv) {
    startup::Hooks hooks;
    // The layers above the application shell plug their start-up steps in here as they
    // arrive: configuration reading (setup), the hierarchy view (editor), the global keys
    // and the main window (mainwin), loading a model (files), the start-up notes and the
    // macro indicator (mainwin).
    return startup::run(argc, argv, hooks);
}

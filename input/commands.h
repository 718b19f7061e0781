// The program's commands: the actions behind menu items, buttons and global hot keys whose
// work belongs to modules above the one that offers them. One set, filled once by the
// composition root at start-up; an unset command does nothing.
#pragma once

namespace commands {

struct Commands {
    // FILE
    void (*load)() = nullptr;          // also F5, status button
    void (*save)() = nullptr;          // also F6, status button
    void (*new_model)() = nullptr;
    void (*delete_file)() = nullptr;
    void (*chdir)() = nullptr;
    // menu bar
    void (*setup)() = nullptr;
    void (*quit)() = nullptr;
    // PRIORITIES
    void (*priorities)() = nullptr;
    void (*rating)() = nullptr;
    // ANALYSIS
    void (*composite)() = nullptr;
    void (*sensitivity)() = nullptr;
    void (*plane)() = nullptr;
    void (*all_elements_visible)() = nullptr;  // opening ANALYSIS shows every alternative
    // Global hot keys without a menu item.
    void (*print)() = nullptr;             // F9, status button
    void (*print_screen)() = nullptr;      // Alt+F9
    void (*descriptions)() = nullptr;      // Alt+F2, status button
    void (*report)() = nullptr;            // F10, status button
    void (*tab_report)() = nullptr;        // Alt+F10
    void (*toggle_recording)() = nullptr;  // Alt+F4; unset: the macro recorder's switch
    void (*undo)() = nullptr;              // Ctrl+Z
    void (*redo)() = nullptr;              // Ctrl+Y, Ctrl+Shift+Z
};

Commands& table();
void reset();  // every command unset. For tests.

}  // namespace commands

// Opening and closing the graphics screen: adapter detection through the display layer,
// the mode the adapter gets, and colour or monochrome operation.
#pragma once

#include "platform/display.h"

namespace graphics {

// Adapter numbers as the graphics library counts its drivers.
constexpr int DriverNone = 0;
constexpr int DriverEga = 3;
constexpr int DriverEga64 = 4;
constexpr int DriverEgaMono = 5;
constexpr int DriverHerc = 7;
constexpr int DriverVga = 9;

// The adapter the display emulates. VGA unless the command line asks for another one.
enum class Adapter { Vga, Ega, Ega64, EgaMono, Herc, None };

// "-ADAPTER:HERC" and so on; the name after the colon is not case sensitive.
constexpr const char* AdapterOption = "-ADAPTER:";
bool adapter_from_name(const char* name, Adapter& out);

// What the library reports when detection finds no graphics hardware.
constexpr const char* NotDetectedMessage = "Graphics hardware not detected";
constexpr const char* SorryMessage = "Sorry, this program requires Hercules, EGA or VGA graphics\n";

// Detect, open the display in the adapter's mode, set up colour roles and the default
// text settings. On failure the messages are already printed on standard output and the
// caller ends the program with exit code 1.
bool start(Adapter adapter, display::Backend backend);
void close();   // back to text mode; harmless when not open

bool is_open();
int driver();       // DriverNone before start
int max_colour();   // 15 for colour adapters, 1 for the others

}  // namespace graphics

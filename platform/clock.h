// The processor clock of the original machine: ticks of 1/18.2 s, and a delay that lets
// the user see the frame (it presents first) and keeps taking in window events.
// (Not "clock": that name is taken by the C library function in every file that
// includes <ctime> or <chrono>.)
#pragma once

namespace timer {

constexpr double TicksPerSecond = 18.2;

long ticks();           // since the display was opened
long ms_at_tick(long tick);  // the first display millisecond at which ticks() reaches it
void delay_ms(int ms);  // presents the frame, then waits without busy looping

}  // namespace timer

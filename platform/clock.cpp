#include "platform/clock.h"

#include "platform/display.h"

namespace timer {

long ticks() { return static_cast<long>(display::now_ms() * 182LL / 10000); }

long ms_at_tick(long tick) { return static_cast<long>((tick * 10000LL + 181) / 182); }

void delay_ms(int ms) {
    display::present();
    long end = display::now_ms() + (ms > 0 ? ms : 0);
    // Events that arrive are taken in (keys queued, close requests kept) and the wait
    // goes on until the time is up.
    for (long left = end - display::now_ms(); left > 0; left = end - display::now_ms())
        display::wait_event(static_cast<int>(left));
}

}  // namespace timer

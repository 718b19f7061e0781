// The mouse layer over the polled driver, and the poll state machine that turns button
// changes and drags into key codes (one button change per poll).
#pragma once

namespace mouse {

bool reset();  // finds the driver once; later calls just answer
bool present();
void show();   // the driver's nesting count: visible at 0
void hide();
int visibility();  // the nesting count (0 visible, below 0 hidden)
void position(int& x, int& y);         // (0, 0) without a driver
void buttons(bool& left, bool& right);  // up without a driver
int last_x();  // position of the last poll, used by every hit test
int last_y();
bool in(int x, int y, int width, int height);  // last position in [x, x+w) x [y, y+h)
int poll();    // one poll: a mouse code (right press as 27), or 0
void clear();  // forget the driver and the poll state (tests)

}  // namespace mouse

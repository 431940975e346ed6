// Asks a window to close, as a window manager does when the user clicks its
// close button (for the window tests under a virtual display). Kept apart
// from the tests because the X headers' macros clash with the test
// framework's names.
#pragma once

namespace etudes::testkit {

// Sends WM_DELETE_WINDOW to the X window `window`; false when no display or
// the event cannot be sent.
bool request_window_close(unsigned long window);

}  // namespace etudes::testkit

#pragma once
// Start-up work of the desktop's libraries, begun on threads of their own so
// that the GUI thread finds it done when it first needs it. Each returns the
// thread, which the caller keeps until the program ends.

#include <thread>

namespace brev {

// Reads the font configuration. Call before the application object exists:
// the window's first lettering would otherwise wait for it.
std::jthread warmUpFonts();

// Connects to the session bus, which accessibility and the menu bar ask for
// while the window is built (where no bus runs, finding that out takes a
// while). Call once the application object exists.
std::jthread warmUpSessionBus();

} // namespace brev

#pragma once

// SDL wakes its own blocked event wait by sending a message to the window
// over a second connection to the X server. When the wait ends on the
// program's last key, that message can reach the server after the window is
// destroyed over the first connection; the server answers BadWindow, and
// Xlib's default handler would end the whole process with code 1 in place
// of the program's own. This installs, before SDL starts (so that SDL's own
// handler passes errors on to it), a handler that drops exactly that error
// and leaves every other to the default. Does nothing where SDL has no X.
void IgnoreMessagesToDestroyedWindows();

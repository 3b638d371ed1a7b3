#pragma once

#include "platform/terminal/pixel_protocol.h"

// What a second ending signal or a fault signal writes on its way out, as
// the normal end leaves the terminal: the keyboard's mode popped if it was
// pushed, a picture shown in `picture` taken down, the console's own
// palette back, the terminal's own title back from its stack where the
// guide stood in its place, attributes off and the screen erased in the
// terminal's own colours, the cursor visible at the top for the shell.
// Every form is made at the first call and never changes, so that a signal
// handler can write any at any time.
const char* EmergencyReset(bool kittyKeys, GraphicsMode picture,
                           bool consolePalette, bool titlePushed);

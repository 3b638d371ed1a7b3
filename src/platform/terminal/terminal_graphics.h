#pragma once

#include <memory>
#include <vector>

#include "platform/terminal/graphics_layout.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_probe.h"
#include "plot/framebuffer.h"

// Shows the 640 x 480 graphics surface in the terminal the program runs in:
// as sixel or kitty pixels where the terminal can show them, otherwise as a
// picture of Unicode symbols over the terminal's cells.
class TerminalGraphics {
 public:
  explicit TerminalGraphics(TerminalChannel& channel);
  ~TerminalGraphics();
  TerminalGraphics(const TerminalGraphics&) = delete;
  TerminalGraphics& operator=(const TerminalGraphics&) = delete;

  // Paints the screen black for the surface, to be shown as `abilities`
  // allow. Always 0: every terminal that shows the text screens shows at
  // least the symbol picture.
  int enter(const GraphicsAbilities& abilities);

  // The pixel protocol a picture may be on the screen in (Symbols for
  // none): taking it down may need its own bytes, not only an erase.
  GraphicsMode mayShowPictureIn() const;

  // Writes the picture when it is another surface, the surface's revision
  // or the texts changed since it was last written, or after resized(). Call
  // before each blocking key read. Pixels at the largest scale that fits,
  // centred on black; a picture too large to be made is drawn as symbols
  // instead.
  void present(const Framebuffer& pixels,
               const std::vector<SurfaceText>& texts);

  // Takes the picture down and leaves an empty black screen for the text
  // screens.
  void leave();

  // The terminal's window changed size: the next present redraws, with the
  // scale or symbol grid recomputed from the new size.
  void resized();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/*
 * Prepares a reset string for every combination of terminal states, then hands out the one asked
 * for. Building and lookup share one index function, so the two cannot disagree on the order.
 */
#include "platform/terminal/emergency_reset.h"

#include <string>
#include <vector>

#include "platform/terminal/escape_sequences.h"

namespace {

// The forms' order: kitty keys, then the picture's protocol (the symbols
// last), then the palette, then the title, the last varying fastest.
constexpr std::size_t kPictures = kPixelProtocolCount + 1;

// Mixed-radix index: with two protocols kPictures is 3, so kitty keys, picture 1, no palette and a
// pushed title give ((3 + 1) * 2 + 0) * 2 + 1 = 17 of 24.
std::size_t FormOf(bool kittyKeys, std::size_t picture, bool consolePalette,
                   bool titlePushed) {
  return (((kittyKeys ? 1 : 0) * kPictures + picture) * 2 +
          (consolePalette ? 1 : 0)) *
             2 +
         (titlePushed ? 1 : 0);
}

std::vector<std::string> MakeForms() {
  std::vector<std::string> forms(2 * kPictures * 2 * 2);
  for (const bool kittyKeys : {false, true}) {
    for (std::size_t picture = 0; picture < kPictures; ++picture) {
      for (const bool palette : {false, true}) {
        for (const bool title : {false, true}) {
          std::string& out = forms[FormOf(kittyKeys, picture, palette, title)];
          if (kittyKeys) out += vt::kPopKittyKeys;
          if (picture < kPixelProtocolCount)
            out += PixelProtocols()[picture]->takeDown();
          if (palette) out += vt::kResetConsolePalette;
          if (title) out += vt::kPopTitle;
          // Before the erase, which may fill the screen with the background in force.
          out += vt::kAttributesOff;
          out += vt::kCursorHome;
          out += vt::kEraseScreen;
          out += vt::kShowCursor;
        }
      }
    }
  }
  return forms;
}

}  // namespace

const char* EmergencyReset(bool kittyKeys, GraphicsMode picture,
                           bool consolePalette, bool titlePushed) {
  // The first call allocates, so it must be made before a signal handler can need one; later calls
  // only index.
  static const std::vector<std::string> forms = MakeForms();
  return forms[FormOf(kittyKeys, PixelProtocolIndex(picture), consolePalette,
                      titlePushed)]
      .c_str();
}

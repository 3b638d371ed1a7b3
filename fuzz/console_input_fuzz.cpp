// Arbitrary key streams into the line editor and number entry. The input's
// first byte chooses the mix of reads; the rest are keys, two bytes each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/number_entry.h"
#include "console/program_exit.h"
#include "console/text_console.h"
#include "console/text_presenter.h"
#include "number/fixed_format.h"
#include "support/scripted_keys.h"

namespace {
// The keys, two bytes each: the first byte's kind, then the code. A trailing
// odd byte is dropped; after the last key the input ends, read as Break.
ScriptedKeys KeysOf(const std::uint8_t* data, std::size_t size) {
  ScriptedKeys keys;
  for (std::size_t pos = 0; pos + 2 <= size; pos += 2) {
    const std::uint8_t kind = data[pos];
    const std::uint8_t code = data[pos + 1];
    switch (kind % 16) {
      case 0:
        keys.noCharKey(code);
        break;
      case 1:
        if (kind == 1) {
          keys.ctrlBreak();
        } else {
          keys.key(code);
        }
        break;
      default:
        keys.key(code);
        break;
    }
  }
  return keys;
}

// The cursor must always stand on the screen.
class CursorCheck : public TextPresenter {
 public:
  void presentText(const TextScreen& screen) override {
    if (screen.cursorColumn < 1 || screen.cursorColumn > TextScreen::kColumns ||
        screen.cursorRow < 1 || screen.cursorRow > TextScreen::kRows) {
      std::abort();
    }
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t plan = data[0];
  ScriptedKeys keys = KeysOf(data + 1, size - 1);
  CursorCheck display;
  TextConsole console(keys, display);
  NumberEntry entry(console);
  try {
    for (unsigned step = 0;; ++step) {
      switch ((plan >> (2 * (step % 4))) & 3U) {
        case 0: {
          const RealValue v = entry.readNumberKeepRest();
          if (entry.takeStatus() != 0 && !v.isZero()) std::abort();
          (void)FixedFormat(v, 8, 4);
          break;
        }
        case 1:
          (void)FixedFormat(entry.readNumberDiscardRest(), 4, 2);
          (void)entry.takeStatus();
          break;
        case 2:
          (void)entry.readCharacter();
          break;
        default: {
          const std::string line = console.readLine();
          if (line.size() < 2 ||
              line.size() > TextConsole::kMaxLineLength + 2) {
            std::abort();
          }
          (void)console.readKey();
          break;
        }
      }
    }
  } catch (const ProgramExit& e) {
    if (e.code != 255) std::abort();
  }
  return 0;
}

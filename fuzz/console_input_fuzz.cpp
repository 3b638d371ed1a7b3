// Arbitrary key streams into the line editor and number entry. The input's
// first byte chooses the mix of reads; the rest are keys, two bytes each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/fixed_format.h"
#include "console/key_source.h"
#include "console/number_entry.h"
#include "console/program_exit.h"
#include "console/text_console.h"
#include "console/text_presenter.h"

namespace {
class ByteKeys : public KeySource, public TextPresenter {
 public:
  ByteKeys(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  KeyEvent readKey() override {
    if (pos_ + 2 > size_) return KeyEvent::breakKey();  // end of input
    const std::uint8_t kind = data_[pos_];
    const std::uint8_t code = data_[pos_ + 1];
    pos_ += 2;
    switch (kind % 16) {
      case 0:
        return KeyEvent::noCharacter(code);
      case 1:
        return kind == 1 ? KeyEvent::breakKey() : KeyEvent::character(code);
      default:
        return KeyEvent::character(code);
    }
  }

  void presentText(const TextScreen& screen) override {
    // The cursor must always stand on the screen.
    if (screen.cursorColumn < 1 || screen.cursorColumn > TextScreen::kColumns ||
        screen.cursorRow < 1 || screen.cursorRow > TextScreen::kRows) {
      std::abort();
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t plan = data[0];
  ByteKeys keys(data + 1, size - 1);
  TextConsole console(keys, keys);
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

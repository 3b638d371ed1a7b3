// Arbitrary bytes from the terminal, in arbitrary pieces and with the Esc
// timeout running out at arbitrary moments, into the key decoder: it must
// never crash, never hold on to input without a timeout to end it, never
// keep more than a bounded number of replies, and never make an Esc key out
// of input that has no Esc byte in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  KeyDecoder decoder;
  bool sawEscByte = false;
  std::size_t i = 0;
  // The first byte: whether replies to queries are awaited at the start.
  if (size > 0) decoder.setAwaitingReplies((data[i++] & 1U) != 0);
  while (i < size) {
    // Each piece: a control byte (its length, whether the timeout runs out
    // after it, and whether a Ctrl-Break is taken first and the replies
    // looked at), then the bytes of the piece.
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(control & 0x3FU, size - i);
    const std::string_view piece(reinterpret_cast<const char*>(data + i),
                                 length);
    i += length;
    if (piece.find('\x1b') != std::string_view::npos) sawEscByte = true;
    decoder.feed(piece);
    if ((control & 0x40U) != 0 &&
        decoder.pending() != KeyDecoder::Pending::None) {
      decoder.timeoutExpired();
    }
    if ((control & 0x80U) != 0 && decoder.breakFirst()) {
      decoder.takeKey();
    }
    // The replies kept between two looks are bounded (KeyDecoder keeps 64).
    // They are looked at only where a piece says so, so that they pile up
    // over many pieces: one piece of 63 bytes is too short to hold 64.
    if ((control & 0x80U) != 0 && decoder.takeReplies().size() > 64) {
      __builtin_trap();
    }
    while (const auto key = decoder.takeKey()) {
      if (key->kind == KeyEvent::Kind::Character && key->code == 27 &&
          !sawEscByte) {
        __builtin_trap();
      }
    }
  }
  // Whatever is still pending ends when its timeout runs out.
  for (int rounds = 0; decoder.pending() != KeyDecoder::Pending::None;
       ++rounds) {
    if (rounds > 4) __builtin_trap();
    decoder.timeoutExpired();
  }
  while (decoder.takeKey()) {
  }
  return 0;
}

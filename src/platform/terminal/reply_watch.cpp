#include "platform/terminal/reply_watch.h"

#include <algorithm>

namespace {

// How long answers to the queries are awaited at most after they were
// sent: a terminal that never answers costs no more than this.
constexpr std::int64_t kRepliesAwaitedNs = 3'000'000'000;

// How long a lone Esc waits for the rest of a key's escape sequence where
// the terminal has no kitty keyboard protocol (with it, Esc is a sequence
// of its own and a lone ESC byte only a sequence cut short).
//
// A terminal writes a key's sequence, and a reply, in one piece; only the
// link between it and the program can hold the rest back behind the ESC.
// So the wait is the round trip the program measured of its own start-up
// query (from the queries' write to the device attributes reply, the whole
// way to the terminal and back), but never less than kMinEscWaitMs, in
// which bytes written together reach the program together however loaded
// the machine, and never more than kMaxEscWaitMs, the bound for a slow link
// and for a link not measured (no answer yet, or none ever).
constexpr int kMinEscWaitMs = 5;
constexpr int kMaxEscWaitMs = 40;
// A reply that has begun is the terminal's: it is held to its end, however
// long the link stalls in the middle of it, and given up only after this
// long without a byte (keys typed meanwhile are mostly cut off by their
// Enter, which no reply holds).
constexpr int kReplySilenceMs = 3000;

}  // namespace

ReplyWatch::ReplyWatch(KeyDecoder& decoder, TerminalChannel& channel)
    : decoder_(decoder),
      probe_(channel),
      depth_(probe_.colours().depth),
      escWaitMs_(kMaxEscWaitMs) {}

void ReplyWatch::queriesSent() {
  if (probe_.queries().empty()) return;
  queriedAtNs_ = MonotonicNs();
  awaitUntilNs_ = queriedAtNs_ + kRepliesAwaitedNs;
  decoder_.setAwaitingReplies(true);
}

void ReplyWatch::feed(std::string_view bytes) {
  endAwaitingWhenDue();
  decoder_.feed(bytes);
}

void ReplyWatch::endAwaitingWhenDue() {
  if (decoder_.awaitingReplies() && MonotonicNs() >= awaitUntilNs_) {
    decoder_.setAwaitingReplies(false);
  }
}

ReplyWatch::News ReplyWatch::takeNews() {
  for (const TerminalReply& reply : decoder_.takeReplies()) probe_.note(reply);
  News news;
  if (probe_.kittyKeyboard() && !kittyKeyboard_) {
    kittyKeyboard_ = true;
    news.kittyKeyboard = true;
  }
  if (probe_.colours().depth != depth_) {
    depth_ = probe_.colours().depth;
    news.directColour = depth_ == ColourDepth::Direct;
  }
  if (!linkMeasured_ && probe_.answered()) {
    linkMeasured_ = true;
    const std::int64_t roundTripMs =
        (MonotonicNs() - queriedAtNs_ + 999'999) / 1'000'000;
    escWaitMs_ = static_cast<int>(
        std::clamp<std::int64_t>(roundTripMs, kMinEscWaitMs, kMaxEscWaitMs));
  }
  return news;
}

Deadline ReplyWatch::pendingDeadline() const {
  switch (decoder_.pending()) {
    case KeyDecoder::Pending::None:
      return Deadline::never();
    case KeyDecoder::Pending::Reply:
      return Deadline::after(kReplySilenceMs);
    case KeyDecoder::Pending::Sequence:
      break;
  }
  return Deadline::after(kittyKeys_ ? kMaxEscWaitMs : escWaitMs_);
}

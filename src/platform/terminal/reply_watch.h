#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_probe.h"

// The terminal's answers to the start-up queries, watched among the keys
// as they come: what they tell goes to the probe, and the time the device
// attributes took is the link's round trip, which is how long a lone Esc
// waits to be told from the start of a key's sequence.
class ReplyWatch {
 public:
  ReplyWatch(KeyDecoder& decoder, TerminalChannel& channel);

  // The queries (empty when the terminal is not asked), and that they were
  // written: the round trip and the bound on awaiting them start now.
  const std::string& queries() const { return probe_.queries(); }
  void queriesSent();

  // Hands what the terminal sent to the decoder; past the bound on
  // awaiting the answers, no reply is taken for one any more.
  void feed(std::string_view bytes);

  // What the replies taken since the last call changed.
  struct News {
    bool kittyKeyboard = false;  // the kitty keyboard protocol is there
    bool directColour = false;   // the terminal takes 24-bit colour
  };
  News takeNews();

  // How long what the decoder holds waits for more bytes: a reply that has
  // begun for as long as it keeps coming, anything else the Esc wait.
  Deadline pendingDeadline() const;

  bool awaiting() const { return decoder_.awaitingReplies(); }
  Deadline awaitedUntil() const { return Deadline::at(awaitUntilNs_); }
  void endAwaitingWhenDue();

  // The kitty keyboard protocol was pushed: Esc is a sequence of its own.
  void kittyKeysPushed() { kittyKeys_ = true; }
  bool kittyKeys() const { return kittyKeys_; }
  const TerminalProbe& probe() const { return probe_; }

 private:
  KeyDecoder& decoder_;
  TerminalProbe probe_;
  ColourDepth depth_;
  bool kittyKeyboard_ = false;
  bool kittyKeys_ = false;
  std::int64_t queriedAtNs_ = 0;
  std::int64_t awaitUntilNs_ = 0;
  bool linkMeasured_ = false;
  int escWaitMs_;  // without the kitty keyboard protocol
};

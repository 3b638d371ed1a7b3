#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_probe.h"

// A terminal of the test's making: its environment and size, what was
// written to it, and `reply`, what it answers to the start-up queries.
class FakeChannel : public TerminalChannel {
 public:
  std::map<std::string, std::string> env;
  Size sizeNow;
  std::string reply;
  std::vector<std::string> writes;
  // The keys the decoder found among the replies.
  std::size_t keysAmongReplies = 0;

  void writeOut(std::string_view bytes) override { writes.emplace_back(bytes); }
  Size size() override { return sizeNow; }
  std::string environment(const char* name) override {
    auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
  }
  std::string allWritten() const {
    std::string all;
    for (const auto& w : writes) all += w;
    return all;
  }

  // What the program learns of this terminal at its start: the probe's
  // queries written (when there are any), `reply` read by the key decoder
  // while it awaits replies, and each reply taken into account.
  TerminalProbe probe() {
    TerminalProbe probe(*this);
    if (!probe.queries().empty()) writeOut(probe.queries());
    KeyDecoder decoder;
    decoder.setAwaitingReplies(!probe.queries().empty());
    decoder.feed(reply);
    for (const TerminalReply& r : decoder.takeReplies()) probe.note(r);
    keysAmongReplies = decoder.queuedKeys();
    return probe;
  }
};

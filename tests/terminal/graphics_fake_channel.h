#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/terminal_channel.h"

// A terminal that answers queries from a script: `reply` is what it sends
// after the next write, read a byte at a time until the reader's predicate
// accepts it (the rest stays unread, as it would in the tty). What is in
// `later` comes only after a wait has run out, one piece per wait: a slow
// terminal whose answer the deadline cuts.
class FakeChannel : public TerminalChannel {
 public:
  std::map<std::string, std::string> env;
  Size sizeNow;
  std::string reply;
  std::deque<std::string> later;
  std::vector<std::string> writes;
  std::vector<int> timeouts;
  std::string returned;

  void writeOut(std::string_view bytes) override { writes.emplace_back(bytes); }
  std::string readReply(
      int timeoutMs,
      const std::function<bool(std::string_view)>& complete) override {
    timeouts.push_back(timeoutMs);
    if (reply.empty() && !later.empty() && timeouts.size() > 1) {
      reply = later.front();
      later.pop_front();
    }
    std::string got;
    while (!reply.empty()) {
      got += reply.front();
      reply.erase(0, 1);
      if (complete(got)) break;
    }
    return got;
  }
  void returnInput(std::string_view bytes) override { returned += bytes; }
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
};

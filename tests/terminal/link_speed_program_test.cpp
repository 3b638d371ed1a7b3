// The real bandgap at the far end of a slow link, played by the test: its
// queries go out in one batch with the first screen drawn at once, the
// answers are taken whenever and however cut they come, and a terminal
// that never answers costs only the bound on awaiting them.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "terminal/pty_program.h"

namespace {

const std::string kPrompt = "Введите значение I";
const std::string kNextPrompt = "температуру";
const std::string kWrong = "неправильно";
const std::string kDeviceAttributes = "\x1b[?62;22c";
// The first screen's black in the PC's exact colour, as 24-bit.
const std::string kDirectBlack = "\x1b[0;48;2;0;0;0m";

// A link's delay between two pieces of one reply: the stimulus, not a
// wait for a result.
void LinkDelay(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(LinkSpeed, EveryQueryInOneBatchBeforeTheFirstScreen) {
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
  const std::string& out = p.output();
  const std::size_t prompt = out.find(kPrompt);
  // Asked once, all before the first screen, the device attributes last;
  // the screen comes without any answer.
  const std::size_t attributes = out.find("\x1b[c");
  ASSERT_LT(attributes, prompt);
  EXPECT_EQ(out.find("\x1b[c", attributes + 1), std::string::npos);
  for (const std::string query : {"\x1bP$qm\x1b\\", "\x1b[?u", "\x1b_Gi=31"}) {
    const std::size_t at = out.find(query);
    EXPECT_LT(at, attributes) << query.substr(1);
  }
}

TEST(LinkSpeed, TheScreenIsRepaintedIn24BitColourWhenTheAnswerSaysSo) {
  PtyProgram p;  // COLORTERM unset: 16 colours until the terminal speaks
  ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
  EXPECT_EQ(p.output().find(kDirectBlack), std::string::npos);
  const std::size_t at = p.output().size();
  p.send("\x1bP1$r0;48:2::1:2:3m\x1b\\" + kDeviceAttributes);
  ASSERT_TRUE(p.waitFor(kDirectBlack, at)) << p.output().substr(at);
  ASSERT_TRUE(p.waitFor(kPrompt, at));
  // And the colours stay so: the next screen is drawn in them.
  const std::size_t typed = p.output().size();
  p.send("5\r");
  ASSERT_TRUE(p.waitFor(kNextPrompt, typed));
  EXPECT_NE(p.output().find("8;2;", typed), std::string::npos);
}

TEST(LinkSpeed, RepliesCutByTheLinkOrMalformedAreNeverTyped) {
  // Each reply's first piece is one no key begins with; an ESC cut off
  // from the rest for longer than the Esc wait cannot be told from the Esc
  // key (the key decoder's tests take that piece by piece).
  struct Case {
    const char* name;
    std::string first;
    std::string rest;  // 600 ms later
  };
  const Case cases[] = {
      {"DECRQSS", "\x1bP1$r0;48:2::1:2", ":3m\x1b\\" + kDeviceAttributes},
      {"pixel size", "\x1b[4;480;64", "0t" + kDeviceAttributes},
      {"device attributes", "\x1b[?62", ";22c"},
      {"cut by the next reply", "\x1b[?62;4", "\x1b[?62;4;22c"},
      {"a colon in the device attributes", "\x1b[?62:4c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram p;
    ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
    p.send(c.first);
    if (!c.rest.empty()) {
      LinkDelay(600);
      p.send(c.rest);
    }
    const std::size_t at = p.output().size();
    p.send("5\r");
    ASSERT_TRUE(p.waitFor(kNextPrompt, at)) << p.output().substr(at);
    EXPECT_EQ(p.output().find(kWrong, at), std::string::npos)
        << p.output().substr(at);
  }
}

// The keys a student types with a pause between them; the pause is the
// stimulus, longer than any Esc wait.
void TypeApart(PtyProgram& p, const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) LinkDelay(300);
    p.send(keys[i]);
  }
}

TEST(LinkSpeed, KeysActAsTypedWhileATerminalThatNeverAnswersIsAwaited) {
  // Within the bound on awaiting the answers (3 s), which this terminal
  // never gives: a lone Esc clears the line at once and does not wait to
  // merge with the next key (Alt-5), and the Alt keys whose bytes open a
  // reply's string swallow nothing.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"55 Esc 5", {"55", "\x1b", "5\r"}}, {"Alt-Shift-P", {"\x1bP", "5\r"}},
      {"Alt-]", {"\x1b]", "5\r"}},         {"Alt-_", {"\x1b_", "5\r"}},
      {"Alt-Shift-X", {"\x1bX", "5\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram p;
    ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
    const std::size_t at = p.output().size();
    TypeApart(p, c.keys);
    ASSERT_TRUE(p.waitFor(kNextPrompt, at)) << p.output().substr(at);
    EXPECT_EQ(p.output().find(kWrong, at), std::string::npos)
        << p.output().substr(at);
  }
}

TEST(LinkSpeed, LateRepliesAreDroppedWholeWheneverTheyCome) {
  // The answers after the device attributes, and after the bound on
  // awaiting them (a link that stalled for seconds), the keys in the same
  // write as a reply or after it.
  const std::string late = "\x1bP1$r0;48;2;1;2;3m\x1b\\\x1b_Gi=31;OK\x1b\\";
  for (const bool pastTheBound : {false, true}) {
    SCOPED_TRACE(pastTheBound ? "past the bound" : "after the attributes");
    PtyProgram p;
    ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
    if (pastTheBound) {
      const auto started = PtyProgram::Clock::now();
      while (PtyProgram::Clock::now() - started <
             std::chrono::milliseconds(3500)) {
        p.readUntil([](const std::string&) { return false; }, 1);
      }
    } else {
      p.send(kDeviceAttributes);
    }
    const std::size_t at = p.output().size();
    p.send(late + "5");
    LinkDelay(300);
    p.send(late + "\r");
    ASSERT_TRUE(p.waitFor(kNextPrompt, at)) << p.output().substr(at);
    EXPECT_EQ(p.output().find(kWrong, at), std::string::npos)
        << p.output().substr(at);
  }
}

}  // namespace

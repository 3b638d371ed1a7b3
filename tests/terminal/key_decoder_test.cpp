#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A key written compactly: 'c' code, 'n' scan code, 'B' break.
struct Key {
  char kind;
  int code;
  friend bool operator==(const Key&, const Key&) = default;
};
std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << k.kind << k.code;
}

Key From(const KeyEvent& e) {
  switch (e.kind) {
    case KeyEvent::Kind::Character:
      return {'c', e.code};
    case KeyEvent::Kind::NoCharacter:
      return {'n', e.code};
    case KeyEvent::Kind::Break:
      break;
  }
  return {'B', 0};
}

std::vector<Key> Drain(KeyDecoder& d) {
  std::vector<Key> out;
  while (auto k = d.takeKey()) out.push_back(From(*k));
  return out;
}

std::vector<Key> Decode(std::string_view bytes, bool awaitingReplies = false) {
  KeyDecoder d;
  d.setAwaitingReplies(awaitingReplies);
  d.feed(bytes);
  return Drain(d);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
  bool awaitingReplies = false;
};

std::vector<Key> None() { return {}; }

TEST(KeyDecoder, SequencesOfTheCommonTerminals) {
  const Case cases[] = {
      // Characters and control codes.
      {"letter", "a", {{'c', 'a'}}},
      {"Enter", "\r", {{'c', 13}}},
      {"Backspace as DEL", "\x7f", {{'c', 8}}},
      {"Backspace as BS", "\x08", {{'c', 8}}},
      {"Ctrl-A", "\x01", {{'c', 1}}},
      {"Ctrl-S, Ctrl-Q", "\x13\x11", {{'c', 19}, {'c', 17}}},
      {"Ctrl-Z", "\x1a", {{'c', 26}}},
      {"Ctrl-C", "\x03", {{'B', 0}}},
      {"Cyrillic", "Жж", {{'c', 0x86}, {'c', 0xA6}}},
      {"Yo", "Ёё", {{'c', 0xF0}, {'c', 0xF1}}},
      {"degree", "°", {{'c', 248}}},
      {"no cp866 code", "€😀x", {{'c', 'x'}}},
      {"invalid UTF-8", "\xff\xc0\x80y", {{'c', 'y'}}},
      // Cursor keys: normal and application mode.
      {"arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {{'n', 72}, {'n', 80}, {'n', 77}, {'n', 75}}},
      {"arrows SS3",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {{'n', 72}, {'n', 80}, {'n', 77}, {'n', 75}}},
      {"Home End xterm",
       "\x1b[H\x1b[F\x1bOH\x1bOF",
       {{'n', 71}, {'n', 79}, {'n', 71}, {'n', 79}}},
      {"Home End vt",
       "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {{'n', 71}, {'n', 79}, {'n', 71}, {'n', 79}}},
      {"Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {{'n', 82}, {'n', 83}, {'n', 73}, {'n', 81}}},
      // Function keys.
      {"F1-F4 SS3",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {{'n', 59}, {'n', 60}, {'n', 61}, {'n', 62}}},
      {"F1-F5 vt",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {{'n', 59}, {'n', 60}, {'n', 61}, {'n', 62}, {'n', 63}}},
      {"F6-F10",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {{'n', 64}, {'n', 65}, {'n', 66}, {'n', 67}, {'n', 68}}},
      {"F1-F5 Linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {{'n', 59}, {'n', 60}, {'n', 61}, {'n', 62}, {'n', 63}}},
      {"F11 F12", "\x1b[23~\x1b[24~\x1b[24;5~", None()},
      // Modifiers: the PC's own codes; Shift leaves cursor keys alone.
      {"Ctrl-Up", "\x1b[1;5A", {{'n', 141}}},
      {"Shift-Up", "\x1b[1;2A", {{'n', 72}}},
      {"Alt-Left", "\x1b[1;3D", {{'n', 155}}},
      {"Ctrl-Del", "\x1b[3;5~", {{'n', 147}}},
      {"Shift-F1 Ctrl-F5 Alt-F10",
       "\x1b[1;2P\x1b[15;5~\x1b[21;3~",
       {{'n', 84}, {'n', 98}, {'n', 113}}},
      {"old SS3 modifier", "\x1bO5P", {{'n', 94}}},
      {"rxvt Alt-Up", "\x1b\x1b[A", {{'n', 152}}},
      {"Meta-Up", "\x1b[1;9A", None()},
      {"Shift-Tab", "\x1b[Z", {{'n', 15}}},
      {"keypad application", "\x1bOM\x1bOq", {{'c', 13}, {'c', '1'}}},
      // Alt with letters: the PC gives 0 and the key's scan code.
      {"Alt-a Alt-Q Alt-1",
       "\x1b"
       "a\x1bQ\x1b"
       "1",
       {{'n', 30}, {'n', 16}, {'n', 120}}},
      {"Alt-Cyrillic", "\x1bж", None()},
      {"Alt-Enter", "\x1b\r", None()},
      // What the terminal sends of its own: never a key.
      {"device attributes", "\x1b[?62;4;22c\x1b[>1;10;0c", None()},
      {"window size", "\x1b[4;480;640t\x1b[8;25;80t", None()},
      {"cursor position", "\x1b[12;40R", None()},
      {"kitty reply", "\x1b_Gi=31;OK\x1b\\", None(), true},
      {"DCS reply", "\x1bP1$r0m\x1b\\", None(), true},
      {"OSC colour", "\x1b]11;rgb:0000/0000/0000\x07", None(), true},
      {"focus paste mouse", "\x1b[I\x1b[200~\x1b[<0;10;5M", None()},
      {"kitty keyboard flags", "\x1b[?1u", None()},
      // Unasked, the string openers are Alt keys, and what follows them is
      // typed as it comes.
      {"Alt-Shift-P Alt-Shift-X",
       "\x1bP5\x1bX\r",
       {{'n', 25}, {'c', '5'}, {'n', 45}, {'c', 13}}},
      {"Alt-] Alt-_ Alt-^", "\x1b]1\x1b_2\x1b^\x1b", {{'c', '1'}, {'c', '2'}}},
      // The kitty keyboard protocol.
      {"kitty Esc Enter Tab Backspace",
       "\x1b[27u\x1b[13u\x1b[9u\x1b[127u",
       {{'c', 27}, {'c', 13}, {'c', 9}, {'c', 8}}},
      {"kitty Ctrl-a, with Caps Lock, Alt-a, Alt-Esc",
       "\x1b[97;5u\x1b[97;69u\x1b[97;3u\x1b[27;3u",
       {{'c', 1}, {'c', 1}, {'n', 30}}},
      {"kitty Ctrl-c", "a\x1b[99;5u", {{'B', 0}}},
      {"kitty keypad 1 Enter Left, Super-a",
       "\x1b[57400u\x1b[57414u\x1b[57417u\x1b[97;9u",
       {{'c', '1'}, {'c', 13}, {'n', 75}}},
      // Keys around sequences.
      {"mixed", "a\x1b[Ab", {{'c', 'a'}, {'n', 72}, {'c', 'b'}}},
      {"reply then key", "\x1b[?1;2cx", {{'c', 'x'}}},
      {"Ctrl-C cuts a sequence", "\x1b[1\x03", {{'B', 0}}},
      {"Ctrl-C in a reply", "\x1b_Gabc\x03", {{'B', 0}}},
      {"Esc ends a string", "\x1bP1$rabc\x1b[A", {{'n', 72}}, true},
      // Pause as the kitty keyboard protocol sends it is Ctrl-Break, with
      // any modifier, as a PC's Pause key with Ctrl is.
      {"kitty Pause", "a\x1b[57362u", {{'B', 0}}},
      {"kitty Ctrl-Pause, Shift-Pause",
       "\x1b[57362;5u1\x1b[57362;2u",
       {{'B', 0}}},
      // Replies cut short or malformed are never keys while awaited: a
      // reply's start cut off by the next one, a sub-parameter.
      {"a reply cut by the next", "\x1b[?62;4\x1b[?62;4;22c", None(), true},
      {"a colon in a reply", "\x1b[?62:4c", None(), true},
      {"a cut DECRQSS reply", "\x1bP1$r0;48:2::1:2:", None(), true},
      // An Esc pressed just as a reply came.
      {"Esc before a reply", "\x1b\x1b[?62;22c", {{'c', 27}}, true},
      {"Esc before a string reply",
       "\x1b\x1bP1$r0m\x1b\\\x1b[?62;22c",
       {{'c', 27}},
       true},
      // While replies are awaited too, an opener with what no reply begins
      // with is an Alt key, and the keys after it are typed.
      {"Alt-Shift-P while awaited",
       "\x1bP55\r",
       {{'n', 25}, {'c', '5'}, {'c', '5'}, {'c', 13}},
       true},
      {"Alt-] Alt-_ Alt-Shift-X while awaited",
       "\x1b]1\r\x1b_G\r\x1bX",
       {{'c', '1'}, {'c', 13}, {'c', 'G'}, {'c', 13}, {'n', 45}},
       true},
      // A reply is known whenever it comes, and dropped whole.
      {"late replies among keys",
       "4\x1bP1$r0;48;2;1;2;3m\x1b\\\x1b_Gi=31;OK\x1b\\\x1b]11;rgb:0/0/0\x07"
       "5",
       {{'c', '4'}, {'c', '5'}}},
      // No reply holds a control code: Enter cuts one off and is typed.
      {"Enter cuts a reply off", "\x1bP1$r5\r", {{'c', 13}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes, c.awaitingReplies), c.keys) << c.name;
  }
}

TEST(KeyDecoder, LoneEscOnlyAfterTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.pending(), KeyDecoder::Pending::Sequence);
  d.timeoutExpired();
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 27}}));
  EXPECT_EQ(d.pending(), KeyDecoder::Pending::None);

  // Cut-off sequences and Alt-Esc are dropped: never an Esc.
  for (const char* cut : {"\x1b[", "\x1b[1;", "\x1bO", "\x1b\x1b", "\x1b[["}) {
    KeyDecoder e;
    e.feed(cut);
    e.timeoutExpired();
    e.feed("z");
    EXPECT_EQ(Drain(e), (std::vector<Key>{{'c', 'z'}})) << cut + 1;
  }
}

TEST(KeyDecoder, WhatMayBeAReplysStartWaitsAsAKeyABegunReplyLonger) {
  const struct {
    std::string bytes;
    KeyDecoder::Pending pending;
  } cases[] = {
      {"\x1bP", KeyDecoder::Pending::Sequence},
      {"\x1bP1$", KeyDecoder::Pending::Sequence},
      {"\x1bP1$r", KeyDecoder::Pending::Reply},
      {"\x1b]11", KeyDecoder::Pending::Sequence},
      {"\x1b[1;5", KeyDecoder::Pending::Sequence},
      {"\x1b[?62", KeyDecoder::Pending::Reply},
      {"\x1b[4;480;64", KeyDecoder::Pending::Reply},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes);
    EXPECT_EQ(d.pending(), c.pending) << c.bytes.substr(1);
  }
  // The wait of what may have begun a reply passed: the Alt key, and the
  // bytes after it typed.
  KeyDecoder d;
  d.feed("\x1bP1$");
  d.timeoutExpired();
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'n', 25}, {'c', '1'}, {'c', '$'}}));
  EXPECT_EQ(d.pending(), KeyDecoder::Pending::None);
}

TEST(KeyDecoder, PiecesArrivingApartMakeOneKey) {
  KeyDecoder d;
  d.feed("\x1b");
  d.feed("[1;");
  d.feed("5A");
  d.feed("\xd0");
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'n', 141}}));
  d.feed("\x96");
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 0x86}}));
}

TEST(KeyDecoder, SlowRepliesWaitLongerThanKeys) {
  KeyDecoder d;
  d.setAwaitingReplies(true);
  d.feed("\x1b_Gi=1;");
  EXPECT_EQ(d.pending(), KeyDecoder::Pending::Reply);
  d.feed("OK\x1b");
  d.feed("\\q");
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 'q'}}));

  // A reply that never ends is given up without a key.
  d.feed("\x1bP>|xterm(390)");
  d.timeoutExpired();
  d.feed("r");
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 'r'}}));
}

TEST(KeyDecoder, AReplyCutOffAfterItsEscIsStillAReply) {
  KeyDecoder d;
  d.setAwaitingReplies(true);
  d.feed("\x1b");
  d.feed("[?62;4;22c");
  EXPECT_EQ(Drain(d), None());
  // The device attributes reply is the last: a lone Esc is the key again.
  EXPECT_FALSE(d.awaitingReplies());
  d.feed("\x1b");
  d.timeoutExpired();
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 27}}));
}

TEST(KeyDecoder, RepliesAreKeptAsTheyCameWhileAwaited) {
  KeyDecoder d;
  d.setAwaitingReplies(true);
  d.feed("\x1bP1$r0;48:2::1:2:3m\x1b\\a\x1b_Gi=31;OK\x1b\\\x1b[4;4");
  d.feed("80;640t\x1b[?0u\x1b[?62;22c\x1b[?1u");
  const std::vector<TerminalReply> replies = d.takeReplies();
  ASSERT_EQ(replies.size(), 5u);
  EXPECT_EQ(replies[0].kind, 'P');
  EXPECT_EQ(replies[0].body, "1$r0;48:2::1:2:3m");
  EXPECT_EQ(replies[1].kind, '_');
  EXPECT_EQ(replies[1].body, "Gi=31;OK");
  EXPECT_EQ(replies[2].body, "4;480;640");
  EXPECT_EQ(replies[2].final, 't');
  EXPECT_EQ(replies[3].body, "?0");
  EXPECT_EQ(replies[3].final, 'u');
  EXPECT_EQ(replies[4].body, "?62;22");
  EXPECT_EQ(replies[4].final, 'c');
  // After the device attributes, nothing more is a reply.
  EXPECT_TRUE(d.takeReplies().empty());
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'c', 'a'}}));
}

TEST(KeyDecoder, BreakForgetsTheKeysTypedBeforeIt) {
  KeyDecoder d;
  d.feed("abc");
  EXPECT_FALSE(d.breakFirst());
  d.feed(
      "\x03"
      "d");
  EXPECT_TRUE(d.breakFirst());
  EXPECT_EQ(Drain(d), (std::vector<Key>{{'B', 0}, {'c', 'd'}}));
}

}  // namespace

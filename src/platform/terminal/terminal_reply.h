#pragma once

#include <string>

// A reply of the terminal's to a query, as the key decoder took it out of
// what the terminal sent.
struct TerminalReply {
  // '[' for a control sequence; for a string, the byte after its ESC: 'P'
  // (DCS), '_' (APC), ']' (OSC), 'X' (SOS) or '^' (PM).
  char kind = '[';
  // A control sequence's parameter bytes, private marker included; a
  // string's text between its opener and its terminator.
  std::string body;
  char final = 0;  // a control sequence's final byte
};

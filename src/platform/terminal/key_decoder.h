#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "platform/terminal/terminal_reply.h"

// Turns the bytes a terminal sends for keys into PC keys: UTF-8 characters
// into their code-page-866 codes, the escape sequences of the common
// terminals into keys without a character with their PC scan codes. Knows
// no time: a lone Esc and a cut-off sequence stay pending until the caller
// says that their wait has passed.
//
// Whatever the terminal sends unasked or late (its replies to queries,
// sequences of keys a PC has no code for) is dropped, never read as Esc:
// an Esc ends phases and the program. While the program awaits replies to
// its queries, ESC P, ESC ], ESC X, ESC _ and ESC ^ open the strings such
// replies come in, and the replies are kept for the caller; otherwise
// those are Alt keys like any other.
class KeyDecoder {
 public:
  // What waits for more bytes: nothing, an Esc or a control sequence that
  // may go on, or a string (a reply may take longer than a key).
  enum class Pending { None, Sequence, String };

  // Whether replies to the program's queries may come. Ends by itself with
  // the device attributes reply, which every terminal sends and sends
  // last.
  void setAwaitingReplies(bool awaiting) { awaitingReplies_ = awaiting; }
  bool awaitingReplies() const { return awaitingReplies_; }
  // The replies that came while they were awaited, since the last call.
  std::vector<TerminalReply> takeReplies();

  void feed(std::string_view bytes);
  Pending pending() const;
  // No more bytes came in time: a lone Esc becomes the Esc key, a cut-off
  // sequence is dropped.
  void timeoutExpired();

  bool hasKey() const { return !keys_.empty(); }
  std::size_t queuedKeys() const { return keys_.size(); }
  std::optional<KeyEvent> takeKey();
  // Whether a Ctrl-Break waits. A Ctrl-Break forgets the keys decoded
  // before it, as it empties a PC's keyboard buffer, so it is always the
  // first key and this costs nothing however many keys wait.
  bool breakFirst() const {
    return !keys_.empty() && keys_.front().kind == KeyEvent::Kind::Break;
  }

 private:
  enum class State {
    Ground,
    Escape,        // ESC seen
    EscapeEscape,  // ESC ESC: an Alt-prefixed sequence or Alt-Esc
    Csi,           // ESC [
    CsiLinux,      // ESC [ [ (Linux console F1..F5)
    Ss3,           // ESC O
    String,        // DCS, APC, OSC, SOS, PM: until ST or BEL
    StringEscape,  // ESC inside a string
    Utf8,
  };

  // One byte, by the state it comes in.
  void byte(unsigned char b);
  void ground(unsigned char b);
  void escape(unsigned char b);
  void escapeEscape(unsigned char b);
  void csi(unsigned char b);
  void csiLinux(unsigned char b);
  void ss3(unsigned char b);
  void string(unsigned char b);
  void stringEscape(unsigned char b);
  void utf8(unsigned char b);
  // Ground's control codes.
  void control(unsigned char b);
  // Ends what was pending; `b` starts afresh.
  void restartWith(unsigned char b);
  void finishCsi(unsigned char final);
  void finishSs3(unsigned char final);
  void deliver(KeyEvent key);
  void keepReply(TerminalReply reply);
  void finishString();
  void reset();

  // A terminal that sends more than the program asked for cannot take its
  // memory: the replies kept, and each string's text, are bounded.
  static constexpr std::size_t kMaxReplies = 64;
  static constexpr std::size_t kMaxStringBody = 4096;

  State state_ = State::Ground;
  bool awaitingReplies_ = false;
  bool altPrefixed_ = false;  // ESC ESC [ ...: rxvt-style Alt
  std::string params_;        // parameter and intermediate bytes
  char stringKind_ = 0;       // the string's opener, as TerminalReply::kind
  std::string stringBody_;
  std::vector<TerminalReply> replies_;
  char32_t codePoint_ = 0;
  int utf8Remaining_ = 0;
  char32_t utf8Minimum_ = 0;
  std::deque<KeyEvent> keys_;
};

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/keyboard_buffer.h"
#include "platform/terminal/terminal_reply.h"

// Turns the bytes a terminal sends for keys into PC keys: UTF-8 characters
// into their code-page-866 codes, the escape sequences of the common
// terminals into keys without a character with their PC scan codes. Knows
// no time: a lone Esc and a cut-off sequence stay pending until the caller
// says that their wait has passed.
//
// Whatever the terminal sends of its own (its replies to queries, early or
// late, sequences of keys a PC has no code for) is dropped, never read as
// keys: an Esc ends phases and the program. A reply is known by how it
// begins, which no one types: a control sequence with a private marker, or
// a string (DCS, OSC, APC) whose first bytes are those of a reply. Until
// they are, ESC P, ESC ] and ESC _ are Alt keys waiting for their wait like
// a lone Esc.
class KeyDecoder {
 public:
  // What waits for more bytes: nothing; an Esc or a sequence that may go
  // on, which waits as long as a key's sequence can be held back by the
  // link; or a reply that has begun, which waits for its end as long as
  // bytes keep coming.
  enum class Pending { None, Sequence, Reply };

  // Whether replies are kept for the caller. Ends by itself with the
  // device attributes reply, which every terminal sends and sends last.
  void setAwaitingReplies(bool awaiting) { awaitingReplies_ = awaiting; }
  bool awaitingReplies() const { return awaitingReplies_; }
  // The replies that came while they were awaited, since the last call.
  std::vector<TerminalReply> takeReplies();

  void feed(std::string_view bytes);
  Pending pending() const;
  // No more bytes came in time: a lone Esc becomes the Esc key, an Alt key
  // that might have opened a reply its key, a cut-off sequence or reply is
  // dropped.
  void timeoutExpired();

  bool hasKey() const { return !keys_.empty(); }
  std::size_t queuedKeys() const { return keys_.size(); }
  std::optional<KeyEvent> takeKey() { return keys_.take(); }
  bool breakFirst() const { return keys_.breakFirst(); }

 private:
  enum class State {
    Plain,             // between keys
    AfterEsc,          // ESC seen
    AfterTwoEscs,      // ESC ESC: an Alt-prefixed sequence or Alt-Esc
    Csi,               // ESC [
    LinuxFunctionKey,  // ESC [ [ (Linux console F1..F5)
    Ss3,               // ESC O
    ReplyOpening,      // ESC P, ESC ] or ESC _ and what may begin a reply
    Reply,             // a string reply, until ST or BEL
    EscInReply,        // ESC inside a string reply
    Utf8,
  };

  // One byte, by the state it comes in.
  void read(unsigned char b);
  void readPlain(unsigned char b);
  void readAfterEsc(unsigned char b);
  void readAfterTwoEscs(unsigned char b);
  void readCsi(unsigned char b);
  void readLinuxFunctionKey(unsigned char b);
  void readSs3(unsigned char b);
  void readReplyOpening(unsigned char b);
  void readReply(unsigned char b);
  void readEscInReply(unsigned char b);
  void readUtf8(unsigned char b);
  void readControl(unsigned char b);

  // Ends what was pending; `b` starts afresh.
  void restartWith(unsigned char b);
  void openReply(unsigned char opener, bool afterTwoEscs);
  // The bytes after a string opener turned out to be keys.
  void notAReply();
  void finishCsi(unsigned char final);
  void finishSs3(unsigned char final);
  void finishReply();
  void deliver(KeyEvent key) { keys_.push(key); }
  void keepReply(TerminalReply reply);
  void reset();

  // A terminal that sends more than the program asked for cannot take its
  // memory: the replies kept, and each string's text, are bounded.
  static constexpr std::size_t kMaxReplies = 64;
  static constexpr std::size_t kMaxStringBody = 4096;

  State state_ = State::Plain;
  bool awaitingReplies_ = false;
  bool altPrefixed_ = false;      // ESC ESC [ ...: rxvt-style Alt
  std::string params_;            // parameter and intermediate bytes
  char stringKind_ = 0;           // the string's opener, as TerminalReply::kind
  bool escBeforeString_ = false;  // ESC ESC before the opener
  std::string stringBody_;
  std::vector<TerminalReply> replies_;
  char32_t codePoint_ = 0;
  int utf8Remaining_ = 0;
  char32_t utf8Minimum_ = 0;
  KeyboardBuffer keys_;
};

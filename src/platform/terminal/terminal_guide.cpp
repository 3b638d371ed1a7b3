#include "platform/terminal/terminal_guide.h"

#include <string_view>

#include "console/text_screen.h"
#include "console/utf8.h"
#include "platform/terminal/escape_sequences.h"

namespace {

// Save and restore the cursor with its attributes (DECSC, DECRC).
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
// Light grey on black, as the PC's screen writes its plainest text.
constexpr std::string_view kGuideColours = "\x1b[0;37;40m";

// `text` in at most `cells` cells (one a character: the guide's words and
// the screens' letters are all narrow), an ellipsis where it is cut; no
// control character survives, as a typed word could hold one.
std::string Fitted(std::string_view text, int cells) {
  std::string out;
  int used = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t u = utf8::Next(text, pos);
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) u = U'?';
    if (used == cells - 1 && pos < text.size()) {
      utf8::Append(out, U'…');
      return out;
    }
    utf8::Append(out, u);
    ++used;
  }
  return out;
}

void AppendRow(std::string& out, int row, int columns, std::string_view text) {
  vt::AppendCursorTo(out, 1, row);
  out += kGuideColours;
  out += Fitted(text, columns);
  out += vt::kEraseToLineEnd;
}

}  // namespace

TerminalGuide::TerminalGuide(const GuideWords& words, bool terminalKeepsTitles)
    : words_(words), titles_(terminalKeepsTitles) {}

bool TerminalGuide::update(const ExerciseState& state) {
  if (state.revision != 0 && state.revision == revision_) return false;
  revision_ = state.revision;
  GuideText text = GuideFor(state, words_);
  if (text == text_) return false;
  text_ = std::move(text);
  changed_ = true;
  return true;
}

std::string TerminalGuide::show(int columns, int rows, bool belowFree,
                                bool repaint) {
  std::string out;
  constexpr int kBelow = TextScreen::kRows + 1;
  if (rows >= kBelow) {
    if (titlePushed_) out += farewell();
    if (!belowFree || !(changed_ || repaint)) return out;
    changed_ = false;
    out += kSaveCursor;
    if (rows > kBelow) {
      AppendRow(out, kBelow, columns, text_.step);
      AppendRow(out, kBelow + 1, columns, text_.refusal);
    } else {
      AppendRow(out, kBelow, columns, text_.oneLine());
    }
    out += kRestoreCursor;
    return out;
  }
  const std::string title = Fitted(text_.oneLine(), 1000);
  if (!titles_ || title == titleShown_) return out;
  if (!titlePushed_) {
    out += vt::kPushTitle;
    titlePushed_ = true;
  }
  titleShown_ = title;
  out += "\x1b]2;";
  out += title;
  out += "\x07";
  return out;
}

std::string TerminalGuide::farewell() {
  changed_ = true;
  titleShown_.clear();
  if (!titlePushed_) return {};
  titlePushed_ = false;
  return std::string(vt::kPopTitle);
}

/*
 * Builds the messages users read outside the screens. A saying is run once for each language, its
 * result split into lines headed by the program's name, and the whole returned or put on standard
 * error. Fixed table texts are wrapped as sayings and take the same path, while the other
 * functions make pieces for a saying to use.
 */
#include "platform/desktop/user_message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/utf8.h"
#include "number/digits.h"
#include "words/desktop_words.h"

std::string TwoLanguages(std::string_view program, const Saying& say) {
  std::string out;
  for (const Language language : {Language::kRussian, Language::kEnglish}) {
    const std::string said = say(DesktopWordsFor(language));
    std::string_view text = said;
    // Every line headed by the name, a trailing line end or not.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      out += program;
      out += ": ";
      out += text.substr(0, end);
      out += '\n';
      // The last line had no line end, so substr took all that was left. Going on would wrap end +
      // 1 to 0, remove nothing and loop forever.
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  return out;
}

void TellUser(std::string_view program, const Saying& say) {
  const std::string text = TwoLanguages(program, say);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

namespace {

// Captures which member to read, not its text, so each language's table supplies its own.
Saying FixedWords(Text DesktopWords::*text) {
  return [text](const DesktopWords& words) { return std::string(words.*text); };
}

}  // namespace

std::string TwoLanguages(std::string_view program, Text DesktopWords::*text) {
  return TwoLanguages(program, FixedWords(text));
}

void TellUser(std::string_view program, Text DesktopWords::*text) {
  TellUser(program, FixedWords(text));
}

std::string Fill(const AroundOne& words, std::string_view value) {
  std::string out(words.before);
  out += value;
  out += words.after;
  return out;
}

std::string Fill(const AroundTwo& words, std::string_view first,
                 std::string_view second) {
  std::string out(words.before);
  out += first;
  out += words.between;
  out += second;
  out += words.after;
  return out;
}

std::string Printable(std::string_view name) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t start = at;
    // Next moves `at` past what it decoded, so `bytes` is exactly the source of `u` and the loop
    // advances.
    const char32_t u = utf8::Next(name, at);
    const std::string_view bytes = name.substr(start, at - start);
    const bool malformed = utf8::Malformed(u, bytes);
    // C0, DEL and C1 (U+0080..U+009F, which terminals obey as well).
    const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
    // Doubled so that a backslash and an n in a name stay distinct from an escaped line end.
    if (u == '\\') {
      out += "\\\\";
    } else if (u == '\n') {
      out += "\\n";
    } else if (u == '\t') {
      out += "\\t";
    } else if (malformed || control) {
      // Escaped byte by byte, not by code point: U+009B, stored as C2 9B, gives two \x escapes.
      for (const char c : bytes) {
        out += "\\x";
        AppendHexByte(out, static_cast<unsigned char>(c));
      }
    } else {
      out += bytes;
    }
  }
  return out;
}

std::string ErrorCause(int error, const DesktopWords& words) {
  const ErrorCauses& c = words.causes;
  const auto cause = [&]() -> Text {
    switch (error) {
      case EACCES:
      case EPERM:
        return c.noPermission;
      case EROFS:
        return c.readOnly;
      case ENOSPC:
      case EDQUOT:
        return c.noSpace;
      case ENOENT:
        return c.noFolder;
      case ENOTDIR:
        return c.notFolder;
      case EEXIST:
        return c.exists;
      case EFBIG:
        return c.tooBig;
      default:
        return {};
    }
  }();
  // An errno without words of its own gets the table's general text and its number; strerror
  // speaks only when that text is empty too.
  if (!cause.empty()) return std::string(cause);
  if (!c.other.empty()) return std::string(c.other) + std::to_string(error);
  return std::strerror(error);
}

#include "platform/desktop/user_message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/utf8.h"
#include "number/digits.h"

std::string TwoLanguages(std::string_view program, std::string_view russian,
                         std::string_view english) {
  std::string out;
  for (std::string_view text : {russian, english}) {
    // Every line headed by the name, a trailing line end or not.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      out += program;
      out += ": ";
      out += text.substr(0, end);
      out += '\n';
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  return out;
}

void TellUser(std::string_view program, std::string_view russian,
              std::string_view english) {
  const std::string text = TwoLanguages(program, russian, english);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

std::string Printable(std::string_view name) {
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t start = at;
    const char32_t u = utf8::Next(name, at);
    const std::string_view bytes = name.substr(start, at - start);
    const bool malformed = utf8::Malformed(u, bytes);
    // C0, DEL and C1 (U+0080..U+009F, which terminals obey as well).
    const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
    if (u == '\\') {
      out += "\\\\";
    } else if (u == '\n') {
      out += "\\n";
    } else if (u == '\t') {
      out += "\\t";
    } else if (malformed || control) {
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

std::string ErrorInRussian(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case EROFS:
      return "только для чтения";
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case ENOENT:
      return "папки нет";
    case ENOTDIR:
      return "это не папка";
    case EEXIST:
      return "файл уже есть";
    case EFBIG:
      return "файл больше допустимого размера";
    default:
      return "ошибка " + std::to_string(error);
  }
}

std::string ErrorInEnglish(int error) { return std::strerror(error); }

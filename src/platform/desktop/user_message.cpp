#include "platform/desktop/user_message.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    default:
      return "ошибка " + std::to_string(error);
  }
}

std::string ErrorInEnglish(int error) { return std::strerror(error); }

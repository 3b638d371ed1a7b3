/*
 * Turns word tables into JSON by appending to one string, with each text escaped by JsonString.
 */
#include "words/words_json.h"

#include "number/digits.h"
#include "words/word_list.h"

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // A plain char may be signed: the byte 0xD0 of a Cyrillic letter would then be negative and
    // pass for a control code below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      AppendHexByte(out, u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string WordsJson(const Words& words) {
  std::string out;
  ForEachText(words, [&](std::string_view name, const PlacedText& t) {
    // Only the first entry finds the string empty and opens the object.
    out += (out.empty() ? "{" : ",") + JsonString(name) + ":{";
    if (t.column != 0) {
      out += "\"column\":" + std::to_string(t.column) +
             ",\"row\":" + std::to_string(t.row) + ",";
    }
    out += "\"text\":" + JsonString(t.text) + "}";
  });
  return out + "}";
}

std::string EveryLanguageJson() {
  std::string out;
  for (const Language language : kLanguages) {
    out += (out.empty() ? "{" : ",") + JsonString(LanguageCode(language)) +
           ":" + WordsJson(WordsFor(language));
  }
  return out + "}";
}

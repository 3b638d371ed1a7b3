#pragma once

#include <optional>
#include <string>

#include "console/key_source.h"

// A key as the tables of key translation tests name it: "char 27",
// "scan 72", "break", or "none" for no key.
inline std::string DescribeKey(const std::optional<KeyEvent>& k) {
  if (!k) return "none";
  switch (k->kind) {
    case KeyEvent::Kind::Character:
      return "char " + std::to_string(k->code);
    case KeyEvent::Kind::NoCharacter:
      return "scan " + std::to_string(k->code);
    case KeyEvent::Kind::Break:
      return "break";
  }
  return "?";
}

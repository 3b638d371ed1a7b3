#pragma once

#include "words/text.h"

// The answer to a rejected number, two lines whose places each entry
// gives.
struct EntryErrorWords {
  Text first;
  Text second;
};

#pragma once

#include "words/desktop_words.h"
#include "words/words.h"

// The exercise's own words, as its screens have always shown them.
const Words& RussianWords();
const DesktopWords& RussianDesktopWords();

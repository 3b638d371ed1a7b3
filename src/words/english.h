#pragma once

#include "words/desktop_words.h"
#include "words/words.h"

// The English edition's words.
const Words& EnglishWords();
const DesktopWords& EnglishDesktopWords();

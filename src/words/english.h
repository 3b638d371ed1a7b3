#pragma once

#include "words/words.h"

// The English edition's words.
const Words& EnglishWords();

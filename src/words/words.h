#pragma once

#include "words/guide_words.h"
#include "words/language.h"
#include "words/main_loop_words.h"
#include "words/report_words.h"

// Every word the exercise shows in one language: the screens' texts, the
// plot's labels and the messages, each with the places and blank runs the
// exercise ties to it. The core is handed one of these and holds no word
// of its own. Each section is a struct of its own header; a new section
// is a member here and an entry in every language's table (russian.cpp,
// english.cpp), whose tests then check it as the others.
struct Words {
  Language language;
  MainLoopWords mainLoop;
  GuideWords guide;
  ReportWords report;
};

const Words& WordsFor(Language language);

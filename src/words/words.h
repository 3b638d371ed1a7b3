#pragma once

#include "words/band_gap_words.h"
#include "words/dimension_words.h"
#include "words/entry_error_words.h"
#include "words/guide_words.h"
#include "words/language.h"
#include "words/main_loop_words.h"
#include "words/plot_words.h"
#include "words/report_words.h"
#include "words/table_words.h"
#include "words/temperature_words.h"

// Every word the exercise shows in one language: the screens' texts, the
// plot's labels and the messages, each with the places and blank runs the
// exercise ties to it, and the record's report. The core is handed one of
// these and holds no word of its own. Each section is a struct of its own
// header; a new section is a member here and an entry in every language's
// table (russian.cpp, english.cpp). What the desktop programs say outside
// the screen has a table of its own (desktop_words.h). A section of texts that
// the PC's screens show (in code page 866, within 80 columns) also names them
// in word_list.cpp, whose checks in tests/words then cover it as the others.
struct Words {
  Language language;
  MainLoopWords mainLoop;
  EntryErrorWords entryError;
  TemperatureWords temperatures;
  DimensionWords dimensions;
  TableWords table;
  PlotWords plot;
  BandGapWords bandGap;
  GuideWords guide;
  ReportWords report;
};

const Words& WordsFor(Language language);

#pragma once

#include "words/text.h"

// The temperature series' screen.
struct TemperatureWords {
  PlacedText prompt;
  // The headings of this reading's line and of the previous reading's,
  // and the units over their values.
  PlacedText thisReading;
  PlacedText previousReading;
  PlacedText currentUnit;
  PlacedText voltageUnit;
  PlacedText temperatureUnit;
  PlacedText previousTemperatureUnit;
  PlacedText previousVoltageUnit;
  // The answer to a temperature other than the prescribed one: each line
  // followed at once by that temperature, then cleared by `mismatchRoom`
  // blanks from its column.
  PlacedText mustType;
  PlacedText pressEnterAndType;
  int mismatchRoom;
  // The question whether to go on, and the line after the last reading.
  PlacedText goOnQuestion;
  PlacedText goOnKeys;
  PlacedText seriesDone;
};

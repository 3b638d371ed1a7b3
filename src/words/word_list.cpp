/*
 * Walks the texts of the PC's screens in a fixed order and passes each to the visitor under a
 * typed name. Placed texts go through with their cell, the others with column and row 0. The
 * guide, the report and the numbers that give blank runs are not passed on.
 */
#include "words/word_list.h"

void ForEachText(const Words& words, const TextVisitor& visit) {
  // The names are literals, not derived from the members, so renaming a member leaves its name
  // here as it was. WordsJson uses them as keys, so they have to stay unique.
  const auto placed = [&](std::string_view name, const PlacedText& text) {
    visit(name, text);
  };
  // Cells count from 1, so 0 cannot be mistaken for a place. The PlacedText made here lives only
  // for the call: a visitor may keep its Text but not its address.
  const auto loose = [&](std::string_view name, Text text) {
    visit(name, {0, 0, text});
  };
  const MainLoopWords& m = words.mainLoop;
  placed("mainLoop.currentPrompt", m.currentPrompt);
  loose("mainLoop.anotherRun", m.anotherRun);
  loose("mainLoop.leave", m.leave);

  loose("entryError.first", words.entryError.first);
  loose("entryError.second", words.entryError.second);

  const TemperatureWords& t = words.temperatures;
  placed("temperatures.prompt", t.prompt);
  placed("temperatures.thisReading", t.thisReading);
  placed("temperatures.previousReading", t.previousReading);
  placed("temperatures.currentUnit", t.currentUnit);
  placed("temperatures.voltageUnit", t.voltageUnit);
  placed("temperatures.temperatureUnit", t.temperatureUnit);
  placed("temperatures.previousTemperatureUnit", t.previousTemperatureUnit);
  placed("temperatures.previousVoltageUnit", t.previousVoltageUnit);
  placed("temperatures.mustType", t.mustType);
  placed("temperatures.pressEnterAndType", t.pressEnterAndType);
  placed("temperatures.goOnQuestion", t.goOnQuestion);
  placed("temperatures.goOnKeys", t.goOnKeys);
  placed("temperatures.seriesDone", t.seriesDone);

  placed("dimensions.promptA", words.dimensions.promptA);
  placed("dimensions.promptB", words.dimensions.promptB);
  placed("dimensions.promptL", words.dimensions.promptL);

  loose("table.heading", words.table.heading);
  placed("table.formula", words.table.formula);
  placed("table.toPlot", words.table.toPlot);

  const PlotWords& p = words.plot;
  loose("plot.lnGAxis", p.lnGAxis);
  loose("plot.invTAxis", p.invTAxis);
  loose("plot.toEvaluation", p.toEvaluation);
  loose("plot.cannotOpen", p.cannotOpen);
  loose("plot.notOpen", p.notOpen);

  const BandGapWords& b = words.bandGap;
  placed("bandGap.question", b.question);
  loose("bandGap.wrongKey", b.wrongKey);
  loose("bandGap.ln1Prompt", b.ln1Prompt);
  loose("bandGap.invT1Prompt", b.invT1Prompt);
  loose("bandGap.ln2Prompt", b.ln2Prompt);
  loose("bandGap.invT2Prompt", b.invT2Prompt);
  loose("bandGap.confirm", b.confirm);
  loose("bandGap.formula", b.formula);
  loose("bandGap.result", b.result);
  loose("bandGap.resultUnit", b.resultUnit);
  loose("bandGap.toContinue", b.toContinue);
}

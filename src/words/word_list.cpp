#include "words/word_list.h"

void ForEachPlacedText(const Words& words, const PlacedTextVisitor& f) {
  f("mainLoop.currentPrompt", words.mainLoop.currentPrompt);
  const TemperatureWords& t = words.temperatures;
  f("temperatures.prompt", t.prompt);
  f("temperatures.thisReading", t.thisReading);
  f("temperatures.previousReading", t.previousReading);
  f("temperatures.currentUnit", t.currentUnit);
  f("temperatures.voltageUnit", t.voltageUnit);
  f("temperatures.temperatureUnit", t.temperatureUnit);
  f("temperatures.previousTemperatureUnit", t.previousTemperatureUnit);
  f("temperatures.previousVoltageUnit", t.previousVoltageUnit);
  f("temperatures.mustType", t.mustType);
  f("temperatures.pressEnterAndType", t.pressEnterAndType);
  f("temperatures.goOnQuestion", t.goOnQuestion);
  f("temperatures.goOnKeys", t.goOnKeys);
  f("temperatures.seriesDone", t.seriesDone);
  f("dimensions.promptA", words.dimensions.promptA);
  f("dimensions.promptB", words.dimensions.promptB);
  f("dimensions.promptL", words.dimensions.promptL);
  f("table.formula", words.table.formula);
  f("table.toPlot", words.table.toPlot);
  f("bandGap.question", words.bandGap.question);
}

void ForEachText(const Words& words, const TextVisitor& f) {
  ForEachPlacedText(words, [&](std::string_view name, const PlacedText& t) {
    f(name, t.text);
  });
  f("mainLoop.anotherRun", words.mainLoop.anotherRun);
  f("mainLoop.leave", words.mainLoop.leave);
  f("entryError.first", words.entryError.first);
  f("entryError.second", words.entryError.second);
  f("table.heading", words.table.heading);
  const PlotWords& p = words.plot;
  f("plot.lnGAxis", p.lnGAxis);
  f("plot.invTAxis", p.invTAxis);
  f("plot.toEvaluation", p.toEvaluation);
  f("plot.cannotOpen", p.cannotOpen);
  f("plot.notOpen", p.notOpen);
  const BandGapWords& b = words.bandGap;
  f("bandGap.wrongKey", b.wrongKey);
  f("bandGap.ln1Prompt", b.ln1Prompt);
  f("bandGap.invT1Prompt", b.invT1Prompt);
  f("bandGap.ln2Prompt", b.ln2Prompt);
  f("bandGap.invT2Prompt", b.invT2Prompt);
  f("bandGap.confirm", b.confirm);
  f("bandGap.formula", b.formula);
  f("bandGap.result", b.result);
  f("bandGap.resultUnit", b.resultUnit);
  f("bandGap.toContinue", b.toContinue);
}

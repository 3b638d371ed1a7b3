/*
 * Plays a walk of the scripted student in the headless dialogue, keeps each screen as normalised
 * text, and converts such screens to and from the golden file's form. WalkScreens passes each text
 * screen through NormalScreen, which ends every row it keeps with a line end. ScreensOfGoldenText
 * puts the same line ends back, so screens read from a golden file compare as plain strings with
 * fresh ones.
 */
#include "support/walk_screens.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/dialogue.h"
#include "words/words_json.h"

// For example, "ab  \n\nc\n\n" gives "ab\n\nc\n": the blank row in the middle stays, because it
// holds the place of the rows below it.
std::string NormalScreen(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size() && rows.size() < 25) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string row(text.substr(start, end - start));
    // In a row of blanks alone nothing is found: npos + 1 wraps to 0 and the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
    start = end + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

std::vector<std::string> WalkScreens(const student::Walk& walk,
                                     const Words& words) {
  std::vector<std::string> screens;
  Dialogue d;
  for (const student::Step& step : walk) {
    // The look comes before the typing, so the screen kept is the one the keys answer. The step's
    // own text is not checked here.
    d.expect([&screens](const Dialogue::View& v) {
       if (v.graphics()) {
         screens.emplace_back(kGraphicsScreen);
         return;
       }
       std::string text;
       for (int r = 1; r <= TextScreen::kRows; ++r) text += v.row(r) + "\n";
       screens.push_back(NormalScreen(text));
     }).type(step.keys);
  }
  d.run(words);
  return screens;
}

std::string GoldenText(const student::Walk& walk,
                       const std::vector<std::string>& screens) {
  std::string out;
  // A run that ended early leaves fewer screens than steps; the steps without a screen are left
  // out.
  for (std::size_t i = 0; i < screens.size() && i < walk.size(); ++i) {
    out += "== step " + std::to_string(i + 1) +
           " {\"shows\":" + JsonString(walk[i].shows) +
           ",\"keys\":" + JsonString(walk[i].keys) + "}\n" + screens[i];
  }
  return out;
}

std::vector<std::string> ScreensOfGoldenText(std::string_view golden) {
  std::vector<std::string> screens;
  std::size_t start = 0;
  while (start < golden.size()) {
    std::size_t end = golden.find('\n', start);
    if (end == std::string_view::npos) end = golden.size();
    const std::string_view line = golden.substr(start, end - start);
    if (line.substr(0, 8) == "== step ") {
      // The JSON in the heading is not read, and lines before the first heading are dropped.
      screens.emplace_back();
    } else if (!screens.empty()) {
      screens.back() += std::string(line) + "\n";
    }
    start = end + 1;
  }
  return screens;
}

std::string ReadTestFile(std::string_view name) {
  const char* source = std::getenv("BANDGAP_SOURCE_DIR");
  std::ifstream in(std::string(source != nullptr ? source : ".") + "/tests/" +
                   std::string(name));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The English edition headless: the typical road's screens against their
// golden file, which the real programs' tests hold them to as well, and
// every screen of the roads that meet the exercise's answers free of
// Russian.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/screen_text.h"
#include "support/student.h"
#include "support/walk_screens.h"
#include "words/words.h"

namespace {

const Words& English() { return WordsFor(Language::kEnglish); }

// BANDGAP_UPDATE_GOLDEN=1 writes the file from the program instead, to be
// looked at and committed.
TEST(EnglishEdition, TheTypicalRoadShowsItsGoldenScreens) {
  const student::Walk walk =
      student::TypicalRun(English()) + student::Leave(English());
  const std::vector<std::string> screens = WalkScreens(walk, English());
  ASSERT_EQ(screens.size(), walk.size());
  const char* update = std::getenv("BANDGAP_UPDATE_GOLDEN");
  if (update != nullptr && *update == '1') {
    std::ofstream(std::string(std::getenv("BANDGAP_SOURCE_DIR")) + "/tests/" +
                  std::string(kEnglishTypicalRoad))
        << GoldenText(walk, screens);
  }
  const std::vector<std::string> golden =
      ScreensOfGoldenText(ReadTestFile(kEnglishTypicalRoad));
  ASSERT_EQ(golden.size(), screens.size());
  for (std::size_t i = 0; i < screens.size(); ++i) {
    EXPECT_EQ(screens[i], golden[i]) << "step " << i + 1;
  }
}

// Each key its own step, so that every screen on the way is looked at.
student::Walk KeyByKey(std::string_view keys) {
  student::Walk walk;
  for (const char c : keys) walk.push_back({"", std::string(1, c)});
  return walk;
}

TEST(EnglishEdition, EveryAnswerOfTheExerciseIsEnglish) {
  const std::string series = student::Keys(student::Series(3, English()));
  const struct {
    const char* name;
    std::string keys;
  } roads[] = {
      {"rejected currents", "abc\r \r1e39\r \r5\r"},
      {"a wrong temperature", "5\r30\r \r25\r"},
      {"rejected dimensions and points",
       "5\r" + series +
           "2.72\r \r2.7\r1.2\r11.6\r\x1b\x1bq \ry\r9.7\r \r"
           "9.6\r0.0029\rn0.0029\r \r0.003\ry7.8\r0.003\ry \r"
           "0.0033\ry\x1b\x1b"},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    const std::vector<std::string> screens =
        WalkScreens(KeyByKey(road.keys), English());
    EXPECT_GT(screens.size(), 3u);
    for (const std::string& screen : screens) {
      EXPECT_FALSE(HasCyrillic(screen)) << screen;
    }
  }
}

}  // namespace

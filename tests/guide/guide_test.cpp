// The guide's words at each wait of the program, made from the state the
// program reports there: every phase of the typical road and every kind of
// refusal, driven headless through the whole program.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "control/program.h"
#include "guide/guide_line.h"
#include "support/dialogue.h"
#include "support/screen_text.h"
#include "support/student.h"

namespace {

// Readings 1..n typed from the first temperature prompt on, with Enter at
// each continue question between them.
std::string Readings(int n) {
  // The first two temperatures follow each other directly, and the continue question is asked from
  // the second reading on. So an extra Enter goes before the third and each later one. The keys
  // end with the Enter of the last temperature, which leaves the program at the question after it,
  // or for n = 12 at the message that all are taken.
  std::string keys;
  for (int k = 1; k <= n; ++k) {
    if (k > 2) keys += "\r";
    keys += student::Temperature(k) + "\r";
  }
  return keys;
}

// The state the program reports at its first wait after `keys`.
ExerciseState StateAfter(const std::string& keys) {
  ExerciseState seen;
  Dialogue d;
  // The state is copied while the program waits, so it can be returned after the dialogue and the
  // program's own state are gone.
  d.type(keys).expect([&](const Dialogue::View& v) { seen = *v.state; });
  d.run();
  // If the program never reached the wait, the copy would still hold its default value and the
  // guide would be made from a state nobody reported. This failure tells the two apart.
  EXPECT_TRUE(d.scriptFinished()) << "the keys ran out before the wait";
  return seen;
}

// Key sequences that each extend the one before and stop at the wait they are named for. This one
// gives the current and all twelve readings, then two keys: one for the message that the readings
// are complete and one for the wait after it. Within a file such constants are set up in the order
// they are written, so they must stay above the table that uses them.
const std::string kToDimensions = "5\r" + Readings(12) + "\r\r";
// The nominal sizes a, b and l, each within its tolerance.
const std::string kToTable = kToDimensions + "2.7\r1.2\r11.6\r";
// Esc leaves the table for the plot, Esc again leaves the plot for the question, and y with Enter
// accepts the evaluation. The letter y is no hex digit, so it ends the escape before it; a letter
// from a to f there would be taken into the number.
const std::string kToPoints = kToTable + "\x1b\x1by\r";
// 9.6 lies within the range for ln1, from 7.6635 to 9.6630, so the program goes on to ask for
// 1/T1.
const std::string kToInvT1 = kToPoints + "9.6\r";

// One wait of the program: the keys that lead to it from the start, and the two texts expected
// there. An empty refusal means that no refusal may be shown.
struct Case {
  const char* name;
  std::string keys;
  std::string_view step;
  std::string_view refusal;
};

// A refused entry is shown in two stages. Right after its Enter the program waits at the message,
// and the guide adds that any key leads back to the entry; a trailing space in the keys is that
// key, after which the reason stays without the addition. Once an entry is accepted the reason is
// gone. For the result, the slope is (9.6 - 7.8) / (0.0033 - 0.0029) = 4500, and twice the
// Boltzmann constant, about 8.62e-5 eV/K, times 4500 gives the 0.7758 shown.
const Case kCases[] = {
    {"current", "",
     "Ток I в mA (предложено от 3 до 10): введите число и нажмите Enter", ""},
    {"current not a number", "abc\r",
     "Ток I в mA (предложено от 3 до 10): введите число и нажмите Enter",
     "Не принято: «abc» — не число. Любая клавиша — ввести снова."},
    {"current with a comma, after the key", "5,5\r ",
     "Ток I в mA (предложено от 3 до 10): введите число и нажмите Enter",
     "Не принято: дробная часть отделяется точкой: 5.5."},
    {"current that cannot be measured", "0\r",
     "Ток I в mA (предложено от 3 до 10): введите число и нажмите Enter",
     "Не принято: при таком токе напряжения не вычислить. Любая клавиша — "
     "ввести снова."},
    {"first temperature", "5\r",
     "Показание 1 из 12: введите температуру 25 °C и нажмите Enter", ""},
    {"temperature out of order", "5\r25\r35\r",
     "Показание 2 из 12: введите температуру 30 °C и нажмите Enter",
     "Не принято: ожидалось 30 — температуры вводятся по порядку, через 5 °C. "
     "Любая клавиша — ввести снова."},
    {"temperature out of range, after the key", "5\r90\r ",
     "Показание 1 из 12: введите температуру 25 °C и нажмите Enter",
     "Не принято: температуры — от 25 до 80 °C по порядку; сейчас 25."},
    {"temperature with a comma", "5\r25,0\r",
     "Показание 1 из 12: введите температуру 25 °C и нажмите Enter",
     "Не принято: дробная часть отделяется точкой: 25.0. Любая клавиша — "
     "ввести снова."},
    {"continue question", "5\r" + Readings(2),
     "Показаний: 2 из 12. Enter — следующее (35 °C), Esc — закончить измерения",
     ""},
    {"refusal forgotten once accepted", "5\r25\r35\r 30\r",
     "Показаний: 2 из 12. Enter — следующее (35 °C), Esc — закончить измерения",
     ""},
    {"twelve readings", "5\r" + Readings(12),
     "Все 12 показаний сняты. Нажмите Enter", ""},
    {"twelve readings, one key left", "5\r" + Readings(12) + "\r",
     "Ещё одна клавиша — к размерам образца", ""},
    {"dimension a", kToDimensions,
     "Размер a образца, номинал 2.7 mm ± 0.01: введите его и нажмите Enter",
     ""},
    {"dimension off its tolerance", kToDimensions + "2.72\r",
     "Размер a образца, номинал 2.7 mm ± 0.01: введите его и нажмите Enter",
     "Не принято: a должно отличаться от 2.7 не больше чем на 0.01 mm. Любая "
     "клавиша — ввести снова."},
    {"dimension with a comma", kToDimensions + "2.7\r1,2\r",
     "Размер b образца, номинал 1.2 mm ± 0.01: введите его и нажмите Enter",
     "Не принято: дробная часть отделяется точкой: 1.2. Любая клавиша — ввести "
     "снова."},
    {"dimension l", kToDimensions + "2.7\r1.2\r",
     "Размер l образца, номинал 11.6 mm ± 0.01: введите его и нажмите Enter",
     ""},
    {"table", kToTable,
     "Таблица результатов. Esc — график (другие клавиши не действуют)", ""},
    {"table after a key that changes nothing", kToTable + "\r",
     "Таблица результатов. Esc — график (другие клавиши не действуют)", ""},
    {"plot", kToTable + "\x1b",
     "График ln G от 1/T: прочтите на нём две точки. Esc — к расчёту Eg", ""},
    {"evaluation question", kToTable + "\x1b\x1b",
     "Рассчитать ширину запрещённой зоны? y и Enter — да, n и Enter — нет", ""},
    {"evaluation answer neither y nor n", kToTable + "\x1b\x1bq\r",
     "Рассчитать ширину запрещённой зоны? y и Enter — да, n и Enter — нет",
     "Не принято: ответ — буква y или n. Любая клавиша — ввести снова."},
    {"ln1", kToPoints,
     "ln1: от 7.6635 до 9.6630 — введите значение с графика и нажмите Enter",
     ""},
    {"ln1 out of range", kToPoints + "9.6631\r",
     "ln1: от 7.6635 до 9.6630 — введите значение с графика и нажмите Enter",
     "Не принято: ln1 должно быть от 7.6635 до 9.6630. Любая клавиша — ввести "
     "снова."},
    {"ln1 not a number, after both messages", kToPoints + "x\r  ",
     "ln1: от 7.6635 до 9.6630 — введите значение с графика и нажмите Enter",
     "Не принято: «x» — не число."},
    {"1/T1 after the highest ln1 the guide names", kToPoints + "9.6630\r",
     "1/T1: от 0.0028 до 0.0034 — введите значение с графика и нажмите Enter",
     ""},
    {"1/T1 confirmation", kToInvT1 + "0.0029\r",
     "1/T1 = 0.0029? Y — да, другая клавиша — ввести заново", ""},
    {"1/T1 typed again", kToInvT1 + "0.0029\rn",
     "1/T1 заново: от 0.0028 до 0.0034, на этот раз без подтверждения", ""},
    {"1/T1 refused after its confirmation", kToInvT1 + "0.0035\ry",
     "1/T1: от 0.0028 до 0.0034 — введите значение с графика и нажмите Enter",
     "Не принято: 1/T1 должно быть от 0.0028 до 0.0034. Любая клавиша — ввести "
     "снова."},
    {"1/T2 equal to 1/T1", kToInvT1 + "0.0029\ry7.8\r0.0029\ry",
     "1/T2: от 0.0028 до 0.0034 — введите значение с графика и нажмите Enter",
     "Не принято: 1/T2 должно отличаться от 1/T1. Любая клавиша — ввести "
     "снова."},
    {"result", kToInvT1 + "0.0029\ry7.8\r0.0033\ry",
     "Eg = 0.7758 эВ. Esc — дальше", ""},
    {"repeat question", kToInvT1 + "0.0029\ry7.8\r0.0033\ry\x1b",
     "Enter — новый опыт с другим током I, Esc — выход из программы", ""},
};

TEST(Guide, SaysWhatEachWaitAsksAndWhyAnEntryWasRefused) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case drives a new run of the program from its first prompt, so the cases do not depend
    // on each other or on their order.
    const GuideText guide =
        GuideFor(StateAfter(c.keys), WordsFor(Language::kRussian).guide);
    EXPECT_EQ(guide.step, c.step);
    EXPECT_EQ(guide.refusal, c.refusal);
  }
}

// Every wait of the typical road and of every refusal above has a sentence
// in each language, with each placeholder filled.
TEST(Guide, EveryStateHasItsWordsInEachLanguage) {
  for (const GuideWords* words : {&WordsFor(Language::kRussian).guide,
                                  &WordsFor(Language::kEnglish).guide}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      const GuideText guide = GuideFor(StateAfter(c.keys), *words);
      EXPECT_FALSE(guide.step.empty());
      // Only the presence of a refusal is compared, since the table holds the Russian wording
      // alone.
      EXPECT_EQ(guide.refusal.empty(), c.refusal.empty());
      // The address tells which language is being tested. In the English one a Cyrillic letter
      // would mean a text left untranslated; the entries the guide quotes, such as "abc" and "x",
      // contain none.
      if (words == &WordsFor(Language::kEnglish).guide) {
        EXPECT_FALSE(HasCyrillic(guide.oneLine())) << guide.oneLine();
      }
      // An opening brace left in the line marks a placeholder that was not filled; none of the
      // typed keys contains one.
      EXPECT_EQ(guide.oneLine().find('{'), std::string::npos)
          << guide.oneLine();
    }
  }
  // 9.7 is above the upper bound of 9.6630 and is refused. On one line the refusal comes first and
  // the step after it, with a dot between them.
  const GuideText english = GuideFor(StateAfter(kToPoints + "9.7\r"),
                                     WordsFor(Language::kEnglish).guide);
  EXPECT_EQ(english.oneLine(),
            "Not accepted: ln1 must be from 7.6635 to 9.6630. Any key — type "
            "it again. · ln1: from 7.6635 to 9.6630 — type the value read off "
            "the plot and press Enter");
}

// The state is reported at every key wait, the ones that change nothing on
// the screen included.
TEST(Guide, EveryKeyWaitIsReported) {
  int reported = 0;
  // Stands in for the presenter and only counts the reports. It keeps a reference to the counter
  // outside, which has to outlive it.
  struct Counter : StatePresenter {
    int& count;
    explicit Counter(int& c) : count(c) {}
    void presentState(const ExerciseState&) override { ++count; }
  } counter(reported);
  Dialogue d;
  // A full run with the keys that leave the program, so it comes to its own end and returns 0.
  d.follow(student::TypicalRun() + student::Leave());
  ASSERT_EQ(
      RunProgram(d, d, d, NoRecord(), WordsFor(kDefaultLanguage), counter), 0);
  // Equality works both ways: a key wait without a report makes the count too small, and a report
  // without a wait makes it too large.
  EXPECT_EQ(reported, d.reads());
}

}  // namespace

/*
 * Builds the scripted walks by concatenation: small functions give one step or a few, Series
 * strings the readings together, and each longer walk extends a shorter one by the stretch that
 * follows. The texts are looked for on the screen, so they must match the program's wording to the
 * letter.
 */
#include "support/student.h"

namespace student {

namespace {

const std::string kEscKey(1, kEsc);

}  // namespace

Walk operator+(Walk first, const Walk& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string Keys(const Walk& walk) {
  std::string keys;
  for (const Step& step : walk) keys += step.keys;
  return keys;
}

std::string Temperature(int k) { return std::to_string(20 + 5 * k); }

Walk Current(std::string_view typed) {
  return {{"Введите значение I", std::string(typed) + "\r"}};
}

Walk Reading(int k) { return {{"введите температуру", Temperature(k) + "\r"}}; }

Walk AfterReading(int k, int n) {
  if (k == 1) return {};
  // Tested before k == n, so a series of twelve ends with two Enters and not with Esc.
  if (k == 12) return {{"для продолжения работы нажмите Enter", "\r\r"}};
  return {{"продолжить ввод", k == n ? kEscKey : "\r"}};
}

Walk Series(int n) {
  Walk walk;
  // Series(3) gives reading 1, reading 2, Enter, reading 3, Esc.
  for (int k = 1; k <= n; ++k) walk = walk + Reading(k) + AfterReading(k, n);
  return walk;
}

Walk NominalDimensions() {
  // Only the prompt for a is waited for; all three numbers are typed at once.
  return {{"Введите значение \"a\"", "2.7\r1.2\r11.6\r"}};
}

Walk PastTheTable() { return {{"для вывода графика нажмите ESC", kEscKey}}; }

Walk PastThePlot() {
  return {{"для расчета ширины запрещенной зоны нажмите Esc", kEscKey}};
}

Walk NoEvaluation() { return {{"рассчитывать ширину", "n\r"}}; }

Walk TypicalEvaluation() {
  // The confirmations are a bare Y without Enter. The last step waits for the computed result, so
  // a different Eg leaves the walk unfinished.
  return {{"рассчитывать ширину", "y\r"},
          {"Введите значение ln1", "9.6\r"},
          {"Введите значение 1/T1", "0.0029\r"},
          {"если вы уверены", "Y"},
          {"Введите значение ln2", "7.8\r"},
          {"Введите значение 1/T2", "0.0033\r"},
          {"если вы уверены", "Y"},
          {"Eg=  0.7758эВ", kEscKey}};
}

Walk Leave() {
  return {{"для работы с другим значением тока I нажмите Enter", kEscKey}};
}

Walk ToTheTable(std::string_view current, int readings) {
  return Current(current) + Series(readings) + NominalDimensions();
}

Walk ToThePlot(std::string_view current, int readings) {
  return ToTheTable(current, readings) + PastTheTable();
}

Walk ToTheEvaluationQuestion(std::string_view current, int readings) {
  return ToThePlot(current, readings) + PastThePlot();
}

Walk ToTheRepeatQuestion(std::string_view current, int readings) {
  return ToTheEvaluationQuestion(current, readings) + NoEvaluation();
}

Walk TypicalRun() {
  return ToTheEvaluationQuestion("5", 12) + TypicalEvaluation();
}

}  // namespace student

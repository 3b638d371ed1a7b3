// The road a student takes through one whole run: I = 5, all twelve
// readings, the nominal dimensions, the plot, two points and Eg.

#include <gtest/gtest.h>

#include <string>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

using road::kEsc;

// One script covers the whole program. Each check runs when the keys before it are used up and the
// program waits again, so a missing or an extra wait shifts every later check to the wrong screen.
TEST(TypicalRoad, FromTheCurrentToTheEnd) {
  Dialogue d;
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.colourAt(3, 2), 3);
   }).type("5\r");

  // The header of the readings screen, the first prompt.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(1), "    введите температуру в °C в диапазоне от 25 до 80")
         << v.dump();
     EXPECT_EQ(v.colourAt(5, 1), 15);
     EXPECT_EQ(v.row(7),
               "              текущие значения                   "
               "предыдущие значения");
     EXPECT_EQ(v.colourAt(15, 7), 10);
     EXPECT_EQ(v.colourAt(50, 7), 10);
     EXPECT_EQ(v.row(9),
               "    mA             V              °C             "
               "°C             V");
     EXPECT_EQ(v.colourAt(5, 9), 14);
     EXPECT_EQ(v.colourAt(65, 9), 14);
     EXPECT_EQ(v.cursorRow(), 2);
   }).type("25\r");

  d.expect([](const Dialogue::View& v) {
     // The values start at columns 5, 20 and 35. The voltage is 5 * 3.58 / 2.12904 = 8.4075, shown
     // as 8.41. Nothing follows 25.00 because there is no previous reading yet.
     EXPECT_EQ(v.row(10), "    5.00           8.41           25.00")
         << v.dump();
     EXPECT_EQ(v.colourAt(20, 10), 15);
     EXPECT_EQ(v.row(2), "");   // the echo is cleared
     EXPECT_EQ(v.row(18), "");  // no continue question after reading 1
   }).type("30\r");

  d.expect([](const Dialogue::View& v) {
     // Reading 2 overwrites the current values on row 10, and reading 1 moves to columns 50 and 65
     // of the same row.
     EXPECT_EQ(v.row(10),
               "    5.00           6.80           30.00          25.00"
               "          8.41")
         << v.dump();
     EXPECT_EQ(v.row(18), "     продолжить ввод значений температуры");
     EXPECT_EQ(v.row(19), "     нет -Esc ;да-Enter");
     EXPECT_EQ(v.colourAt(6, 18), 10);
     EXPECT_EQ(v.colourAt(50, 10), 15);
   }).key('\r');

  // Readings 3 to 11 have no checks of their own, so their keys queue up in the step above; the
  // space after each answers the question whether to go on. Reading 12 is typed separately because
  // no such question follows it.
  for (int k = 3; k <= 11; ++k) d.type(student::Temperature(k) + "\r").key(' ');
  d.type("80\r");

  // After the twelfth reading: readings 1..11 listed on rows 10..20.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(21), "     для продолжения работы нажмите Enter")
         << v.dump();
     EXPECT_EQ(v.colourAt(6, 21), 9);
     // The 35 cells from column 5 end at column 39, before the listed readings on the same row,
     // which the loop checks.
     EXPECT_EQ(v.at(5, 10, 35), "5.00           1.14           80.00");
     for (int j = 1; j <= 11; ++j) {
       SCOPED_TRACE(j);
       // For j = 11 this expects 75.00 and 1.33 on row 20, the last row above the message on row
       // 21.
       EXPECT_EQ(v.at(50, j + 9, 20),
                 student::Temperature(j) + ".00          " +
                     std::string(road::kVoltagesAt5mA[j - 1]) + " ");
     }
   })
      .key('\r')
      .key('\r');

  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(1), "");
     EXPECT_EQ(v.row(3), "     Введите значение \"a\" в mm:   \"2.7\"")
         << v.dump();
     EXPECT_EQ(v.colourAt(6, 3), 9);
     EXPECT_EQ(v.cursorRow(), 4);
   }).type("2.7\r");
  d.expect([](const Dialogue::View& v) {
     // Prompts stand on rows 3, 5 and 7 with each answer echoed on the row below, so accepted
     // entries remain visible while the next one is typed.
     EXPECT_EQ(v.row(4), "2.7");  // an accepted entry's echo stays
     EXPECT_EQ(v.row(5), "     Введите значение \"b\" в mm:   \"1.2\"");
   }).type("1.2\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(7), "     Введите значение \"l\" в mm:    \"11.6\"");
   }).type("11.6\r");

  d.expect([](const Dialogue::View& v) {
     const std::string stars(71, '*');
     EXPECT_EQ(v.row(1), stars) << v.dump();
     EXPECT_EQ(v.row(2),
               "*ТЕМПЕРАТУРА,°С * G,1/Om*m *ТЕМПЕРАТУРА,K *ЗНАЧЕНИЕ 1/T "
               "* ЗНАЧЕНИЕ LNG*");
     EXPECT_EQ(v.row(3), stars);
     EXPECT_EQ(v.colourAt(1, 2), 7);
     // Row 4 for 25 degrees, worked through: U = 8.40755, so G = 5 * 11.6 / (2.7 * 1.2 * 8.40755)
     // * 1000 = 2129.19, and its logarithm is 7.6635. The unrounded voltage is used, not the 8.41
     // shown.
     for (int j = 1; j <= 12; ++j) {
       EXPECT_EQ(v.row(j + 3), road::kTableRows[j - 1]) << j;
     }
     EXPECT_EQ(v.colourAt(1, 4), 7);
     EXPECT_EQ(v.row(16), "");
     EXPECT_EQ(v.row(18), "         G=I*l/a*b*U");
     EXPECT_EQ(v.row(20), "         для вывода графика нажмите ESC");
     EXPECT_EQ(v.colourAt(10, 20), 9);
     EXPECT_EQ(v.cursorRow(), 21);
     EXPECT_EQ(v.cursorColumn(), 1);
   })
      .key('x')
      .key(kEsc);  // keys other than Esc are ignored

  // Graphics are up only if the x before Esc was ignored. Had x opened the plot, the Esc would
  // already have closed it.
  d.expect([](const Dialogue::View& v) {
     EXPECT_TRUE(v.graphics());
   }).key(kEsc);

  d.expect([](const Dialogue::View& v) {
     EXPECT_FALSE(v.graphics());
     EXPECT_EQ(v.row(5),
               "    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?")
         << v.dump();
     EXPECT_EQ(v.colourAt(5, 5), 10);
     // These rows held borders, table lines or the cursor before the plot, so blanks here show
     // that the old table does not come back.
     for (int r : {1, 4, 6, 21, 22}) EXPECT_EQ(v.row(r), "") << r;
   }).type("y\r");

  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), "  Введите значение ln1") << v.dump();
     EXPECT_EQ(v.colourAt(3, 2), 10);
     EXPECT_EQ(v.row(5), "");  // the screen was cleared
     EXPECT_EQ(v.cursorRow(), 3);
   }).type("9.6\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(4), "  Введите значение 1/T1") << v.dump();
   }).type("0.0029\r");
  // The confirmation replaces the 1/T1 prompt on row 4, and the number stays on row 5 to be
  // checked. A single key answers, without Enter; both Y and y are tried in this run.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(4), " если вы уверены в набранном числе ДА-Y,Нет-N")
         << v.dump();
     EXPECT_EQ(v.row(5), "0.0029");
   }).key('Y');
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(6), "  Введите значение ln2") << v.dump();
   }).type("7.8\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(8), "  Введите значение 1/T2") << v.dump();
   })
      .type("0.0033\r")
      .key('y');

  // Eg = (9.6 - 7.8) * 0.0001724 / (0.0033 - 0.0029) = 0.7758.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(9), "0.0033");
     EXPECT_EQ(v.row(10), " Eg=2*8.62*0.00001*(ln1-ln2)/(1/T2-1/T1)")
         << v.dump();
     EXPECT_EQ(v.colourAt(2, 10), 11);
     EXPECT_EQ(v.row(11), "");
     // Eg takes 8 cells with 4 decimals, hence the two blanks before 0.7758.
     EXPECT_EQ(v.row(12), "ширина запрещенной зоны Eg=  0.7758эВ");
     EXPECT_EQ(v.colourAt(1, 12), 11);
     EXPECT_EQ(v.row(13), "");
     EXPECT_EQ(v.row(14), "для продолжения работы нажмите ESC");
     EXPECT_EQ(v.colourAt(1, 14), 10);
   })
      .key(' ')
      .key(kEsc);

  // This question is reached only if the space on the result screen was ignored. Otherwise the Esc
  // after it would have answered the question and ended the program.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(1), "для работы с другим значением тока I нажмите Enter");
   }).key(kEsc);

  // Esc at the question gives exit code 0, unlike the 255 of a run whose script simply runs out.
  EXPECT_TRUE(RunsToTheEnd(d, 0));
}

}  // namespace

// The guide of the real bandgap in tmux: on the row below the screen where
// the terminal is taller than 25 rows, in the terminal's title otherwise,
// and the title given back at the end.

#include <gtest/gtest.h>

#include <string>

#include "terminal/tmux_program.h"

#ifndef BANDGAP_EXECUTABLE
#error "BANDGAP_EXECUTABLE must name the program under test"
#endif

namespace {

const std::string kProgram = Quote(BANDGAP_EXECUTABLE);

// The guide after 35 typed for the second reading, as one line.
const std::string kRefused =
    "Не принято: ожидалось 30 — температуры вводятся по порядку, через 5 °C. "
    "Любая клавиша — ввести снова. · Показание 2 из 12: введите температуру "
    "30 °C и нажмите Enter";

// The first `n` characters of UTF-8 `text`.
std::string ToCharacters(const std::string& text, int n) {
  std::size_t end = 0;
  for (int i = 0; i < n && end < text.size(); ++i) {
    do {
      ++end;
    } while (end < text.size() && (text[end] & 0xC0) == 0x80);
  }
  return text.substr(0, end);
}

TEST(TerminalGuide, BelowTheScreenOrInTheTitleAndTheTitleGivenBack) {
  const struct {
    int rows;
    const char* options;
    std::string row26;  // the rows below the screen
    std::string row27;
    bool titled;  // the guide in the title while the program runs
  } cases[] = {
      // One row below: the line cut at the terminal's width, 79 characters
      // and an ellipsis.
      {26, "", ToCharacters(kRefused, 79) + "…", "", false},
      // Two rows below: the step, then why the entry was refused.
      {27, "", "Показание 2 из 12: введите температуру 30 °C и нажмите Enter",
       ToCharacters("Не принято: ожидалось 30 — температуры вводятся по "
                    "порядку, через 5 °C. Любая клавиша — ввести снова.",
                    79) +
           "…",
       false},
      {25, "", "", "", true},
      {25, " --no-guide", "", "", false},
      {27, " --no-guide", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows" + c.options);
    Tmux t(80, c.rows, kProgram + c.options);
    // tmux's own title of a pane: the host's name.
    const std::string ownTitle = t.format("#{host}");
    ASSERT_TRUE(t.waitForText("Введите значение I")) << t.screen();
    t.text("5\r25\r35\r");
    ASSERT_TRUE(t.waitForText("необходимо ввести число")) << t.screen();
    const std::string title = c.titled ? kRefused : ownTitle;
    EXPECT_TRUE(t.waitFor([&](const std::string&) {
      return t.row(26) == c.row26 && t.row(27) == c.row27 &&
             t.format("#{pane_title}") == title;
    })) << t.screen()
        << t.format("#{pane_title}");
    t.keys("C-c");
    ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
    EXPECT_EQ(t.format("#{pane_title}"), ownTitle);
  }
}

}  // namespace

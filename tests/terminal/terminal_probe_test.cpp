/*
 * Plays scripted terminal replies and environment variables through a fake channel and checks
 * which picture mode, scale, cell style and colour depth come out. A test fills the channel's
 * environment, window size and reply text first, because probing writes the queries and consumes
 * the replies in one go. The resulting abilities then go to the layout choice together with the
 * window size and a 640 by 480 surface. The channel also records what was written and how many
 * keys turned up among the replies, so the tests can check both the questions asked and that typed
 * input survives. The last test skips the probe and sets the abilities by hand.
 */
#include "platform/terminal/graphics_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "terminal/graphics_fake_channel.h"

namespace {

// Attribute 4 in a device attributes reply announces sixel; the other reply below lacks it, so the
// pair separates sixel terminals from plain ones.
const char* kXtermDa = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
const char* kPlainDa = "\x1b[?62;22c";
// The id 31 is the one the graphics query carries, which ties this answer to that question.
const char* kKittyOk = "\x1b_Gi=31;OK\x1b\\";

// Runs the probe and the choice in one step; tests that also need the probe's own answers call the
// two separately.
GraphicsLayout Detect(FakeChannel& ch) {
  return ChooseLayout(ch.probe().graphics(), ch.size(), 640, 480);
}

}  // namespace

TEST(DetectTest, RepliesAndWindowSizeChooseTheMode) {
  // The scale is the largest whole factor that fits both ways: 1300 by 970 holds 640 by 480 twice,
  // since 1280 and 960 fit. A sixel limit of 1000 by 1000 brings that down to 1, and a limit of
  // 600 by 400 cannot hold even one copy, so symbols are used. A width of 639 fails by a single
  // pixel. The CSI 4 report gives height before width, so 960;1280 yields scale 2.
  struct Case {
    const char* name;
    std::string reply;
    TerminalChannel::Size size;
    GraphicsMode mode;
    int scale;
  };
  const Case cases[] = {
      {"sixel in the DA", kXtermDa, {80, 24, 800, 600}, GraphicsMode::Sixel, 1},
      {"sixel, twice the size",
       kXtermDa,
       {160, 48, 1300, 970},
       GraphicsMode::Sixel,
       2},
      {"sixel capped by its size limit",
       std::string("\x1b[?2;0;1000;1000S") + kXtermDa,
       {160, 48, 1300, 970},
       GraphicsMode::Sixel,
       1},
      {"sixel limit below the surface",
       std::string("\x1b[?2;0;600;400S") + kXtermDa,
       {160, 48, 1300, 970},
       GraphicsMode::Symbols,
       1},
      {"kitty answers OK",
       std::string(kKittyOk) + kPlainDa,
       {240, 60, 1920, 1080},
       GraphicsMode::Kitty,
       2},
      {"kitty preferred over sixel",
       std::string(kKittyOk) + kXtermDa,
       {80, 24, 700, 500},
       GraphicsMode::Kitty,
       1},
      {"a kitty error is no kitty",
       std::string("\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\") + kPlainDa,
       {80, 24, 800, 600},
       GraphicsMode::Symbols,
       1},
      {"DA without sixel",
       kPlainDa,
       {80, 24, 800, 600},
       GraphicsMode::Symbols,
       1},
      {"window too small",
       kXtermDa,
       {80, 24, 639, 600},
       GraphicsMode::Symbols,
       1},
      {"pixel size from CSI 14 t",
       std::string("\x1b[4;960;1280t") + kXtermDa,
       {80, 24, 0, 0},
       GraphicsMode::Sixel,
       2},
      {"pixel size unknown",
       kXtermDa,
       {80, 24, 0, 0},
       GraphicsMode::Symbols,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeChannel ch;
    ch.env["TERM"] = "xterm";
    ch.sizeNow = c.size;
    ch.reply = c.reply;
    const GraphicsLayout layout = Detect(ch);
    EXPECT_EQ(layout.mode, c.mode);
    // Symbols are drawn in cells, so the pixel scale is not compared for them.
    if (c.mode != GraphicsMode::Symbols) {
      EXPECT_EQ(layout.scale, c.scale);
    }
    ASSERT_EQ(ch.writes.size(), 1u) << "all queries in one write";
    const std::string& q = ch.writes[0];
    EXPECT_NE(q.find("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"),
              std::string::npos);
    // The last seven bytes are four for the keyboard query and three for the device attributes
    // query. The latter must come last, because its reply marks the end of the answers.
    EXPECT_EQ(q.substr(q.size() - 7), "\x1b[?u\x1b[c")
        << "the keyboard's query, then the DA closes the queries";
    // The pixel size is asked for just when the window size came without one.
    EXPECT_EQ(q.find("\x1b[14t") != std::string::npos, c.size.pixelWidth == 0);
    EXPECT_EQ(ch.keysAmongReplies, 0u) << "replies are not keys";
  }
}

// With no reply and a TERM that names no picture terminal, the layout falls back to Braille cells
// filling the whole 80 by 24 window, although the pixel size would fit a picture.
TEST(DetectTest, SilentTerminalGivesSymbols) {
  FakeChannel ch;
  ch.env["TERM"] = "xterm-256color";
  ch.sizeNow = {80, 24, 800, 600};
  const GraphicsLayout layout = Detect(ch);
  EXPECT_EQ(layout.mode, GraphicsMode::Symbols);
  EXPECT_EQ(layout.symbols.style, SymbolStyle::Braille);
  EXPECT_EQ(layout.symbols.columns, 80);
  EXPECT_EQ(layout.symbols.rows, 24);
}

TEST(DetectTest, EnvironmentNamesTheTerminalOnlyWhenItDoesNotAnswer) {
  struct Case {
    const char* var;
    const char* value;
    std::string reply;
    GraphicsMode mode;
  };
  const Case cases[] = {
      {"KITTY_WINDOW_ID", "1", "", GraphicsMode::Kitty},
      {"TERM_PROGRAM", "WezTerm", "", GraphicsMode::Kitty},
      {"TERM", "foot", "", GraphicsMode::Sixel},
      {"KONSOLE_VERSION", "230401", "", GraphicsMode::Sixel},
      // An answer that says no outweighs the name.
      {"KITTY_WINDOW_ID", "1", kPlainDa, GraphicsMode::Symbols},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.var) + "=" + c.value);
    FakeChannel ch;
    ch.env["TERM"] = "xterm";
    ch.env[c.var] = c.value;
    // Large enough for the 640 by 480 surface, so a Symbols result comes from the reply and not
    // from lack of room.
    ch.sizeNow = {100, 30, 1000, 700};
    ch.reply = c.reply;
    EXPECT_EQ(Detect(ch).mode, c.mode);
  }
}

TEST(DetectTest, MultiplexersAreAskedOnlyTheKeyboardTheLinuxConsoleNothing) {
  struct Case {
    const char* var;
    const char* value;
    SymbolStyle style;
  };
  const Case cases[] = {
      {"TMUX", "/tmp/tmux-0/default,1,0", SymbolStyle::Braille},
      {"STY", "123.pts-0.host", SymbolStyle::Braille},
      {"TERM", "screen-256color", SymbolStyle::Braille},
      {"TERM", "tmux-256color", SymbolStyle::Braille},
      {"TERM", "linux", SymbolStyle::Blocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.var) + "=" + c.value);
    FakeChannel ch;
    // Set before the case's own variable, so a case that names TERM replaces this value while the
    // kitty window id stays in place.
    ch.env["TERM"] = "xterm-kitty";
    ch.env["KITTY_WINDOW_ID"] = "1";  // the terminal outside a multiplexer
    ch.env[c.var] = c.value;
    ch.sizeNow = {80, 24, 1920, 1080};
    // Replies offering both kitty and sixel are ready, so a probe that trusted them here would not
    // end in Symbols.
    ch.reply = std::string(kKittyOk) + kXtermDa;
    const GraphicsLayout layout = Detect(ch);
    EXPECT_EQ(layout.mode, GraphicsMode::Symbols);
    EXPECT_EQ(layout.symbols.style, c.style);
    EXPECT_EQ(layout.symbols.boldBright, c.style == SymbolStyle::Blocks);
    // Compares everything written, so a stray graphics query to a multiplexer, or a single byte to
    // the Linux console, fails the test.
    EXPECT_EQ(ch.allWritten(),
              c.style == SymbolStyle::Blocks ? "" : "\x1b[?u\x1b[c");
  }
}

TEST(DetectTest, KeysTypedAmongTheRepliesStayKeys) {
  FakeChannel ch;
  ch.env["TERM"] = "xterm";
  ch.sizeNow = {80, 24, 800, 600};
  // A key before, an arrow key between the replies, and a key after the
  // DA, the last reply; the kitty keyboard protocol offered.
  ch.reply = std::string("a") + kKittyOk + "\x1b[A" + "\x1b[4;600;800t" + "5" +
             "\x1b[?0u" + kXtermDa + "z";
  const TerminalProbe probe = ch.probe();
  EXPECT_EQ(ChooseLayout(probe.graphics(), ch.size(), 640, 480).mode,
            GraphicsMode::Kitty);
  EXPECT_TRUE(probe.kittyKeyboard());
  EXPECT_TRUE(probe.answered());
  // The four keys are the a, the arrow, the 5 and the z. The arrow is an escape sequence like the
  // replies around it, and the z follows the closing reply, yet both must still count as keys.
  EXPECT_EQ(ch.keysAmongReplies, 4u);
}

TEST(DetectTest, RepliesAfterTheDeviceAttributesAreNoAnswers) {
  FakeChannel ch;
  ch.env["TERM"] = "xterm";
  ch.sizeNow = {80, 24, 800, 600};
  TerminalProbe probe = ch.probe();
  // The device attributes come first and close the questions, so the kitty OK and the keyboard
  // report noted after them must change nothing. The arguments are the sequence's introducer, its
  // body and its final byte, which is 0 for the kitty reply as that form has none.
  probe.note({'[', "?62;22", 'c'});
  probe.note({'_', "Gi=31;OK", 0});
  probe.note({'[', "?1", 'u'});
  EXPECT_FALSE(probe.graphics().of(GraphicsMode::Kitty).available);
  EXPECT_FALSE(probe.kittyKeyboard());
}

TEST(DetectTest, ColoursAre24BitWhereTheTerminalSaysOrShowsIt) {
  // The SGR reports echo the background in force: 48 followed by 2 carries red, green and blue
  // directly and proves 24-bit colour, with colons or semicolons, while 48;5;16 is a palette index
  // and proves nothing of the kind.
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string reply;
    ColourDepth depth;
    bool consolePalette;
  };
  const std::string da = kPlainDa;
  const Case cases[] = {
      {"COLORTERM",
       {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}},
       da,
       ColourDepth::Direct,
       false},
      {"SGR report with colons",
       {{"TERM", "xterm"}},
       "\x1bP1$r0;48:2::1:2:3m\x1b\\" + da,
       ColourDepth::Direct,
       false},
      {"SGR report with semicolons",
       {{"TERM", "xterm"}},
       "\x1bP1$r48;2;1;2;3m\x1b\\" + da,
       ColourDepth::Direct,
       false},
      {"SGR report of a palette colour",
       {{"TERM", "xterm"}},
       "\x1bP1$r0;48;5;16m\x1b\\" + da,
       ColourDepth::Ansi16,
       false},
      {"no report", {{"TERM", "xterm"}}, da, ColourDepth::Ansi16, false},
      {"tmux passing 24-bit on",
       {{"TMUX", "x"}, {"COLORTERM", "24bit"}},
       "",
       ColourDepth::Direct,
       false},
      {"tmux", {{"TMUX", "x"}}, "", ColourDepth::Ansi16, false},
      {"Linux console", {{"TERM", "linux"}}, "", ColourDepth::Ansi16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeChannel ch;
    // Replaces the whole environment, so the tmux cases run with no TERM at all.
    ch.env = c.env;
    ch.reply = c.reply;
    const GraphicsAbilities a = ch.probe().graphics();
    EXPECT_EQ(a.colours.depth, c.depth);
    EXPECT_EQ(a.colours.consolePalette, c.consolePalette);
    EXPECT_EQ(ch.keysAmongReplies, 0u);
  }
}

TEST(DetectTest, PictureIsCentredAtABoundedScale) {
  GraphicsAbilities kitty;
  kitty.of(GraphicsMode::Kitty).available = true;
  struct Case {
    const char* name;
    TerminalChannel::Size size;
    int scale;
    PicturePlace place;
  };
  // Columns and rows count from 1. In the second case cells are 10 by 17 pixels: 360 spare across
  // leaves 180 on the left, 18 cells, hence column 19; 200 spare down leaves 100 above, five cells
  // of 17 and 15 pixels over, hence row 6 with offset 15. The huge claimed size would fit far more
  // than 4 copies, so 4 is the upper bound.
  const Case cases[] = {
      // 10 x 20 pixel cells: 160 pixels spare across, 120 down.
      {"centred", {80, 30, 800, 600}, 1, {9, 4, 0, 0}},
      {"centred within a cell", {100, 40, 1000, 680}, 1, {19, 6, 0, 15}},
      {"a claimed size beyond the cells", {80, 24, 65535, 65535}, 4, {}},
      {"a 4K window", {384, 108, 3840, 2160}, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GraphicsLayout l = ChooseLayout(kitty, c.size, 640, 480);
    EXPECT_EQ(l.mode, GraphicsMode::Kitty);
    EXPECT_EQ(l.scale, c.scale);
    // An empty place has column 0, which no real position has, and marks a case where only mode
    // and scale are checked.
    if (c.place.column > 0 && c.scale == 1) {
      EXPECT_EQ(l.place.column, c.place.column);
      EXPECT_EQ(l.place.row, c.place.row);
      EXPECT_EQ(l.place.offsetX, c.place.offsetX);
      EXPECT_EQ(l.place.offsetY, c.place.offsetY);
    }
  }
}

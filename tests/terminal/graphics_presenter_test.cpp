/*
 * Takes TerminalGraphics through entering, presenting, resizing and leaving on a scripted
 * terminal, and judges it by what it writes. The abilities come from probing that terminal first,
 * so its environment and reply must be set before probe() is called. Each present() that draws
 * adds one entry to the channel's writes, which lets the tests count redraws and look at the
 * latest one.
 */
#include <gtest/gtest.h>

#include "platform/terminal/graphics_kitty.h"
#include "platform/terminal/terminal_graphics.h"
#include "terminal/graphics_fake_channel.h"

namespace {

bool Has(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

Framebuffer Picture() {
  Framebuffer fb;
  for (int x = 20; x <= 620; ++x) fb.set(x, 279, 15);
  return fb;
}

}  // namespace

TEST(TerminalGraphicsTest, RedrawsOnlyOnChangeOrResize) {
  FakeChannel ch;
  ch.env["TERM"] = "xterm";
  ch.sizeNow = {80, 24, 800, 600};
  // A device attributes reply; the 4 in it announces sixel graphics.
  ch.reply = "\x1b[?63;4c";
  const GraphicsAbilities abilities = ch.probe().graphics();
  TerminalGraphics g(ch);
  EXPECT_EQ(g.enter(abilities), 0);
  Framebuffer fb = Picture();
  // The probe's queries and whatever enter() wrote are already in the list, so redraws are counted
  // from here.
  const std::size_t afterEnter = ch.writes.size();
  g.present(fb, {});
  g.present(fb, {});
  ASSERT_EQ(ch.writes.size(), afterEnter + 1)
      << "the same picture is written once";
  EXPECT_TRUE(Has(ch.writes.back(), "\x1bP"));
  fb.set(100, 100, 9);
  g.present(fb, {});
  EXPECT_EQ(ch.writes.size(), afterEnter + 2);
  g.present(fb, {{60, 20, 15, "LNG"}});
  EXPECT_EQ(ch.writes.size(), afterEnter + 3) << "texts count as a change";
  // Picture and texts stay the same, so only the resize can cause this write. The new size is set
  // after resized(), hence it must be read later than that call.
  g.resized();
  ch.sizeNow = {60, 20, 600, 400};  // now too small for pixels
  g.present(fb, {{60, 20, 15, "LNG"}});
  ASSERT_EQ(ch.writes.size(), afterEnter + 4);
  EXPECT_FALSE(Has(ch.writes.back(), "\x1bP"));
  EXPECT_TRUE(Has(ch.writes.back(), "\x1b[0;40m"));
  g.leave();
  EXPECT_TRUE(Has(ch.writes.back(), "\x1b[2J"));

  // Open again, the picture is drawn whatever it was before.
  ch.sizeNow = {80, 24, 800, 600};
  // The framebuffer has not changed since the last present(), so a picture remembered across
  // leave() would wrongly suppress this one.
  EXPECT_EQ(g.enter(abilities), 0);
  g.present(fb, {});
  EXPECT_TRUE(Has(ch.writes.back(), "\x1bP"));
}

TEST(TerminalGraphicsTest, KittyPictureIsDeletedOnLeaveAndBeforeARedraw) {
  FakeChannel ch;
  ch.env["TERM"] = "xterm-kitty";
  ch.sizeNow = {80, 24, 800, 600};
  ch.reply = "\x1b_Gi=31;OK\x1b\\\x1b[?62c";
  const GraphicsAbilities abilities = ch.probe().graphics();
  TerminalGraphics g(ch);
  g.enter(abilities);
  Framebuffer fb = Picture();
  g.present(fb, {});
  EXPECT_FALSE(Has(ch.writes.back(), KittyDelete()));
  fb.set(1, 1, 4);
  g.present(fb, {});
  // Position 0 means the old picture is deleted in the same write that brings the new one, ahead
  // of it.
  EXPECT_EQ(ch.writes.back().find(KittyDelete()), 0u);
  g.leave();
  const std::string& last = ch.writes.back();
  EXPECT_EQ(last.find(KittyDelete()), 0u);
  EXPECT_TRUE(Has(last, "\x1b[2J"));
  // This sequence makes the cursor visible again.
  EXPECT_TRUE(Has(last, "\x1b[?25h"));
}

TEST(TerminalGraphicsTest, NothingIsWrittenOutsideEnterAndLeave) {
  FakeChannel ch;
  ch.env["TMUX"] = "x";
  TerminalGraphics g(ch);
  // No enter() came before and no probe was run, so even a single write here would be one too
  // many.
  g.present(Picture(), {});
  g.leave();
  EXPECT_TRUE(ch.writes.empty());
}

// Real terminals with a light background on a virtual X display: the plot
// of the typical run, shown by the graphics_show helper through
// TerminalGraphics, must appear pixel for pixel on a screenshot, centred on
// black, and be gone from it after leave; the symbol picture and the real
// program's text screens show the PC's colours on black. Skips when the X
// tools are not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "plot/pc_palette.h"
#include "support/plot_rig.h"
#include "support/shell_helpers.h"
#include "support/xvfb_server.h"

#ifndef GRAPHICS_SHOW
#error "GRAPHICS_SHOW must name the helper program"
#endif

namespace fs = std::filesystem;

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) *
                3];
  }
};

Image ReadPpm(const fs::path& p) {
  Image img;
  const std::string data = ReadFile(p);
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  in >> magic >> img.width >> img.height >> maxval;
  if (magic != "P6" || maxval != 255) return Image{};
  in.get();
  const auto offset = static_cast<std::size_t>(in.tellg());
  img.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                 data.end());
  if (img.rgb.size() < static_cast<std::size_t>(img.width * img.height * 3))
    return Image{};
  return img;
}

bool Near(const unsigned char* p, const Rgb& c) {
  // Sixel colours travel as percentages: 170 comes back as 171, 85 as 84.
  auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
  return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
}

int Mismatches(const Image& img, const Framebuffer& fb, int ox, int oy,
               int giveUp) {
  int wrong = 0;
  for (int y = 0; y < fb.height && wrong <= giveUp; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (!Near(img.at(ox + x, oy + y), kPcPalette[fb.at(x, y)])) ++wrong;
  return wrong;
}

// Where the picture's top-left pixel is on the screenshot: at the first
// place that the first lit pixel of the picture could be and where the
// rest of the picture nearly fits.
bool FindPicture(const Image& img, const Framebuffer& fb, int& ox, int& oy) {
  int fx = -1, fy = -1;
  for (int y = 0; y < fb.height && fx < 0; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.at(x, y) != 0) {
        fx = x;
        fy = y;
        break;
      }
  if (fx < 0) return false;
  const Rgb& first = kPcPalette[fb.at(fx, fy)];
  for (int y = fy; y + fb.height - fy <= img.height; ++y)
    for (int x = fx; x + fb.width - fx <= img.width; ++x)
      if (Near(img.at(x, y), first) &&
          Mismatches(img, fb, x - fx, y - fy, 100) <= 100) {
        ox = x - fx;
        oy = y - fy;
        return true;
      }
  return false;
}

class XvfbTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "import", "xdotool"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("bandgap-xvfb-" + std::to_string(rd()));
    fs::create_directories(dir_);
    xvfb_ = std::make_unique<XvfbServer>(1024, 768);
    if (!xvfb_->running()) GTEST_SKIP() << xvfb_->failure();
    display_ = xvfb_->display();
  }

  void TearDown() override {
    const std::string id = ReadFile(dir_ / "term.pid");
    if (!id.empty() &&
        id.find_first_not_of("0123456789\n") == std::string::npos)
      Run("kill " + id.substr(0, id.find('\n')) + " 2>/dev/null");
    xvfb_.reset();
    // BANDGAP_KEEP_SCREENSHOTS keeps them to look at.
    std::error_code ec;
    if (!dir_.empty() && !std::getenv("BANDGAP_KEEP_SCREENSHOTS"))
      fs::remove_all(dir_, ec);
  }

  std::string Q(const std::string& name) const {
    return Quote((dir_ / name).string());
  }
  static int Run(const std::string& cmd) { return std::system(cmd.c_str()); }

  // Starts `terminal` (a command line ending where the program to run
  // goes) with the helper, in the background.
  void StartTerminal(const std::string& terminal) {
    Run("DISPLAY=" + display_ + " " + terminal + " " GRAPHICS_SHOW " " +
        Q("status") + " >" + Q("term.log") + " 2>&1 & echo $! >" +
        Q("term.pid"));
  }

  bool StatusHas(const std::string& line, int seconds) {
    return Eventually(
        [&] {
          return ReadFile(dir_ / "status").find(line) != std::string::npos;
        },
        std::chrono::seconds(seconds));
  }

  Image Screenshot(const std::string& name) {
    Run("DISPLAY=" + display_ + " import -window root -depth 8 " +
        Q(name + ".ppm") + " 2>/dev/null");
    return ReadPpm(dir_ / (name + ".ppm"));
  }

  // The window's size in pixels as the helper saw it.
  void ReportedPixels(int& width, int& height) {
    const std::string status = ReadFile(dir_ / "status");
    const std::size_t at = status.find(" pixels ");
    width = height = 0;
    if (at != std::string::npos)
      std::sscanf(status.c_str() + at, " pixels %dx%d", &width, &height);
  }

  // The whole check: the mode detected, the picture exact on screen and
  // centred in the window's pixels (which start `border` pixels in), black
  // around it whatever the terminal's own background, and a key takes it
  // down to a black screen.
  void CheckPictureShownAndTakenDown(const std::string& mode, int border) {
    ASSERT_TRUE(StatusHas("shown", 15))
        << ReadFile(dir_ / "status") << ReadFile(dir_ / "term.log");
    EXPECT_NE(ReadFile(dir_ / "status").find("mode " + mode + " scale 1"),
              std::string::npos)
        << ReadFile(dir_ / "status");
    PlotRig rig;
    const Framebuffer expected = rig.plot(TypicalRoad());

    // The terminal may take a moment to draw what it has read.
    Image shot;
    int ox = 0, oy = 0;
    const bool found = Eventually(
        [&] {
          shot = Screenshot("shown");
          return FindPicture(shot, expected, ox, oy);
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(found) << "the plot is not on the screenshot in " << dir_;
    EXPECT_EQ(Mismatches(shot, expected, ox, oy, 640 * 480), 0)
        << "pixels differing from the plot, picture at " << ox << "," << oy;
    int width = 0, height = 0;
    ReportedPixels(width, height);
    ASSERT_GT(width, 640);
    EXPECT_LE(std::abs(ox - border - (width - 640) / 2), 1) << "not centred";
    EXPECT_LE(std::abs(oy - border - (height - 480) / 2), 1) << "not centred";
    // The window's corners, outside the picture, are black too. The size
    // the terminal reports takes in its border on both sides.
    const int right = width - border - 3, bottom = height - border - 3;
    for (const auto& [x, y] :
         {std::pair{border + 2, border + 2}, std::pair{right, border + 2},
          std::pair{border + 2, bottom}, std::pair{right, bottom}})
      EXPECT_TRUE(Near(shot.at(x, y), kPcPalette[0])) << x << "," << y;

    // Any key: the pointer decides where keys go without a window manager.
    Run("DISPLAY=" + display_ + " xdotool mousemove " +
        std::to_string(ox + 300) + " " + std::to_string(oy + 300) + " key q");
    ASSERT_TRUE(StatusHas("left", 10));
    const bool gone = Eventually(
        [&] {
          const Image after = Screenshot("left");
          if (after.width != shot.width) return false;
          int black = 0;
          for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
              if (Near(after.at(ox + x, oy + y), kPcPalette[0])) ++black;
          return black > 640 * 480 * 99 / 100;  // a cursor at most
        },
        std::chrono::seconds(5));
    EXPECT_TRUE(gone) << "the picture stayed after leave, or it left no black";
  }

  fs::path dir_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::string display_;
};

}  // namespace

TEST_F(XvfbTerminal, SixelInXtermAsVt340) {
  if (!OnPath("xterm")) GTEST_SKIP() << "xterm is not installed";
  // 130 x 40 cells of the 6 x 13 default font: 780 x 520 pixels, room for
  // the picture at scale 1. A light background tells the terminal's own
  // cells from the picture's black; xterm's border is 2 pixels.
  StartTerminal(
      "xterm -ti vt340 -geometry 130x40+0+0 +sb -bg '#f0f0d8' -fg black -e");
  CheckPictureShownAndTakenDown("sixel", 2);
}

TEST_F(XvfbTerminal, KittyGraphicsInKitty) {
  if (!OnPath("kitty")) GTEST_SKIP() << "kitty is not installed";
  StartTerminal(
      "kitty --config NONE -o background=#f0f0d8 -o remember_window_size=no "
      "-o initial_window_width=800 -o initial_window_height=560 "
      "-o placement_strategy=top-left -o window_padding_width=0");
  if (!StatusHas("mode", 15)) {
    GTEST_SKIP() << "kitty did not start here (it needs OpenGL): "
                 << ReadFile(dir_ / "term.log").substr(0, 400);
  }
  CheckPictureShownAndTakenDown("kitty", 0);
}

TEST_F(XvfbTerminal, SymbolsInPlainXtermOnBlackInThePcsColours) {
  if (!OnPath("xterm")) GTEST_SKIP() << "xterm is not installed";
  StartTerminal("xterm -geometry 100x30+0+0 +sb -bg '#f0f0d8' -fg black -e");
  ASSERT_TRUE(StatusHas("shown", 15)) << ReadFile(dir_ / "term.log");
  EXPECT_NE(ReadFile(dir_ / "status").find("mode symbols"), std::string::npos)
      << ReadFile(dir_ / "status");
  int width = 0, height = 0;
  ReportedPixels(width, height);
  ASSERT_GT(width, 0);
  // Black over the whole window; the ticks' light blue and the message's
  // light red as the PC shows them, not as xterm's palette would.
  const bool drawn = Eventually(
      [&] {
        const Image shot = Screenshot("symbols");
        if (shot.width < width) return false;
        int light = 0, blue = 0, red = 0;
        // Inside xterm's border, which the size counts in.
        for (int y = 3; y < height - 3; ++y)
          for (int x = 3; x < width - 3; ++x) {
            const unsigned char* p = shot.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 180 && p[2] < 230) ++light;
            if (Near(p, kPcPalette[9])) ++blue;
            if (Near(p, kPcPalette[12])) ++red;
          }
        return light == 0 && blue > 50 && red > 20;
      },
      std::chrono::seconds(10));
  EXPECT_TRUE(drawn) << "screenshots in " << dir_;
}

// The real program's text screens in xterm on a light background: the PC's
// colours measured from the pixels, black over the whole window while it
// runs, and the terminal's own background back beside the last screen
// after it ends.
TEST_F(XvfbTerminal, TextScreensInXtermAreThePcsColoursOnBlack) {
  if (!OnPath("xterm")) GTEST_SKIP() << "xterm is not installed";
  // A font with Cyrillic letters, no border: every pixel of the
  // terminal's own background is one the program left.
  if (!OnPath("fc-list") || Run("fc-list | grep -q 'DejaVu Sans Mono'") != 0)
    GTEST_SKIP() << "no DejaVu Sans Mono font";
  Run("DISPLAY=" + display_ +
      " xterm -hold -geometry 100x30+0+0 -b 0 -bw 0 +sb -fa 'DejaVu Sans Mono' "
      "-fs 9 -bg '#f0f0d8' -fg black -e "
      "env -u COLORTERM " BANDGAP_EXECUTABLE " >" +
      Q("term.log") + " 2>&1 & echo $! >" + Q("term.pid"));
  struct Count {
    int light = 0;   // the terminal's own background
    int colour = 0;  // pixels of the PC colour looked for
  };
  const auto count = [&](const Image& shot, const Rgb& pc) {
    Count c;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const unsigned char* p = shot.at(x, y);
        c.light += p[0] == 0xf0 && p[1] == 0xf0 && p[2] == 0xd8;
        c.colour += Near(p, pc);
      }
    return c;
  };
  Image shot;
  // The prompt in cyan, (0, 170, 170), not xterm's own (0, 205, 205).
  EXPECT_TRUE(Eventually(
      [&] {
        shot = Screenshot("prompt");
        const Count c = shot.width > 0 ? count(shot, kPcPalette[3]) : Count{};
        return c.light == 0 && c.colour > 50;
      },
      std::chrono::seconds(15)))
      << "screenshots in " << dir_ << "\n"
      << ReadFile(dir_ / "term.log");

  // A wrong number: the message in red, (170, 0, 0).
  Run("DISPLAY=" + display_ + " xdotool mousemove 200 200 type abc");
  Run("DISPLAY=" + display_ + " xdotool key Return");
  EXPECT_TRUE(Eventually(
      [&] {
        shot = Screenshot("wrong");
        const Count c = count(shot, kPcPalette[4]);
        return c.light == 0 && c.colour > 50;
      },
      std::chrono::seconds(10)))
      << "screenshots in " << dir_;

  // Ctrl-C ends the program; xterm holds the last screen.
  Run("DISPLAY=" + display_ + " xdotool key ctrl+c");
  EXPECT_TRUE(Eventually(
      [&] {
        shot = Screenshot("ended");
        const Count c = count(shot, kPcPalette[4]);
        return c.light > 10000 && c.colour > 50;
      },
      std::chrono::seconds(10)))
      << "screenshots in " << dir_;
}

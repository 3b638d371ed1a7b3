#include "plot/graph_surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "console/cp866.h"
#include "console/program_exit.h"
#include "plot/font8x8.h"

GraphSurface::GraphSurface(TextConsole& console, SurfacePresenter& presenter,
                           Text notOpen, int width, int height)
    : console_(console),
      presenter_(presenter),
      notOpen_(cp866::FromUtf8(notOpen)),
      pixels_(width, height) {}

GraphSurface::~GraphSurface() {
  // Only reached open when something other than ProgramExit unwinds through
  // the plot; the frontend must still get its text screen back.
  if (!open_) return;
  try {
    console_.setDisplayOwner(nullptr);
    presenter_.leaveGraphics();
  } catch (...) {  // NOLINT(bugprone-empty-catch): nothing left to tell
  }
}

int GraphSurface::open() {
  const int code = presenter_.enterGraphics();
  if (code != 0) return code;
  std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), std::uint8_t{0});
  pixels_.touched();
  texts_.clear();
  colour_ = 15;
  currentX_ = 0;
  currentY_ = 0;
  open_ = true;
  console_.setDisplayOwner(this);
  return 0;
}

void GraphSurface::close() {
  // A surface that was never opened has no display to give back; the
  // frontend would be asked to leave a mode it never entered.
  if (!open_) return;
  presenter_.leaveGraphics();
  console_.setDisplayOwner(nullptr);
  open_ = false;
  console_.clearScreen();
}

void GraphSurface::presentDisplay() {
  presenter_.presentSurface(pixels_, texts_);
}

void GraphSurface::surrenderDisplay() {
  // The console is ending the program and writes its own last words on the
  // text screen; nothing is written from here, since a write would go
  // through its break check again. Clearing writes nothing.
  if (!open_) return;
  open_ = false;
  presenter_.leaveGraphics();
  console_.clearScreen();
}

void GraphSurface::requireOpen() {
  if (open_) return;
  console_.writeLine(notOpen_);
  // The program ends here: the failure lines must reach the display, as
  // the console's own break message does, before the frontend exits.
  console_.present();
  throw ProgramExit{1};
}

void GraphSurface::setColour(int colour) {
  requireOpen();
  // Colour numbers have four bits; higher bits carry nothing.
  colour_ = static_cast<std::uint8_t>(colour & 15);
}

void GraphSurface::plot(int x, int y) {
  if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return;
  pixels_.set(x, y, colour_);
}

void GraphSurface::line(int x1, int y1, int x2, int y2) {
  requireOpen();
  drawLine(x1, y1, x2, y2);
}

namespace {
// i * minor / major rounded to nearest, halves up, for
// 0 <= i, minor <= major < 2^32 (ends anywhere in int): the product fits 64
// unsigned bits, and the remainder decides the rounding.
long long RoundedRatio(long long i, long long minor, long long major) {
  const auto product =
      static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(minor);
  const auto divisor = static_cast<std::uint64_t>(major);
  const std::uint64_t quotient = product / divisor;
  const std::uint64_t remainder = product % divisor;
  const std::uint64_t offset = quotient + (2 * remainder >= divisor ? 1 : 0);
  return static_cast<long long>(offset);
}
}  // namespace

void GraphSurface::drawLine(int x1, int y1, int x2, int y2) {
  // Bresenham's line, with each pixel computed from its step number rather
  // than by stepping an error term: the steps outside the surface can then
  // be skipped, so a line with ends far off the surface costs no more than
  // one across it, and the pixels inside are those of the whole line.
  using Wide = long long;
  const Wide dx = std::llabs(Wide{x2} - x1);
  const Wide dy = std::llabs(Wide{y2} - y1);
  const Wide sx = x2 >= x1 ? 1 : -1;
  const Wide sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const Wide major = xMajor ? dx : dy;
  const Wide minor = xMajor ? dy : dx;
  const Wide start = xMajor ? x1 : y1;
  const Wide step = xMajor ? sx : sy;
  const Wide limit = (xMajor ? pixels_.width : pixels_.height) - 1;

  // The steps i in [0, major] whose major coordinate start + step*i lies in
  // [0, limit].
  Wide first = 0;
  Wide last = major;
  if (step > 0) {
    first = std::max(first, -start);
    last = std::min(last, limit - start);
  } else {
    first = std::max(first, start - limit);
    last = std::min(last, start);
  }
  for (Wide i = first; i <= last; ++i) {
    // The minor offset is i*minor/major rounded to nearest, halves up.
    const Wide offset = major == 0 ? 0 : RoundedRatio(i, minor, major);
    const Wide a = start + step * i;
    const Wide b = (xMajor ? y1 : x1) + (xMajor ? sy : sx) * offset;
    const Wide x = xMajor ? a : b;
    const Wide y = xMajor ? b : a;
    if (y < 0 || y >= pixels_.height || x < 0 || x >= pixels_.width) continue;
    plot(static_cast<int>(x), static_cast<int>(y));
  }
}

void GraphSurface::moveTo(int x, int y) {
  requireOpen();
  currentX_ = x;
  currentY_ = y;
}

void GraphSurface::lineTo(int x, int y) {
  requireOpen();
  drawLine(currentX_, currentY_, x, y);
  currentX_ = x;
  currentY_ = y;
}

void GraphSurface::setTextStyle() {
  // There is one style only (the 8 x 8 font, horizontal, magnification 1),
  // so setting it changes nothing once the surface is open.
  requireOpen();
}

void GraphSurface::textAt(int x, int y, std::string_view text, int tickX,
                          int tickY) {
  requireOpen();
  long long cellX = x;
  for (const char c : text) {
    const auto& glyph = kFont8x8[static_cast<std::uint8_t>(c)];
    for (int row = 0; row < 8; ++row) {
      const long long py = static_cast<long long>(y) + row;
      if (py < 0 || py >= pixels_.height) continue;
      for (int column = 0; column < 8; ++column) {
        if ((glyph[static_cast<std::size_t>(row)] & (0x80u >> column)) == 0) {
          continue;
        }
        const long long px = cellX + column;
        if (px < 0 || px >= pixels_.width) continue;
        plot(static_cast<int>(px), static_cast<int>(py));
      }
    }
    cellX += 8;
  }
  texts_.push_back(SurfaceText{x, y, colour_, std::string(text), tickX, tickY});
  pixels_.touched();  // the texts are part of what is shown
}

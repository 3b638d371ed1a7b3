#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "console/text_presenter.h"
#include "plot/framebuffer.h"
#include "plot/surface_presenter.h"
#include "words/text.h"

// The 16-colour graphics surface with lines, a current point and the 8 x 8
// bitmap font. Drawing on a surface that is not open writes `notOpen` on
// the text screen and ends the program with exit code 1.
class GraphSurface : public DisplayOwner {
 public:
  GraphSurface(TextConsole& console, SurfacePresenter& presenter, Text notOpen,
               int width = kSurfaceWidth, int height = kSurfaceHeight);
  ~GraphSurface() override;

  // 0 on success: the surface is then black, the drawing colour is 15,
  // lines solid and one pixel wide, text in the 8 x 8 font.
  int open();
  // Back to the text screen, empty.
  void close();
  bool isOpen() const { return open_; }

  int maxX() const { return pixels_.width - 1; }
  int maxY() const { return pixels_.height - 1; }

  void setColour(int colour);
  void line(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  void setTextStyle();
  // Text in code page 866 from (x, y), its top-left corner; the label of
  // the tick at tickX or tickY where it is one (see SurfaceText).
  void textAt(int x, int y, std::string_view text, int tickX = -1,
              int tickY = -1);

  const Framebuffer& pixels() const { return pixels_; }
  const std::vector<SurfaceText>& texts() const { return texts_; }

  // DisplayOwner
  void presentDisplay() override;
  void surrenderDisplay() override;

 private:
  void requireOpen();
  void plot(int x, int y);
  void drawLine(int x1, int y1, int x2, int y2);

  TextConsole& console_;
  SurfacePresenter& presenter_;
  std::string notOpen_;  // code page 866
  Framebuffer pixels_;
  std::vector<SurfaceText> texts_;
  bool open_ = false;
  std::uint8_t colour_ = 15;
  int currentX_ = 0;
  int currentY_ = 0;
};

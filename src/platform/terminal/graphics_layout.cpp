#include "platform/terminal/graphics_layout.h"

#include <algorithm>

namespace {

// The preferred protocol the terminal has, or null.
const PixelProtocol* Preferred(const GraphicsAbilities& abilities,
                               PixelSupport& support) {
  const auto& protocols = PixelProtocols();
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    if (abilities.pixels[i].available) {
      support = abilities.pixels[i];
      return protocols[i];
    }
  }
  return nullptr;
}

// Centred on whole pixels of the window; a picture can only start in a
// cell, so the cell and the offset into it. A protocol with a largest
// picture pads its offset with black pixels of its own within it, or
// starts at the cell's corner.
PicturePlace Centred(int areaWidth, int areaHeight, int columns, int rows,
                     int pictureWidth, int pictureHeight,
                     const PixelSupport& support) {
  const int cellWidth = std::max(1, areaWidth / columns);
  const int cellHeight = std::max(1, areaHeight / rows);
  const int left = (areaWidth - pictureWidth) / 2;
  const int top = (areaHeight - pictureHeight) / 2;
  PicturePlace place{left / cellWidth + 1, top / cellHeight + 1,
                     left % cellWidth, top % cellHeight};
  if (support.maxWidth > 0 && pictureWidth + place.offsetX > support.maxWidth)
    place.offsetX = 0;
  if (support.maxHeight > 0 &&
      pictureHeight + place.offsetY > support.maxHeight)
    place.offsetY = 0;
  return place;
}

}  // namespace

GraphicsLayout ChooseLayout(const GraphicsAbilities& abilities,
                            const TerminalChannel::Size& size, int surfaceWidth,
                            int surfaceHeight) {
  GraphicsLayout layout;
  layout.symbols.columns = std::max(1, size.columns);
  layout.symbols.rows = std::max(1, size.rows);
  layout.symbols.style = abilities.symbols;
  layout.symbols.boldBright = abilities.boldBright;
  layout.symbols.depth = abilities.colours.depth;
  PixelSupport support;
  const PixelProtocol* protocol = Preferred(abilities, support);
  if (protocol == nullptr || surfaceWidth <= 0 || surfaceHeight <= 0)
    return layout;

  // The window's pixels, no more than its cells can hold: a terminal (or a
  // pseudo-terminal) may say anything.
  const int columns = layout.symbols.columns;
  const int rows = layout.symbols.rows;
  const int areaWidth =
      std::min(size.pixelWidth > 0 ? size.pixelWidth : abilities.pixelWidth,
               columns * kMaxCellWidth);
  const int areaHeight =
      std::min(size.pixelHeight > 0 ? size.pixelHeight : abilities.pixelHeight,
               rows * kMaxCellHeight);
  // A picture larger than the terminal takes is cut or refused.
  const int width =
      support.maxWidth > 0 ? std::min(areaWidth, support.maxWidth) : areaWidth;
  const int height = support.maxHeight > 0
                         ? std::min(areaHeight, support.maxHeight)
                         : areaHeight;
  if (width < surfaceWidth || height < surfaceHeight) return layout;

  layout.mode = protocol->mode;
  layout.scale =
      std::min({kMaxScale, width / surfaceWidth, height / surfaceHeight});
  layout.place =
      Centred(areaWidth, areaHeight, columns, rows, surfaceWidth * layout.scale,
              surfaceHeight * layout.scale, support);
  return layout;
}

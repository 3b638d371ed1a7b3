#include "platform/terminal/pixel_protocol.h"

#include "platform/terminal/graphics_kitty.h"
#include "platform/terminal/graphics_sixel.h"

const std::array<const PixelProtocol*, kPixelProtocolCount>& PixelProtocols() {
  // Kitty first: it keeps the picture apart from the cells, so that text
  // written over it or a scroll never tears it.
  static const std::array<const PixelProtocol*, kPixelProtocolCount> kAll = {
      &kKittyPixels, &kSixelPixels};
  return kAll;
}

std::size_t PixelProtocolIndex(GraphicsMode mode) {
  const auto& all = PixelProtocols();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->mode == mode) return i;
  }
  return kPixelProtocolCount;
}

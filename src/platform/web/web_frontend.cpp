#include "platform/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>

#include "console/cp866.h"
#include "console/utf8.h"
#include "guide/guide_line.h"
#include "platform/common/cursor_blink.h"
#include "platform/common/raster.h"
#include "platform/common/screen_text.h"
#include "platform/common/typed_text.h"

// The page's side, in page.js.
EM_JS(void, bandgap_page_show, (const void* rgba, int width, int height),
      { Module.bandgapPage.show(rgba, width, height); });
EM_JS(void, bandgap_page_waiting, (), { Module.bandgapPage.waiting(); });
EM_JS(void, bandgap_page_record, (int files, int writes),
      { Module.bandgapPage.record(files, writes); });
EM_JS(void, bandgap_page_ended, (int code),
      { Module.bandgapPage.ended(code); });
EM_JS(void, bandgap_page_started, (), { Module.bandgapPage.started(); });
EM_JS(void, bandgap_page_state,
      (const char* phase, const char* step, const char* refusal), {
        Module.bandgapPage.state(UTF8ToString(phase), UTF8ToString(step),
                                 UTF8ToString(refusal));
      });
// Resolves when the page wakes the program, or after `milliseconds` (never
// when negative).
EM_ASYNC_JS(void, bandgap_page_wait, (int milliseconds),
            { await Module.bandgapPage.wait(milliseconds); });

KeyEvent WebFrontend::readKey() {
  if (screen_.showCursor()) redraw();
  showRecord();
  bandgap_page_waiting();
  CursorBlink blink(emscripten_get_now());
  while (keys_.empty()) {
    bandgap_page_wait(screen_.graphics() ? -1
                                         : blink.msLeft(emscripten_get_now()));
    if (!screen_.graphics() && blink.due(emscripten_get_now())) {
      screen_.blink();
      redraw();
    }
  }
  return *keys_.take();
}

bool WebFrontend::breakPending() {
  // The page's handlers run only while the program waits, so whatever was
  // pressed is already queued.
  return keys_.breakFirst();
}

void WebFrontend::presentText(const TextScreen& screen) {
  screen_.showText(screen);
  redraw();
}

int WebFrontend::enterGraphics() {
  surfaceTexts_.clear();
  screen_.enterGraphics();
  redraw();
  return 0;
}

void WebFrontend::presentSurface(const Framebuffer& pixels,
                                 const std::vector<SurfaceText>& texts) {
  surfaceTexts_.clear();
  for (const SurfaceText& t : texts) {
    surfaceTexts_ += t.tickX >= 0 ? 'x' : t.tickY >= 0 ? 'y' : '-';
    for (const char c : t.text) {
      utf8::Append(surfaceTexts_,
                   cp866::ToUnicode(static_cast<std::uint8_t>(c)));
    }
    surfaceTexts_ += '\n';
  }
  screen_.showSurface(pixels);
  redraw();
}

void WebFrontend::leaveGraphics() {
  screen_.leaveGraphics();
  redraw();
}

void WebFrontend::presentState(const ExerciseState& state) {
  const GuideText guide = GuideFor(state, guide_);
  bandgap_page_state(std::string(PhaseName(state.phase)).c_str(),
                     guide.step.c_str(), guide.refusal.c_str());
}

void WebFrontend::startSession() {
  keys_.clear();
  ended_ = false;
  newSession_ = false;
  screen_.leaveGraphics();
  bandgap_page_started();
  redraw();
}

void WebFrontend::endSession(int code) {
  ended_ = true;
  keys_.clear();
  screen_.hideCursor();
  redraw();
  showRecord();
  bandgap_page_ended(code);
  while (!newSession_) bandgap_page_wait(-1);
}

void WebFrontend::queue(const KeyEvent& key) {
  if (ended_) return;
  keys_.push(key);
}

bool WebFrontend::keyDown(const std::string& key, const std::string& code,
                          BrowserModifiers mods) {
  if (const auto pcKey = KeyOfBrowserKey(key, code, mods)) {
    queue(*pcKey);
    return true;
  }
  if (TypesCharacter(key, mods)) {
    typeText(key);
    return true;
  }
  return false;
}

void WebFrontend::typeText(const std::string& utf8) {
  if (ended_) return;
  AppendKeysOfText(utf8, keys_);
}

void WebFrontend::requestNewSession() { newSession_ = true; }

std::string WebFrontend::row(int row) const {
  return ShownRowText(screen_.text(), row);
}

void WebFrontend::showRecord() {
  bandgap_page_record(static_cast<int>(record_.files().size()),
                      static_cast<int>(record_.writes()));
}

void WebFrontend::redraw() {
  const IndexedImage image = screen_.image();
  // One pixel per PC pixel: the page scales the picture to the device's
  // pixels itself, and again whenever its room changes.
  const int width = kSurfaceWidth;
  const int height = kSurfaceHeight;
  pixels_.resize(static_cast<std::size_t>(width) *
                 static_cast<std::size_t>(height));
  // The canvas's bytes are red, green, blue, alpha.
  const PixelLayout rgba{0, 8, 16, 0xFF000000};
  PaintScaled(image, pixels_.data(), width, height,
              width * static_cast<int>(sizeof(std::uint32_t)), rgba);
  bandgap_page_show(pixels_.data(), width, height);
}

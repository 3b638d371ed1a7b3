// bandgap.html: the exercise in a web page.
#include <emscripten.h>

#include <string>

#include "control/program.h"
#include "platform/web/web_frontend.h"

namespace {
WebFrontend& Frontend() {
  static WebFrontend frontend;
  return frontend;
}
}  // namespace

// What the page's event handlers call.
extern "C" {
EMSCRIPTEN_KEEPALIVE int bandgap_key_down(const char* key, const char* code,
                                          int ctrl, int alt, int meta) {
  return Frontend().keyDown(key, code, {ctrl != 0, alt != 0, meta != 0}) ? 1
                                                                         : 0;
}
EMSCRIPTEN_KEEPALIVE void bandgap_text(const char* utf8) {
  Frontend().typeText(utf8);
}
EMSCRIPTEN_KEEPALIVE void bandgap_invalidate() { Frontend().invalidate(); }
EMSCRIPTEN_KEEPALIVE void bandgap_new_session() {
  Frontend().requestNewSession();
}
// The test hook's view of the screen.
EMSCRIPTEN_KEEPALIVE const char* bandgap_row(int row) {
  static std::string text;
  text = Frontend().row(row);
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int bandgap_graphics() {
  return Frontend().showingGraphics() ? 1 : 0;
}
}

int main() {
  WebFrontend& frontend = Frontend();
  // The page outlives the program: each end offers a new session.
  for (;;) {
    frontend.startSession();
    const int code = RunProgram(frontend, frontend, frontend);
    frontend.endSession(code);
  }
}

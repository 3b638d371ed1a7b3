// bandgap.html: the exercise in a web page.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "control/program.h"
#include "platform/web/web_frontend.h"
#include "plot/framebuffer.h"
#include "plot/ln_g_plot.h"
#include "record/lab_record.h"
#include "record/zip_archive.h"
#include "words/words.h"

// The language the page speaks (page_words.js).
EM_JS(void, bandgap_page_language, (char* code, int size),
      { stringToUTF8(bandgapWords.language(), code, size); });

namespace {
// The page's language as a session starts: the session speaks it.
const Words& PageWords() {
  std::array<char, 8> code{};
  bandgap_page_language(code.data(), static_cast<int>(code.size()));
  return WordsFor(ParseLanguage(code.data()).value_or(kDefaultLanguage));
}
WebFrontend& Frontend() {
  static WebFrontend frontend;
  return frontend;
}
std::string& RecordArchive() {
  static std::string archive;
  return archive;
}
// File `index` of the record in the order of the names, or null past the
// last. The page reads the newest files, at the end, before every wait:
// they are reached from the end, whatever the runs before them.
const std::pair<const std::string, std::string>* RecordFile(int index) {
  const auto& files = Frontend().record().files();
  const auto size = static_cast<std::ptrdiff_t>(files.size());
  if (index < 0 || index >= size) return nullptr;
  return index < size / 2 ? &*std::next(files.begin(), index)
                          : &*std::prev(files.end(), size - index);
}

// The record's context on the page: the device's clock, and the student's
// name as the page hands it over (a course platform's).
class PageContext final : public RecordContext {
 public:
  LocalTime now() const override { return SystemContext().now(); }
  std::string student() const override { return student_; }
  std::string student_;
};
PageContext& Context() {
  static PageContext context;
  return context;
}

// The session's record in the frontend's hands while the session runs,
// and what waits of it written when the session ends, however it ends.
class HeldRecord {
 public:
  HeldRecord(WebFrontend& frontend, LabRecord& record) : frontend_(frontend) {
    frontend_.holdRecord(&record);
  }
  ~HeldRecord() { frontend_.holdRecord(nullptr); }
  HeldRecord(const HeldRecord&) = delete;
  HeldRecord& operator=(const HeldRecord&) = delete;

 private:
  WebFrontend& frontend_;
};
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
// The student's name for the report, from the next version of its files.
EMSCRIPTEN_KEEPALIVE void bandgap_student_name(const char* utf8) {
  Context().student_ = utf8;
}
// The record's files are about to be read (a download, the page to hand
// in) or the page is left: the version that waits for the next frame is
// written now.
EMSCRIPTEN_KEEPALIVE void bandgap_record_release() {
  Frontend().releaseRecord();
}
EMSCRIPTEN_KEEPALIVE void bandgap_new_session() {
  Frontend().requestNewSession();
}
// The page speaks another language: a session under way starts again in it.
EMSCRIPTEN_KEEPALIVE void bandgap_restart_session() {
  Frontend().requestRestart();
}
// The test hook's view of the screen.
EMSCRIPTEN_KEEPALIVE const char* bandgap_row(int row) {
  static std::string text;
  text = Frontend().row(row);
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE unsigned bandgap_row_revision(int row) {
  return Frontend().rowRevision(row);
}
EMSCRIPTEN_KEEPALIVE int bandgap_graphics() {
  return Frontend().showingGraphics() ? 1 : 0;
}
// Paints canvas `canvas` (0 the screen, 1 the plot's copy) at `width` x
// `height` device pixels, what changed since its last paint or with `all`
// all of it. Returns where, and the pixels (RGBA, row by row, valid until
// the program runs again): left, top, right, bottom, the pixels' address.
EMSCRIPTEN_KEEPALIVE const std::int32_t* bandgap_paint(int canvas, int width,
                                                       int height, int all) {
  static std::array<std::int32_t, 5> painted{};
  const auto which =
      canvas == 0 ? WebFrontend::Canvas::Screen : WebFrontend::Canvas::PlotCopy;
  const PixelRect r = Frontend().paint(which, width, height, all != 0);
  painted = {r.left, r.top, r.right, r.bottom,
             static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(
                 Frontend().painter(which).pixels()))};
  return painted.data();
}
// What the page knows of the program: the surface's size, and the values
// a pixel of the plot stands for (the plot's copy reads them off).
EMSCRIPTEN_KEEPALIVE int bandgap_surface_width() { return kSurfaceWidth; }
EMSCRIPTEN_KEEPALIVE int bandgap_surface_height() { return kSurfaceHeight; }
EMSCRIPTEN_KEEPALIVE double bandgap_plot_inv_t(int x) { return PlotInvTAt(x); }
EMSCRIPTEN_KEEPALIVE double bandgap_plot_ln_g(int y) { return PlotLnGAt(y); }
// What the page tells assistive technology about the plot: the texts on it.
EMSCRIPTEN_KEEPALIVE const char* bandgap_surface_texts() {
  return Frontend().surfaceTexts().c_str();
}
// The record's files as one ZIP archive dated at the page's local time,
// for its download; the size goes to bandgap_record_archive_size.
EMSCRIPTEN_KEEPALIVE const char* bandgap_record_archive(int year, int month,
                                                        int day, int hour,
                                                        int minute,
                                                        int second) {
  RecordArchive() = ZipArchive(Frontend().record().files(),
                               {year, month, day, hour, minute, second});
  return RecordArchive().data();
}
EMSCRIPTEN_KEEPALIVE int bandgap_record_archive_size() {
  return static_cast<int>(RecordArchive().size());
}
// The record's files one at a time, in the order of their names, for the
// report to a course platform and what the page reads out: the name of file
// `index` ("" past the last) and its contents up to the first NUL, which is all
// of a CSV. Valid until the program runs again.
EMSCRIPTEN_KEEPALIVE const char* bandgap_record_name(int index) {
  const auto file = RecordFile(index);
  return file ? file->first.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* bandgap_record_text(int index) {
  const auto file = RecordFile(index);
  return file ? file->second.c_str() : "";
}
}

int main() {
  WebFrontend& frontend = Frontend();
  // The page outlives the program: each end offers a new session.
  for (;;) {
    const Words& words = PageWords();
    frontend.startSession(words);
    // Run numbers go on from the sessions before: the record keeps them all.
    LabRecord record(frontend.record(), Context(), words);
    try {
      int code = 0;
      {
        const HeldRecord held(frontend, record);
        code =
            RunProgram(frontend, frontend, frontend, record, words, frontend);
      }
      frontend.endSession(code);
    } catch (const SessionRestart&) {
      // The next session starts at once, in the page's new language; what
      // the record took of this one stays.
    }
  }
}

#include "support/dialogue.h"

#include "console/cp866.h"
#include "console/utf8.h"
#include "control/program.h"

std::string Utf8FromCp866(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    // Plain ASCII (control codes included) stays as it is, so that texts
    // compare naturally; only the upper half is mapped.
    utf8::Append(out, b < 0x80 ? char32_t{b} : cp866::ToUnicode(b));
  }
  return out;
}

std::string Cp866FromUtf8(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t u = utf8::Next(text, i);
    const int code = u < 0x80 ? static_cast<int>(u) : cp866::FromUnicode(u);
    if (code >= 0) out += static_cast<char>(code);
  }
  return out;
}

std::string Dialogue::View::row(int r) const {
  std::string s = at(1, r, TextScreen::kColumns);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Dialogue::View::at(int column, int r, int length) const {
  std::string bytes;
  for (int c = column; c < column + length && c <= TextScreen::kColumns; ++c) {
    bytes += static_cast<char>(text->at(c, r).ch);
  }
  return Utf8FromCp866(bytes);
}

int Dialogue::View::colourAt(int column, int r) const {
  return text->at(column, r).fg;
}

std::string Dialogue::View::dump() const {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + row(r) + "\n";
  }
  return out;
}

Dialogue::Step& Dialogue::current() {
  if (steps_.empty()) steps_.push_back({});
  return steps_.back();
}

Dialogue& Dialogue::expect(Check check) {
  steps_.push_back({std::move(check), {}});
  return *this;
}

Dialogue& Dialogue::type(std::string_view utf8) {
  for (char c : Cp866FromUtf8(utf8)) {
    current().keys.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
  }
  return *this;
}

Dialogue& Dialogue::key(std::uint8_t code) {
  current().keys.push_back(KeyEvent::character(code));
  return *this;
}

Dialogue& Dialogue::noCharKey(std::uint8_t scan) {
  current().keys.push_back(KeyEvent::noCharacter(scan));
  return *this;
}

Dialogue& Dialogue::ctrlBreak() {
  current().keys.push_back(KeyEvent::breakKey());
  return *this;
}

int Dialogue::run() { return RunProgram(*this, *this, *this); }

KeyEvent Dialogue::readKey() {
  ++reads_;
  while (pendingPos_ >= pending_.size()) {
    if (next_ >= steps_.size()) return KeyEvent::breakKey();
    Step& step = steps_[next_++];
    if (step.check) {
      View view;
      view.text = &lastText_;
      if (graphicsShown_) {
        view.pixels = &lastPixels_;
        view.texts = &lastTexts_;
      }
      step.check(view);
    }
    pending_ = step.keys;
    pendingPos_ = 0;
  }
  return pending_[pendingPos_++];
}

void Dialogue::presentText(const TextScreen& screen) {
  lastText_ = screen;
  graphicsShown_ = false;
}

int Dialogue::enterGraphics() { return graphicsResult_; }

void Dialogue::presentSurface(const Framebuffer& pixels,
                              const std::vector<SurfaceText>& texts) {
  lastPixels_ = pixels;
  lastTexts_ = texts;
  graphicsShown_ = true;
}

void Dialogue::leaveGraphics() { graphicsShown_ = false; }

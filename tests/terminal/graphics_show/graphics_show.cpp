// Shows the plot of the typical run through TerminalGraphics in the
// terminal it runs in, for the screenshot tests under Xvfb. It writes the
// mode it detected to the status file, shows the picture, waits for a key
// (or gives up after a while so a test can never leave it hanging), takes
// the picture down and reports that too.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/terminal/graphics_layout.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_graphics.h"
#include "support/plot_rig.h"

namespace {

class TtyChannel : public TerminalChannel {
 public:
  void writeOut(std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  Size size() override {
    winsize ws{};
    Size s;
    if (::ioctl(1, TIOCGWINSZ, &ws) == 0) {
      s.columns = ws.ws_col;
      s.rows = ws.ws_row;
      s.pixelWidth = ws.ws_xpixel;
      s.pixelHeight = ws.ws_ypixel;
    }
    return s;
  }
  std::string environment(const char* name) override {
    const char* v = std::getenv(name);
    return v ? v : "";
  }
};

// What the terminal can show: asked as the program asks it, its replies
// read by the program's decoder for a while. Whether a key came with them.
GraphicsAbilities Ask(TtyChannel& channel, bool& keyTyped) {
  TerminalProbe probe(channel);
  channel.writeOut(probe.queries());
  KeyDecoder decoder;
  decoder.setAwaitingReplies(true);
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
  while (decoder.awaitingReplies()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{0, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
      break;
    char bytes[4096];
    const ssize_t n = ::read(0, bytes, sizeof bytes);
    if (n <= 0) break;
    decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
  }
  for (const TerminalReply& reply : decoder.takeReplies()) probe.note(reply);
  keyTyped = decoder.hasKey();
  return probe.graphics();
}

const char* ModeName(GraphicsMode m) {
  switch (m) {
    case GraphicsMode::Sixel:
      return "sixel";
    case GraphicsMode::Kitty:
      return "kitty";
    case GraphicsMode::Symbols:
      return "symbols";
  }
  return "?";
}

void Report(const char* path, const std::string& line) {
  std::ofstream(path, std::ios::app) << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* status = argv[1];
  termios saved{};
  ::tcgetattr(0, &saved);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSANOW, &raw);

  PlotRig rig;
  const Framebuffer frame = rig.plot(TypicalRoad());
  const std::vector<SurfaceText> texts = rig.graphics.lastTexts;

  TtyChannel channel;
  const TerminalChannel::Size size = channel.size();
  bool keyTyped = false;
  const GraphicsAbilities abilities = Ask(channel, keyTyped);
  const GraphicsLayout layout =
      ChooseLayout(abilities, size, frame.width, frame.height);
  Report(status, std::string("mode ") + ModeName(layout.mode) + " scale " +
                     std::to_string(layout.scale) + " pixels " +
                     std::to_string(size.pixelWidth) + "x" +
                     std::to_string(size.pixelHeight));

  TerminalGraphics graphics(channel);
  graphics.enter(abilities);
  graphics.present(frame, texts);
  Report(status, "shown");
  pollfd p{0, POLLIN, 0};
  if (!keyTyped) ::poll(&p, 1, 30000);
  graphics.leave();
  Report(status, "left");
  ::poll(nullptr, 0, 5000);  // time for the screenshot of the empty screen
  ::tcsetattr(0, TCSANOW, &saved);
  return 0;
}

/*
 * Compares each file's written lines with those wanted and words the shortfalls, with their
 * causes, through a callback that builds the text from one language's words.
 */
#include "platform/desktop/loss_report.h"

#include <algorithm>

#include "platform/desktop/user_message.h"

namespace {

bool Lost(const LabRecord::FileState& f) {
  return f.linesWritten < f.linesWanted;
}

}  // namespace

std::string LossReport(const LabRecord& record, std::string_view program) {
  // Without this return, the heading would be printed with no files under it.
  if (std::none_of(record.files().begin(), record.files().end(), Lost)) {
    return {};
  }
  return TwoLanguages(program, [&](const DesktopWords& desktop) {
    std::string out(desktop.incomplete);
    for (const LabRecord::FileState& f : record.files()) {
      if (!Lost(f)) continue;
      out += "  " + Printable(f.name) + ": ";
      // At 40 of 100 lines, a .csv gets both counts, another file earlierOnly; at 0, either gets
      // notWritten.
      if (f.name.ends_with(".csv") && f.linesWritten > 0) {
        out += Fill(desktop.linesWritten, std::to_string(f.linesWritten),
                    std::to_string(f.linesWanted));
      } else if (f.linesWritten > 0) {
        out += desktop.earlierOnly;
      } else {
        out += desktop.notWritten;
      }
      out += " (" + ErrorCause(f.error, desktop) + ")\n";
    }
    return out;
  });
}

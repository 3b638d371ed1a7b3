/*
 * Makes the closing message from the record's own file list, where a CSV with at least one line
 * written stands for a run.
 */
#include "platform/desktop/record_summary.h"

#include "platform/desktop/user_message.h"

std::string RecordSummary(const LabRecord* record, std::string_view folder,
                          std::string_view program) {
  if (record == nullptr) {
    return TwoLanguages(program, &DesktopWords::runsNotKept);
  }
  std::string runs;
  for (const LabRecord::FileState& f : record->files()) {
    if (!f.name.ends_with(".csv") || f.linesWritten == 0) continue;
    if (!runs.empty()) runs += ", ";
    // The suffix check above guarantees the 4 characters cut here.
    runs += Printable(f.name.substr(0, f.name.size() - 4));
  }
  if (runs.empty()) return {};
  const std::string where = Printable(folder);
  return TwoLanguages(program, [&](const DesktopWords& desktop) {
    return Fill(desktop.runsKept, where, runs);
  });
}

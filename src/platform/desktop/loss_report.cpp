#include "platform/desktop/loss_report.h"

#include "platform/desktop/user_message.h"

std::string LossReport(const LabRecord& record, std::string_view program) {
  std::string russian;
  std::string english;
  for (const LabRecord::FileState& f : record.files()) {
    if (f.linesWritten >= f.linesWanted) continue;
    const bool csv = f.name.ends_with(".csv");
    const std::string item = "  " + Printable(f.name) + ": ";
    const std::string ru = " (" + ErrorInRussian(f.error) + ")\n";
    const std::string en = " (" + ErrorInEnglish(f.error) + ")\n";
    if (csv && f.linesWritten > 0) {
      russian += item;
      russian += "записано строк " + std::to_string(f.linesWritten) + " из " +
                 std::to_string(f.linesWanted);
      english += item;
      english += std::to_string(f.linesWritten) + " of " +
                 std::to_string(f.linesWanted) + " lines written";
    } else if (f.linesWritten > 0) {
      russian += item;
      russian += "записана только прежняя версия";
      english += item;
      english += "only an earlier version written";
    } else {
      russian += item;
      russian += "не записан";
      english += item;
      english += "not written";
    }
    russian += ru;
    english += en;
  }
  if (russian.empty()) return {};
  return TwoLanguages(program,
                      "не всё записано в папку результатов:\n" + russian,
                      "the record is incomplete:\n" + english);
}

/*
 * Keeps record files in a sorted map, so names() lists them in byte order.
 */
#include "record/memory_sink.h"

std::vector<std::string> MemorySink::names() {
  std::vector<std::string> out;
  out.reserve(files_.size());
  for (const auto& [name, bytes] : files_) out.push_back(name);
  return out;
}

RecordSink::Outcome MemorySink::write(const std::string& name,
                                      std::string_view bytes, bool replace,
                                      int& /*error*/) {
  // Checked before storing, so a refusal leaves the contents and writes_ alone.
  if (!replace && files_.count(name) != 0) return Outcome::Exists;
  files_[name] = std::string(bytes);
  ++writes_;
  return Outcome::Written;
}

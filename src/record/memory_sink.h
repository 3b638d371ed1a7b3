#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "record/record_sink.h"

// The files kept in memory, for a frontend that offers them itself (a
// download) and for tests.
class MemorySink final : public RecordSink {
 public:
  std::vector<std::string> names() override;
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override;

  const std::map<std::string, std::string>& files() const { return files_; }
  // How many times a file was put here: a new count means new contents.
  long writes() const { return writes_; }

 private:
  std::map<std::string, std::string> files_;
  long writes_ = 0;
};

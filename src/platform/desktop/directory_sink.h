#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/record_sink.h"

// The record's files in a folder. Each file is written beside its place
// under a name of this process's own and then moved into place: a new one
// by a link that fails when the name is taken (so two programs recording
// into one folder never write the same file), a later version by a rename
// over the earlier one.
class DirectorySink final : public RecordSink {
 public:
  explicit DirectorySink(std::string folder);

  // Makes the folder (and its parents) when it is not there and checks
  // that a file can be made in it. 0, or the errno of the refusal.
  static int Prepare(const std::string& folder);

  std::vector<std::string> names() override;
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override;

 private:
  std::string folder_;
};

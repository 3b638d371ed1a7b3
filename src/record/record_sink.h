#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where the lab record's files go. Each file is handed over whole, every
// time, so whoever reads the sink sees a complete file or none.
class RecordSink {
 public:
  enum class Outcome { Written, Exists, Failed };

  virtual ~RecordSink() = default;

  // The names of the files already there, from this program or another.
  virtual std::vector<std::string> names() = 0;
  // The longest name a file can have here, in bytes.
  virtual std::size_t longestName() const { return std::string::npos; }
  // Puts `bytes` under `name`. A new file (`replace` false) is made only
  // when no file of that name is there: Exists otherwise, and nothing is
  // changed. With `replace` the file this sink made before is replaced.
  // On Failed, `error` holds the errno of the cause.
  virtual Outcome write(const std::string& name, std::string_view bytes,
                        bool replace, int& error) = 0;
};

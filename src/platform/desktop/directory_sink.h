#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/record_sink.h"

// The record's files in a folder, held open from the start: every file goes
// to that folder, even when it is moved away and another one made under
// its name, so that one program never meets another's files by path.
//
// Each version of a file is written as a file of no name (or, where the
// folder's file system has none such, of an unguessable hidden name made
// exclusively and never through a link), locked while it is this program's
// so that no other program takes it for a leftover, and then put in
// place: a new file by a link that fails when the name is taken (so two
// programs recording into one folder never write the same file), a later
// version by a rename over the earlier one, and only over the file this
// sink put there itself.
class DirectorySink final : public RecordSink {
 public:
  // Where the versions are written before they take their names.
  enum class Versions {
    Unnamed,  // files of no name, linked into place: nothing left by a kill
    Named,    // hidden files of their own, for file systems without those
  };

  // Makes the folder (and its parents) when it is not there, opens it,
  // and checks that it takes a file's data (a small file written, synced
  // and removed). Removes what programs no longer running left there.
  // Null, with the errno of the refusal in `error`, when it cannot be
  // written to. Files of no name are used where the folder takes them,
  // unless `versions` asks for named ones.
  static std::unique_ptr<DirectorySink> Open(
      const std::string& folder, int& error,
      Versions versions = Versions::Unnamed);
  ~DirectorySink() override;
  DirectorySink(const DirectorySink&) = delete;
  DirectorySink& operator=(const DirectorySink&) = delete;

  Versions versions() const { return versions_; }

  std::vector<std::string> names() override;
  // With `replace`, the file under `name` is replaced only when it is the
  // one this sink put there last (Failed with EEXIST otherwise); when the
  // name is free, the file is made again.
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override;

  // The hidden name a version of `name` is written under where it has one.
  static std::string TemporaryName(const std::string& name);
  // Whether `name` is one of those.
  static bool IsTemporaryName(std::string_view name);

 private:
  DirectorySink(int folder, Versions versions)
      : folder_(folder), versions_(versions) {}
  // Writes `bytes` as a new version of `name`: 0, or the errno. `fd` and
  // `temporary` (empty for a file of no name) say where it is.
  int writeVersion(const std::string& name, std::string_view bytes, int& fd,
                   std::string& temporary);
  // Puts the version under `name` when no file has it: 0, or the errno
  // (EEXIST when the name is taken).
  int placeNew(int fd, std::string& temporary, const std::string& name);
  // Puts the version over the file under `name`: 0, or the errno.
  int placeOver(int fd, std::string& temporary, const std::string& name);
  // Closes the version, and removes its name if it still has one.
  void discard(int fd, std::string& temporary);
  // Writes, syncs and removes a small file: 0, or the errno.
  int probe();
  // Removes the hidden versions nobody holds: what programs killed while
  // writing left.
  void removeAbandoned();

  // Whether `there`, the file under `name`, is the one this sink put there.
  bool isOwn(const std::string& name, const struct stat& there) const;
  // Keeps `fd` as the file under `name`, closing what it replaced.
  void keep(const std::string& name, int fd);

  int folder_;
  Versions versions_;
  // The files this sink put in place last, by name, held open: an open
  // file's inode number, which tells it from any other, is never given to
  // another file. The newest few only, as only a run's latest file is
  // ever replaced.
  std::vector<std::pair<std::string, int>> own_;
};

#pragma once

#include <sys/stat.h>

#include <ctime>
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
// exclusively and never through a link), flushed to the disk, and then put
// in place: a new file only under a name no file has (so two programs
// recording into one folder never write the same file), a later version by
// a rename over the earlier one, and only over the file this sink put
// there itself. The folder is flushed after each.
//
// A hidden version carries in its name the program that writes it (its
// machine's boot and its process), so that a program opening the folder
// removes only what is surely abandoned: a version of its own boot whose
// writer is gone (its lock free, or its process gone where the folder has
// no locks), or anyone's version a day old by the folder's clock.
class DirectorySink final : public RecordSink {
 public:
  // How a version is put in place, in the order Open tries them: the first
  // that the folder's file system takes is used.
  enum class Placing {
    UnnamedLinked,  // a file of no name linked to its name: nothing left by
                    // a kill
    NamedLinked,    // a hidden file linked to its name (no files of no name)
    NamedMoved,     // a hidden file moved to a free name only (no links)
    NamedClaimed,   // the name first taken by an empty file made
                    // exclusively, the hidden file then moved over it
                    // (neither: FAT, exFAT)
  };

  // Makes the folder (and its parents) when it is not there, opens it,
  // and checks that it takes a file the way every version will be put in
  // place: a small file written, flushed, put under a new name, replaced
  // and removed. Removes what programs no longer running left there. Null,
  // with the errno of the refusal in `error`, when it cannot be written to.
  // The ways of placing are tried from `first` on.
  static std::unique_ptr<DirectorySink> Open(
      const std::string& folder, int& error,
      Placing first = Placing::UnnamedLinked);
  ~DirectorySink() override;
  DirectorySink(const DirectorySink&) = delete;
  DirectorySink& operator=(const DirectorySink&) = delete;

  Placing placing() const { return placing_; }

  std::vector<std::string> names() override;
  std::size_t longestName() const override { return longestName_; }
  // With `replace`, the file under `name` is replaced only when it is the
  // one this sink put there last (Failed with EEXIST otherwise); when the
  // name is free, the file is made again.
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override;

  // The hidden name a version of `name` is written under where it has one:
  // by this program, or by the process `pid` of the boot `origin` (16
  // hexadecimal digits, as Origin() gives this one's).
  static std::string TemporaryName(const std::string& name);
  static std::string TemporaryName(const std::string& name,
                                   std::string_view origin, long pid);
  // Whether `name` is one of those.
  static bool IsTemporaryName(std::string_view name);
  // This machine's boot (and pid namespace) as the hidden names carry it.
  static const std::string& Origin();

 private:
  DirectorySink(int folder, Placing placing)
      : folder_(folder), placing_(placing) {}
  // Writes and flushes `bytes` as a new version of `name`: 0, or the
  // errno. `fd` and `temporary` (empty for a file of no name) say where it
  // is.
  int writeVersion(const std::string& name, std::string_view bytes, int& fd,
                   std::string& temporary);
  // Puts the version under `name` when no file has it: 0, or the errno
  // (EEXIST when the name is taken).
  int placeNew(int fd, std::string& temporary, const std::string& name);
  // Puts the version over the file under `name`: 0, or the errno.
  int placeOver(int fd, std::string& temporary, const std::string& name);
  // Closes the version, and removes its name if it still has one.
  void discard(int fd, std::string& temporary);
  // Puts a small file in place, replaces and removes it, as the record's
  // files will be: 0, or the errno. Notes the folder's time.
  int probe();
  // Removes the hidden versions whose writers are surely gone.
  void removeAbandoned();
  // Whether the hidden version `name`, found as `st`, is surely abandoned.
  bool abandoned(const std::string& name, const struct stat& st) const;

  // Whether `there`, the file under `name`, is the one this sink put there.
  bool isOwn(const std::string& name, const struct stat& there) const;
  // Keeps `fd` as the file under `name`, closing what it replaced.
  void keep(const std::string& name, int fd);

  int folder_;
  Placing placing_;
  std::size_t longestName_ = 255;
  // The folder's clock at the start (the probe's time of change): what a
  // leftover's age is measured against, whatever this machine's clock says.
  std::time_t folderNow_ = 0;
  // The files this sink put in place last, by name, held open: an open
  // file's inode number, which tells it from any other, is never given to
  // another file. The newest few only, as only a run's latest file is
  // ever replaced.
  std::vector<std::pair<std::string, int>> own_;
};

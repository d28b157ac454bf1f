#pragma once
// Replacing the content of a file so that no failure leaves it truncated or half written.
//
// By rename, the normal way: the new content goes to a temporary file with a random name in
// the target's directory, is synced, gets the old file's owner and permission bits, and is
// renamed over the target; the file on disk is always either the whole old version or the
// whole new one.
//
// In place, where a rename would change what the user has on disk (the file has further hard
// links, its directory takes no new file, or its owner could not be kept): the old content is
// kept first (in a copy the caller made, normally the backup; else in a copy in the temporary
// directory; else in memory), the file is rewritten through its own descriptor with the
// signals that end the program held back, and the old content is put back over whatever was
// written when writing fails.
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>

namespace quill {

// Writes the whole new content to fd from its current offset; false with err on failure.
using TContentWriter = std::function<bool(int fd, int& err)>;

enum class TReplaceStage : uint8_t {
  Ok,
  NeedsInPlace,  // by rename: the directory takes no new file or the owner cannot be kept;
                 // nothing was written, the file must be written in place
  Create,        // the file or its temporary could not be created or opened
  KeepCopy,      // in place: the old content could not be kept; nothing was written
  Write,         // writing the content failed; the old content is complete on disk
  Close,         // syncing, closing or renaming failed; the old content is complete on disk
  Restore,       // in place: writing failed and the old content could not be put back whole;
                 // it lies complete in keptCopy
};

struct TReplaceResult {
  TReplaceStage stage = TReplaceStage::Ok;
  int err = 0;
  bool inPlace = false;
  std::string keptCopy;
};

// True when a rename would change what the user has on disk: several hard links, a directory
// this process cannot add a file to, or an owner or group the new file could not be given.
bool MustWriteInPlace(const std::string& target, const struct stat& st);

// old: the file being replaced (nullptr for a new file); mode: the permission bits it gets.
TReplaceResult ReplaceByRename(const std::string& target, mode_t mode, const struct stat* old,
                               const TContentWriter& write);
// keptCopy: a complete copy of the old content that the caller made ("" when there is none).
TReplaceResult ReplaceInPlace(const std::string& target, mode_t mode, const struct stat& old,
                              const std::string& keptCopy, const TContentWriter& write);

// Copies the file `from` to a new file `to` (an existing entry of that name is removed first,
// never followed), synced; `to` gets from's permission bits, or 0600 with KeepMode::No.
// 0 or the errno of the failure; on failure nothing is left at `to`.
enum class TKeepMode : uint8_t { No, Yes };
int CopyFileTo(const std::string& from, const std::string& to, TKeepMode keepMode);
// The same into a name that must not exist yet (EEXIST when any entry has it).
int CopyToNewFile(const std::string& from, const std::string& to, TKeepMode keepMode);

// Syncs the directory that holds path, so that a rename in it is on disk.
void SyncDirectoryOf(const std::string& path);

// Errors that mean the disk (or the file-size limit) is full, and errors of access.
bool IsFullDiskError(int err);
bool IsAccessError(int err);

}  // namespace quill

// DurableFile: the file-system steps a save is built from, each one safe to cut off at any
// moment: reading a regular file without ever blocking, writing all bytes, syncing a folder
// so a rename survives a power cut, creating folders for the owner only, and moving a file
// aside under a free name without replacing anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sky {

class DurableFile {
 public:
  // What a path names, without following a link at its end.
  enum class Kind { kMissing, kRegular, kLink, kFolder, kOther, kUnreachable };
  static Kind KindOf(const std::string& path);
  // "a FIFO", "a folder", ... for messages.
  static std::string Describe(const std::string& path);
  static std::string DescribeMode(unsigned mode);

  enum class Read { kMissing, kRead, kFailed };
  // The whole of a regular file up to `maxBytes`. A FIFO, a device, a folder or a link is
  // refused without being opened for long (no read can block), as is anything larger.
  static Read ReadRegular(const std::string& path, size_t maxBytes, std::string& bytes, std::string& why);

  static bool WriteAllBytes(int fd, std::string_view data);
  // The folder's entry list reaches the disk, so a rename or a new name survives a power cut.
  static bool SyncFolder(const std::string& folder, std::string& error);
  // Creates missing folders with mode 0700; fails when a part of the path is not a folder.
  static bool EnsureFolder(const std::string& folder, std::string& error);
  // Moves the regular file at `path` to the first free "<path>.damaged-<n>"; never replaces
  // an existing file and never moves anything but a regular file.
  static bool SetAside(const std::string& path, std::string& aside, std::string& error);

  static std::string ParentFolder(const std::string& path);
  static std::string FileName(const std::string& path);
  // Errors of link() that mean "this file system has no hard links", not "this cannot be done".
  static bool NoHardLinks(int err);
};

}  // namespace sky

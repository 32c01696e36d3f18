/*
 * Wraps POSIX file calls into the steps for reading, writing and moving save files. Failures come
 * back as a result plus a text, or as errno from WriteAllBytes, and nothing is logged here.
 * SetAside relies on KindOf to accept only a regular file, then syncs the parent folder so the new
 * name lasts. EnsureFolder works upwards through ParentFolder until it meets a folder that exists.
 * The functions share no state beyond the file system.
 */
#include "platform/services/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sky {

namespace {

constexpr int kMaxNameAttempts = 10000;

}  // namespace

DurableFile::Kind DurableFile::KindOf(const std::string& path) {
  struct stat st {};
  // ENOTDIR means an earlier part of the path is not a folder, so nothing can exist there. Other
  // errors, such as a denied permission, leave the answer open and must not be taken for a free
  // name.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? Kind::kMissing : Kind::kUnreachable;
  if (S_ISREG(st.st_mode)) return Kind::kRegular;
  if (S_ISLNK(st.st_mode)) return Kind::kLink;
  if (S_ISDIR(st.st_mode)) return Kind::kFolder;
  return Kind::kOther;
}

std::string DurableFile::Describe(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::string("unreachable (") + std::strerror(errno) + ")";
  return DescribeMode(st.st_mode);
}

std::string DurableFile::DescribeMode(unsigned mode) {
  if (S_ISREG(mode)) return "a file";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

DurableFile::Read DurableFile::ReadRegular(const std::string& path, size_t maxBytes, std::string& bytes, std::string& why) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Read::kMissing;
    // O_NOFOLLOW makes open() fail with ELOOP when the path ends in a link.
    why = errno == ELOOP ? "is a link" : std::string("cannot be read: ") + std::strerror(errno);
    return Read::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "is " + Describe(path) + ", not a regular file";
    return Read::kFailed;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return Read::kFailed;
    }
    if (n == 0) break;
    // Checked before appending, so bytes never grows past maxBytes: with a limit of 10000, reads
    // of 8192 and 1808 fit and one more byte fails. After a failure bytes can still hold the part
    // read so far.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      why = "too large";
      ::close(fd);
      return Read::kFailed;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return Read::kRead;
}

bool DurableFile::WriteAllBytes(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write() that returns 0 sets no errno, so EIO gives the caller's strerror() a real error
      // to report.
      if (n == 0) errno = EIO;
      return false;
    }
    // write() may take only part of the data; the loop goes on with the rest.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool DurableFile::SyncFolder(const std::string& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
  if (fd < 0) {
    error = "cannot open folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  int rc = ::fsync(fd);
  // Kept before close(), which could overwrite errno.
  int err = errno;
  ::close(fd);
#ifdef __EMSCRIPTEN__
  // The browser's file system has no folder sync; the rename is as durable as it gets.
  (void)rc;
  (void)err;
  return true;
#else
  // Some file systems cannot sync a folder at all; that is not a failure of this save.
  if (rc != 0 && err != EINVAL && err != ENOTSUP) {
    error = "cannot sync folder " + folder + ": " + std::strerror(err);
    return false;
  }
  return true;
#endif
}

bool DurableFile::EnsureFolder(const std::string& folder, std::string& error) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = folder + " is not a folder";
    return false;
  }
  if (errno != ENOENT) {
    error = "cannot reach folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::string parent = ParentFolder(folder);
  // For "a/b" this recurses to "a" and then ".", which exists. "." and "/" are their own parents,
  // so the comparison ends the recursion there.
  if (parent != folder && !EnsureFolder(parent, error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0) {
    // EEXIST means the name has appeared since stat() looked, for instance made by another
    // process, and is accepted.
    if (errno != EEXIST) {
      error = "cannot create folder " + folder + ": " + std::strerror(errno);
      return false;
    }
  } else {
    // mkdir's mode is trimmed by the umask; the owner needs all three bits to save here.
    ::chmod(folder.c_str(), 0700);
  }
  // The new folder's entry lives in its parent, so the parent is synced. A failure here is ignored
  // because the folder can be used already.
  std::string ignored;
  SyncFolder(parent, ignored);
  return true;
}

bool DurableFile::NoHardLinks(int err) {
  return err == EPERM || err == ENOTSUP || err == ENOSYS || err == EXDEV || err == EMLINK;
}

bool DurableFile::SetAside(const std::string& path, std::string& aside, std::string& error) {
  if (KindOf(path) != Kind::kRegular) {
    error = "it is " + Describe(path) + ", not a file this game writes";
    return false;
  }
  bool useRename = false;
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    if (!useRename) {
      // A hard link claims the name atomically: it fails rather than replacing a file.
      if (::link(path.c_str(), candidate.c_str()) == 0) {
        // Until this unlink() both names lead to the same file, so a crash in between loses
        // nothing. If it fails, the new name is taken away again and the file stays at path.
        if (::unlink(path.c_str()) != 0) {
          error = std::string("cannot remove it after copying: ") + std::strerror(errno);
          ::unlink(candidate.c_str());
          return false;
        }
        aside = candidate;
        std::string ignored;
        SyncFolder(ParentFolder(path), ignored);
        return true;
      }
      // With ".damaged-1" taken, link() fails here and the next round tries ".damaged-2".
      if (errno == EEXIST) continue;
      if (!NoHardLinks(errno)) {
        error = std::strerror(errno);
        return false;
      }
      // Falls through to rename() with the same candidate; the flag stays set, so later rounds
      // skip link().
      useRename = true;
    }
    // rename() would silently replace an existing target, so a candidate is used only when it is
    // known to be missing; an unreachable one is passed over too.
    if (KindOf(candidate) != Kind::kMissing) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      error = std::strerror(errno);
      return false;
    }
    aside = candidate;
    std::string ignored;
    SyncFolder(ParentFolder(path), ignored);
    return true;
  }
  error = "no free name";
  return false;
}

// "prefs.txt" gives ".", "/prefs.txt" gives "/" and "/a/b" gives "/a".
std::string DurableFile::ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string DurableFile::FileName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // A path ending in a slash gives an empty name, which FilePrefStore::CheckPath refuses as a
  // folder.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace sky

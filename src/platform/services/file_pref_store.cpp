#include "platform/services/file_pref_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/services/durable_file.h"
#include "platform/services/pref_file_format.h"
#include "platform/services/pref_writer.h"

namespace sky {

namespace {

using FileKind = DurableFile::Kind;

constexpr int kMaxStoreNameAttempts = 10000;
constexpr size_t kRandomDigits = 16;
constexpr char kLowerHex[] = "0123456789abcdef";

// Missing, good, or bad with a reason; a good file's values land in `values`.
enum class Found { kMissing, kGood, kBad };

Found Examine(const std::string& path, PrefStore::Values& values, std::string& why) {
  std::string bytes;
  switch (DurableFile::ReadRegular(path, PrefFileFormat::kMaxFileBytes, bytes, why)) {
    case DurableFile::Read::kMissing:
      return Found::kMissing;
    case DurableFile::Read::kFailed:
      return Found::kBad;
    case DurableFile::Read::kRead:
      break;
  }
  return PrefFileFormat::Decode(bytes, values, why) ? Found::kGood : Found::kBad;
}

// Entries no write of this game could have made; what is left out, in a few words.
std::string DropOversized(PrefStore::Values& values) {
  size_t dropped = 0;
  std::string first;
  for (auto it = values.begin(); it != values.end();) {
    const std::string* text = std::get_if<std::string>(&it->second);
    size_t bytes = std::max(it->first.size(), text ? text->size() : 0);
    if (bytes <= PrefStore::kMaxEntryBytes) {
      ++it;
      continue;
    }
    if (dropped++ == 0) {
      for (char c : it->first.substr(0, 40)) first += c >= 0x20 && c < 0x7f ? c : '?';
      first = "'" + first + "' of " + std::to_string(bytes) + " bytes";
    }
    it = values.erase(it);
  }
  if (dropped == 0) return {};
  return std::to_string(dropped) + (dropped == 1 ? " entry" : " entries") + " too large to be progress (" + first + ")";
}

// "<base>.tmp-" or "<base>.bak.tmp-" and exactly kRandomDigits hex digits: only this store
// makes such names.
bool IsOurTemporary(std::string_view name, const std::string& base) {
  for (const std::string& prefix : {base + ".tmp-", base + ".bak.tmp-"}) {
    if (name.size() != prefix.size() + kRandomDigits || name.substr(0, prefix.size()) != prefix) continue;
    std::string_view digits = name.substr(prefix.size());
    if (digits.find_first_not_of(kLowerHex) == std::string_view::npos) return true;
  }
  return false;
}

std::string NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, Log& log, Saving saving)
    : PrefStore(&log), path_(std::move(path)), log_(log), names_(std::random_device{}()) {
  std::string refusal = CheckPath(path_);
  if (!refusal.empty()) {
    refused_ = true;
    log_.Problem("Saved progress: " + refusal + "; progress is kept for this session only");
    return;
  }
  if (DurableFile::KindOf(path_) == FileKind::kLink) {
    // Players sync saves through links: the save is written where the link points, and the
    // link itself stays.
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      Note("Saved progress: " + path_ + " is a link to " + real + "; saving there");
      path_ = real;
      std::free(real);
    }
  }
  TakeLock();
  if (lockFd_ >= 0) RemoveStaleTemporaries();
  Load();
  DeliverNotes();
  if (saving == Saving::kInBackground && !readOnly_)
    writer_ = std::make_unique<PrefWriter>([this](const Values& values) { return Save(values); });
}

FilePrefStore::~FilePrefStore() {
  writer_.reset();  // writes what is still waiting
  DeliverNotes();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string FilePrefStore::CheckPath(const std::string& path) {
  if (path.empty()) return "no save file is named";
  const std::string name = DurableFile::FileName(path);
  if (name.empty() || name == "." || name == "..") return "'" + path + "' names a folder, not a save file";
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};  // a fresh install, or unreadable: loading says so
  if (S_ISLNK(st.st_mode)) {
    if (::stat(path.c_str(), &st) != 0) return path + " is a link to nothing (" + std::strerror(errno) + "), not a save file";
    if (!S_ISREG(st.st_mode)) return path + " is a link to " + DurableFile::DescribeMode(st.st_mode) + ", not a save file";
  } else if (!S_ISREG(st.st_mode)) {
    return path + " is " + DurableFile::DescribeMode(st.st_mode) + ", not a save file";
  }
  if (st.st_uid != ::geteuid()) return path + " belongs to another user, so it is no save of this player's";
  return {};
}

bool FilePrefStore::TakeLock() {
  if (lockFd_ >= 0 || lockTried_) return !readOnly_;
  // Read-only: flock needs no more, and an open for writing would keep the folder from being remounted read-only.
  int fd = ::open(lockPath().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    // No folder yet: the lock is taken when the first save has made it.
    if (errno != ENOENT) lockTried_ = true;
    return true;
  }
  lockTried_ = true;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Note("Saved progress: " + lockPath() + " is not a lock file; saving without a lock");
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      readOnly_ = true;
      Note("Saved progress: another copy of the game is using " + path_ +
           "; this copy shows the progress saved so far and saves nothing");
      return false;
    }
    return true;  // a file system without locks: save as before
  }
  lockFd_ = fd;
  return true;
}

// A save cut off by a crash leaves its temporary file behind; it is never the only good copy
// (the rename had not happened), so it can go. Only the copy holding the lock clears them, so
// a second copy never removes the first one's save in progress.
void FilePrefStore::RemoveStaleTemporaries() {
  const std::string folder = DurableFile::ParentFolder(path_);
  const std::string base = DurableFile::FileName(path_);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir))
    if (IsOurTemporary(entry->d_name, base)) stale.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& name : stale) {
    const std::string full = folder + "/" + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(full.c_str());
  }
}

void FilePrefStore::Load() {
  const std::string backup = backupPath();
  const bool mayMove = !readOnly_;  // a second copy leaves every file where it is
  std::string why;
  Values loaded;
  Found main = Examine(path_, loaded, why);
  if (main == Found::kGood) {
    std::string dropped = DropOversized(loaded);
    values() = std::move(loaded);
    if (dropped.empty()) {
      fileIsOurs_ = true;
    } else {
      // The rest is progress; the file itself is kept aside at the next save, whole.
      MarkChanged();
      Note("Saved progress: " + path_ + " holds " + dropped + ", left out; the file is kept aside at the next save");
    }
    return;
  }

  std::string line = "Saved progress: ";
  if (main == Found::kMissing) {
    std::string bakWhy;
    Found bak = Examine(backup, loaded, bakWhy);
    if (bak == Found::kMissing) return;  // a fresh install
    line += path_ + " is missing";
    if (bak == Found::kGood) {
      DropOversized(loaded);
      values() = std::move(loaded);
      MarkChanged();  // the next Flush() puts the main file back
      Note(line + "; loaded the backup " + backup);
      return;
    }
    line += " and its backup " + backup + " is damaged (" + bakWhy + ")";
  } else {
    line += path_ + " is damaged (" + why + ")";
    std::string aside, error;
    if (mayMove && DurableFile::SetAside(path_, aside, error))
      line += "; moved it to " + aside;
    else
      line += "; could not move it aside (" + (mayMove ? error : "another copy is running") + "), left it in place";

    std::string bakWhy;
    Found bak = Examine(backup, loaded, bakWhy);
    if (bak == Found::kGood) {
      DropOversized(loaded);
      values() = std::move(loaded);
      MarkChanged();
      Note(line + "; loaded the backup " + backup);
      return;
    }
    if (bak == Found::kMissing) {
      Note(line + "; there is no backup, starting with no saved progress");
      return;
    }
    line += "; the backup " + backup + " is damaged too (" + bakWhy + ")";
  }

  // The backup is bad as well: keep it out of the way of the next save.
  std::string aside, error;
  if (mayMove && DurableFile::SetAside(backup, aside, error)) {
    line += ", moved it to " + aside;
  } else {
    line += ", could not move it aside (" + (mayMove ? error : "another copy is running") + ")";
    backupNeedsSetAside_ = true;
  }
  Note(line + "; starting with no saved progress");
}

bool FilePrefStore::Persist(const Values& values, bool changed) {
  if (refused_ || readOnly_) return !changed;
  if (lockFd_ < 0 && !lockTried_) {
    // A fresh install: the folder is made now so the lock can be taken before the first save.
    std::string error;
    if (DurableFile::EnsureFolder(DurableFile::ParentFolder(path_), error) && !TakeLock()) {
      writer_.reset();
      DeliverNotes();
      return false;
    }
  }
  if (!writer_) {
    if (!changed) return true;
    bool ok = Save(values);
    DeliverNotes();
    return ok;
  }
  if (writer_->failing()) {
    // After a failed write each flush waits for its own, so its caller hears the outcome.
    writer_->Submit(values);
    bool ok = writer_->Drain();
    DeliverNotes();
    return ok;
  }
  DeliverNotes();
  if (changed) writer_->Submit(values);
  return true;
}

bool FilePrefStore::Drain() {
  bool ok = writer_ ? writer_->Drain() : true;
  DeliverNotes();
  return ok;
}

bool FilePrefStore::Save(const Values& values) {
  std::string error;
  if (!WriteToDisk(values, error)) {
    if (!error.empty()) Note("Saved progress: could not save to " + path_ + ": " + error);
    return false;
  }
  if (savedListener_) savedListener_(values);
  return true;
}

std::string FilePrefStore::TemporaryName(const std::string& base) {
  std::string name = base + ".tmp-";
  uint64_t r = names_();
  for (size_t k = 0; k < kRandomDigits; ++k) name += kLowerHex[(r >> (4 * k)) & 0xFu];
  return name;
}

bool FilePrefStore::WriteToDisk(const Values& values, std::string& error) {
  const std::string folder = DurableFile::ParentFolder(path_);
  if (!DurableFile::EnsureFolder(folder, error)) return false;

  // Whatever sits at path_ that this store did not write or load (a damaged file that could
  // not be moved at start-up, or one that appeared since) is kept, never replaced.
  if (!fileIsOurs_) {
    const FileKind kind = DurableFile::KindOf(path_);
    if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
      error = path_ + " is " + DurableFile::Describe(path_) + " now, not a save file; left it alone";
      return false;
    }
    std::string aside, why;
    if (kind == FileKind::kRegular) {
      if (!DurableFile::SetAside(path_, aside, why)) {
        error = "cannot move the existing file aside (" + why + ")";
        return false;
      }
      Note("Saved progress: moved " + path_ + ", which this copy of the game did not write, to " + aside);
    }
  }

  const std::string data = PrefFileFormat::Encode(values);
  if (data.size() > PrefFileFormat::kMaxFileBytes) {
    // The reader would reject it at the next start as damaged: keep the previous file.
    error = tooLargeNoted_ ? std::string()
                           : "the saved progress would be " + std::to_string(data.size()) + " bytes, more than the " +
                                 std::to_string(PrefFileFormat::kMaxFileBytes) +
                                 " the game reads back; kept the previous file (said once)";
    tooLargeNoted_ = true;
    return false;
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxStoreNameAttempts && fd < 0; ++attempt) {
    temp = path_ + TemporaryName("");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  // O_CREAT's mode is trimmed by the umask; make it exactly owner read and write.
  bool ok = ::fchmod(fd, 0600) == 0 && DurableFile::WriteAllBytes(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write " + temp + ": " + std::strerror(err);
    return false;
  }

  // A backup that cannot be kept does not cost the player the save itself.
  std::string backupError;
  if (fileIsOurs_ && !MakeBackupOfCurrent(backupError)) NoteBackupTrouble(backupError);
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    error = "cannot replace " + path_ + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    fileIsOurs_ = DurableFile::KindOf(path_) == FileKind::kRegular;
    return false;
  }
  fileIsOurs_ = true;
  return DurableFile::SyncFolder(folder, error);
}

void FilePrefStore::NoteBackupTrouble(const std::string& error) {
  if (backupTroubleNoted_) return;
  backupTroubleNoted_ = true;
  Note("Saved progress: " + error + "; saving " + path_ + " without a backup (said once)");
}

bool FilePrefStore::MakeBackupOfCurrent(std::string& error) {
  const std::string backup = backupPath();
  if (backupNeedsSetAside_) {
    std::string aside, why;
    if (!DurableFile::SetAside(backup, aside, why)) {
      error = "cannot move the damaged backup " + backup + " aside (" + why + ")";
      return false;
    }
    backupNeedsSetAside_ = false;
    Note("Saved progress: moved the damaged backup " + backup + " to " + aside);
  }
  const FileKind kind = DurableFile::KindOf(backup);
  if (kind != FileKind::kMissing && kind != FileKind::kRegular) {
    error = "cannot keep a backup in " + backup + ": it is " + DurableFile::Describe(backup);
    return false;
  }
  // A second name for the current file, then an atomic swap onto the backup's name: the main
  // file never leaves its place, so a crash at any point leaves it whole.
  for (int attempt = 0; attempt < kMaxStoreNameAttempts; ++attempt) {
    std::string link = backup + TemporaryName("");
    if (::link(path_.c_str(), link.c_str()) == 0) {
      if (::rename(link.c_str(), backup.c_str()) != 0) {
        error = "cannot replace " + backup + ": " + std::strerror(errno);
        ::unlink(link.c_str());
        return false;
      }
      // rename() leaves both names when they already were the same file.
      ::unlink(link.c_str());
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return true;  // nothing on disk to keep
    if (!DurableFile::NoHardLinks(errno)) {
      error = "cannot keep a backup in " + backup + ": " + std::strerror(errno);
      return false;
    }
    break;
  }
  // No hard links here: the current file itself becomes the backup. Until the new file is
  // renamed into place, the backup is the one complete copy, and loading falls back to it.
  if (::rename(path_.c_str(), backup.c_str()) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot keep a backup in " + backup + ": " + std::strerror(errno);
    return false;
  }
  fileIsOurs_ = false;
  return true;
}

void FilePrefStore::Note(std::string line) {
  std::lock_guard<std::mutex> lock(notesMutex_);
  notes_.push_back(std::move(line));
}

void FilePrefStore::DeliverNotes() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(notesMutex_);
    lines.swap(notes_);
  }
  for (const std::string& line : lines) log_.Problem(line);
}

std::string FilePrefStore::DefaultPath() {
  std::string overridden = NonEmptyEnv("SKYHOP_PREFS");
  if (!overridden.empty()) return overridden;
  std::string data = NonEmptyEnv("XDG_DATA_HOME");
  // The XDG rules say a relative value is to be ignored.
  if (!data.empty() && data.front() == '/') return data + "/skyhop/prefs.txt";
  std::string home = NonEmptyEnv("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
      home = pw->pw_dir;
  }
  if (home.empty()) return {};
  return home + "/.local/share/skyhop/prefs.txt";
}

}  // namespace sky

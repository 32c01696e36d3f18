#include "platform/services/file_pref_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

namespace {

// File layout, one entry per line, every line ending in '\n':
//   skyhop-prefs 1
//   i <key> <decimal int32>
//   t <key> <text>
//   end <entry count> <crc32 of every byte before this line, 8 hex digits>
// Keys and texts are escaped so that they hold no space, no control byte and nothing above
// 0x7e; the trailer makes a truncated or altered file detectable.
constexpr std::string_view kHeader = "skyhop-prefs 1\n";
// A real store is a few kilobytes; refusing anything huge keeps a junk file from eating memory.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kMaxNameAttempts = 10000;

using ValueMap = std::map<std::string, std::variant<int32_t, std::string>>;

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

constexpr char kHex[] = "0123456789abcdef";

bool IsPlain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '\\'; }

void AppendEscaped(std::string& out, std::string_view raw) {
  for (unsigned char c : raw) {
    if (IsPlain(c)) {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (IsPlain(c)) {
      out += static_cast<char>(c);
      continue;
    }
    if (c != '\\' || i + 1 >= in.size()) return false;
    char kind = in[++i];
    if (kind == '\\') {
      out += '\\';
    } else if (kind == 'x' && i + 2 < in.size()) {
      int hi = HexDigit(in[i + 1]), lo = HexDigit(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>((hi << 4) | lo);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Whole-token number parsing: no sign the writer would not write, no trailing junk.
template <class T>
bool ParseNumber(std::string_view s, T& out, int base = 10) {
  if (s.empty() || s.front() == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc{} && end == s.data() + s.size();
}

std::string Encode(const ValueMap& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      out += "i ";
      AppendEscaped(out, key);
      out += ' ';
      out += std::to_string(*i);
    } else {
      out += "t ";
      AppendEscaped(out, key);
      out += ' ';
      AppendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  uint32_t crc = Crc32(out);
  char crcText[9];
  for (int k = 0; k < 8; ++k) crcText[k] = kHex[(crc >> (28 - 4 * k)) & 0xFu];
  crcText[8] = '\0';
  out += "end " + std::to_string(values.size()) + ' ' + crcText + '\n';
  return out;
}

// Fills `values` from a complete file, or says in a few words why the file is not one.
bool Decode(std::string_view bytes, ValueMap& values, std::string& why) {
  auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return false;
  };
  values.clear();
  if (bytes.empty()) return fail("empty file");
  if (bytes.substr(0, kHeader.size()) != kHeader) {
    if (bytes.size() < kHeader.size() && kHeader.substr(0, bytes.size()) == bytes)
      return fail("truncated");
    return fail("unrecognised header");
  }
  if (bytes.back() != '\n') return fail("truncated");
  // The end line is the last line, and it cannot be the header.
  size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
  std::string_view body = bytes.substr(0, trailerStart);
  std::string_view trailer = bytes.substr(trailerStart, bytes.size() - 1 - trailerStart);
  if (trailerStart < kHeader.size() || trailer.substr(0, 4) != "end ")
    return fail("no end line, cut short?");
  trailer.remove_prefix(4);
  size_t space = trailer.find(' ');
  uint64_t count = 0;
  uint32_t crc = 0;
  if (space == std::string_view::npos || !ParseNumber(trailer.substr(0, space), count) ||
      trailer.size() - space - 1 != 8 || !ParseNumber(trailer.substr(space + 1), crc, 16))
    return fail("malformed end line");
  if (Crc32(body) != crc) return fail("checksum mismatch");

  std::string_view rest = body.substr(kHeader.size());
  size_t lineNo = 1;
  std::string key, text;
  while (!rest.empty()) {
    ++lineNo;
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 1);
    size_t s1 = line.find(' ');
    size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    bool shaped = s1 == 1 && s2 != std::string_view::npos &&
                  line.find(' ', s2 + 1) == std::string_view::npos;
    if (!shaped || !Unescape(line.substr(s1 + 1, s2 - s1 - 1), key))
      return fail("bad entry on line " + std::to_string(lineNo));
    std::string_view field = line.substr(s2 + 1);
    std::variant<int32_t, std::string> value;
    int32_t number = 0;
    if (line[0] == 'i' && ParseNumber(field, number)) {
      value = number;
    } else if (line[0] == 't' && Unescape(field, text)) {
      value = text;
    } else {
      return fail("bad entry on line " + std::to_string(lineNo));
    }
    if (!values.emplace(key, std::move(value)).second)
      return fail("key repeated on line " + std::to_string(lineNo));
  }
  if (values.size() != count) return fail("entry count does not match");
  return true;
}

enum class ReadOutcome { kMissing, kRead, kFailed };

ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes, std::string& why) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::kMissing;
    why = std::string("cannot be read: ") + std::strerror(errno);
    return ReadOutcome::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return ReadOutcome::kFailed;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return ReadOutcome::kFailed;
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      why = "too large";
      ::close(fd);
      return ReadOutcome::kFailed;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadOutcome::kRead;
}

// Missing, good, or bad with a reason; a good file's values land in `values`.
enum class Found { kMissing, kGood, kBad };

Found Examine(const std::string& path, ValueMap& values, std::string& why) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes, why)) {
    case ReadOutcome::kMissing:
      return Found::kMissing;
    case ReadOutcome::kFailed:
      return Found::kBad;
    case ReadOutcome::kRead:
      break;
  }
  return Decode(bytes, values, why) ? Found::kGood : Found::kBad;
}

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The folder's entry list reaches the disk, so a rename or a new name survives a power cut.
bool SyncFolder(const std::string& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  int rc = ::fsync(fd);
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

bool EnsureFolder(const std::string& folder, std::string& error) {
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
  if (parent != folder && !EnsureFolder(parent, error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0) {
    if (errno != EEXIST) {
      error = "cannot create folder " + folder + ": " + std::strerror(errno);
      return false;
    }
  } else {
    // mkdir's mode is trimmed by the umask; the owner needs all three bits to save here.
    ::chmod(folder.c_str(), 0700);
  }
  std::string ignored;
  SyncFolder(parent, ignored);
  return true;
}

// Errors of link() that mean "this file system has no hard links", not "this cannot be done".
bool NoHardLinks(int err) {
  return err == EPERM || err == ENOTSUP || err == ENOSYS || err == EXDEV || err == EMLINK;
}

// Moves `path` to the first free "<path>.damaged-<n>" without ever replacing an existing file.
bool SetAside(const std::string& path, std::string& aside, std::string& error) {
  bool useRename = false;
  for (int n = 1; n <= kMaxNameAttempts; ++n) {
    std::string candidate = path + ".damaged-" + std::to_string(n);
    if (!useRename) {
      // A hard link claims the name atomically: it fails rather than replacing a file.
      if (::link(path.c_str(), candidate.c_str()) == 0) {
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
      if (errno == EEXIST) continue;
      if (!NoHardLinks(errno)) {
        error = std::strerror(errno);
        return false;
      }
      useRename = true;
    }
    if (Exists(candidate)) continue;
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

bool WriteAllBytes(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string NonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

}  // namespace

FilePrefStore::FilePrefStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {
  RemoveStaleTemporaries();
  Load();
}

// A save cut off by a crash leaves its temporary file behind; it is never the only good copy
// (the rename had not happened), so it can go. Only this store writes files with these names.
void FilePrefStore::RemoveStaleTemporaries() {
  const size_t slash = path_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    for (const std::string& prefix : {base + ".tmp-", base + ".bak.tmp-"})
      if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) stale.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : stale) ::unlink((folder + "/" + name).c_str());
}

void FilePrefStore::Load() {
  const std::string backup = backupPath();
  std::string why;
  ValueMap loaded;
  Found main = Examine(path_, loaded, why);
  if (main == Found::kGood) {
    values_ = std::move(loaded);
    fileIsOurs_ = true;
    return;
  }

  std::string line = "Saved progress: ";
  if (main == Found::kMissing) {
    std::string bakWhy;
    Found bak = Examine(backup, loaded, bakWhy);
    if (bak == Found::kMissing) return;  // a fresh install
    line += path_ + " is missing";
    if (bak == Found::kGood) {
      values_ = std::move(loaded);
      dirty_ = true;  // the next Flush() puts the main file back
      log_.Write(line + "; loaded the backup " + backup);
      return;
    }
    line += " and its backup " + backup + " is damaged (" + bakWhy + ")";
  } else {
    line += path_ + " is damaged (" + why + ")";
    std::string aside, error;
    if (SetAside(path_, aside, error))
      line += "; moved it to " + aside;
    else
      line += "; could not move it aside (" + error + "), left it in place";

    std::string bakWhy;
    Found bak = Examine(backup, loaded, bakWhy);
    if (bak == Found::kGood) {
      values_ = std::move(loaded);
      dirty_ = true;
      log_.Write(line + "; loaded the backup " + backup);
      return;
    }
    if (bak == Found::kMissing) {
      log_.Write(line + "; there is no backup, starting with no saved progress");
      return;
    }
    line += "; the backup " + backup + " is damaged too (" + bakWhy + ")";
  }

  // The backup is bad as well: keep it out of the way of the next save.
  std::string aside, error;
  if (SetAside(backup, aside, error)) {
    line += ", moved it to " + aside;
  } else {
    line += ", could not move it aside (" + error + ")";
    backupNeedsSetAside_ = true;
  }
  log_.Write(line + "; starting with no saved progress");
}

bool FilePrefStore::Has(const std::string& key) const { return values_.count(key) != 0; }

int32_t FilePrefStore::ReadInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string FilePrefStore::ReadText(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string{};
}

void FilePrefStore::WriteInt(const std::string& key, int32_t value) { Store(key, value); }

void FilePrefStore::WriteText(const std::string& key, const std::string& text) {
  Store(key, text);
}

void FilePrefStore::Store(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  dirty_ = true;
}

bool FilePrefStore::Flush() {
  if (!dirty_) return true;
  std::string error;
  if (!WriteToDisk(error)) {
    log_.Write("Saved progress: could not save to " + path_ + ": " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

std::string FilePrefStore::UniqueSuffix() {
  return ".tmp-" + std::to_string(static_cast<long long>(::getpid())) + "-" +
         std::to_string(++tempCounter_);
}

bool FilePrefStore::WriteToDisk(std::string& error) {
  const std::string folder = ParentFolder(path_);
  if (!EnsureFolder(folder, error)) return false;

  // Whatever sits at path_ that this store did not write or load (a damaged file that could
  // not be moved at start-up, or one that appeared since) is kept, never replaced.
  if (!fileIsOurs_ && Exists(path_)) {
    std::string aside, why;
    if (!SetAside(path_, aside, why)) {
      error = "cannot move the existing file aside (" + why + ")";
      return false;
    }
    log_.Write("Saved progress: moved " + path_ + ", which was not the copy loaded at start, to " +
               aside);
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
    temp = path_ + UniqueSuffix();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create " + temp + ": " + std::strerror(errno);
    return false;
  }
  const std::string data = Encode(values_);
  // O_CREAT's mode is trimmed by the umask; make it exactly owner read and write.
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAllBytes(fd, data) && ::fsync(fd) == 0;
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

  if (fileIsOurs_ && !MakeBackupOfCurrent(error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    error = "cannot replace " + path_ + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    fileIsOurs_ = Exists(path_);
    return false;
  }
  fileIsOurs_ = true;
  return SyncFolder(folder, error);
}

bool FilePrefStore::MakeBackupOfCurrent(std::string& error) {
  const std::string backup = backupPath();
  if (backupNeedsSetAside_) {
    std::string aside, why;
    if (!SetAside(backup, aside, why)) {
      error = "cannot move the damaged backup aside (" + why + ")";
      return false;
    }
    backupNeedsSetAside_ = false;
    log_.Write("Saved progress: moved the damaged backup " + backup + " to " + aside);
  }
  // A second name for the current file, then an atomic swap onto the backup's name: the main
  // file never leaves its place, so a crash at any point leaves it whole.
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string link = backup + UniqueSuffix();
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
    if (!NoHardLinks(errno)) {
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

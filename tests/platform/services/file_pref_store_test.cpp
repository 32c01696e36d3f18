/*
 * Checks a preference store that keeps typed entries in a text file, by saving into a temporary
 * folder and opening another store on the same path to see what reached the disk. The usual path
 * is open, write, flush, reopen; writes stay in memory until Flush() succeeds. Damage tests put
 * bad bytes straight onto the path, so the next opening must choose between the main file, its
 * backup and an empty start. Results are judged by values read, folder contents, file modes and
 * captured log lines. The last test covers how the environment picks the default path.
 */
#include "platform/services/file_pref_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/temp_folder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// If stat fails, the zeroed struct makes this return 0 besides recording the failure, so a missing
// file cannot pass for mode 0600.
unsigned ModeOf(const std::string& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Builds a file that passes the checksum, so only its content can be at fault.
std::string Sealed(const std::string& entries, std::optional<uint64_t> count = std::nullopt) {
  // The checksum covers the header and the entries but not the end line that carries it. A given
  // count overrides the real one: Sealed("i Coins 1\n", 2) has one entry line yet ends in "end 2",
  // under a checksum that still matches.
  std::string body = "skyhop-prefs 1\n" + entries;
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    crc ^= b;
    // Bitwise CRC-32 in its reflected form, lowest bit first, with the same start value and final
    // inversion as zlib.
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  uint64_t lines = 0;
  for (char c : entries) lines += c == '\n';
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  return body + "end " + std::to_string(count.value_or(lines)) + " " + hex + "\n";
}

// Member order matters: path is built from folder, and bak from path. Assigning path in a test
// redirects later Open() calls, but bak keeps the old location.
class FilePrefStoreTest : public ::testing::Test {
 protected:
  FilePrefStoreTest() {
    log.SetSink({});
    log.SetCapture(true);
  }

  std::unique_ptr<FilePrefStore> Open() { return std::make_unique<FilePrefStore>(path, log); }

  // Leaves a main file holding Coins 20 and Level02Unlocked 1, and a backup holding Coins 10.
  void SaveTwoGenerations() {
    // ASSERT_TRUE returns only from this helper, so the calling test runs on after a failed save.
    // The first Flush() has no earlier file to keep; the second turns the Coins 10 file into the
    // backup.
    auto s = Open();
    s->WriteInt("Coins", 10);
    ASSERT_TRUE(s->Flush());
    s->WriteInt("Coins", 20);
    s->WriteInt("Level02Unlocked", 1);
    ASSERT_TRUE(s->Flush());
  }

  TempFolder folder;
  Log log;
  std::string path = folder.File("prefs.txt");
  std::string bak = path + ".bak";
};

TEST_F(FilePrefStoreTest, FreshInstallIsEmptySilentAndWritesNothingUntilAChange) {
  auto s = Open();
  EXPECT_FALSE(s->Has("Coins"));
  EXPECT_TRUE(s->Flush());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.txt.lock"}));
  EXPECT_TRUE(log.captured().empty());

  s->WriteInt("Coins", 3);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.txt", "prefs.txt.lock"}));
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(FilePrefStoreTest, FlushedWritesSurviveAKillAndUnflushedOnesDoNot) {
  {
    // The inner scope destroys the store with two writes pending. Its destructor must not save
    // them, or Coins would read 170 below.
    auto s = Open();
    s->WriteInt("Coins", 120);
    s->WriteText("LastChestOpen", "638400000000000000");
    ASSERT_TRUE(s->Flush());
    s->WriteInt("Coins", 170);  // the chest payout, which is not flushed
    s->WriteInt("TotalJumpsMade", 4);
  }  // gone without a Flush(), as a killed process would be
  auto s = Open();
  EXPECT_EQ(s->ReadInt("Coins"), 120);
  EXPECT_EQ(s->ReadText("LastChestOpen"), "638400000000000000");
  EXPECT_FALSE(s->Has("TotalJumpsMade"));
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(FilePrefStoreTest, TypesSurviveReopening) {
  {
    auto s = Open();
    s->WriteInt("Number", 7);
    s->WriteText("Digits", "7");
    ASSERT_TRUE(s->Flush());
  }
  auto s = Open();
  EXPECT_EQ(s->ReadInt("Number"), 7);
  // Asking for the other type gives the fallback, "" or the -1 passed in; 7 and "7" are not
  // converted.
  EXPECT_EQ(s->ReadText("Number"), "");
  EXPECT_EQ(s->ReadText("Digits"), "7");
  EXPECT_EQ(s->ReadInt("Digits", -1), -1);
}

TEST_F(FilePrefStoreTest, AnyBytesRoundTripInKeysAndTexts) {
  // Picked to break a line-based format: separators and line ends, text that already looks
  // escaped, bytes that are not UTF-8, and copies of the file's own lines. The NUL string passes
  // its length, 10, because the const char* constructor would stop at the NUL.
  const std::vector<std::string> odd = {
      "",
      " ",
      "two words",
      " leading and trailing ",
      "line\nbreak",
      "crlf\r\n",
      "tab\there",
      "back\\slash",
      "\\x41 looks escaped",
      "\\",
      std::string("nul\0inside", 10),
      "\x01\x1f\x7f\x80\xff",
      "caf\xc3\xa9 \xe2\x98\x83",
      "end 0 00000000",
      "i Coins 5",
      "skyhop-prefs 1",
      std::string(PrefStore::kMaxEntryBytes - 8, 'x') + "\n",
  };
  {
    auto s = Open();
    for (size_t i = 0; i < odd.size(); ++i) {
      // Each string serves once as a key and once as a text, the last key taking the first string.
      // The cast precedes the subtraction because size_t would wrap below zero; the 17 strings
      // give -8 to 8.
      s->WriteText(odd[i], odd[(i + 1) % odd.size()]);
      s->WriteInt("int:" + odd[i], static_cast<int32_t>(i) - 8);
    }
    s->WriteInt("Min", std::numeric_limits<int32_t>::min());
    s->WriteInt("Max", std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(s->Flush());
  }
  const std::string bytes = TempFolder::ReadBytes(path);
  size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  // For 17 strings that is 34 entries, then Min and Max, then the header and end line: 38 in all.
  EXPECT_EQ(lines, 2 * odd.size() + 2 + 2) << "every entry stays on one line";
  EXPECT_EQ(bytes.rfind("skyhop-prefs 1\n", 0), 0u);

  auto s = Open();
  EXPECT_TRUE(log.captured().empty());
  for (size_t i = 0; i < odd.size(); ++i) {
    EXPECT_EQ(s->ReadText(odd[i]), odd[(i + 1) % odd.size()]) << "key #" << i;
    // The fallback 99 lies outside -8 to 8, so a lost key cannot pass for a stored value.
    EXPECT_EQ(s->ReadInt("int:" + odd[i], 99), static_cast<int32_t>(i) - 8) << "key #" << i;
  }
  EXPECT_EQ(s->ReadInt("Min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s->ReadInt("Max"), std::numeric_limits<int32_t>::max());
}

TEST_F(FilePrefStoreTest, TemporaryFilesOfCutOffSavesAreClearedAtStartButOthersStay) {
  SaveTwoGenerations();
  // Only names of the exact shape this store makes go; near misses are someone else's.
  const std::set<std::string> ours = {"prefs.txt.tmp-0123456789abcdef", "prefs.txt.bak.tmp-fedcba9876543210"};
  // The shape is sixteen lowercase hex digits after the store's own file name. These miss it by
  // pattern, by 15 or 17 digits, by capitals or by the name in front.
  const std::set<std::string> others = {"prefs.txt.tmp-123-4",        "prefs.txt.tmp-0123456789abcde",
                                        "prefs.txt.tmp-0123456789abcdef0", "prefs.txt.tmp-0123456789ABCDEF",
                                        "other.txt.tmp-0123456789abcdef", ".tmp-0123456789abcdef",
                                        "notes.txt"};
  for (const std::set<std::string>* names : {&ours, &others})
    for (const std::string& name : *names) std::ofstream(folder.File(name)) << "x";
  fs::create_directory(folder.File("prefs.txt.tmp-aaaaaaaaaaaaaaaa"));  // the right name, not a file
  auto s = Open();
  EXPECT_EQ(s->ReadInt("Coins"), 20);
  std::set<std::string> expected = others;
  expected.insert({"prefs.txt", "prefs.txt.bak", "prefs.txt.lock", "prefs.txt.tmp-aaaaaaaaaaaaaaaa"});
  EXPECT_EQ(folder.Names(), expected);
}

TEST_F(FilePrefStoreTest, EachFlushKeepsThePreviousCopyAsBackup) {
  SaveTwoGenerations();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"prefs.txt", "prefs.txt.bak", "prefs.txt.lock"}));
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(ModeOf(bak), 0600u);
  FilePrefStore backup(bak, log);
  EXPECT_EQ(backup.ReadInt("Coins"), 10);
  EXPECT_FALSE(backup.Has("Level02Unlocked"));
  EXPECT_EQ(Open()->ReadInt("Coins"), 20);
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(FilePrefStoreTest, MissingFoldersAreCreatedForTheOwnerOnly) {
  path = folder.File("a/b/prefs.txt");
  // This mask would turn 0700 into 0500 and 0600 into 0400, and an ordinary owner could not create
  // b inside a folder with mode 0500. Asking for the right mode at creation is therefore not
  // enough.
  const mode_t old = ::umask(0277);  // even a mask that would strip the owner's own bits
  auto s = Open();
  s->WriteInt("Coins", 1);
  // The mask belongs to the whole process, so the result is checked only after restoring it: a
  // failing ASSERT_TRUE returns at once and would leave the mask set for later tests.
  bool ok = s->Flush();
  ::umask(old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ModeOf(folder.File("a")), 0700u);
  EXPECT_EQ(ModeOf(folder.File("a/b")), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(Open()->ReadInt("Coins"), 1);
}

TEST_F(FilePrefStoreTest, UnchangedValuesDoNotRewriteTheFile) {
  auto s = Open();
  s->WriteInt("Coins", 5);
  ASSERT_TRUE(s->Flush());
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  s->WriteInt("Coins", 5);
  ASSERT_TRUE(s->Flush());
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // A second save would show twice: the replaced file would have another inode number, and the
  // earlier copy would appear as the backup.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_FALSE(fs::exists(bak));
}

// ---- damaged files ----

struct Damage {
  const char* name;
  // A plain function pointer, so the lambdas in the table may not capture anything. It gets the
  // bytes of a good file; cases built from scratch ignore them.
  std::string (*make)(const std::string& good);
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print the struct's raw
// bytes, which are just two pointers.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string Garbage(const std::string&) {
  std::string g;
  // The fixed seed gives the same 300 bytes on each run. Unsigned arithmetic wraps by definition,
  // and the top byte is used because the low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    g += static_cast<char>(x >> 24);
  }
  return g;
}

// Cases made with Sealed carry a matching checksum, so the entry parser or the count check has to
// reject them: 2147483648 is one above the int32_t range and -2147483649 one below. Among the
// cuts, CutInsideAnEntry keeps 20 bytes, the 15 of the header line and 5 of the first entry, while
// CutInsideEndLine drops the newline and five checksum digits, leaving three.
const Damage kDamages[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    {"CutInsideHeader", [](const std::string& g) { return g.substr(0, 5); }},
    {"HeaderOnly", [](const std::string& g) { return g.substr(0, g.find('\n') + 1); }},
    {"CutInsideAnEntry", [](const std::string& g) { return g.substr(0, g.find('\n') + 6); }},
    {"CutBeforeEndLine", [](const std::string& g) { return g.substr(0, g.rfind("end ")); }},
    {"CutInsideEndLine", [](const std::string& g) { return g.substr(0, g.size() - 6); }},
    {"LastNewlineMissing", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"Garbage", Garbage},
    {"NulBytes", [](const std::string& g) { return std::string(g.size(), '\0'); }},
    {"ValueChanged",
     [](const std::string& g) {
       std::string d = g;
       // Skipping the six characters of "Coins " lands on the 2 and makes it 90, so the line
       // itself stays well formed.
       d[d.find("Coins 20") + 6] = '9';  // a hand edit the checksum catches
       return d;
     }},
    {"JunkAfterEndLine", [](const std::string& g) { return g + "x\n"; }},
    {"NewerFormatVersion", [](const std::string&) { return std::string("skyhop-prefs 2\nend 0 0\n"); }},
    {"SomethingElseEntirely", [](const std::string&) { return std::string("{\"Coins\": 20}\n"); }},
    {"NumberTooLarge", [](const std::string&) { return Sealed("i Coins 2147483648\n"); }},
    {"NumberTooSmall", [](const std::string&) { return Sealed("i Coins -2147483649\n"); }},
    {"HugeNumber", [](const std::string&) { return Sealed("i Coins 99999999999999999999999\n"); }},
    {"NumberWithJunk", [](const std::string&) { return Sealed("i Coins 12abc\n"); }},
    {"NumberWithPlus", [](const std::string&) { return Sealed("i Coins +5\n"); }},
    {"NumberMissing", [](const std::string&) { return Sealed("i Coins \n"); }},
    {"UnknownKind", [](const std::string&) { return Sealed("f Coins 1.5\n"); }},
    {"ExtraField", [](const std::string&) { return Sealed("i Coins 5 6\n"); }},
    {"FieldMissing", [](const std::string&) { return Sealed("i Coins\n"); }},
    {"BadEscape", [](const std::string&) { return Sealed("t Key bad\\q\n"); }},
    {"CutEscape", [](const std::string&) { return Sealed("t Key ab\\x4\n"); }},
    {"RawTab", [](const std::string&) { return Sealed("t Key a\tb\n"); }},
    {"RepeatedKey", [](const std::string&) { return Sealed("i Coins 1\ni Coins 2\n"); }},
    {"CountTooHigh", [](const std::string&) { return Sealed("i Coins 1\n", 2); }},
    {"CountHuge",
     [](const std::string&) { return Sealed("i Coins 1\n", std::numeric_limits<uint64_t>::max()); }},
    {"ChecksumNotHex", [](const std::string&) { return std::string("skyhop-prefs 1\nend 0 zzzzzzzz\n"); }},
};

class DamagedFileTest : public FilePrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, LoadsTheBackupAndKeepsTheDamagedFileAside) {
  SaveTwoGenerations();
  const std::string good = TempFolder::ReadBytes(path);
  const std::string backupBytes = TempFolder::ReadBytes(bak);
  const std::string damaged = GetParam().make(good);
  ASSERT_NE(damaged, good);
  TempFolder::WriteBytes(path, damaged);

  auto s = Open();
  // Coins 10 without Level02Unlocked is the backup's content, so nothing was salvaged from the
  // damaged file, even where its entries are intact.
  EXPECT_EQ(s->ReadInt("Coins"), 10);
  EXPECT_FALSE(s->Has("Level02Unlocked"));
  // The damaged file is moved, not copied. That leaves no bad file at the path for the next save
  // to turn into the backup.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), damaged);
  EXPECT_EQ(TempFolder::ReadBytes(bak), backupBytes);

  const std::vector<std::string> lines = log.TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + " is damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(path + ".damaged-1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("loaded the backup " + bak), std::string::npos) << lines[0];

  // Play goes on, and the next save neither touches the damaged copy nor the backup.
  s->WriteInt("Coins", 11);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), damaged);
  EXPECT_EQ(TempFolder::ReadBytes(bak), backupBytes);
  s.reset();
  EXPECT_EQ(Open()->ReadInt("Coins"), 11);
  EXPECT_TRUE(log.captured().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbering goes on past the names already taken, so the two openings use 3 and 4. Each moves the
// bad file away, which is why the path is written again in between.
TEST_F(FilePrefStoreTest, DamagedCopiesNeverReplaceEarlierOnes) {
  SaveTwoGenerations();
  TempFolder::WriteBytes(path + ".damaged-1", "first");
  TempFolder::WriteBytes(path + ".damaged-2", "second");
  TempFolder::WriteBytes(path, "third");
  Open();
  TempFolder::WriteBytes(path, "fourth");
  Open();
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), "first");
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-2"), "second");
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-3"), "third");
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-4"), "fourth");
  EXPECT_EQ(log.captured().size(), 2u);
}

TEST_F(FilePrefStoreTest, BothCopiesBadStartsEmptyAndKeepsBoth) {
  TempFolder::WriteBytes(path, "skyhop-prefs 1\ni Coins 5");
  TempFolder::WriteBytes(bak, "garbage");
  auto s = Open();
  EXPECT_FALSE(s->Has("Coins"));
  const std::vector<std::string> lines = log.TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + " is damaged"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(bak + " is damaged too"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("no saved progress"), std::string::npos) << lines[0];

  // The first save finds no main file to keep; the second turns Coins 1 into a new backup, so
  // rotation works again after both copies were set aside.
  s->WriteInt("Coins", 1);
  ASSERT_TRUE(s->Flush());
  s->WriteInt("Coins", 2);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), "skyhop-prefs 1\ni Coins 5");
  EXPECT_EQ(TempFolder::ReadBytes(bak + ".damaged-1"), "garbage");
  EXPECT_EQ(FilePrefStore(bak, log).ReadInt("Coins"), 1);
  EXPECT_EQ(Open()->ReadInt("Coins"), 2);
}

TEST_F(FilePrefStoreTest, DamagedFileWithoutBackupStartsEmptyAndKeepsIt) {
  TempFolder::WriteBytes(path, "junk");
  auto s = Open();
  EXPECT_FALSE(s->Has("Coins"));
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), "junk");
  const std::vector<std::string> lines = log.TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no backup"), std::string::npos) << lines[0];
}

TEST_F(FilePrefStoreTest, MissingFileWithGoodBackupIsRestored) {
  SaveTwoGenerations();
  fs::remove(path);  // where a save on a file system without hard links could be cut short
  {
    auto s = Open();
    EXPECT_EQ(s->ReadInt("Coins"), 10);
    const std::vector<std::string> lines = log.TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path + " is missing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("loaded the backup"), std::string::npos) << lines[0];
    // Data loaded from the backup counts as unsaved, so this Flush() writes although no value
    // changed, unlike on a fresh install. Without it the next opening would find the main file
    // missing again.
    EXPECT_TRUE(s->Flush());  // puts the main file back without any new write
  }
  EXPECT_EQ(Open()->ReadInt("Coins"), 10);
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(FilePrefStoreTest, MissingFileWithDamagedBackupStartsEmptyAndKeepsIt) {
  TempFolder::WriteBytes(bak, "junk");
  auto s = Open();
  EXPECT_FALSE(s->Has("Coins"));
  EXPECT_FALSE(fs::exists(bak));
  EXPECT_EQ(TempFolder::ReadBytes(bak + ".damaged-1"), "junk");
  EXPECT_EQ(log.captured().size(), 1u);
}

TEST_F(FilePrefStoreTest, AFileThatAppearedAfterStartIsKeptNotReplaced) {
  auto s = Open();  // fresh install
  TempFolder::WriteBytes(path, "written by someone else");
  s->WriteInt("Coins", 1);
  // The store opened before this file existed and so could not have loaded it. Flush() has to
  // notice it and move it aside instead of overwriting it or making it the backup.
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), "written by someone else");
  EXPECT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(Open()->ReadInt("Coins"), 1);
}

// ---- failing saves ----

TEST_F(FilePrefStoreTest, SaveFailsWhenTheFolderCannotBeCreated) {
  // A plain file where a folder is needed makes creation fail even for root, so this test needs no
  // skip.
  TempFolder::WriteBytes(folder.File("plain-file"), "x");
  path = folder.File("plain-file/skyhop/prefs.txt");
  auto s = Open();
  EXPECT_TRUE(log.captured().empty());
  s->WriteInt("Coins", 8);
  EXPECT_FALSE(s->Flush());
  EXPECT_EQ(s->ReadInt("Coins"), 8);
  const std::vector<std::string> lines = log.TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
}

TEST_F(FilePrefStoreTest, SaveIntoAReadOnlyFolderFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  auto s = Open();
  s->WriteInt("Coins", 1);
  ASSERT_TRUE(s->Flush());
  const std::string before = TempFolder::ReadBytes(path);
  // Files can still be read, but none can be created, renamed or removed here. Only an EXPECT
  // stands before the permissions are restored, so a failed check cannot leave the folder locked.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  s->WriteInt("Coins", 2);
  EXPECT_FALSE(s->Flush());
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_EQ(s->ReadInt("Coins"), 2);
  EXPECT_EQ(TempFolder::ReadBytes(path), before);
  EXPECT_EQ(log.captured().size(), 1u);
}

// ---- where the file lives ----

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // Copied because a later setenv may invalidate getenv's pointer. An unset variable leaves old_
    // without a value, which the destructor tells apart from one set to "".
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  void Set(const char* value) {
    if (value)
      ::setenv(name_, value, 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct PathCase {
  const char* name;
  const char* prefs;
  const char* xdg;
  const char* home;
  const char* expected;
};

TEST(FilePrefStoreDefaultPath, FollowsTheEnvironment) {
  const PathCase cases[] = {
      {"override wins", "/custom/p.txt", "/xdg", "/home/u", "/custom/p.txt"},
      {"xdg data home", nullptr, "/xdg", "/home/u", "/xdg/skyhop/prefs.txt"},
      {"empty override ignored", "", "/xdg", "/home/u", "/xdg/skyhop/prefs.txt"},
      {"relative xdg ignored", nullptr, "rel/xdg", "/home/u", "/home/u/.local/share/skyhop/prefs.txt"},
      {"empty xdg ignored", nullptr, "", "/home/u", "/home/u/.local/share/skyhop/prefs.txt"},
      {"home only", nullptr, nullptr, "/home/u", "/home/u/.local/share/skyhop/prefs.txt"},
  };
  // Every round sets or unsets all three variables, so no case inherits a value from the one
  // before.
  EnvGuard prefs("SKYHOP_PREFS"), xdg("XDG_DATA_HOME"), home("HOME");
  for (const PathCase& c : cases) {
    prefs.Set(c.prefs);
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(FilePrefStore::DefaultPath(), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace sky

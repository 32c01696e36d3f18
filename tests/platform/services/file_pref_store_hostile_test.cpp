// The desktop store against things at its paths that are not saves, against a second running
// copy, and against entries no game write makes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/pref_file_format.h"
#include "platform/services/temp_folder.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Every name under `root` with its type and, for files, its bytes: what "touched nothing" means.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  // A root that is not a folder is described by its kind alone. Opening a FIFO to read it would
  // wait for a writer.
  if (!fs::is_directory(fs::symlink_status(root))) return {{".", fs::is_fifo(root) ? "fifo" : "other"}};
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    std::string what;
    // Links are tested first and by their own status, so one to a device or to nothing is recorded
    // by the path it holds and its target is not opened.
    if (fs::is_symlink(fs::symlink_status(p))) {
      what = "link:" + fs::read_symlink(p).string();
      it.disable_recursion_pending();
    } else if (fs::is_regular_file(fs::symlink_status(p))) {
      what = "file:" + TempFolder::ReadBytes(p.string());
    } else if (fs::is_directory(fs::symlink_status(p))) {
      what = "folder";
    } else {
      // FIFOs end up here and are noted without being read.
      what = "other";
    }
    out[fs::relative(p, root).string()] = what;
  }
  return out;
}

// Keeps log lines in memory for a test to count and search. Stores take the log by reference, so a
// Quiet is declared before the store that uses it and outlives it.
struct Quiet {
  Quiet() {
    log.SetSink({});
    log.SetCapture(true);
  }
  Log log;
};

struct BadPath {
  const char* name;
  // Makes the thing in `folder` and returns the save path to hand over.
  std::string (*make)(const TempFolder& folder);
  // Looked for both in what CheckPath returns and in the line the store logs, so the two must
  // share these words.
  const char* said;  // part of the refusal
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's raw bytes.
void PrintTo(const BadPath& c, std::ostream* os) { *os << c.name; }

std::string WithDecoys(const TempFolder& f) {
  // What a save folder with an empty file name would once have swept away.
  for (const char* n : {".tmp-1-1", ".bak.tmp-2-2", "notes.txt.tmp-3-3"}) TempFolder::WriteBytes(f.File(n), "users'");
  return f.path().string() + "/";
}

// The makers capture nothing, so each lambda converts to the plain function pointer in BadPath.
// The first four paths are refused for how they are written, the rest for what is found at them.
const BadPath kBadPaths[] = {
    {"EmptyPath", [](const TempFolder&) { return std::string(); }, "no save file"},
    {"TrailingSlash", WithDecoys, "names a folder"},
    {"Dot", [](const TempFolder& f) { WithDecoys(f); return f.File("."); }, "names a folder"},
    {"DotDot", [](const TempFolder& f) { fs::create_directory(f.File("sub")); return f.File("sub/.."); }, "names a folder"},
    {"Folder",
     [](const TempFolder& f) {
       fs::create_directory(f.File("prefs.txt"));
       // A file inside lets the snapshot show whether the folder was emptied or replaced.
       TempFolder::WriteBytes(f.File("prefs.txt/keep.txt"), "mine");
       return f.File("prefs.txt");
     },
     "is a folder"},
    {"Fifo", [](const TempFolder& f) { ::mkfifo(f.File("prefs.txt").c_str(), 0600); return f.File("prefs.txt"); }, "is a FIFO"},
    {"LinkToDevice",
     [](const TempFolder& f) { fs::create_symlink("/dev/null", f.File("prefs.txt")); return f.File("prefs.txt"); },
     "link to a device"},
    {"LinkToFolder",
     [](const TempFolder& f) {
       fs::create_directory(f.File("elsewhere"));
       fs::create_symlink(f.File("elsewhere"), f.File("prefs.txt"));
       return f.File("prefs.txt");
     },
     "link to a folder"},
    {"DanglingLink",
     [](const TempFolder& f) { fs::create_symlink(f.File("gone.txt"), f.File("prefs.txt")); return f.File("prefs.txt"); },
     "link to nothing"},
};

class RefusedPathTest : public ::testing::TestWithParam<BadPath> {};

TEST_P(RefusedPathTest, IsRefusedWithAClearMessageAndNothingIsTouched) {
  TempFolder folder;
  const std::string path = GetParam().make(folder);
  // Taken before any store exists, so a stray lock, temporary file or backup would show as a
  // difference.
  const auto before = Snapshot(folder.path());
  EXPECT_NE(FilePrefStore::CheckPath(path).find(GetParam().said), std::string::npos) << FilePrefStore::CheckPath(path);

  Quiet q;
  {
    // The store is closed at the end of this block, so anything its destructor logs or writes is
    // included in the checks that follow.
    FilePrefStore store(path, q.log);
    store.WriteInt("Coins", 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.ReadInt("Coins"), 5) << "play goes on in memory";
  }
  // One line in all, although opening, writing, flushing and closing each had a chance to
  // complain.
  ASSERT_EQ(q.log.captured().size(), 1u);
  EXPECT_NE(q.log.captured()[0].find(GetParam().said), std::string::npos) << q.log.captured()[0];
  EXPECT_NE(q.log.captured()[0].find("kept for this session only"), std::string::npos) << q.log.captured()[0];
  EXPECT_EQ(Snapshot(folder.path()), before);
  // A save that renamed a file over the link's target would have replaced the device itself, which
  // is possible when run as root.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPathTest, ::testing::ValuesIn(kBadPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilePrefStorePaths, AFileOfAnotherUserIsRefused) {
  // Only root can normally give a file away. Root could also write to it afterwards, so the
  // refusal has to come from comparing owners and not from a failed write.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a file to another user";
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  TempFolder::WriteBytes(path, "not a save, not ours");
  ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
  EXPECT_NE(FilePrefStore::CheckPath(path).find("another user"), std::string::npos);
  const auto before = Snapshot(folder.path());
  Quiet q;
  FilePrefStore store(path, q.log);
  store.WriteInt("Coins", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST(FilePrefStorePaths, ASaveReachedThroughALinkIsWrittenWhereItPoints) {
  TempFolder folder;
  fs::create_directory(folder.File("synced"));
  const std::string target = folder.File("synced/prefs.txt");
  const std::string link = folder.File("prefs.txt");
  {
    // This store is closed before the next one opens, since a second store on a save in use is
    // read-only.
    Quiet q;
    FilePrefStore store(target, q.log);
    store.WriteInt("Coins", 7);
    ASSERT_TRUE(store.Flush());
  }
  fs::create_symlink(target, link);
  EXPECT_EQ(FilePrefStore::CheckPath(link), "");
  Quiet q;
  {
    FilePrefStore store(link, q.log);
    EXPECT_EQ(store.ReadInt("Coins"), 7);
    // Two saves through the link: the first writes 8 to the target, and the second writes 9 and
    // leaves 8 as the backup.
    store.WriteInt("Coins", 8);
    ASSERT_TRUE(store.Flush());
    store.WriteInt("Coins", 9);
    ASSERT_TRUE(store.Flush());
  }
  ASSERT_EQ(q.log.captured().size(), 1u);
  EXPECT_NE(q.log.captured()[0].find("is a link to " + fs::canonical(target).string()), std::string::npos)
      << q.log.captured()[0];
  // Renaming a finished file over the link would have replaced it with a regular file and cut it
  // off from its target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), target);
  Quiet again;
  EXPECT_EQ(FilePrefStore(target, again.log).ReadInt("Coins"), 9);
  // The backup is itself a readable save, so it is opened as one. It lies beside the target, and
  // none is made beside the link.
  EXPECT_EQ(FilePrefStore(target + ".bak", again.log).ReadInt("Coins"), 8);
  EXPECT_FALSE(fs::exists(link + ".bak"));
}

// ---- a backup that cannot be made or read ----

struct BlockedBackup {
  const char* name;
  // Receives the full path of the backup, where it puts something a backup cannot replace.
  void (*make)(const std::string& bak);
};

void PrintTo(const BlockedBackup& c, std::ostream* os) { *os << c.name; }

const BlockedBackup kBlockedBackups[] = {
    {"Folder",
     [](const std::string& bak) {
       fs::create_directory(bak);
       TempFolder::WriteBytes(bak + "/inside", "x");
     }},
    {"Fifo", [](const std::string& bak) { ::mkfifo(bak.c_str(), 0600); }},
};

class BlockedBackupTest : public ::testing::TestWithParam<BlockedBackup> {};

TEST_P(BlockedBackupTest, TheMainFileIsStillSavedAndTheTroubleLoggedOnce) {
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  const std::string bak = path + ".bak";
  Quiet q;
  // Held by pointer so it can be closed partway through, before the file is opened again.
  auto store = std::make_unique<FilePrefStore>(path, q.log);
  store->WriteInt("Coins", 1);
  ASSERT_TRUE(store->Flush());
  // Put in place after the first save, so each of the three later flushes has an older file to
  // back up and meets the obstacle.
  GetParam().make(bak);
  const auto blocked = Snapshot(folder.path() / "prefs.txt.bak");
  for (int coins = 2; coins <= 4; ++coins) {
    store->WriteInt("Coins", coins);
    EXPECT_TRUE(store->Flush()) << coins;
  }
  ASSERT_EQ(q.log.captured().size(), 1u);
  EXPECT_NE(q.log.captured()[0].find("without a backup"), std::string::npos) << q.log.captured()[0];
  // Gives up the lock and finishes with the file, so the next store reads what is really on disk.
  store.reset();
  EXPECT_EQ(FilePrefStore(path, q.log).ReadInt("Coins"), 4);
  EXPECT_EQ(Snapshot(folder.path() / "prefs.txt.bak"), blocked);
}

TEST_P(BlockedBackupTest, IsNeverWaitedOnOrMovedWhenTheMainFileIsMissingOrDamaged) {
  // Empty text stands for no main file at all. In both runs the store has to turn to the backup
  // when it opens.
  for (const char* main : {"", "damaged"}) {
    SCOPED_TRACE(*main ? "damaged main file" : "no main file");
    TempFolder folder;
    const std::string path = folder.File("prefs.txt");
    if (*main) TempFolder::WriteBytes(path, main);
    GetParam().make(path + ".bak");
    Quiet q;
    FilePrefStore store(path, q.log);  // a FIFO opened for reading would wait here for a writer
    EXPECT_FALSE(store.Has("Coins"));
    ASSERT_EQ(q.log.captured().size(), 1u);
    EXPECT_NE(q.log.captured()[0].find("not a regular file"), std::string::npos) << q.log.captured()[0];
    // Two saves, because the second finds a good main file and so tries to back it up over the
    // obstacle.
    for (int coins = 1; coins <= 2; ++coins) {
      store.WriteInt("Coins", coins);
      EXPECT_TRUE(store.Flush());
    }
    // The thing at the backup's path must still be of the kind the case made, neither replaced by
    // a backup nor moved aside.
    EXPECT_EQ(fs::is_fifo(path + ".bak"), std::string(GetParam().name) == "Fifo");
    EXPECT_EQ(fs::is_directory(path + ".bak"), std::string(GetParam().name) == "Folder");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockedBackupTest, ::testing::ValuesIn(kBlockedBackups),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- two copies of the game ----

TEST(FilePrefStoreLock, ASecondCopyReadsButNeverWritesNorClearsTheFirstOnesFiles) {
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  // Each copy gets its own log, so the test can tell which one complained.
  Quiet first;
  FilePrefStore a(path, first.log);
  a.WriteInt("Coins", 50);
  ASSERT_TRUE(a.Flush());
  // Named like a temporary file of this save. A second copy that swept such files on opening could
  // destroy a save the first is still writing.
  const std::string inProgress = folder.File("prefs.txt.tmp-0011223344556677");
  TempFolder::WriteBytes(inProgress, "the first copy's save under way");

  Quiet second;
  {
    // Both stores live in one process, so the lock must tell two openings apart. A POSIX fcntl
    // record lock belongs to the whole process and would let this one in.
    FilePrefStore b(path, second.log);
    EXPECT_TRUE(b.readOnly());
    EXPECT_EQ(b.ReadInt("Coins"), 50);
    ASSERT_EQ(second.log.captured().size(), 1u);
    EXPECT_NE(second.log.captured()[0].find("another copy of the game is using " + path), std::string::npos)
        << second.log.captured()[0];
    b.WriteInt("Coins", 0);
    EXPECT_FALSE(b.Flush());
    // The first copy can still save while the second is open, and the second's refused writes must
    // not reach the file afterwards.
    a.WriteInt("Coins", 60);
    ASSERT_TRUE(a.Flush());
    b.WriteInt("Coins", 1);
    EXPECT_FALSE(b.Flush());
  }
  EXPECT_TRUE(fs::exists(inProgress));
  EXPECT_TRUE(first.log.captured().empty());
  Quiet third;
  {
    // Closing the second copy must not release the first one's lock. The 60 read here is the first
    // copy's last save, not the second's 0 or 1.
    FilePrefStore c(path, third.log);
    EXPECT_TRUE(c.readOnly()) << "the first copy still runs";
    EXPECT_EQ(c.ReadInt("Coins"), 60);
  }
  a.Drain();
}

TEST(FilePrefStoreLock, TheLockGoesWithTheCopyThatHeldIt) {
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  Quiet q;
  { FilePrefStore(path, q.log).WriteInt("Coins", 1); }
  // The earlier store was a temporary, destroyed at the end of its statement. Its lock must end
  // with it, or the next start of the game could not save.
  FilePrefStore later(path, q.log);
  EXPECT_FALSE(later.readOnly());
  later.WriteInt("Coins", 2);
  EXPECT_TRUE(later.Flush());
  EXPECT_TRUE(q.log.captured().empty());
}

// ---- entries no game write makes ----

TEST(FilePrefStoreSizes, OversizedEntriesAreRefusedAtTheWriteAndLoggedOnce) {
  TempFolder folder;
  Quiet q;
  FilePrefStore store(folder.File("prefs.txt"), q.log);
  store.WriteText("Note", "old");
  // One byte over the limit, used first as a value and then as a key, for a text and for a number.
  const std::string huge(PrefStore::kMaxEntryBytes + 1, 'h');
  store.WriteText("Note", huge);
  store.WriteText(huge, "v");
  store.WriteInt(huge, 1);
  // A refused write leaves the earlier value in place instead of clearing or shortening it.
  EXPECT_EQ(store.ReadText("Note"), "old");
  EXPECT_FALSE(store.Has(huge));
  // Three refusals give a single line, which names the first of them.
  ASSERT_EQ(q.log.captured().size(), 1u);
  EXPECT_NE(q.log.captured()[0].find("refused to store 'Note'"), std::string::npos) << q.log.captured()[0];
}

TEST(FilePrefStoreSizes, ASaveTheReaderWouldRejectIsRefusedAndThePreviousFileKept) {
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  Quiet q;
  FilePrefStore store(path, q.log);
  store.WriteInt("Coins", 3);
  ASSERT_TRUE(store.Flush());
  const std::string before = TempFolder::ReadBytes(path);
  const std::string big(PrefStore::kMaxEntryBytes, 'b');
  // Each entry is exactly at the limit and so accepted; only their sum is too large. The loop
  // writes one more than fits: with a limit of 10 and entries of 4 it would run for 0, 1 and 2,
  // giving 12.
  for (size_t i = 0; i * big.size() <= PrefFileFormat::kMaxFileBytes; ++i) store.WriteText("Big" + std::to_string(i), big);
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  // The size must be checked before the old file is touched, or a failed save would cost the
  // player the good one.
  EXPECT_EQ(TempFolder::ReadBytes(path), before);
  ASSERT_EQ(q.log.captured().size(), 1u);
  EXPECT_NE(q.log.captured()[0].find("more than the"), std::string::npos) << q.log.captured()[0];
  Quiet again;
  EXPECT_EQ(FilePrefStore(path + ".bak", again.log).ReadInt("Coins", -1), -1) << "no backup was made over it";
  EXPECT_EQ(TempFolder::ReadBytes(path), before);
}

TEST(FilePrefStoreSizes, AHugeEntryInAValidFileIsLeftOutAndTheFileKeptAside) {
  TempFolder folder;
  const std::string path = folder.File("prefs.txt");
  // 10 << 20 is 10485760 bytes, the size the log line must report. The file is properly encoded,
  // so only the entry's size is at fault. Small entries stand on both sides of it to show that
  // reading goes on past it.
  const std::string original =
      PrefFileFormat::Encode({{"Coins", 5}, {"Junk", std::string(10u << 20, 'j')}, {"TotalJumpsMade", 40}});
  TempFolder::WriteBytes(path, original);
  Quiet q;
  {
    FilePrefStore store(path, q.log);
    EXPECT_EQ(store.ReadInt("Coins"), 5);
    EXPECT_EQ(store.ReadInt("TotalJumpsMade"), 40);
    EXPECT_FALSE(store.Has("Junk"));
    // Saving now drops the huge entry from the main file, so the original has to be set aside
    // whole for nothing to be lost.
    store.WriteInt("TotalJumpsMade", 41);
    ASSERT_TRUE(store.Flush());
  }
  const std::vector<std::string> lines = q.log.TakeCaptured();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("1 entry too large to be progress ('Junk' of 10485760 bytes)"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(path + ".damaged-1"), std::string::npos) << lines[1];
  EXPECT_LT(fs::file_size(path), 200u) << "every later save is small again";
  EXPECT_EQ(TempFolder::ReadBytes(path + ".damaged-1"), original);
  // The trimmed file opens as a normal save and holds the new value.
  EXPECT_EQ(FilePrefStore(path, q.log).ReadInt("TotalJumpsMade"), 41);
}

}  // namespace
}  // namespace sky

// Saving into a folder that stops accepting writes (a full disk, a read-only folder): the
// failed save is logged, the values stay in memory, the copies on disk stay as they were, the
// game keeps running, and the save goes through once the fault is gone.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/temp_folder.h"
#include "sim/sim_process.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Something done to a folder that makes writes in it fail, and undone.
class Fault {
 public:
  // Cases are deleted through a Fault pointer, and the derived destructors undo their mounts.
  virtual ~Fault() = default;
  // Readies `root` (the store lives under it); empty, or why this machine cannot run the case.
  virtual std::string Prepare(const fs::path& root) = 0;
  // Apply and Lift return void because ASSERT macros need it. A failed ASSERT only leaves the
  // function it is in, so callers check HasFatalFailure before going on.
  virtual void Apply() = 0;
  virtual void Lift() = 0;
};

// A tiny RAM disk, filled to the last byte.
class DiskFull : public Fault {
 public:
  ~DiskFull() override {
    // Unmounts only what Prepare mounted. MNT_DETACH takes the mount out of the tree even if
    // something still has a file open on it.
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
  }
  std::string Prepare(const fs::path& root) override {
    root_ = root;
    // Mounting hides whatever `root` held before, so folders needed on the small disk have to be
    // made after this call.
    if (::mount("skyhop-test", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
      return std::string("cannot mount a 64 KiB tmpfs to fill (") + std::strerror(errno) +
             "); needs root or CAP_SYS_ADMIN";
    mounted_ = true;
    return {};
  }
  void Apply() override {
    std::string filler = (root_ / "filler").string();
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::string block(4096, 'f');
    // Whole blocks fill the disk quickly, then single bytes use up what is left. A block write may
    // stop short without setting errno, but a one-byte write cannot be partial, so the last loop
    // ends on a real error.
    for (size_t chunk : {size_t{4096}, size_t{1}}) {
      while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk)) {
      }
    }
    // Kept before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    ASSERT_EQ(err, ENOSPC) << std::strerror(err);
  }
  void Lift() override { fs::remove(root_ / "filler"); }

 private:
  fs::path root_;
  bool mounted_ = false;
};

// Root writes through permission bits, so for root the folder is bound onto itself and the
// binding made read-only; anyone else gets the permission bits taken away.
class ReadOnlyFolder : public Fault {
 public:
  ~ReadOnlyFolder() override {
    if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  std::string Prepare(const fs::path& root) override {
    folder_ = root / "skyhop";
    // A bind mount needs an existing folder, so it is created first. Without root the work ends
    // here, since Apply then needs only permission bits.
    fs::create_directories(folder_);
    if (::geteuid() != 0) return {};
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return std::string("running as root and cannot bind-mount a folder read-only (") +
             std::strerror(errno) + "); root ignores permission bits";
    bound_ = true;
    return {};
  }
  void Apply() override {
    if (bound_) {
      // Linux ignores the read-only flag on the first bind, so it takes this second call. MS_BIND
      // with MS_REMOUNT limits the change to this mount and leaves the underlying file system
      // writable.
      ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
          << std::strerror(errno);
    } else {
      // Read and execute stay, so the folder can still be listed and its files opened; without
      // write, no file in it can be created, renamed or removed.
      fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
  void Lift() override {
    if (bound_) {
      // Leaving out MS_RDONLY in the remount makes the folder writable again.
      ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr), 0)
          << std::strerror(errno);
    } else {
      fs::permissions(folder_, fs::perms::owner_all);
    }
  }

 private:
  fs::path folder_;
  bool bound_ = false;
};

struct FaultCase {
  const char* name;
  std::unique_ptr<Fault> (*make)();
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaults[] = {
    {"DiskFull", [] { return std::unique_ptr<Fault>(new DiskFull); }},
    {"ReadOnlyFolder", [] { return std::unique_ptr<Fault>(new ReadOnlyFolder); }},
};

// Puts a store's entries in the same form as the expected literals and the game's dump, with
// numbers kept as numbers and text as strings.
nlohmann::json AsJson(const std::map<std::string, PrefStore::Value>& entries) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : entries) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      j[key] = *i;
    else
      j[key] = std::get<std::string>(value);
  }
  return j;
}

// Opens a second store on the same path, so the result is what a fresh start would load and not
// what a live store holds in memory.
nlohmann::json OnDisk(const std::string& path) {
  Log log;
  log.SetSink({});
  FilePrefStore store(path, log);
  return AsJson(store.Entries());
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  size_t n = 0;
  for (const auto& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

class StoreFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    log.SetSink({});
    log.SetCapture(true);
    // A folder inside the temporary one, so a mount covers only this level and can be taken away
    // before the temporary folder is removed.
    root = folder.path() / "root";
    fs::create_directories(root);
    fault = GetParam().make();
    std::string why = fault->Prepare(root);
    // Skipping in SetUp keeps the test body from running, while TearDown still does.
    if (!why.empty()) GTEST_SKIP() << why;
    // Needed again for the full disk, where the new mount starts out empty; for the read-only case
    // the folder is already there and nothing happens.
    fs::create_directories(root / "skyhop");
  }
  // Undoes any mount once the test body's store is gone and before TempFolder is destroyed.
  void TearDown() override { fault.reset(); }

  TempFolder folder;
  fs::path root;
  std::unique_ptr<Fault> fault;
  Log log;
};

TEST_P(StoreFault, AFailedSaveIsLoggedKeepsTheValuesAndTheOldFiles) {
  const std::string path = (root / "skyhop" / "prefs.txt").string();
  FilePrefStore store(path, log);
  store.WriteInt("FaultProbe", 9);
  ASSERT_TRUE(store.Flush());
  store.WriteInt("FaultProbe", 10);
  store.WriteText("FaultNote", "before");
  ASSERT_TRUE(store.Flush());
  const std::string mainBefore = TempFolder::ReadBytes(path);
  const std::string backupBefore = TempFolder::ReadBytes(store.backupPath());
  // Shows that good saves log nothing, and empties the capture so the lines taken next come from
  // the failed save alone.
  ASSERT_TRUE(log.TakeCaptured().empty());

  fault->Apply();
  if (HasFatalFailure()) return;
  // Far longer than the old note, so the new contents need room that a full disk cannot give.
  const std::string story(8192, 's');
  store.WriteInt("FaultProbe", 11);
  store.WriteText("FaultNote", story);
  EXPECT_FALSE(store.Flush());
  std::vector<std::string> lines = log.TakeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(CountContaining(lines, "could not save to " + path), 1u) << lines[0];

  EXPECT_EQ(store.ReadInt("FaultProbe"), 11);
  EXPECT_EQ(store.ReadText("FaultNote"), story);
  EXPECT_EQ(TempFolder::ReadBytes(path), mainBefore);
  EXPECT_EQ(TempFolder::ReadBytes(store.backupPath()), backupBefore);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(root / "skyhop")) names.insert(e.path().filename().string());
  // The lock file belongs here because the store is still open; a leftover temporary file would be
  // a fourth name.
  EXPECT_EQ(names, (std::set<std::string>{"prefs.txt", "prefs.txt.bak", "prefs.txt.lock"})) << "a temporary file was left";
  EXPECT_EQ(OnDisk(path), (nlohmann::json{{"FaultProbe", 10}, {"FaultNote", "before"}}));

  // Each later save tries again and fails the same way, without harm.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.TakeCaptured().size(), 1u);
  EXPECT_EQ(TempFolder::ReadBytes(path), mainBefore);

  fault->Lift();
  if (HasFatalFailure()) return;
  // Nothing is written again before this flush, so it succeeds only if the values from the failed
  // saves are still waiting.
  EXPECT_TRUE(store.Flush());
  EXPECT_TRUE(log.TakeCaptured().empty());
  EXPECT_EQ(OnDisk(path), (nlohmann::json{{"FaultProbe", 11}, {"FaultNote", story}}));
}

TEST_P(StoreFault, TheGameKeepsPlayingAndSavesOnceItCan) {
  SimOptions options;
  options.prefsFile = (root / "skyhop" / "game.txt").string();
  options.startScene = "Level01";
  options.clockTicks = 638000000000000000ull;
  SimProcess game(options);
  for (int i = 0; i < 120; ++i) game.Frame(1.0 / 60);
  game.Restart();  // a normal end: everything saved
  const nlohmann::json saved = OnDisk(options.prefsFile);
  ASSERT_FALSE(saved.empty()) << "a run of Level01 saves something";
  const std::string bytesBefore = TempFolder::ReadBytes(options.prefsFile);
  // Drops what was logged so far, so that the failure message looked for in the dump must come
  // from the time under the fault.
  game.log().TakeCaptured();

  fault->Apply();
  if (HasFatalFailure()) return;
  // Two more runs and a trip to the menu, all while no save can land.
  for (const char* scene : {"Level01", "Level01", "MainMenu"}) {
    ASSERT_TRUE(game.engine().LoadScene(scene));
    // 300 frames are five seconds of play for each scene, and the three scenes together give the
    // 900 frames checked below.
    for (int i = 0; i < 300; ++i) game.Frame(1.0 / 60);
    EXPECT_EQ(game.engine().activeSceneName(), scene);
  }
  EXPECT_GE(game.engine().time().frameCount(), 900);
  const nlohmann::json dump = game.Dump();
  EXPECT_GE(CountContaining(dump["log"].get<std::vector<std::string>>(), "could not save to " + options.prefsFile), 1u)
      << dump["log"].dump();
  const nlohmann::json inMemory = dump["prefs"];
  // Without a difference here, finding the in-memory values on disk after the fault would prove
  // nothing.
  EXPECT_NE(inMemory, saved) << "the runs changed nothing to save";
  EXPECT_EQ(TempFolder::ReadBytes(options.prefsFile), bytesBefore);

  fault->Lift();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(game.prefs().Flush());
  EXPECT_EQ(OnDisk(options.prefsFile), inMemory);
  // Starts once more from the file just saved and plays a second, which only has to run through.
  game.Restart();
  for (int i = 0; i < 60; ++i) game.Frame(1.0 / 60);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky

// The background writer's rules: the newest snapshot wins, nothing older is written after
// something newer, and a drain (pause, scene change, quit) waits until the disk has it.
#include "platform/services/pref_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/temp_folder.h"

namespace sky {
namespace {

using namespace std::chrono_literals;

// A snapshot that carries its own number, which Disk::Write reads back to record which one it was
// given.
PrefStore::Values Gen(int n) { return {{"Gen", n}, {"Note", "generation " + std::to_string(n)}}; }

// A write step the test holds at its start until it lets it go, and can make fail.
class Disk {
 public:
  // Notes the snapshot in started_, blocks until Open, then notes it in written_. The wait
  // releases m_, so the test can call the other methods meanwhile. A snapshot set to fail is still
  // listed in written_; only the result is false.
  bool Write(const PrefStore::Values& v) {
    const int gen = std::get<int32_t>(v.at("Gen"));
    std::unique_lock<std::mutex> lock(m_);
    started_.push_back(gen);
    // One condition variable serves both WaitStarted and the wait for open_, so every notification
    // wakes all waiters and each rechecks its own condition.
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    written_.push_back(gen);
    return failing_.count(gen) == 0;
  }
  // Nothing closes the disk again, so later writes pass straight through.
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    changed_.notify_all();
  }
  // Looked up only when a write ends, so it has to be called before that snapshot gets past the
  // wait.
  void FailOn(int gen) {
    std::lock_guard<std::mutex> lock(m_);
    failing_.insert(gen);
  }
  // Counts all writes begun since the start, not those in progress, so it also returns at once
  // when they have already finished.
  void WaitStarted(size_t count) {
    std::unique_lock<std::mutex> lock(m_);
    changed_.wait(lock, [&] { return started_.size() >= count; });
  }
  // Returns a copy made under the lock, so a test can compare it while the writer is still
  // running.
  std::vector<int> written() {
    std::lock_guard<std::mutex> lock(m_);
    return written_;
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  bool open_ = false;
  std::set<int> failing_;
  std::vector<int> started_, written_;
};

// The disk is declared first so that it is destroyed last: the writer's callback uses it through
// this, and destroying the writer may still write.
struct Rig {
  Disk disk;
  std::unique_ptr<PrefWriter> writer = std::make_unique<PrefWriter>([this](const PrefStore::Values& v) { return disk.Write(v); });
};

struct WriterCase {
  const char* name;
  std::function<void(Rig&)> run;  // ends with the writer drained or gone
  // The expected snapshot numbers in order of writing, failed attempts included.
  std::vector<int> written;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const WriterCase kWriterCases[] = {
    {"FlushDuringAWrite",
     [](Rig& r) {
       r.writer->Submit(Gen(1));
       // Without this wait, 2 or 3 could replace 1 before it was begun, and the expected {1, 3}
       // would depend on timing.
       r.disk.WaitStarted(1);  // the disk is busy with 1
       r.writer->Submit(Gen(2));
       r.writer->Submit(Gen(3));  // replaces 2, which was never begun
       r.disk.Open();
       EXPECT_TRUE(r.writer->Drain());
     },
     {1, 3}},
    {"FlushThenQuit",
     [](Rig& r) {
       r.writer->Submit(Gen(1));
       r.disk.WaitStarted(1);
       r.writer->Submit(Gen(2));
       // The reset below blocks until the disk opens, so opening has to come from another thread.
       // The delay gives the reset time to start waiting.
       std::thread release([&] {
         std::this_thread::sleep_for(20ms);
         r.disk.Open();
       });
       r.writer.reset();  // quitting writes what waits
       release.join();
     },
     {1, 2}},
    {"FlushThenPause",
     [](Rig& r) {
       r.writer->Submit(Gen(1));
       std::thread release([&] {
         std::this_thread::sleep_for(20ms);
         r.disk.Open();
       });
       EXPECT_TRUE(r.writer->Drain());
       // The disk opens only after about 20 ms, so a drain that returned early would find this
       // list empty.
       EXPECT_EQ(r.disk.written(), std::vector<int>{1}) << "the drain returned before the disk had it";
       release.join();
     },
     {1}},
    {"FailingWrite",
     [](Rig& r) {
       r.disk.FailOn(2);
       r.disk.Open();
       r.writer->Submit(Gen(1));
       EXPECT_TRUE(r.writer->Drain());
       r.writer->Submit(Gen(2));
       // The failure of 2 shows in both Drain and failing() until 3 succeeds. The expected {1, 2,
       // 3} also shows that 2 is not tried a second time.
       EXPECT_FALSE(r.writer->Drain());
       EXPECT_TRUE(r.writer->failing());
       r.writer->Submit(Gen(3));
       EXPECT_TRUE(r.writer->Drain());
       EXPECT_FALSE(r.writer->failing());
     },
     {1, 2, 3}},
};

class PrefWriterRules : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PrefWriterRules, WritesTheNewestAndNothingOlderAfterIt) {
  Rig rig;
  GetParam().run(rig);
  // The list is final here, because each case ends with the writer drained or destroyed.
  EXPECT_EQ(rig.disk.written(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefWriterRules, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rules through the desktop store, on a real disk.
class BackgroundStoreTest : public ::testing::Test {
 protected:
  BackgroundStoreTest() {
    log.SetSink({});
    log.SetCapture(true);
  }
  // Reads path at the time of the call, so a test can point it elsewhere first.
  std::unique_ptr<FilePrefStore> Open() {
    return std::make_unique<FilePrefStore>(path, log, FilePrefStore::Saving::kInBackground);
  }
  // Reads the file through a second store, so the answer comes from disk and not from the memory
  // of the store under test. Its own log keeps its messages out of the captured ones, and -1
  // stands for an absent value.
  int32_t OnDisk() {
    Log quiet;
    quiet.SetSink({});
    return FilePrefStore(path, quiet).ReadInt("Coins", -1);
  }

  test::TempFolder folder;
  Log log;
  // Has to follow folder, which its initialiser uses.
  std::string path = folder.File("prefs.txt");
};

TEST_F(BackgroundStoreTest, ManyFlushesLandInOrderAndTheLastOneWins) {
  auto store = Open();
  std::mutex m;
  std::vector<int32_t> saved;
  store->SetSavedListener([&](const PrefStore::Values& v) {
    // The lock lets the listener run on a different thread from the test.
    std::lock_guard<std::mutex> lock(m);
    saved.push_back(std::get<int32_t>(v.at("Coins")));
  });
  for (int32_t coins = 1; coins <= 300; ++coins) {
    store->WriteInt("Coins", coins);
    ASSERT_TRUE(store->Flush());
  }
  ASSERT_TRUE(store->Drain());
  EXPECT_EQ(OnDisk(), 300);
  std::lock_guard<std::mutex> lock(m);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), 300);
  // Snapshots may be replaced before they are written, so there can be fewer than 300 entries;
  // only a strict rise and the final 300 are certain.
  for (size_t i = 1; i < saved.size(); ++i) EXPECT_LT(saved[i - 1], saved[i]) << "an older snapshot after a newer one";
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(BackgroundStoreTest, QuittingRightAfterAFlushLosesNothing) {
  {
    // The inner scope destroys the store without a Drain, so the destructor alone has to finish
    // the write before OnDisk looks.
    auto store = Open();
    store->WriteInt("Coins", 41);
    ASSERT_TRUE(store->Flush());
  }
  EXPECT_EQ(OnDisk(), 41);
}

TEST_F(BackgroundStoreTest, ADrainLeavesTheFlushOnDisk) {
  auto store = Open();
  store->WriteInt("Coins", 42);
  ASSERT_TRUE(store->Flush());
  ASSERT_TRUE(store->Drain());
  EXPECT_EQ(OnDisk(), 42);  // read while the store still runs
}

TEST_F(BackgroundStoreTest, AfterAFailedWriteEachFlushWaitsAndTellsTheOutcome) {
  // A regular file stands where the path needs a folder, so every save fails, even for a user whom
  // permissions would not stop.
  test::TempFolder::WriteBytes(folder.File("plain-file"), "x");
  path = folder.File("plain-file/skyhop/prefs.txt");
  auto store = Open();
  store->WriteInt("Coins", 1);
  EXPECT_TRUE(store->Flush()) << "the first flush cannot know yet";
  EXPECT_FALSE(store->Drain());
  // TakeCaptured also empties the list, so the later count of one covers only the second failure.
  ASSERT_EQ(log.TakeCaptured().size(), 1u);
  store->WriteInt("Coins", 2);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(log.TakeCaptured().size(), 1u) << "the failure is told by this flush";
  // A failed save does not undo the write in memory.
  EXPECT_EQ(store->ReadInt("Coins"), 2);
}

}  // namespace
}  // namespace sky

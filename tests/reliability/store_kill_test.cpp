// Saved progress survives the process being killed at any moment: a child program saves
// generation after generation and is cut off with SIGKILL at random points; after every kill
// the store must open silently, hold every generation the child saw saved, and hold one whole
// generation only. Saving at once, the save under way may have landed unannounced; saving in
// the background, anything queued may have, but only what the writer reported saved must be
// there, and never a generation that was not yet made.
//
// SKYHOP_KILL_TRIALS sets the number of kills (default 25 at once, 200 in the background);
// SKYHOP_KILL_SEED repeats a run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/temp_folder.h"
#include "tools/store_generation.h"

extern char** environ;

namespace sky {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSlots = 40;

// The writer program, its standard output read line by line.
class Writer {
 public:
  Writer(const std::string& program, const std::string& storePath, bool background) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      error_ = std::string("pipe: ") + std::strerror(errno);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string slots = std::to_string(kSlots);
    std::string mode = "--background";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(storePath.c_str()),
                               slots.data()};
    if (background) argv.push_back(mode.data());
    argv.push_back(nullptr);
    int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      error_ = "cannot start " + program + ": " + std::strerror(rc);
      pid_ = -1;
    }
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  const std::string& error() const { return error_; }

  // The next line, or false at the end of output or when the deadline passes.
  bool NextLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
      size_t eol = pending_.find('\n');
      if (eol != std::string::npos) {
        line = pending_.substr(0, eol);
        pending_.erase(0, eol + 1);
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      int ready = ::poll(&p, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char buf[4096];
      ssize_t n = ::read(out_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      pending_.append(buf, static_cast<size_t>(n));
    }
  }

  // SIGKILL and reap; returns how the child ended.
  int Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string error_;
};

struct Said {
  bool started = false;
  int32_t start = 0;
  int32_t lastFlushed = -1;  // -1: none this trial
  int32_t lastQueued = -1;
  std::vector<std::string> other;

  void Take(const std::string& line) {
    auto space = line.find(' ');
    std::string word = line.substr(0, space);
    int32_t n = space == std::string::npos ? -1 : std::atoi(line.c_str() + space + 1);
    if (word == "start") {
      started = true;
      start = n;
    } else if (word == "flushed") {
      lastFlushed = std::max(lastFlushed, n);
    } else if (word == "queued") {
      lastQueued = n;
    } else {
      other.push_back(line);
    }
  }
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  long n = std::strtol(v, &end, 10);
  return end && *end == '\0' && n > 0 && n < 1000000 ? static_cast<int>(n) : fallback;
}

// Opens a copy of `file` on its own, as if it were the only copy left.
std::string CheckAlone(const std::string& file, test::TempFolder& scratch, int32_t& generation) {
  std::string copy = scratch.File("alone.txt");
  fs::remove(copy);
  fs::remove(copy + ".bak");
  fs::copy_file(file, copy);
  Log log;
  log.SetSink({});
  log.SetCapture(true);
  FilePrefStore store(copy, log);
  if (!log.captured().empty()) return "does not load on its own: " + log.captured().front();
  return test::CheckGeneration(store, kSlots, generation);
}

struct Mode {
  const char* name;
  bool background;
  int trials;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class StoreKill : public ::testing::TestWithParam<Mode> {};

TEST_P(StoreKill, EveryCompletedSaveSurvivesSigkillAtAnyMoment) {
  const bool background = GetParam().background;
  const std::string program = std::string(SKYHOP_BIN_DIR) + "/store-writer";
  ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program << " is missing; it is built with the tests";
  const int trials = EnvInt("SKYHOP_KILL_TRIALS", GetParam().trials);
  const unsigned seed = static_cast<unsigned>(EnvInt("SKYHOP_KILL_SEED", static_cast<int>(std::random_device{}() % 1000000 + 1)));
  std::mt19937 rng(seed);
  SCOPED_TRACE("SKYHOP_KILL_SEED=" + std::to_string(seed));

  test::TempFolder folder, scratch;
  const std::string path = folder.File("prefs.txt");
  int32_t onDisk = 0;  // the generation the last check found
  int killedBeforeStart = 0, killedUnreported = 0, backupChecks = 0;
  long flushesSeen = 0;
  size_t strayTemps = 0;

  for (int trial = 1; trial <= trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Writer writer(program, path, background);
    ASSERT_EQ(writer.error(), "");
    // A kill after a random number of completed saves plus a random pause lands anywhere:
    // during start-up, while loading, in the middle of a save or between two.
    const int waitFlushes = std::uniform_int_distribution<int>(0, 6)(rng);
    const auto pause = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng));
    Said said;
    std::string line;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int flushes = 0;
    while (flushes < waitFlushes && writer.NextLine(line, deadline)) {
      said.Take(line);
      if (said.lastFlushed >= 0) flushes = said.lastFlushed - said.start;
    }
    ASSERT_GE(flushes, waitFlushes) << "the writer stopped or stalled: " << line;
    auto pauseEnd = Clock::now() + pause;
    while (Clock::now() < pauseEnd) {
      if (writer.NextLine(line, pauseEnd)) said.Take(line);
    }
    int status = writer.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own, status " << status;
    // Whatever it said before dying is still in the pipe.
    while (writer.NextLine(line, Clock::now() + std::chrono::seconds(5))) said.Take(line);
    ASSERT_TRUE(said.other.empty()) << said.other.front();
    if (said.started) {
      EXPECT_EQ(said.start, onDisk) << "the writer found another generation than the last check";
    } else {
      ++killedBeforeStart;
    }
    const int32_t mustHave = said.lastFlushed >= 0 ? said.lastFlushed : onDisk;
    if (said.lastFlushed >= 0) flushesSeen += said.lastFlushed - said.start;

    for (const auto& e : fs::directory_iterator(folder.path()))
      strayTemps += e.path().filename().string().find(".tmp-") != std::string::npos;
    Log log;
    log.SetSink({});
    log.SetCapture(true);
    FilePrefStore store(path, log);
    // Reopening leaves the two copies only: nothing looked damaged, no cut-off save remains.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path())) names.insert(e.path().filename().string());
    names.erase("prefs.txt");
    names.erase("prefs.txt.bak");
    names.erase("prefs.txt.lock");
    ASSERT_TRUE(names.empty()) << "left in the folder: " << *names.begin();
    ASSERT_TRUE(log.captured().empty()) << "reopening after a kill: " << log.captured().front();
    int32_t found = 0;
    std::string wrong = test::CheckGeneration(store, kSlots, found);
    ASSERT_EQ(wrong, "");
    ASSERT_GE(found, mustHave) << "a completed save was lost";
    // At once, the save under way when the kill came may have completed unannounced; in the
    // background, any snapshot handed over may have, and nothing not yet made.
    const int32_t mayHave = background ? std::max(said.lastQueued, onDisk) : mustHave + 1;
    ASSERT_LE(found, mayHave);
    if (found > mustHave) ++killedUnreported;
    onDisk = found;

    if (fs::exists(store.backupPath())) {
      int32_t backupGeneration = 0;
      ASSERT_EQ(CheckAlone(store.backupPath(), scratch, backupGeneration), "") << "the backup";
      ASSERT_LE(backupGeneration, found);
      ++backupChecks;
    }
  }

  std::printf("[ kill test, %s ] %d trials (seed %u): %ld saves seen completed, generation %d on disk, "
              "%d kills before start-up, %d saves completed but not yet announced, %d backups "
              "checked, %zu temporary files of cut-off saves cleared on reopening\n",
              GetParam().name, trials, seed, flushesSeen, onDisk, killedBeforeStart, killedUnreported, backupChecks,
              strayTemps);
}

INSTANTIATE_TEST_SUITE_P(Saving, StoreKill,
                         ::testing::Values(Mode{"AtOnce", false, 25}, Mode{"InBackground", true, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky

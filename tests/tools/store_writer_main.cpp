// store-writer: saves generation after generation of keys through FilePrefStore and says on
// standard output when each save has completed. The kill test cuts it off with SIGKILL at
// random moments and then checks what reached the disk.
//
//   store-writer PATH [KEYS] [--background]
//
// Output, one line each, written straight to the pipe so a kill loses nothing already said:
//   start G      the store is open; G is the generation it found (0: none)
//   queued G     (--background) generation G is written and about to be flushed
//   flushed G    generation G is on disk: Flush() returned true, or with --background the
//                store's writer thread reported it saved
//   failed G     Flush() of generation G returned false (the program then stops)
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "tools/store_generation.h"

namespace {

void Say(const std::string& what, int32_t generation) {
  std::string line = what + " " + std::to_string(generation) + "\n";
  const char* p = line.data();
  size_t left = line.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) std::exit(3);  // the reader is gone
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool background = argc >= 3 && std::string(argv[argc - 1]) == "--background";
  if (background) --argc;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: store-writer PATH [KEYS] [--background]\n");
    return 2;
  }
  int keys = argc == 3 ? std::atoi(argv[2]) : 12;
  if (keys < 1 || keys > 1000) {
    std::fprintf(stderr, "store-writer: KEYS must be 1 to 1000\n");
    return 2;
  }
  sky::Log log;  // damage found at start goes to standard error, where the test shows it
  sky::FilePrefStore store(argv[1], log,
                          background ? sky::FilePrefStore::Saving::kInBackground : sky::FilePrefStore::Saving::kAtOnce);
  int32_t generation = store.ReadInt(sky::test::kGenerationKey, 0);
  Say("start", generation);
  if (background) {
    // The writer's own word, from its thread, once the snapshot is on disk.
    store.SetSavedListener([](const sky::PrefStore::Values& saved) {
      Say("flushed", std::get<int32_t>(saved.at(sky::test::kGenerationKey)));
    });
  }
  for (;;) {
    ++generation;
    sky::test::WriteGeneration(store, generation, keys);
    if (background) {
      Say("queued", generation);
      bool ok = store.Flush();
      // A game saves a few times a second at most; this is far quicker, and leaves the writer
      // snapshots to skip.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (!ok) {
        Say("failed", generation);
        return 1;
      }
      continue;
    }
    if (!store.Flush()) {
      Say("failed", generation);
      return 1;
    }
    Say("flushed", generation);
  }
}

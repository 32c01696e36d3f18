// store-writer: saves generation after generation of keys through FilePrefStore and says on
// standard output when each save has completed. The kill test cuts it off with SIGKILL at
// random moments and then checks what reached the disk.
//
//   store-writer PATH [KEYS]
//
// Output, one line each, written straight to the pipe so a kill loses nothing already said:
//   start G      the store is open; G is the generation it found (0: none)
//   flushed G    Flush() of generation G returned true
//   failed G     Flush() of generation G returned false (the program then stops)
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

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
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: store-writer PATH [KEYS]\n");
    return 2;
  }
  int keys = argc == 3 ? std::atoi(argv[2]) : 12;
  if (keys < 1 || keys > 1000) {
    std::fprintf(stderr, "store-writer: KEYS must be 1 to 1000\n");
    return 2;
  }
  sky::Log log;  // damage found at start goes to standard error, where the test shows it
  sky::FilePrefStore store(argv[1], log);
  int32_t generation = store.ReadInt(sky::test::kGenerationKey, 0);
  Say("start", generation);
  for (;;) {
    ++generation;
    sky::test::WriteGeneration(store, generation, keys);
    if (!store.Flush()) {
      Say("failed", generation);
      return 1;
    }
    Say("flushed", generation);
  }
}

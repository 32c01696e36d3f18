// PrefWriter: one background thread that writes snapshots of saved progress, so a save never
// waits on the disk inside a frame.
//
// The newest snapshot always wins: one handed over while a write is under way replaces any
// snapshot still waiting, and snapshots are written one at a time in the order given, so
// nothing older is ever written after something newer. Every snapshot holds every earlier
// write, so skipping one loses nothing.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/services/pref_store.h"

namespace sky {

class PrefWriter {
 public:
  // Writes one snapshot; false when it could not be made durable. Runs on the writer thread.
  using Write = std::function<bool(const PrefStore::Values&)>;

  explicit PrefWriter(Write write);
  // Writes what is still waiting, then stops the thread.
  ~PrefWriter();
  PrefWriter(const PrefWriter&) = delete;
  PrefWriter& operator=(const PrefWriter&) = delete;

  // Returns at once; the snapshot replaces one not yet begun.
  void Submit(PrefStore::Values snapshot);
  // Waits until nothing is waiting or being written; false when the last write failed.
  bool Drain();
  // The last finished write failed (a write under way may still mend it).
  bool failing() const;

 private:
  void Run();

  Write write_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<PrefStore::Values> pending_;
  bool busy_ = false;
  bool failed_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace sky

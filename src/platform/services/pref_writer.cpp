/*
 * Passes snapshots from callers to one thread through a single slot guarded by a mutex. Submit
 * fills the slot, Run empties it and writes with the mutex released, and Drain waits until the
 * slot is empty and no write is running.
 */
#include "platform/services/pref_writer.h"

#include <utility>

namespace sky {

PrefWriter::PrefWriter(Write write) : write_(std::move(write)), thread_([this] { Run(); }) {}

PrefWriter::~PrefWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PrefWriter::Submit(PrefStore::Values snapshot) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = std::move(snapshot);
  }
  wake_.notify_one();
}

bool PrefWriter::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
  return !failed_;
}

bool PrefWriter::failing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void PrefWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping, and everything is written
    PrefStore::Values snapshot = std::move(*pending_);
    pending_.reset();
    // Set before unlocking: the slot is already empty, so without this Drain could return in the
    // middle of the write.
    busy_ = true;
    lock.unlock();
    bool ok = write_(snapshot);
    lock.lock();
    busy_ = false;
    failed_ = !ok;
    idle_.notify_all();
  }
}

}  // namespace sky

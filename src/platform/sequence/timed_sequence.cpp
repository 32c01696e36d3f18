/*
 * Runs coroutines in steps: Start takes over a routine's handle and runs its first step at once,
 * and Resume steps those whose frame or time has come. A routine may start or cancel others while
 * it runs, so cancelling only marks entries, and Sweep destroys ended ones once resumeDepth_ is
 * back to zero.
 */
#include "platform/sequence/timed_sequence.h"

#include <algorithm>

#include "platform/core/math.h"

namespace sky {

// A coroutine frame has one owner: the old frame is destroyed, and the source is emptied so that
// its destructor leaves the moved frame alone.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

SequenceScheduler::~SequenceScheduler() { CancelAll(); }

void SequenceScheduler::Step(Entry& e, double now, uint64_t frame) {
  e.running = true;
  mayHaveEnded_ = true;
  e.handle.promise().wait = Routine::Wait::kNone;
  e.handle.resume();
  e.running = false;
  if (e.handle.done()) return;
  auto& p = e.handle.promise();
  // Any wait not given in seconds ends on the next frame: suspended in frame 10, the routine is
  // due from frame 11.
  e.byFrame = p.wait != Routine::Wait::kSeconds;
  e.wakeFrame = frame + 1;
  e.wakeTime = now + p.seconds;
}

void SequenceScheduler::Start(Routine routine, const Object* owner, std::string name, double now,
                              uint64_t frame) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  // Held by pointer, so the reference Step uses survives entries_ growing when a routine starts
  // another.
  auto entry = std::make_unique<Entry>();
  entry->handle = h;
  entry->owner = owner;
  entry->name = std::move(name);
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  ++resumeDepth_;
  Step(e, now, frame);
  --resumeDepth_;
  if (resumeDepth_ == 0) Sweep();
}

void SequenceScheduler::Resume(double now, uint64_t frame) {
  ++resumeDepth_;
  // Routines started during this pass have already had their first step, so they are left for the
  // next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.cancelled || e.handle.done()) continue;
    bool due = e.byFrame ? frame >= e.wakeFrame : now + kTimeSlack >= e.wakeTime;
    if (due) Step(e, now, frame);
  }
  --resumeDepth_;
  if (resumeDepth_ == 0) Sweep();
}

void SequenceScheduler::CancelOwnedBy(const Object* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) e->cancelled = mayHaveEnded_ = true;
  if (resumeDepth_ == 0) Sweep();
}

void SequenceScheduler::CancelAll() {
  for (auto& e : entries_) e->cancelled = true;
  mayHaveEnded_ = true;
  if (resumeDepth_ == 0) Sweep();
}

void SequenceScheduler::Sweep() {
  // Most frames resume nothing: the list is not walked then.
  if (!mayHaveEnded_) return;
  // Cleared before the walk, because the test below may set it again.
  mayHaveEnded_ = false;
  auto dead = [this](const std::unique_ptr<Entry>& e) {
    if (e->running) {
      mayHaveEnded_ = true;  // looked at again by a later sweep
      return false;
    }
    if (!e->cancelled && !e->handle.done()) return false;
    e->handle.destroy();
    return true;
  };
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

size_t SequenceScheduler::running() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->cancelled && !e->handle.done();
  }));
}

std::vector<std::string> SequenceScheduler::Names() const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (!e->cancelled && !e->handle.done()) out.push_back(e->name);
  return out;
}

}  // namespace sky

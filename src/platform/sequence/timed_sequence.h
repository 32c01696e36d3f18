// Timed sequences: C++20 coroutines that wait game seconds or one frame, written as
//   Routine FadeOut() { while (v > 0) { v -= dt; co_await NextFrame{}; } }
// and started with Component::StartSequence. The frame loop resumes them; they end with the
// object that started them.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/sequence/coro.h"

namespace sky {

class Object;

class Routine {
 public:
  enum class Wait { kNone, kSeconds, kFrame };

  struct promise_type {
    Wait wait = Wait::kNone;
    double seconds = 0;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to a scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_{};
};

// co_await WaitSeconds{2}: resume once 2 seconds of game time have passed.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::kSeconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::kFrame; }
  void await_resume() const noexcept {}
};

class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  // Runs the routine up to its first wait; keeps it if it has not finished.
  void Start(Routine routine, const Object* owner, std::string name, double now, uint64_t frame);
  // Resumes every routine whose wait is over (those started during this call wait their turn).
  void Resume(double now, uint64_t frame);
  // Ends the routines owned by these objects without running their remaining steps.
  void CancelOwnedBy(const Object* owner);
  void CancelAll();

  size_t running() const;
  // Names of the routines still waiting, oldest first (for the simulator's dump).
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Routine::Handle handle;
    const Object* owner;
    std::string name;
    double wakeTime = 0;
    uint64_t wakeFrame = 0;
    bool byFrame = false;
    bool cancelled = false;
    bool running = false;
  };
  void Step(Entry& e, double now, uint64_t frame);
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  int resumeDepth_ = 0;
  // A routine was resumed or cancelled since the last sweep: only then can one have ended.
  bool mayHaveEnded_ = false;
};

}  // namespace sky

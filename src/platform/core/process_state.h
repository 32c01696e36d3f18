// ProcessState: the registry of class-wide values. Every class-wide value of the game is a
// ClassValue, registered here at start-up, so a test or the simulator's restart can bring the
// whole process back to its initial state without leaking values between cases.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace sky {

class ProcessState {
 public:
  // Puts one value back as it was when it was saved.
  using Restore = std::function<void()>;
  static void Register(std::function<void()> reset, std::function<Restore()> save);
  // Puts every registered class-wide value back to its initial value.
  static void ResetAll();

  // Every class-wide value as it is now. A second engine in the same process (a run played
  // again headlessly) works on the same values; putting them back afterwards leaves the
  // game that was running as it was.
  class Saved {
   public:
    void PutBack() const {
      for (const Restore& r : restores_) r();
    }

   private:
    friend class ProcessState;
    std::vector<Restore> restores_;
  };
  static Saved SaveAll();
};

template <class T>
class ClassValue {
 public:
  ClassValue() : ClassValue(T{}) {}
  explicit ClassValue(T initial) : initial_(initial), value_(std::move(initial)) {
    ProcessState::Register([this] { value_ = initial_; },
                           [this]() -> ProcessState::Restore { return [this, v = value_] { value_ = v; }; });
  }
  ClassValue(const ClassValue&) = delete;
  ClassValue& operator=(const ClassValue&) = delete;

  ClassValue& operator=(T v) {
    value_ = std::move(v);
    return *this;
  }
  operator const T&() const { return value_; }
  T& get() { return value_; }
  const T& get() const { return value_; }
  // For class-wide Refs: `if (instance.Live()) instance->Run();`
  bool Live() const
    requires requires(const T& t) { t.Live(); }
  {
    return value_.Live();
  }
  auto Get() const
    requires requires(const T& t) { t.Get(); }
  {
    return value_.Get();
  }
  void Reset()
    requires requires(T& t) { t.Reset(); }
  {
    value_.Reset();
  }
  // Lets a class-wide Ref chain straight through: `ScoreManager::instance->IncrementScore()`.
  T& operator->() { return value_; }
  const T& operator->() const { return value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace sky

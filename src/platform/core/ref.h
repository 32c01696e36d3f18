// Ref<T>: a weak reference to an object or component that reads as empty once its target
// has been destroyed, so "the instance is gone" is an empty read instead of a dangling pointer.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace sky {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Get()), life_(other.Get() ? other.Get()->life() : nullptr) {}

  bool Live() const { return ptr_ != nullptr && life_ && life_->alive; }
  explicit operator bool() const { return Live(); }
  T* Get() const { return Live() ? ptr_ : nullptr; }
  T* operator->() const {
    assert(Live() && "dereferenced an empty Ref");
    return ptr_;
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Same target, and both live (two empty refs are equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace sky

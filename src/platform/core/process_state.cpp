#include "platform/core/process_state.h"

#include <vector>

namespace sky {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void ProcessState::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ProcessState::ResetAll() {
  for (auto& reset : Resets()) reset();
}

}  // namespace sky

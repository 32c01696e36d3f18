/*
 * Holds a reset and a save function for each registered value and runs them in order of
 * registration.
 */
#include "platform/core/process_state.h"

#include <vector>

namespace sky {
namespace {
struct Entry {
  std::function<void()> reset;
  std::function<ProcessState::Restore()> save;
};
// Built on first use, so values registering during static initialisation find the list ready
// whichever source file starts first.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

void ProcessState::Register(std::function<void()> reset, std::function<Restore()> save) {
  Entries().push_back({std::move(reset), std::move(save)});
}

void ProcessState::ResetAll() {
  for (auto& e : Entries()) e.reset();
}

ProcessState::Saved ProcessState::SaveAll() {
  Saved saved;
  saved.restores_.reserve(Entries().size());
  for (auto& e : Entries()) saved.restores_.push_back(e.save());
  return saved;
}

}  // namespace sky

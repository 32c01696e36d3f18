/*
 * Forwards each call to the backend when one is set. Without one, Put and Get share the string in
 * memory, Share reports false and the other two return nothing.
 */
#include "platform/ui/clipboard.h"

namespace sky {

bool Clipboard::Put(const std::string& text) {
  if (backend_) return backend_->Put(text);
  memory_ = text;
  return true;
}

std::string Clipboard::Get() { return backend_ ? backend_->Get() : memory_; }

bool Clipboard::Share(const std::string& title, const std::string& link) {
  return backend_ && backend_->Share(title, link);
}

std::string Clipboard::PageAddress() { return backend_ ? backend_->PageAddress() : std::string(); }

std::optional<std::string> Clipboard::Ask(const std::string& question) {
  return backend_ ? backend_->Ask(question) : std::nullopt;
}

}  // namespace sky

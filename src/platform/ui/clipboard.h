// Clipboard: the system's clipboard and share sheet, as the backend offers them. With no
// backend (headless: tests, the simulator) the clipboard is a text kept in memory, so what
// the game copies can be read back.
#pragma once

#include <optional>
#include <string>

#include "platform/core/engine_system.h"

namespace sky {

class Clipboard : public EngineSystem {
 public:
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual bool Put(const std::string& text) = 0;
    virtual std::string Get() = 0;
    // Hands a link to the system's share sheet; false where there is none.
    virtual bool Share(const std::string& title, const std::string& link) { return false; }
    // The address a shared link opens, empty for a program without one (the desktop game).
    virtual std::string PageAddress() { return {}; }
    // Asks the player for a line of text (a field to paste into); empty when there is no such
    // field here or the player called it off.
    virtual std::optional<std::string> Ask(const std::string& question) { return std::nullopt; }
  };

  void SetBackend(Backend* backend) { backend_ = backend; }
  bool hasBackend() const { return backend_ != nullptr; }

  bool Put(const std::string& text);
  std::string Get();
  bool Share(const std::string& title, const std::string& link);
  std::string PageAddress();
  std::optional<std::string> Ask(const std::string& question);

 private:
  Backend* backend_ = nullptr;
  std::string memory_;
};

}  // namespace sky

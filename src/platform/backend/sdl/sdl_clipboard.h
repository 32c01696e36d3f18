// SdlClipboard: the clipboard through SDL on the desktop. In a browser the page's own
// clipboard, share sheet and address are used instead, and a paste field is the browser's
// prompt.
#pragma once

#include "platform/ui/clipboard.h"

namespace sky {

class SdlClipboard : public Clipboard::Backend {
 public:
  bool Put(const std::string& text) override;
  std::string Get() override;
  bool Share(const std::string& title, const std::string& link) override;
  std::string PageAddress() override;
  std::optional<std::string> Ask(const std::string& question) override;
};

}  // namespace sky

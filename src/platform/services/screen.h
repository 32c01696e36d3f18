// Screen: device display settings the game asks for. Backends apply keepAwake.
#pragma once

namespace sky {

class Screen {
 public:
  void SetKeepAwake(bool on) { keepAwake_ = on; }
  bool keepAwake() const { return keepAwake_; }

 private:
  bool keepAwake_ = false;
};

}  // namespace sky

// NewBestBanner: the "New best!" banner of a run, shown once when the run passes the level's
// best (a best that was there to beat: the first run of a level only sets one), with the cheer.
#pragma once

#include "platform/content/binder.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/sequence/timed_sequence.h"

namespace sky {

class Object;

class NewBestBanner : public Component {
 public:
  Ref<Object> banner;
  float showSeconds = 2.2f;

  void OnCreate() override;
  void OnFrame() override;

  bool shown() const { return shown_; }

  static void Describe(Binder<NewBestBanner>& b) {
    b.Field("banner", &NewBestBanner::banner).Field("showSeconds", &NewBestBanner::showSeconds);
  }

 private:
  Routine HideLater();

  bool shown_ = false;
};

}  // namespace sky

/*
 * Tries the popups' close buttons in order and turns to the bound operations only when none
 * reacts.
 */
#include "frontend/back_key.h"

namespace sky {

namespace {

const Registration<BackKey> kBackKeyRegistration("BackKey");

}  // namespace

bool BackKey::GoBack() {
  for (const Ref<Button>& close : closeButtons)
    if (close && close->Click()) return true;
  bool ran = false;
  // Invoke stands before ran so that every operation runs, even after one has returned true.
  for (const OperationBinding& op : onBack) ran = op.Invoke() || ran;
  return ran;
}

}  // namespace sky

/*
 * Maps an advert result to a lowercase word, with "failed" for values outside the enum.
 */
#include "platform/services/ad_service.h"

namespace sky {

const char* AdResultName(AdResult result) {
  switch (result) {
    case AdResult::kFailed: return "failed";
    case AdResult::kSkipped: return "skipped";
    case AdResult::kFinished: return "finished";
  }
  return "failed";
}

}  // namespace sky

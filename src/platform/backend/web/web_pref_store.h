// WebPrefStore: the PrefStore of the web build, kept in the browser's localStorage as one
// PrefBlob under a single key, so every Flush() is one atomic, synchronous write.
//
// Flush() returns true only once the browser has taken the whole blob; from then on a
// reload, a closed tab or a crashed page keeps it. When storage is blocked (privacy
// settings, a sandboxed frame) or full, the failure is logged once per run of failures,
// Flush() returns false and the game carries on with its values in memory, trying again at
// the next flush. Storage that could not be read at start is never written over blindly:
// it is read first, and what it held is kept under this session's writes. A damaged blob is never overwritten: it is copied aside to
// "<key>.damaged-<n>" first, and its readable entries are kept.
// Built for Emscripten only.
#pragma once

#include <string>

#include "platform/services/log.h"
#include "platform/services/pref_store.h"

namespace sky {

class WebPrefStore : public PrefStore {
 public:
  static constexpr const char* kDefaultKey = "skyhop.prefs";

  // Reads the stored blob at once; none stored is a fresh install.
  explicit WebPrefStore(Log& log, std::string storageKey = kDefaultKey);

  // False when the browser refused to let the page read its storage at start.
  bool storageReadable() const { return readable_; }
  // True from a failed read or write until the next write that succeeds.
  bool failing() const { return failing_; }

  // Asks the browser to keep this site's storage under storage pressure, where it offers
  // that (navigator.storage.persist); the answer arrives later and goes to the console.
  static void RequestPersistence();

 private:
  bool Persist(const Values& values, bool changed) override;
  void Load();
  // Reads storage that was blocked at start; false while it still is.
  bool Reload();
  // Copies the damaged text aside under a free name; false when the browser refused.
  bool SetAsideDamaged();
  void NoteFailure(const std::string& what);

  Log& log_;
  std::string storageKey_;
  bool readable_ = true;
  bool failing_ = false;       // the last attempt to store failed (logged once until it recovers)
  std::string damagedText_;    // a damaged blob not yet copied aside; never overwritten before
};

}  // namespace sky

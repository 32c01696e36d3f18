// FilePrefStore: the desktop PrefStore, kept in one small text file in the user's data folder.
//
// Every Flush() replaces the file atomically and durably (temporary file, fsync, rename,
// fsync of the folder), and the copy it replaces is kept as "<file>.bak", so at every instant
// at least one complete good copy is on disk. A damaged or unreadable file is never
// overwritten: it is moved aside to "<file>.damaged-<n>", the backup is used when it is good,
// and one line goes to the log. Failures to save are logged and reported by Flush() returning
// false; the values stay in memory and the game carries on.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/services/log.h"
#include "platform/services/pref_store.h"

namespace sky {

class FilePrefStore : public PrefStore {
 public:
  using Value = std::variant<int32_t, std::string>;
  // Loads the file at once; a missing file is a fresh install.
  FilePrefStore(std::string path, Log& log);

  bool Has(const std::string& key) const override;
  int32_t ReadInt(const std::string& key, int32_t fallback = 0) const override;
  void WriteInt(const std::string& key, int32_t value) override;
  std::string ReadText(const std::string& key) const override;
  void WriteText(const std::string& key, const std::string& text) override;
  bool Flush() override;

  const std::string& path() const { return path_; }
  // Every stored key with its value, for the simulator's dump (the game never lists keys).
  const std::map<std::string, Value>& Entries() const { return values_; }
  std::string backupPath() const { return path_ + ".bak"; }

  // $SKYHOP_PREFS when set, else $XDG_DATA_HOME/skyhop/prefs.txt, else
  // $HOME/.local/share/skyhop/prefs.txt (the home folder falls back to the password
  // database). Empty when there is no home folder at all: the caller then has no durable
  // place and should keep progress in memory.
  static std::string DefaultPath();

 private:

  void RemoveStaleTemporaries();
  void Load();
  void Store(const std::string& key, Value value);
  // Puts the current values on disk; on failure fills `error` and leaves the old file alone.
  bool WriteToDisk(std::string& error);
  bool MakeBackupOfCurrent(std::string& error);
  std::string UniqueSuffix();

  std::string path_;
  Log& log_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  // The file at path_ is a good copy this store loaded or wrote, so it may become the backup.
  // When false, anything found at path_ is moved aside before it could be replaced.
  bool fileIsOurs_ = false;
  // The backup was found damaged but could not be moved aside; it must be before replacing it.
  bool backupNeedsSetAside_ = false;
  uint64_t tempCounter_ = 0;
};

}  // namespace sky

// FilePrefStore: the desktop PrefStore, kept in one small text file in the user's data folder.
//
// Every save replaces the file atomically and durably (temporary file, fsync, rename, fsync
// of the folder), and the copy it replaces is kept as "<file>.bak", so at every instant at
// least one complete good copy is on disk. A damaged file is never overwritten: it is moved
// aside to "<file>.damaged-<n>", the backup is used when it is good, and one line goes to
// the log. Only a regular file of ours is ever moved: a path naming a folder, a FIFO, a
// device or a link to one is refused (CheckPath) and nothing there is touched. A link to a
// file is followed, and the save is written where it points. Failures to save are logged
// and reported by Flush() returning false; the values stay in memory and the game carries on.
//
// One copy of the game at a time saves: the store holds an advisory lock on "<file>.lock".
// A second copy on the same file reads the progress saved so far and runs without saving
// (it says so once in the log), so neither copy overwrites the other's progress.
//
// Durability. Saving::kAtOnce writes inside Flush(): once it returns true, the values are on
// disk. Saving::kInBackground (the desktop game) hands a snapshot to a writer thread and
// returns at once: a process killed within one write's time of a flush (about a
// millisecond, at worst the disk's stall) may lose that flush, and nothing earlier. What is
// on disk is always a state the game passed through. Drain() waits for the writer; it is
// called on pausing, on changing scene and on quitting, and after a write fails every
// Flush() waits for its own write until one succeeds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/pref_store.h"

namespace sky {

class PrefWriter;

class FilePrefStore : public PrefStore {
 public:
  enum class Saving { kAtOnce, kInBackground };

  // Loads the file at once; a missing file is a fresh install. A path CheckPath refuses
  // leaves the store in memory only: it logs why and touches nothing on disk.
  FilePrefStore(std::string path, Log& log, Saving saving = Saving::kAtOnce);
  ~FilePrefStore() override;

  bool Drain() override;

  // The file written: the given path, or where a link at it points.
  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }
  std::string lockPath() const { return path_ + ".lock"; }
  // Another copy of the game holds the lock: this one never writes.
  bool readOnly() const { return readOnly_; }

  // Called on the writer's thread (or inside Flush() when saving at once) with each snapshot
  // that has reached the disk.
  void SetSavedListener(std::function<void(const Values&)> listener) { savedListener_ = std::move(listener); }

  // Empty when `path` can hold a save; otherwise why not: no file name in it (empty, ".",
  // "..", a trailing "/"), or something there that is not a file of ours.
  static std::string CheckPath(const std::string& path);

  // $SKYHOP_PREFS when set, else $XDG_DATA_HOME/skyhop/prefs.txt, else
  // $HOME/.local/share/skyhop/prefs.txt (the home folder falls back to the password
  // database). Empty when there is no home folder at all: the caller then has no durable
  // place and should keep progress in memory.
  static std::string DefaultPath();

 private:
  bool Persist(const Values& values, bool changed) override;

  bool TakeLock();
  void RemoveStaleTemporaries();
  void Load();
  // One save, with its log lines; runs on the writer thread in the background.
  bool Save(const Values& values);
  // Puts `values` on disk; on failure fills `error` and leaves the old file alone.
  bool WriteToDisk(const Values& values, std::string& error);
  // Keeps the current file as the backup; false (with `error`) when it could not be kept.
  bool MakeBackupOfCurrent(std::string& error);
  void NoteBackupTrouble(const std::string& error);
  std::string TemporaryName(const std::string& base);
  // Log lines from either thread, written to the log on the game's thread.
  void Note(std::string line);
  void DeliverNotes();

  std::string path_;
  Log& log_;
  bool refused_ = false;
  bool readOnly_ = false;
  int lockFd_ = -1;
  bool lockTried_ = false;
  // The file at path_ is a good copy this store loaded or wrote, so it may become the backup.
  // When false, anything found at path_ is moved aside before it could be replaced.
  bool fileIsOurs_ = false;
  // The backup was found damaged but could not be moved aside; it is kept, and no backup is
  // made over it.
  bool backupNeedsSetAside_ = false;
  bool backupTroubleNoted_ = false;
  bool tooLargeNoted_ = false;
  std::mt19937_64 names_;
  std::function<void(const Values&)> savedListener_;
  std::mutex notesMutex_;
  std::vector<std::string> notes_;
  std::unique_ptr<PrefWriter> writer_;  // last: stopped before anything it uses goes
};

}  // namespace sky

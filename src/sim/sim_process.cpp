/*
 * Owns the services a game engine borrows and boots an engine on them, as often as Restart or Kill
 * asks. The engine gets plain pointers to the store, mixer, clock and the rest, so it is destroyed
 * before any of these is replaced. Restart and Kill both go through OpenStore and Boot, and differ
 * in what happens to unflushed writes. Content, clock and an in-memory store live on across them.
 */
#include "sim/sim_process.h"

#include <cmath>
#include <limits>

#include "platform/backend/headless/recording_mixer.h"
#include "platform/core/engine_boot.h"
#include "platform/core/engine_dump.h"
#include "platform/core/process_state.h"
#include "platform/services/clock.h"
#include "platform/services/file_pref_store.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/system_clock.h"

namespace sky {

using json = nlohmann::json;

SimProcess::SimProcess(SimOptions options)
    : options_(std::move(options)),
      clock_(options_.clockTicks ? *options_.clockTicks : SystemClock().NowTicks()),
      random_(options_.seed) {
  content_ = ContentLibrary::Load(options_.contentDir);
  log_.SetCapture(true);
  if (!options_.echoLog) log_.SetSink({});
  if (options_.prefsFile.empty()) memoryStore_ = std::make_unique<MemoryPrefStore>();
  OpenStore();
  Boot();
}

SimProcess::~SimProcess() {
  // The engine goes first, so anything it writes on its way down is still in the flush that
  // follows.
  engine_.reset();
  if (prefs_) prefs_->Flush();
  ProcessState::ResetAll();
}

void SimProcess::OpenStore() {
  if (memoryStore_) {
    prefs_ = memoryStore_.get();
    return;
  }
  // The old store is closed before a new one opens the same file, so two never hold it at once.
  fileStore_.reset();
  fileStore_ = std::make_unique<FilePrefStore>(options_.prefsFile, log_);
  prefs_ = fileStore_.get();
}

void SimProcess::Boot() {
  ProcessState::ResetAll();
  // Reseeded at each boot, so a restarted game draws the same random sequence as the first.
  random_.Seed(options_.seed);
  mixer_ = std::make_unique<RecordingMixer>();
  BootConfig boot;
  boot.services = {content_.get(), prefs_, &clock_, &ads_, &log_, &random_};
  boot.mixer = mixer_.get();
  boot.startScene = options_.startScene;
  std::string error;
  engine_ = EngineBoot::Start(boot, error);
  if (!engine_) throw ContentError({error});
}

void SimProcess::Frame(double dt) {
  // The engine gets odd frame times as they are; the clock below moves only for finite, positive
  // ones.
  engine_->Frame(dt);
  ads_.Update(dt);
  if (!std::isfinite(dt) || dt <= 0) return;
  // Carry the fraction of a tick so 60 frames of 1/60 s are exactly one second.
  tickRemainder_ += dt * static_cast<double>(kTicksPerSecond);
  // The bound sits just under the largest int64_t, about 9.22e18, so the cast below cannot
  // overflow.
  if (!(tickRemainder_ < 9.2e18)) {
    // A frame longer than any clock can count (a scripted odd time): run to the clock's end.
    tickRemainder_ = 0;
    clock_.AdvanceTicks(std::numeric_limits<int64_t>::max());
    return;
  }
  // The small allowance counts a sum that rounding left just short: 166666.9999999 gives 166667
  // whole ticks and carries -0.0000001 into the next frame.
  double whole = std::floor(tickRemainder_ + 1e-6);
  tickRemainder_ -= whole;
  clock_.AdvanceTicks(static_cast<int64_t>(whole));
}

void SimProcess::Restart() {
  engine_.reset();
  prefs_->Flush();
  OpenStore();
  Boot();
}

void SimProcess::Kill() {
  engine_.reset();
  if (memoryStore_)
    memoryStore_->DiscardUnflushed();
  // A file store reopened from disk has exactly what the last flush made durable.
  OpenStore();
  Boot();
}

json SimProcess::Dump() {
  json d = EngineDump::Take(*engine_, prefs_->Entries());
  // Log lines, sounds and advert events are taken out as they are read, so a second dump straight
  // after shows none of them again.
  d["log"] = log_.TakeCaptured();
  json sounds = json::array();
  for (auto& play : mixer_->TakePlays())
    sounds.push_back({{"clip", play.clip}, {"source", play.source}, {"volume", play.volume}});
  d["sounds"] = sounds;
  d["ads"] = ads_.TakeEvents();
  return d;
}

}  // namespace sky

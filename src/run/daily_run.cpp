#include "run/daily_run.h"

#include "frontend/purchase_manager.h"
#include "platform/content/prototype.h"
#include "platform/content/type_registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/services/random.h"
#include "platform/ui/text.h"
#include "progress/daily_book.h"
#include "progress/score_manager.h"
#include "run/daily_course.h"
#include "run/game_manager.h"
#include "run/ghost_drawer.h"
#include "run/ghost_track.h"
#include "run/run_code.h"
#include "run/run_playback.h"
#include "run/run_recorder.h"

namespace sky {

namespace {

const Registration<DailyRun> kDailyRunRegistration("DailyRun");

// The picture a character template draws, for a ghost of that character.
SpriteRef CharacterPicture(int character) {
  SpriteRef sprite;
  const GameManager* game = GameManager::instance.Get();
  const TemplateRef* t = game ? game->CharacterTemplate(character) : nullptr;
  if (!t || !*t) return sprite;
  for (const ComponentProto& c : t->proto->components) {
    if (!c.type || c.type->name != "SpriteRenderer") continue;
    for (const FieldSetting& f : c.fields)
      if (f.field && f.field->name == "sprite" && f.value && f.value->is_string()) sprite.name = f.value->get<std::string>();
  }
  return sprite;
}

}  // namespace

bool DailyRun::GhostsShown(const PrefStore& prefs) { return prefs.ReadInt(kGhostKey, 1) != 0; }

void DailyRun::OnCreate() {
  daily_ = DailyCourse::Playing(engine());
  if (badge) badge->SetActive(daily_);
  if (daily_) {
    day_ = DailyCourse::day;
    // The course depends on the date alone: the generator, the next platform's template and the
    // platforms' bobbing all start from the same place for everyone.
    engine().random().Seed(DailyCourse::SeedOf(day_));
    GameManager::nextPlatform = 0;
    engine().time().SetCourseTime(0);
    PurchaseManager::currentLevel = DailyCourse::kLevel;
    RunRecorder::nextDay = day_;

    PrefStore& prefs = engine().prefs();
    DailyBook book = DailyBook::Read(prefs, day_, &engine().log());
    book.CountTry(day_);
    book.Write(prefs);
    const DailyEntry& today = book.Day(day_);
    best_ = today.best;
    ghostCode_ = today.ghost;
    ShowLabel();
  }
  PrepareGhost();
}

void DailyRun::PrepareGhost() {
  if (!ghost || !GhostsShown(engine().prefs())) return;
  // A raced run is its own ghost, daily or not.
  const RunPlayback* playback = engine().FindSystem<RunPlayback>();
  const RunRecord* raced = playback ? playback->raced() : nullptr;
  const std::string code = raced ? EncodeRunCode(*raced) : daily_ ? ghostCode_ : std::string();
  if (code.empty()) return;
  RunRecord record;
  std::string why;
  if (!DecodeRunCode(code, record, why)) {
    engine().log().Write("DailyRun: the day's ghost is left out: " + why);
    return;
  }
  if (trackedCode.get() != code) {
    GhostTrack track = GhostTrack::Simulate(engine().content(), record);
    if (!track.ok()) {
      engine().log().Write("DailyRun: the ghost could not be re-played: " + track.problem());
      return;
    }
    trackedCode = code;
    trackedPoses = track.poses();
  }
  ghostCharacter_ = record.character;
}

// The character templates are known once the Game Manager is made.
void DailyRun::OnBegin() {
  if (ghostCharacter_ != 0) ghost->Play(trackedPoses.get(), CharacterPicture(ghostCharacter_));
}

void DailyRun::OnFrame() {
  if (!daily_ || !ScoreManager::instance.Live()) return;
  const int32_t score = ScoreManager::instance->score;
  if (score > best_) {
    best_ = score;
    setBest_ = true;
    KeepBest(score);
    ShowLabel();
  }
  // The best was kept as it was reached; once the run is over its whole record replaces that.
  if (setBest_ && !savedEnd_ && RunRecorder::over) {
    savedEnd_ = true;
    KeepBest(score);
  }
}

void DailyRun::KeepBest(int32_t score) {
  PrefStore& prefs = engine().prefs();
  DailyBook book = DailyBook::Read(prefs, day_, &engine().log());
  // Equal to the kept best when this run set it earlier: its record has grown since.
  if (book.KeepBest(day_, score, EncodeRunCode(RunRecorder::Current(engine())))) book.Write(prefs);
}

void DailyRun::ShowLabel() {
  if (!label) return;
  label->text = "Daily " + DailyCourse::DateText(day_) + "  \xC2\xB7  today's best " + std::to_string(best_);
}

}  // namespace sky

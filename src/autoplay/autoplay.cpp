#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "progress/score_manager.h"
#include "run/coin.h"
#include "run/death_controller.h"
#include "run/platform_movement.h"
#include "run/platform_speed.h"
#include "run/player_jump_script.h"
#include "run/run_code.h"
#include "run/run_playback.h"
#include "run/run_recorder.h"

namespace sky {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kMaxHoldFrames = 70;       // past both caps of the charge
constexpr int kMaxFlightSteps = 240;     // four seconds in the air is a miss
constexpr int kMaxDelayFrames = 180;     // how long the bot will wait for a moving target
constexpr int kDelayStride = 6;
constexpr size_t kTargetsConsidered = 3;
constexpr int kStillFramesBeforeJump = 8;
constexpr int kStuckFrames = 150;        // standing with a jump still open: give up on it
constexpr int kLandingWaitFrames = 300;
constexpr float kStill = 0.2f;           // world units per second
constexpr float kAimNoiseFrames = 8.0f;  // hold-time spread at skill 0

std::string LevelScene(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", level);
  return name;
}

struct Box {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float cx() const { return (xMin + xMax) / 2; }
  Box Moved(Vec3 d) const { return {xMin + d.x, yMin + d.y, xMax + d.x, yMax + d.y}; }
};

const BoxCollider2D* FindBox(const Object& o, bool trigger) {
  for (auto& c : o.components())
    if (auto* box = dynamic_cast<const BoxCollider2D*>(c.get()); box && box->isTrigger == trigger) return box;
  return nullptr;
}

Box WorldBox(const BoxCollider2D& c) {
  const Vec3 p = c.object().transform().position();
  const Vec3 s = c.object().transform().lossyScale();
  const float cx = p.x + c.offset.x * s.x, cy = p.y + c.offset.y * s.y;
  const float hw = std::fabs(c.size.x * s.x) / 2, hh = std::fabs(c.size.y * s.y) / 2;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// Where a platform part will be: its world offset after m more frames of its own movement.
class Forecast {
 public:
  Forecast(const Object& part, const Engine& engine) : now_(engine.time().courseTime()) {
    for (const Transform* t = &part.transform(); t; t = t->parent()) {
      const Object& o = t->object();
      if (auto* bob = o.GetComponent<PlatformSpeed>(); bob && bob->begun()) {
        bob_ = bob;
        bobStart_ = o.transform().position().y;
        return;
      }
    }
    // A shuttle sits on the platform above the part it moves.
    for (const Transform* t = &part.transform(); t; t = t->parent())
      for (const Transform* u = t; u; u = u->parent())
        if (auto* m = u->object().GetComponent<PlatformMovement>();
            m && m->begun() && m->childTransform == &t->object()) {
          shuttle_ = m;
          return;
        }
  }

  bool moves() const { return bob_ || shuttle_; }

  Vec3 OffsetAfter(int frames) {
    if (bob_) {
      const float length = bob_->max - bob_->min;
      if (!(length > 0)) return {};
      const double phase = (now_ + frames * kFrame) * bob_->speed;
      const float h = PingPong(static_cast<float>(std::fmod(phase, 2.0 * length)), length);
      return {0, bob_->min + h - bobStart_, 0};
    }
    if (shuttle_) {
      const Object* moving = shuttle_->childTransform.Get();
      if (!moving) return {};
      if (path_.empty()) {
        const Vec3 start = moving->transform().localPosition();
        for (int i = 0; i <= kMaxHoldFrames + kMaxFlightSteps + kMaxDelayFrames + 2; ++i)
          path_.push_back(shuttle_->LocalAt(now_ + i * kFrame) - start);
      }
      return path_[static_cast<size_t>(std::clamp(frames, 0, static_cast<int>(path_.size()) - 1))];
    }
    return {};
  }

 private:
  double now_ = 0;
  const PlatformSpeed* bob_ = nullptr;
  float bobStart_ = 0;
  const PlatformMovement* shuttle_ = nullptr;
  std::vector<Vec3> path_;
};

struct Plan {
  int delay = 0;
  int hold = 0;
  float error = std::numeric_limits<float>::infinity();  // landing x minus the aiming point
  bool lands = false;
  bool good = false;  // close enough to the aiming point
};

class Bot {
 public:
  Bot(AutoplayHost& host, const AutoplaySettings& settings, std::mt19937_64& aim)
      : host_(host), engine_(host.engine()), settings_(settings), aim_(aim) {}

  AutoplayRun Play(int runNumber) {
    AutoplayRun result;
    result.run = runNumber;
    result.level = settings_.level;

    PurchaseManager::currentLevel = settings_.level;
    engine_.prefs().WriteInt("CurrentLevel", settings_.level);
    engine_.prefs().Flush();
    engine_.LoadSceneNow(LevelScene(settings_.level));
    button_ = engine_.Find("Jump Button");
    chaser_ = engine_.FindComponent<DeathController>();
    if (ScoreManager::instance.Live()) result.goal = ScoreManager::instance->goalToUnlock;

    if (!button_ || !PlayerJumpScript::instance.Live()) {
      result.end = "dead";
    } else {
      result.end = Loop();
    }
    return Finish(result);
  }

  // The same run again from its record, measured the same way.
  AutoplayRun Watch(const RunRecord& record) {
    AutoplayRun result;
    result.run = 1;
    result.level = record.level;
    RunPlayback& playback = engine_.Use<RunPlayback>();
    playback.Watch(engine_, record, true);
    chaser_ = engine_.FindComponent<DeathController>();
    if (ScoreManager::instance.Live()) result.goal = ScoreManager::instance->goalToUnlock;
    if (!PlayerJumpScript::instance.Live()) {
      result.end = "dead";
    } else {
      while (Step() == Outcome::kGoOn && !playback.finished(engine_)) {
      }
      if (end_.empty()) end_ = "timeout";  // the record stops with the character still there
      result.end = end_;
    }
    return Finish(result);
  }

 private:
  AutoplayRun& Finish(AutoplayRun& result) {
    result.frames = frames_;
    result.longestWait = static_cast<double>(std::max(longestWait_, sinceScore_)) * kFrame;
    result.score = Score();
    result.coins = coinLandings_;
    if (settings_.printCodes) result.code = EncodeRunCode(RunRecorder::Current(engine_));
    host_.log().TakeCaptured();
    return result;
  }

  enum class Outcome { kGoOn, kEnded };

  // One frame; notes how the run ended when it did.
  Outcome Step() {
    NoteChaser();
    const int scoreBefore = Score();
    const int pickupsBefore = coin::pickups;
    if (!host_.Frame()) {
      end_ = "quit";
      return Outcome::kEnded;
    }
    ++frames_;
    if (Score() > scoreBefore) {
      longestWait_ = std::max(longestWait_, sinceScore_);
      sinceScore_ = 0;
    } else {
      ++sinceScore_;
    }
    // A scoring landing that picked up a coin; achievement payouts, which also raise the
    // balance, are no coins collected on the course.
    if (Score() > scoreBefore && coin::pickups != pickupsBefore) ++coinLandings_;
    if (frames_ % 600 == 0) host_.log().TakeCaptured();
    if (!PlayerJumpScript::instance.Live()) {
      end_ = chaserClose_ ? "chaser" : "dead";
      return Outcome::kEnded;
    }
    if (settings_.stopAtScore > 0 && ScoreManager::instance.Live() &&
        ScoreManager::instance->score >= settings_.stopAtScore) {
      end_ = "goal";
      return Outcome::kEnded;
    }
    if (frames_ >= static_cast<uint64_t>(settings_.frameLimit)) {
      end_ = "timeout";
      return Outcome::kEnded;
    }
    return Outcome::kGoOn;
  }

  static int Score() { return ScoreManager::instance.Live() ? ScoreManager::instance->score : 0; }

  void NoteChaser() {
    chaserClose_ = false;
    PlayerJumpScript* player = PlayerJumpScript::instance.Get();
    DeathController* chaser = chaser_.Get();
    if (!player || !chaser || !DeathController::stressOn) return;
    chaserClose_ = Distance(player->transform().position(), chaser->transform().position()) < 3.0f;
  }

  std::string Loop() {
    int still = 0;
    int stuck = 0;
    while (true) {
      PlayerJumpScript& player = *PlayerJumpScript::instance.Get();
      RigidBody2D* body = player.myBody.Get();
      const Vec2 v = body ? body->velocity() : Vec2{};
      still = std::fabs(v.x) < kStill && std::fabs(v.y) < kStill ? still + 1 : 0;
      stuck = player.didJump && still > 0 ? stuck + 1 : 0;
      const bool ready = !PlayerJumpScript::disableJumpButton && still >= kStillFramesBeforeJump &&
                         (!player.didJump || stuck >= kStuckFrames);
      if (ready) {
        std::optional<Plan> plan = MakePlan(player);
        if (plan && plan->delay > 0) {
          for (int i = 0; i < plan->delay; ++i)
            if (Step() == Outcome::kEnded) return end_;
          continue;  // look again: the course may have changed while waiting
        }
        if (plan) {
          if (Jump(Noisy(plan->hold)) == Outcome::kEnded) return end_;
          still = 0;
          stuck = 0;
          continue;
        }
      }
      if (Step() == Outcome::kEnded) return end_;
    }
  }

  int Noisy(int hold) {
    const double spread = (1.0 - std::clamp(settings_.skill, 0.0, 1.0)) * kAimNoiseFrames;
    if (spread <= 0) return hold;
    std::normal_distribution<double> noise(0.0, spread);
    return std::clamp(hold + static_cast<int>(std::lround(noise(aim_))), 1, kMaxHoldFrames);
  }

  // Holds the button for `hold` charging frames, lets go, and waits for the landing.
  Outcome Jump(int hold) {
    host_.Press(*button_);
    for (int i = 0; i < hold; ++i)
      if (Step() == Outcome::kEnded) return Outcome::kEnded;
    host_.Release(*button_);
    for (int i = 0; i < kLandingWaitFrames; ++i) {
      if (Step() == Outcome::kEnded) return Outcome::kEnded;
      if (!PlayerJumpScript::instance->didJump) break;
    }
    return Outcome::kGoOn;
  }

  // The landing areas ahead of the character, nearest first, not counting the one it stands on.
  std::vector<Object*> Targets(const Box& me) const {
    std::vector<std::pair<float, Object*>> ahead;
    for (Object* o : engine_.FindAllWithTag("Platform")) {
      const BoxCollider2D* solid = FindBox(*o, false);
      if (!FindBox(*o, true) || !solid) continue;
      const Box b = WorldBox(*solid);
      const bool underFeet = b.xMin <= me.xMax && me.xMin <= b.xMax && std::fabs(me.yMin - b.yMax) < 0.1f;
      // Before the first jump the platform under the feet is the one dropped onto.
      const bool standingOn = underFeet && (lastTarget_ ? o == lastTarget_.Get() : b.cx() <= me.cx() + 0.6f);
      if (b.cx() > me.cx() + 0.2f && !standingOn) ahead.emplace_back(b.cx(), o);
    }
    std::sort(ahead.begin(), ahead.end(), [](auto& l, auto& r) { return l.first < r.first; });
    std::vector<Object*> out;
    for (size_t i = 0; i < ahead.size() && i < kTargetsConsidered; ++i) out.push_back(ahead[i].second);
    return out;
  }

  // A solid part of the course and how it will move.
  struct Solid {
    enum class Kind { kTarget, kUnderFeet, kOther };
    Box box;
    Forecast motion;
    Kind kind = Kind::kOther;
  };

  std::optional<Plan> MakePlan(PlayerJumpScript& player) {
    const Object& character = player.object();
    const BoxCollider2D* mine = FindBox(character, false);
    RigidBody2D* body = player.myBody.Get();
    const PhysicsWorld* physics = engine_.FindSystem<PhysicsWorld>();
    if (!mine || !body || !physics) return std::nullopt;
    engine_.restGrid().CatchUp();  // resting platforms read where they belong
    const Box me = WorldBox(*mine);
    const std::vector<Object*> targets = Targets(me);
    if (targets.empty()) {
      Trace("no target");
      return std::nullopt;
    }
    // The nearest target, unless something (a platform stacked on it, say) rules it out.
    Plan best;
    Object* chosen = targets.front();
    for (Object* target : targets) {
      Plan plan = PlanFor(player, *body, physics->settings().gravity.y, me, *target);
      if (plan.lands && (!best.lands || plan.good)) {
        best = plan;
        chosen = target;
      }
      if (best.good) break;
    }
    lastTarget_ = chosen;
    char line[160];
    std::snprintf(line, sizeof line, "at (%.2f, %.2f) to %s at %.2f: delay %d hold %d error %.3f%s", me.cx(), me.yMin,
                  chosen->name().c_str(), chosen->transform().position().x, best.delay, best.hold, best.error,
                  best.lands ? "" : " (no landing found)");
    Trace(line);
    if (!best.lands) best = {0, kMaxHoldFrames / 2, 0, false, false};  // nothing works: try a middle jump
    return best;
  }

  Plan PlanFor(const PlayerJumpScript& player, const RigidBody2D& body, float worldGravity, const Box& me,
               const Object& target) {
    // Everything the flight could bump into, the target first.
    std::vector<Solid> solids;
    solids.push_back({WorldBox(*FindBox(target, false)), Forecast(target, engine_), Solid::Kind::kTarget});
    for (Object* o : engine_.FindAllWithTag("Platform")) {
      const BoxCollider2D* solid = o == &target ? nullptr : FindBox(*o, false);
      if (!solid) continue;
      const Box b = WorldBox(*solid);
      const bool underFeet = b.xMin <= me.xMax && me.xMin <= b.xMax && std::fabs(me.yMin - b.yMax) < 0.1f;
      if (b.xMax > me.xMin - 1 && b.xMin < me.xMax + 12)
        solids.push_back({b, Forecast(*o, engine_), underFeet ? Solid::Kind::kUnderFeet : Solid::Kind::kOther});
    }
    const Transform* carrier = player.object().transform().parent();
    std::optional<Forecast> startMotion;
    if (carrier) startMotion.emplace(carrier->object(), engine_);

    const float gravity = worldGravity * body.gravityScale;
    const Box& goal = solids.front().box;
    const float goodEnough = 0.3f * (goal.xMax - goal.xMin) / 2;
    bool canWait = startMotion && startMotion->moves();
    for (Solid& s : solids) canWait = canWait || s.motion.moves();

    Plan best;
    for (int delay = 0; delay <= (canWait ? kMaxDelayFrames : 0); delay += kDelayStride) {
      for (int hold = 1; hold <= kMaxHoldFrames; ++hold) {
        const Vec3 startShift = startMotion ? startMotion->OffsetAfter(delay + hold) : Vec3{};
        std::optional<float> error =
            Fly(me.Moved(startShift), Launch(player, hold), gravity, body.linearDamping, solids, delay + hold);
        if (error && std::fabs(*error) < std::fabs(best.error))
          best = {delay, hold, *error, true, std::fabs(*error) <= goodEnough};
      }
      if (best.good) break;  // good enough now beats perfect later
    }
    return best;
  }

  void Trace(const std::string& line) const {
    if (!settings_.trace) return;
    std::fprintf(stderr, "autoplay f%llu %s\n", static_cast<unsigned long long>(frames_), line.c_str());
  }

  // The velocity a release after `hold` charging frames gives, charged as the script charges.
  static Vec2 Launch(const PlayerJumpScript& p, int hold) {
    Vec2 force{p.forceX, p.forceY};
    for (int i = 0; i < hold; ++i)
      force = PlayerJumpScript::ChargeStep(force, {p.tresholdX, p.tresholdY}, static_cast<float>(kFrame));
    return force;
  }

  // The flight as the physics integrates it (velocity first, then position, once per frame).
  // Returns where the character touches down on the target relative to the aiming point, or
  // nothing when it misses, bumps into anything, or comes down on something else.
  static std::optional<float> Fly(Box me, Vec2 v, float gravity, float damping, std::vector<Solid>& solids,
                                  int framesBeforeLaunch) {
    const float h = static_cast<float>(kFrame);
    constexpr float kTouch = 0.02f;      // resting contact is not a bump
    constexpr float kClearance = 0.08f;  // room kept from edges: the physics rounds corners its own way
    constexpr float kAimShort = 0.25f;
    for (int k = 1; k <= kMaxFlightSteps; ++k) {
      v.y += gravity * h;
      if (damping > 0) v = v * (1.0f / (1.0f + h * damping));
      const float previousBottom = me.yMin;
      me = me.Moved({v.x * h, v.y * h, 0});
      for (Solid& s : solids) {
        const Box t = s.box.Moved(s.motion.OffsetAfter(framesBeforeLaunch + k - 1));
        const bool fromAbove = v.y < 0 && previousBottom >= t.yMax - kTouch;
        const bool over = me.xMax > t.xMin && me.xMin < t.xMax;
        if (s.kind == Solid::Kind::kTarget && fromAbove && over && me.yMin <= t.yMax) {
          // Down on the target: only with the middle of the character over its top.
          if (me.cx() < t.xMin + kClearance || me.cx() > t.xMax - kClearance) return std::nullopt;
          // A little short of the middle: the next platform, not there yet, may come close and high.
          return me.cx() - (t.cx() - kAimShort * (t.xMax - t.xMin) / 2);
        }
        if (s.kind == Solid::Kind::kUnderFeet) {
          // Taking off from it is fine; coming back down on it (or on its corner) is not.
          if (v.y < 0 && me.xMin < t.xMax + kClearance && me.xMax > t.xMin && me.yMin < t.yMax + kClearance)
            return std::nullopt;
          continue;
        }
        const bool hits = me.xMax > t.xMin - kClearance && me.xMin < t.xMax + kClearance &&
                          me.yMin < t.yMax + kClearance && me.yMax > t.yMin - kClearance;
        // Still above the target's top: it can only be landed on, later.
        const bool aboveTarget = s.kind == Solid::Kind::kTarget && me.yMin >= t.yMax;
        if (hits && !aboveTarget) return std::nullopt;
      }
      if (me.yMax < solids.front().box.yMin - 3) return std::nullopt;
    }
    return std::nullopt;
  }

  AutoplayHost& host_;
  Engine& engine_;
  const AutoplaySettings& settings_;
  std::mt19937_64& aim_;
  Object* button_ = nullptr;
  Ref<Object> lastTarget_;
  Ref<DeathController> chaser_;
  uint64_t frames_ = 0;
  uint64_t sinceScore_ = 0;
  uint64_t longestWait_ = 0;
  int coinLandings_ = 0;
  bool chaserClose_ = false;
  std::string end_;
};

}  // namespace

AutoplayRun PlayAutoplayRun(AutoplayHost& host, const AutoplaySettings& settings, std::mt19937_64& aim,
                            int runNumber) {
  return Bot(host, settings, aim).Play(runNumber);
}

AutoplayRun PlayRecordedRun(AutoplayHost& host, const RunRecord& record) {
  // The record says when the run ends, however long it went on.
  static const AutoplaySettings kWatching{.frameLimit = std::numeric_limits<int>::max()};
  std::mt19937_64 unused;
  return Bot(host, kWatching, unused).Watch(record);
}

nlohmann::json ToJson(const AutoplayRun& r) {
  nlohmann::json j = {{"run", r.run},       {"level", r.level},
                      {"score", r.score},   {"coins", r.coins},
                      {"frames", r.frames}, {"longestWait", r.longestWait},
                      {"end", r.end}};
  if (!r.code.empty()) j["code"] = r.code;
  return j;
}

void PlayAutoplayRuns(AutoplayHost& host, const AutoplaySettings& settings, int runs, uint64_t seed,
                      std::ostream& out) {
  std::mt19937_64 aim(seed * 7919 + 17);
  std::vector<int> scores;
  int goal = 0;
  for (int i = 1; i <= runs; ++i) {
    AutoplayRun run = PlayAutoplayRun(host, settings, aim, i);
    if (run.end == "quit") break;
    goal = run.goal;
    scores.push_back(run.score);
    out << ToJson(run).dump() << '\n' << std::flush;
  }
  if (scores.empty()) return;
  std::vector<int> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (int s : scores) mean += s;
  mean /= static_cast<double>(scores.size());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  nlohmann::json summary = {{"runs", n},      {"mean", mean}, {"median", median}, {"max", sorted.back()},
                            {"level", settings.level}, {"goal", goal}, {"skill", settings.skill}};
  out << summary.dump() << '\n' << std::flush;
}

}  // namespace sky

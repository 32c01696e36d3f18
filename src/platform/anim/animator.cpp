/*
 * Plays the states of a compiled controller on an object and its children. Enabling the animator
 * fetches the controller, joins the AnimationSystem's frame list and enters the initial state;
 * from then on the system calls Step, which either takes a transition or moves the time on and
 * poses the tracks. Enter binds a state's tracks to their targets and Leave takes their scale and
 * offset off again, both working from the rest values kept per object. While the animator rests no
 * Step comes, so calls that read or change the state first make up the missed time.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/log.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"

namespace sky {

namespace {

const Registration<Animator> kAnimatorRegistration("Animator");

}  // namespace

// Looks the controller up on the first call only and keeps the outcome, so a missing one is not
// searched for again. Sets system_ even when it returns false.
bool Animator::Ready() {
  if (!looked_) {
    looked_ = true;
    system_ = &engine().Use<AnimationSystem>();
    if (controller) {
      ctl_ = system_->Controller(controller.name);
    } else {
      system_->WarnOnce("no controller " + std::to_string(object().id()),
                        "animator on '" + object().name() + "' has no controller");
    }
    // One value per parameter in the controller's order, so a condition's parameter index fits
    // params_ directly.
    if (ctl_)
      for (auto& p : ctl_->parameters()) params_.push_back(p.initial ? 1 : 0);
  }
  return ctl_ != nullptr;
}

// The initial state is entered only the first time. Switched off and on again, the animator goes
// on with the state and time it had.
void Animator::OnEnable() {
  Ready();
  system_->Add(*this);
  if (ctl_ && state_ < 0) Enter(ctl_->initial());
}

// system_ is still null if the animator was never made ready, and then there is no list to leave.
void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
}

// Only a resting animator has stored bounds that a move makes stale; an awake one is measured
// afresh.
void Animator::OnTransformMoved() {
  if (restSlot_ >= 0) system_->Moved(*this);
}

// Returns a reference, so the case without a controller or state needs an empty string that
// outlives the call.
const std::string& Animator::currentState() const {
  static const std::string kNone;
  Settle();
  return ctl_ && state_ >= 0 ? ctl_->states()[static_cast<size_t>(state_)].name : kNone;
}

double Animator::stateTime() const {
  Settle();
  return time_;
}

void Animator::Settle() const {
  // Reading the state shows what a running animator would show, so the catch-up is no change
  // of the animator as its users see it.
  if (restSlot_ >= 0) const_cast<Animator*>(this)->CatchUp(system_->advancedAt_);
}

// Replays the missed time in one Step. Resting since 10.0 and asked at 12.5, it steps 2.5; asked
// again at 12.5 it has nothing left and does not step.
void Animator::CatchUp(double until) {
  const double elapsed = until - restingSince_;
  restingSince_ = until;
  if (elapsed > 0) Step(elapsed);
}

bool Animator::MayRest() const {
  if (!ctl_ || state_ < 0 || !ctl_->restWhenHidden()) return false;
  // Parameters do not change while it rests (setting one wakes it), so a transition that cannot
  // be taken now would not be taken in any frame of the rest.
  for (auto& t : ctl_->transitions()) {
    // A transition with from below 0 starts from any state except its own target; otherwise it
    // would re-enter that state every step. Step uses the same test, and the two must agree.
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
    // Without conditions this is true, so such a transition prevents resting.
    if (std::all_of(t.when.begin(), t.when.end(), [&](const AnimCondition& c) {
          return (params_[static_cast<size_t>(c.parameter)] != 0) == c.value;
        }))
      return false;
  }
  return true;
}

// Joins the boxes of all sprites on the object and below it; false when there are none, and then
// out is not set.
bool Animator::Bounds(WorldRect& out) {
  bool any = false;
  auto grow = [&](const Object& o, const SpriteRenderer& sprite) {
    const Vec3 scale = o.transform().lossyScale();
    // Mirrored sprites have a negative scale, so the absolute value is taken: size 2 at scale -1.5
    // gives a half width of 1.5, not -1.5, which would swap the edges.
    const float hw = std::fabs(sprite.size.x * scale.x) / 2, hh = std::fabs(sprite.size.y * scale.y) / 2;
    const Vec3 p = o.transform().position();
    const WorldRect r{p.x - hw, p.y - hh, p.x + hw, p.y + hh};
    out = any ? WorldRect{std::min(out.xMin, r.xMin), std::min(out.yMin, r.yMin), std::max(out.xMax, r.xMax),
                          std::max(out.yMax, r.yMax)}
              : r;
    any = true;
  };
  if (restSlot_ >= 0) {
    // The sprite pointer is followed only while its holder still exists.
    for (auto& [holder, sprite] : drawn_)
      if (const Object* o = holder.Get()) grow(*o, *sprite);
    return any;
  }
  // Awake, it is asked every frame: the sprites are looked up afresh, and kept (KeepDrawn)
  // only when it begins to rest.
  found_.clear();
  // A stack in place of recursion, starting with this object.
  walk_.assign(1, &object());
  while (!walk_.empty()) {
    Object* o = walk_.back();
    walk_.pop_back();
    for (auto& c : o->components())
      if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
        found_.emplace_back(o, sprite);
        grow(*o, *sprite);
      }
    for (Transform* t : o->transform().children()) walk_.push_back(&t->object());
  }
  return any;
}

// Takes over what the last Bounds call found, so it must follow that call directly and come before
// Rest, after which Bounds reads drawn_ instead.
void Animator::KeepDrawn() {
  drawn_.clear();
  for (auto& [o, sprite] : found_) drawn_.emplace_back(Ref<Object>(o), sprite);
}


// Waking comes first, so the rested time is spent in the old state and the new one starts at 0.
// Playing the current state restarts it.
void Animator::Play(std::string_view state) {
  if (restSlot_ >= 0) system_->Wake(*this, true);
  int s = Ready() ? ctl_->FindState(state) : -1;
  if (s < 0) {
    engine().log().Write("unknown animation state '" + std::string(state) + "' on " + object().name());
    return;
  }
  Enter(s);
}

// Wakes before the change, so the rested time is replayed with the old value. A transition this
// allows is taken at the next Step, not here.
void Animator::SetBool(std::string_view name, bool value) {
  if (restSlot_ >= 0) system_->Wake(*this, true);
  int p = Ready() ? ctl_->FindParameter(name) : -1;
  if (p < 0) {
    engine().log().Write("unknown animation parameter '" + std::string(name) + "' on " + object().name());
    return;
  }
  params_[static_cast<size_t>(p)] = value ? 1 : 0;
}

// Needs no catch-up, since parameters stay as they are during a rest. An unknown name gives false
// without a log line.
bool Animator::GetBool(std::string_view name) const {
  int p = ctl_ ? ctl_->FindParameter(name) : -1;
  return p >= 0 && params_[static_cast<size_t>(p)] != 0;
}

void Animator::Step(double dt) {
  if (!ctl_ || state_ < 0) return;
  // The first match in the controller's order wins. The step ends there, and its dt is not added
  // to the new state.
  for (auto& t : ctl_->transitions()) {
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
    bool match = std::all_of(t.when.begin(), t.when.end(), [&](const AnimCondition& c) {
      return (params_[static_cast<size_t>(c.parameter)] != 0) == c.value;
    });
    if (match) {
      Enter(t.to);
      return;
    }
  }
  time_ += dt;
  const auto& states = ctl_->states();
  // The controller was checked for chains of next states that take no time, so this ends.
  for (;;) {
    const AnimState& s = states[static_cast<size_t>(state_)];
    if (s.loop) {
      // Keeps the part of a lap: 2.3 in a loop of 1.0 becomes 0.3. A time within the slack of the
      // end counts as the start.
      time_ = std::fmod(time_, static_cast<double>(s.duration));
      if (time_ + kTimeSlack >= s.duration) time_ = 0;
      break;
    }
    // Without a next state the time runs on and Pose holds the last pose.
    if (s.next < 0 || time_ + kTimeSlack < s.duration) break;
    // Time past the end carries over: a state of 0.5 reached at 0.7 starts the next one at 0.2.
    // The slack can let a state end slightly early, hence the floor of 0.
    double over = std::max(0.0, time_ - s.duration);
    // Opacity and picture stay as a state leaves them, so the end pose must be applied before
    // moving on, even if a long step jumped over it.
    Pose(s.duration);
    Enter(s.next);
    time_ = over;
  }
  Pose(time_);
}

// Leave must run before state_ and the bindings change, as it undoes the old tracks through them.
// A track without a usable target is skipped and the others still play.
void Animator::Enter(int state) {
  Leave();
  state_ = state;
  time_ = 0;
  const AnimState& s = ctl_->states()[static_cast<size_t>(state)];
  for (auto& track : s.tracks) {
    Object* target = ResolveTarget(track.target);
    if (!target) continue;
    Binding b;
    b.track = &track;
    b.target = target;
    // An index, not a pointer, because rests_ may move in memory as it grows.
    b.rest = RestFor(*target);
    if (track.property == AnimProperty::kOpacity || track.property == AnimProperty::kPicture) {
      b.panel = track.property == AnimProperty::kOpacity ? target->GetComponent<PanelGroup>() : nullptr;
      b.image = target->GetComponent<Image>();
      b.text = track.property == AnimProperty::kOpacity ? target->GetComponent<Text>() : nullptr;
      b.sprite = target->GetComponent<SpriteRenderer>();
      if (!b.panel && !b.image && !b.text && !b.sprite) {
        system_->WarnOnce(controller.name + " nothing " + s.name + " " + target->name(),
                          "animation '" + controller.name + "' state '" + s.name + "': '" + target->name() +
                              "' has nothing to " + (b.track->property == AnimProperty::kPicture ? "show" : "fade"));
        continue;
      }
    }
    bindings_.push_back(b);
  }
  // Shows the first pose at once instead of at the next Step.
  Pose(0);
}

// Scale goes back to the rest value on the animated axes only. Offsets are subtracted instead: at
// 10 with offset 3 the object stands at 13, the game moves it to 15, and it is left at 12.
void Animator::Leave() {
  for (auto& b : bindings_) {
    Object* o = b.target.Get();
    if (!o) continue;
    Rest& r = rests_[b.rest];
    Transform& t = o->transform();
    switch (b.track->property) {
      case AnimProperty::kScaleX: t.SetLocalScale({r.scale.x, t.localScale().y, t.localScale().z}); break;
      case AnimProperty::kScaleY: t.SetLocalScale({t.localScale().x, r.scale.y, t.localScale().z}); break;
      case AnimProperty::kScale: t.SetLocalScale({r.scale.x, r.scale.y, t.localScale().z}); break;
      case AnimProperty::kX:
        if (r.offset.x != 0) t.SetLocalPosition(t.localPosition() - Vec3{r.offset.x, 0, 0});
        // Cleared so that a second track on the same axis does not subtract the offset again.
        r.offset.x = 0;
        break;
      case AnimProperty::kY:
        if (r.offset.y != 0) t.SetLocalPosition(t.localPosition() - Vec3{0, r.offset.y, 0});
        r.offset.y = 0;
        break;
      case AnimProperty::kOpacity:
      case AnimProperty::kPicture: break;  // appearance stays as the state left it
    }
  }
  bindings_.clear();
}

void Animator::Pose(double t) {
  const AnimState& s = ctl_->states()[static_cast<size_t>(state_)];
  double at = std::clamp(t, 0.0, static_cast<double>(s.duration));
  // Snaps to the exact end, so rounding in the summed time cannot miss the final value.
  if (at + kTimeSlack >= s.duration) at = s.duration;
  for (auto& b : bindings_) Apply(b, at);
}

void Animator::Apply(Binding& b, double t) {
  Object* o = b.target.Get();
  if (!o) return;
  const AnimTrack& track = *b.track;
  const float ft = static_cast<float>(t);
  if (track.property == AnimProperty::kPicture) {
    const std::string& picture = track.PictureAt(ft);
    if (b.sprite) b.sprite->sprite.name = picture;
    if (b.image) b.image->sprite.name = picture;
    return;
  }
  const float v = track.ValueAt(ft);
  Rest& r = rests_[b.rest];
  Transform& tr = o->transform();
  Vec3 scale = tr.localScale();
  switch (track.property) {
    case AnimProperty::kOpacity: {
      float a = Clamp01(v);
      // With a panel group only its alpha is set; image, text and sprite keep theirs.
      if (b.panel) {
        b.panel->alpha = a;
        break;
      }
      if (b.image) b.image->color.a = a;
      if (b.text) b.text->color.a = a;
      if (b.sprite) b.sprite->color.a = a;
      break;
    }
    // Multiplies the rest scale, not the current one, or the factor would compound each frame:
    // rest 2 with value 0.5 stays 1. The other axes keep their current scale.
    case AnimProperty::kScaleX: tr.SetLocalScale({r.scale.x * v, scale.y, scale.z}); break;
    case AnimProperty::kScaleY: tr.SetLocalScale({scale.x, r.scale.y * v, scale.z}); break;
    case AnimProperty::kScale: tr.SetLocalScale({r.scale.x * v, r.scale.y * v, scale.z}); break;
    // Offsets are applied as changes, so moves the game makes meanwhile are kept.
    case AnimProperty::kX:
      // Going from offset 1 to value 1.5 adds 0.5; an equal value leaves the transform untouched.
      if (v != r.offset.x) {
        tr.SetLocalPosition(tr.localPosition() + Vec3{v - r.offset.x, 0, 0});
        r.offset.x = v;
      }
      break;
    case AnimProperty::kY:
      if (v != r.offset.y) {
        tr.SetLocalPosition(tr.localPosition() + Vec3{0, v - r.offset.y, 0});
        r.offset.y = v;
      }
      break;
    case AnimProperty::kPicture: break;
  }
}

// Walks down one child per part of the path. "Body/Arm" looks up "Body", then "Arm", and the start
// then lies past the length, which ends the loop. An empty path means the animator's own object.
Object* Animator::ResolveTarget(const std::string& path) {
  if (path.empty()) return &object();
  Transform* at = &transform();
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    at = at->FindChild(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  if (!at) {
    system_->WarnOnce(controller.name + " child " + path + " " + object().name(),
                      "animation '" + controller.name + "' on '" + object().name() + "': no child '" + path + "'");
    return nullptr;
  }
  return &at->object();
}

// The scale is taken the first time an object is animated and kept for later states, so a pose
// left by one state never becomes the rest scale of the next. Entries are only appended, which
// keeps the indices in the bindings valid.
size_t Animator::RestFor(Object& target) {
  for (size_t i = 0; i < rests_.size(); ++i)
    if (rests_[i].object.Get() == &target) return i;
  rests_.push_back({Ref<Object>(&target), target.transform().localScale(), {}});
  return rests_.size() - 1;
}

}  // namespace sky

/*
 * Builds objects from content, drives their hooks frame by frame and frees them. Creation runs
 * Build, ApplyFields, Awaken in that order: every object exists before a field names it, and every
 * field is set before an OnCreate reads it. Destroy only marks; FlushDestroyed later runs the last
 * hooks and frees, so pointers used during a frame hold until its end. DoLoadScene joins both
 * paths. frameList_, beginQueue_, moved_ and tagged_ borrow raw pointers from objects_ and must
 * drop them before the object is freed. findEpoch_ moves on with each change that can make a
 * remembered lookup stale.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "platform/content/content_library.h"
#include "platform/content/instantiation.h"
#include "platform/content/type_registry.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/pref_store.h"

namespace sky {

namespace {

// Names of one instantiation, looked up in the scopes its walk gives.
class ScopeResolver : public ResolveContext {
 public:
  ScopeResolver(const ContentLibrary& content, const Instantiation& plan, const std::vector<Object*>& objects)
      : content_(content), plan_(plan), objects_(objects) {}
  // ApplyFields sets this before each field, because the scope can differ from one setting to the
  // next.
  int current = 0;
  Object* FindObject(std::string_view name) const override {
    // Find gives a step index, and objects_ runs parallel to the plan's steps, so the same index
    // picks the built object. A negative index means the scope has no such name.
    const int i = plan_.Find(current, name);
    return i < 0 ? nullptr : objects_[static_cast<size_t>(i)];
  }
  const ContentLibrary& content() const override { return content_; }

 private:
  const ContentLibrary& content_;
  const Instantiation& plan_;
  const std::vector<Object*>& objects_;
};

}  // namespace

size_t Engine::NextSystemSlot() {
  // One counter serves all engines, and SystemSlot asks once for each type, so a type keeps one
  // number everywhere: the first to ask gets 0, the next 1.
  static std::atomic<size_t> next{0};
  return next++;
}

Engine::Engine(EngineServices services) : services_(services), mainPrefs_(services.prefs) {}

PrefStore& Engine::SetAsideNextScene() {
  nextAside_ = std::make_unique<MemoryPrefStore>();
  // Copies from mainPrefs_, not services_.prefs, which may itself be a set-aside copy at this
  // moment. A second call before the load replaces the first copy and ends the reference returned
  // for it.
  if (PrefStore* from = mainPrefs_) nextAside_->CopyFrom(*from);
  return *nextAside_;
}

Engine::~Engine() {
  sequences_.CancelAll();
  // Free children before parents so no transform points at a freed parent.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    for (auto& c : (*it)->components_) {
      // Disable comes first so that OnDisable precedes OnDestroy; it does nothing for a component
      // that is already disabled.
      c->Disable();
      c->OnDestroy();
    }
  }
  // Emptied in the body while the systems still exist. Members are destroyed in reverse order of
  // declaration, so systems_ would otherwise be gone before the components were freed.
  objects_.clear();
}

void Engine::Frame(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  time_.Advance(dt);
  dt = time_.deltaTime();  // 0 while paused

  // Index loops: a step may create the first component of a new system, which joins the list.
  for (size_t i = 0; i < inputSystems_.size(); ++i) inputSystems_[i]->DeliverInput(*this);
  for (size_t i = 0; i < simulateSystems_.size(); ++i) simulateSystems_[i]->Simulate(*this, dt);

  // Components queued while others begin still begin in this pass.
  for (size_t i = 0; i < beginQueue_.size(); ++i) {
    Component* c = beginQueue_[i];
    if (!c || c->object().pendingDestroy_) continue;  // removed with its object
    // The entry and its flag are cleared before OnBegin runs. The null entry is swept out after
    // the loop, and the cleared flag lets a component of a sleeping object be queued again by
    // Awaken.
    beginQueue_[i] = nullptr;
    c->queuedBegin_ = false;
    if (!c->object().activeInHierarchy()) continue;  // queued again when its object wakes
    c->begun_ = true;
    c->OnBegin();
  }
  if (!beginQueue_.empty())
    beginQueue_.erase(std::remove(beginQueue_.begin(), beginQueue_.end(), nullptr), beginQueue_.end());

  // The count is fixed before the loop, so a component added by an OnFrame waits for the next
  // frame: with 10 entries and two more appended, the loop still stops after the tenth.
  const size_t count = frameList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = frameList_[i];
    // An object switched on by an earlier OnFrame is active here, but its new components are only
    // queued to begin, so they are passed over until the next frame.
    if (!c || !c->begun_ || !c->object().activeInHierarchy()) continue;
    c->OnFrame();
  }

  sequences_.Resume(time_.time(), time_.frameCount());

  for (size_t i = 0; i < advanceSystems_.size(); ++i) advanceSystems_[i]->Advance(*this, dt);

  // Without physics to take them before its steps, moves reach their followers here.
  if (!movedConsumed_) WalkMoves();
  FlushDestroyed();
  if (pendingScene_ && services_.content->complete()) {
    const SceneProto* scene = pendingScene_;
    // Cleared before loading, so that a LoadScene called from an OnCreate of the new scene stays
    // as a fresh request for a later frame.
    pendingScene_ = nullptr;
    DoLoadScene(*scene);
  }
}

bool Engine::waitingForContent() const { return pendingScene_ && !services_.content->complete(); }

bool Engine::LoadScene(std::string_view name) {
  const SceneProto* scene = services_.content->FindScene(name);
  if (!scene) {
    log().Write("no scene named '" + std::string(name) + "'");
    return false;
  }
  // The latest valid request replaces an earlier one. A failed lookup has already returned and
  // leaves the earlier request standing.
  pendingScene_ = scene;
  return true;
}

bool Engine::LoadScene(int index) {
  const SceneProto* scene = services_.content->SceneAt(index);
  if (!scene) {
    log().Write("no scene at index " + std::to_string(index));
    return false;
  }
  pendingScene_ = scene;
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  const SceneProto* scene = services_.content->FindScene(name);
  if (!scene) {
    log().Write("no scene named '" + std::string(name) + "'");
    return false;
  }
  // An immediate load drops any waiting request. Objects are freed inside this call, so it must
  // not be made from a hook of an object that the load removes.
  pendingScene_ = nullptr;
  FlushDestroyed();
  DoLoadScene(*scene);
  return true;
}

void Engine::DoLoadScene(const SceneProto& scene) {
  if (services_.prefs) services_.prefs->Drain();  // the new scene's components read what was saved
  for (auto& o : objects_)
    if (!o->transform_.parent() && !o->persistent_) MarkDestroyed(*o);
  FlushDestroyed();
  // Systems are told between the two scenes: the old objects are already freed and the new ones
  // not yet built.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->SceneLoading(*this);
  // The switch comes after FlushDestroyed, so the old scene's last hooks still write to the old
  // store. Without a next copy, aside_ becomes null and prefs go back to mainPrefs_.
  aside_ = std::move(nextAside_);
  services_.prefs = aside_ ? aside_.get() : mainPrefs_;
  activeSceneName_ = scene.name;
  activeSceneIndex_ = scene.index;
  time_.SetPaused(false);  // a pause belongs to the scene that asked for it

  Instantiation plan(scene.objects);
  std::vector<Object*> created = Build(plan, nullptr);
  ApplyFields(plan, created);
  Awaken(created);
  // Copies that removed themselves while being created (second singletons) go at once.
  FlushDestroyed();
}

std::vector<Object*> Engine::Build(const Instantiation& plan, Transform* parent) {
  HierarchyChanged();  // the new objects' switches and parents are set directly below
  std::vector<Object*> created;
  created.reserve(plan.steps().size());
  // A step's parent is an index into created, so parents must come before their children. With
  // parents -1, 0, 0, 1, the first object goes under `parent`, the next two under the first, and
  // the last under the second.
  for (const Instantiation::Step& step : plan.steps()) {
    const ObjectProto& proto = *step.proto;
    objects_.push_back(std::make_unique<Object>(*this, proto.name, nextId_++));
    Object& o = *objects_.back();
    o.tag_ = proto.tag;
    // Needs tag_ set, since Tag files the object under it. inWorld_ stays false until Awaken, so
    // lookups pass over the half-built object.
    Tag(o);
    o.activeSelf_ = proto.active;
    o.transform_.scale_ = proto.scale;
    o.transform_.local_ = proto.position;
    Transform* above = step.parent < 0 ? parent : &created[static_cast<size_t>(step.parent)]->transform_;
    if (above) {
      o.transform_.parent_ = above;
      above->children_.push_back(&o.transform_);
    }
    for (auto& comp : proto.components) {
      auto c = comp.type->create();
      // Must be set before AddToObject, which reads wantsFrame and followsMoves from the type.
      c->type_ = comp.type;
      AddToObject(o, std::move(c));
    }
    created.push_back(&o);
  }
  return created;
}

void Engine::ApplyFields(const Instantiation& plan, const std::vector<Object*>& created) {
  ScopeResolver resolver(*services_.content, plan, created);
  for (size_t s = 0; s < plan.steps().size(); ++s) {
    const Instantiation::Step& step = plan.steps()[s];
    for (size_t i = 0; i < step.proto->components.size(); ++i) {
      // Relies on Build having added the components in the order of the proto, so that index i
      // means the same component in both.
      Component& c = *created[s]->components_[i];
      for (auto& setting : step.proto->components[i].fields) {
        resolver.current = plan.ScopeFor(step, setting);
        setting.field->set(c, *setting.value, resolver);
      }
    }
  }
}

void Engine::QueueBegin(Component& c) {
  // Guards both ways: a component is queued at most once at a time, and after OnBegin it is not
  // queued again.
  if (c.begun_ || c.queuedBegin_) return;
  c.queuedBegin_ = true;
  beginQueue_.push_back(&c);
}

void Engine::Awaken(const std::vector<Object*>& created) {
  // Done for the whole batch first, so an OnCreate can find objects of the same batch whose own
  // turn comes later.
  for (Object* o : created) o->inWorld_ = true;
  ++findEpoch_;
  // Every new component is enabled before any is created, so bodies and colliders exist
  // when the first OnCreate looks at them.
  for (Object* o : created) {
    if (!o->activeInHierarchy() || o->pendingDestroy_) continue;
    for (auto& c : o->components_) c->Enable();
  }
  for (Object* o : created) {
    if (!o->activeInHierarchy() || o->pendingDestroy_) continue;
    // Index loop: OnCreate may add components to its own object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Covers a component added by an earlier OnCreate in this loop. If such a hook switched the
      // object off, the remaining new components are not enabled and so not created; a later
      // Awaken picks them up.
      if (o->activeInHierarchy()) c.Enable();
      if (!c.created_ && c.enabled_) {
        // Set before the call, so that a nested Awaken of the same object, started from within
        // OnCreate, does not create the component twice.
        c.created_ = true;
        c.OnCreate();
      }
      if (c.created_) QueueBegin(c);
    }
  }
}

void Engine::AwakenSubtree(Object& root) {
  std::vector<Object*> subtree;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    auto& kids = o->transform_.children_;
    // Children are pushed last to first, so the first child is popped first and the list comes out
    // parents first, in sibling order. Inactive objects are listed too; Awaken skips them.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
  Awaken(subtree);
}

void Engine::SleepSubtree(Object& root) {
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    sequences_.CancelOwnedBy(o);
    for (auto& c : o->components_) c->Disable();
    // A child whose own switch is off was asleep already, with all that lies below it, so the walk
    // does not enter it.
    for (Transform* t : o->transform_.children_)
      if (t->object().activeSelf_) stack.push_back(&t->object());
  }
}

Object* Engine::Instantiate(const ObjectProto& proto, Vec3 position, Transform* parent) {
  Instantiation plan(proto);
  std::vector<Object*> created = Build(plan, parent);
  Object* root = created.front();
  // Replaces the position Build took from the proto, before any OnCreate can read it. Under a
  // parent at (3, 0, 0), a world position of (5, 0, 0) is stored as (2, 0, 0).
  root->transform_.local_ = parent ? position - parent->position() : position;
  ApplyFields(plan, created);
  Awaken(created);
  // Only a root joins the rest grid here, and not one that was marked during its own OnCreate. The
  // returned pointer stays valid for a marked root until FlushDestroyed runs.
  if (!parent && !root->pendingDestroy_) rest_.Add(*root);
  return root;
}

Object* Engine::InstantiateTemplate(std::string_view templateName, Vec3 position) {
  const ObjectProto* proto = services_.content->FindTemplate(templateName);
  if (!proto) {
    log().Write("no template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  return Instantiate(*proto, position);
}

Object* Engine::InstantiateResource(std::string_view resourceName) {
  const ObjectProto* proto = services_.content->FindResource(resourceName);
  if (!proto) {
    log().Write("no resource named '" + std::string(resourceName) + "'");
    return nullptr;
  }
  // A template is placed by the caller; a resource keeps the position written in its proto.
  return Instantiate(*proto, proto->position);
}

void Engine::Destroy(Object& object) { MarkDestroyed(object); }

void Engine::MarkDestroyed(Object& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  anyPendingDestroy_ = true;
  // Moves on at marking, not at removal, because Findable rejects a marked object at once.
  ++findEpoch_;
  for (Transform* t : object.transform_.children_) MarkDestroyed(t->object());
}

void Engine::MarkPersistent(Object& object) {
  // DoLoadScene tests the persistent flag on roots only, so an object left under a parent would be
  // destroyed along with it.
  if (object.transform_.parent()) object.transform_.SetParent(nullptr, true);
  object.persistent_ = true;
}

void Engine::FlushDestroyed() {
  // Hooks run during removal may mark more objects; repeat until none are left.
  while (anyPendingDestroy_) {
    // Lowered before the hooks run, so a mark made by OnDisable or OnDestroy raises it again and
    // brings another pass.
    anyPendingDestroy_ = false;
    ++findEpoch_;
    std::vector<Object*> doomed;
    for (auto& o : objects_)
      if (o->pendingDestroy_) doomed.push_back(o.get());
    std::unordered_set<const Object*> doomedSet(doomed.begin(), doomed.end());
    // All hooks of the pass run before anything is unlinked, so an OnDestroy can still reach its
    // parent, children and other doomed objects.
    for (Object* o : doomed) {
      sequences_.CancelOwnedBy(o);
      for (auto& c : o->components_) {
        c->Disable();
        c->OnDestroy();
      }
    }
    for (Object* o : doomed) {
      rest_.Remove(*o);
      // Holders of the token share its ownership, so they can read this flag after the object
      // itself is freed.
      o->life_->alive = false;
      Transform* parent = o->transform_.parent_;
      // Only a surviving parent needs its child list mended; a doomed one is freed in the same
      // pass.
      if (parent && !doomedSet.count(&parent->object())) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform_), siblings.end());
      }
    }
    // Each tag is gathered once, so fifty doomed objects with one tag cost one sweep of its list.
    // The views point into the objects' own tag_ strings and hold until objects_ is swept below.
    std::vector<std::string_view> tags;
    for (Object* o : doomed)
      if (!o->tag_.empty() && std::find(tags.begin(), tags.end(), o->tag_) == tags.end()) tags.push_back(o->tag_);
    for (std::string_view tag : tags) {
      auto it = tagged_.find(tag);
      // The result of the search is used unchecked: an object with a tag must be in the index,
      // which Tag and Untag keep true.
      auto& list = it->second;
      list.erase(std::remove_if(list.begin(), list.end(), [&](Object* o) { return doomedSet.count(o); }), list.end());
      if (list.empty()) tagged_.erase(it);
    }
    auto doomedComponent = [&](Component* c) { return c && doomedSet.count(c->object_); };
    frameList_.erase(std::remove_if(frameList_.begin(), frameList_.end(), doomedComponent), frameList_.end());
    beginQueue_.erase(std::remove_if(beginQueue_.begin(), beginQueue_.end(), doomedComponent), beginQueue_.end());
    moved_.erase(std::remove_if(moved_.begin(), moved_.end(), [&](Object* o) { return doomedSet.count(o); }),
                 moved_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<Object>& o) { return doomedSet.count(o.get()); }),
                   objects_.end());
  }
}

bool Engine::Findable(const Object& o) { return o.inWorld_ && !o.pendingDestroy_ && o.activeInHierarchy(); }

Object* Engine::Find(std::string_view name) const {
  // Searches in creation order, so of several findable objects with one name the oldest wins.
  for (auto& o : objects_)
    if (o->name_ == name && Findable(*o)) return o.get();
  return nullptr;
}

void Engine::Tag(Object& object) {
  if (object.tag_.empty()) return;
  ++findEpoch_;
  auto& list = tagged_[object.tag_];
  // Objects are made in id order, so this is an append but for objects tagged later.
  list.insert(std::upper_bound(list.begin(), list.end(), &object,
                               [](const Object* a, const Object* b) { return a->id_ < b->id_; }),
              &object);
}

void Engine::Untag(Object& object) {
  // Looks under the object's present tag, so it must be called before tag_ is changed.
  auto it = tagged_.find(object.tag_);
  if (it == tagged_.end()) return;
  ++findEpoch_;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &object), list.end());
  if (list.empty()) tagged_.erase(it);
}

template <class Visit>
void Engine::VisitTagged(std::string_view tag, Visit&& visit) const {
  // The visitor must not create, tag or untag objects, since the loops below walk the live lists.
  if (tag.empty()) {  // untagged objects are not in the index
    for (auto& o : objects_)
      if (o->tag_.empty() && Findable(*o) && visit(o.get())) return;
    return;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  for (Object* o : it->second)
    if (Findable(*o) && visit(o)) return;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  Object* found = nullptr;
  // Assigns and tests in one step: the first object is never null, so the visit ends there.
  VisitTagged(tag, [&](Object* o) { return (found = o) != nullptr; });
  return found;
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  VisitTagged(tag, [&](Object* o) {
    out.push_back(o);
    return false;
  });
  return out;
}

void Engine::QueueMoved(Object& object) {
  if (object.movedFlag_) return;
  object.movedFlag_ = true;
  moved_.push_back(&object);
}

void Engine::DeliverMoves() {
  movedConsumed_ = true;
  WalkMoves();
}

void Engine::WalkMoves() {
  if (moved_.empty()) return;
  // The queue's buffer goes round between the two lists: something moves almost every frame.
  std::vector<Object*> roots = std::move(movedSpare_);
  roots.clear();
  // Takes the queue and leaves moved_ with an empty buffer. As the flags are cleared before any
  // hook, an object moved by a hook is queued again for the next walk.
  roots.swap(moved_);
  for (Object* o : roots) o->movedFlag_ = false;
  for (Object* root : roots) {
    if (root->pendingDestroy_) continue;
    // If a parent and its child were both queued, the child's followers are told twice, once from
    // each root. moveWalk_ is shared, so OnTransformMoved must not start another walk.
    moveWalk_.assign(1, root);
    while (!moveWalk_.empty()) {
      Object* o = moveWalk_.back();
      moveWalk_.pop_back();
      // Index loop: a rebuild never adds components, but stay safe against it.
      for (size_t i = 0; i < o->followers_.size(); ++i) o->followers_[i]->OnTransformMoved();
      for (Transform* t : o->transform_.children_) moveWalk_.push_back(&t->object());
    }
  }
  roots.clear();
  movedSpare_ = std::move(roots);
}

void Engine::Subtree(Object& root, std::vector<Object*>& out) const {
  out.clear();
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    auto& kids = o->transform_.children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
}

bool Engine::RestRoot(Object& root) {
  if (root.dormant_ || root.persistent_ || root.pendingDestroy_ || !root.inWorld_ || root.transform_.parent_)
    return false;
  // restWalk_ is shared with WakeRoot and CatchUpRoot, so no hook called while it is being walked
  // may start one of them.
  Subtree(root, restWalk_);
  for (Object* o : restWalk_)
    for (auto& c : o->components_)
      if (c->KeepsAwake()) return false;
  // Reached only when no component in the whole tree objected, so a refusal leaves nothing half at
  // rest.
  for (Object* o : restWalk_) o->dormant_ = true;
  for (Object* o : restWalk_)
    for (auto& c : o->components_) c->OnRest();
  return true;
}

bool Engine::WakeRoot(Object& root) {
  if (!root.dormant_) return false;
  Subtree(root, restWalk_);
  for (Object* o : restWalk_) o->dormant_ = false;
  woken_.clear();
  // Parents first: a part moved by its parent's catch-up takes its place before it is built.
  for (Object* o : restWalk_)
    for (auto& c : o->components_) {
      c->OnWake();
      if (c->wantsFrame_) woken_.push_back(c.get());
    }
  // frameList_ is kept in rising seq_, and the merge below needs both runs sorted. With 1, 4, 9
  // listed and 6, 3 woken, the sort gives 3, 6 and the merge 1, 3, 4, 6, 9, so each component
  // regains its old turn.
  std::sort(woken_.begin(), woken_.end(), [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
  const size_t before = frameList_.size();
  frameList_.insert(frameList_.end(), woken_.begin(), woken_.end());
  std::inplace_merge(frameList_.begin(), frameList_.begin() + static_cast<std::ptrdiff_t>(before), frameList_.end(),
                     [](const Component* a, const Component* b) { return a->seq_ < b->seq_; });
  return true;
}

// Runs OnWake without clearing dormant_ or touching frameList_, so a resting root is brought up to
// date and stays at rest.
void Engine::CatchUpRoot(Object& root) {
  Subtree(root, restWalk_);
  for (Object* o : restWalk_)
    for (auto& c : o->components_) c->OnWake();
}

void Engine::DropRestingFromFrameList() {
  // RestRoot leaves its entries in the list. This sweep must come before the same root wakes, or
  // WakeRoot would list those components a second time and OnFrame would run twice.
  frameList_.erase(std::remove_if(frameList_.begin(), frameList_.end(), [](const Component* c) { return c->object_->dormant_; }),
                   frameList_.end());
}

Object& Engine::CreateObject(std::string name) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name), nextId_++));
  Object& o = *objects_.back();
  // There are no fields to wait for, so the object is findable at once and Adopt runs OnCreate
  // inside the call that adds a component.
  o.inWorld_ = true;
  ++findEpoch_;
  return o;
}

void Engine::AddToObject(Object& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  ++findEpoch_;
  c.wantsFrame_ = c.type_->wantsFrame;
  // Numbers only rise, so appending to frameList_ keeps it sorted, as WakeRoot's merge needs.
  c.seq_ = nextSeq_++;
  object.components_.push_back(std::move(component));
  if (c.wantsFrame_) frameList_.push_back(&c);
  if (c.type_->followsMoves) object.followers_.push_back(&c);
}

void Engine::RenewLineage(Object& root) {
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Each object gets a number of its own: from 10, a root with two children uses 10, 11 and 12.
    // Whatever was remembered under an old number no longer matches.
    o->lineage_ = nextLineage_++;
    for (Transform* t : o->transform_.children_) stack.push_back(&t->object());
  }
}

void Engine::Adopt(Object& object, std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& c = *component;
  c.type_ = &type;
  AddToObject(object, std::move(component));
  // What lies below may have found its way up the chain to something else before.
  RenewLineage(object);
  // On an object that is inactive or still being built, the component is only attached; a later
  // Awaken enables, creates and queues it.
  if (Findable(object)) {
    c.Enable();
    c.created_ = true;
    c.OnCreate();
    QueueBegin(c);
  }
}

}  // namespace sky

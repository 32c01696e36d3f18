// Engine: owns every object, runs the frame loop and loads scenes.
//
// One frame, Frame(dt):
//   1. systems deliver input;  2. physics steps and contact events;
//   3. OnBegin for components that have not begun;  4. OnFrame;
//   5. timed sequences whose wait is over;  6. animation and audio;
//   7. objects marked for destruction are removed, then a requested scene load happens.
// Drawing is the backend's, after Frame returns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rest_grid.h"
#include "platform/sequence/timed_sequence.h"
#include "platform/services/game_time.h"
#include "platform/services/screen.h"

namespace sky {

class ContentLibrary;
class PrefStore;
class Clock;
class AdService;
class Log;
class Random;
struct ObjectProto;
struct SceneProto;
class Instantiation;
class MemoryPrefStore;

// What the engine is given by the program that runs it; all outlive the engine.
struct EngineServices {
  const ContentLibrary* content = nullptr;
  PrefStore* prefs = nullptr;
  Clock* clock = nullptr;
  AdService* ads = nullptr;
  Log* log = nullptr;
  Random* random = nullptr;
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Runs one frame. A frame time that is negative or not a number counts as 0.
  void Frame(double dt);

  // -- Scenes ---------------------------------------------------------------------------------
  // Requests a load by catalog name or list index, carried out at the end of the frame.
  // Unknown names and indices are logged and ignored. Returns whether the scene exists.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  // Loads at once (program start, tests, the simulator): objects exist and OnCreate has run.
  bool LoadSceneNow(std::string_view name);
  // A requested load waits while content is still to arrive (the web page's second download),
  // and happens at the end of the first frame after it has; the scene now loaded runs on.
  bool waitingForContent() const;
  // The next scene to load plays with its saves set aside: it reads a copy of the saved
  // progress (returned, so the caller may adjust it first) and what it writes is dropped when
  // the scene after it loads. Watching a recorded run uses it, so watching saves nothing.
  PrefStore& SetAsideNextScene();
  // Whether the scene now loaded has its saves set aside.
  bool prefsAside() const { return aside_ != nullptr; }
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneIndex() const { return activeSceneIndex_; }

  // -- Objects --------------------------------------------------------------------------------
  // An empty, active object at the world origin (components are added with AddComponent).
  Object& CreateObject(std::string name);
  template <class T>
  T& AddComponent(Object& object);
  // Creates a template's whole hierarchy at a world position; OnCreate runs inside the call.
  Object* Instantiate(const ObjectProto& proto, Vec3 position, Transform* parent = nullptr);
  Object* InstantiateTemplate(std::string_view templateName, Vec3 position);
  Object* InstantiateResource(std::string_view resourceName);
  // Marks the object and its children; they are removed at the end of the frame.
  void Destroy(Object& object);
  // Whether some object is marked and not yet removed (physics keeps those out of later steps).
  bool destructionPending() const { return anyPendingDestroy_; }
  // The object (made a root if needed) survives scene loads.
  void MarkPersistent(Object& object);

  // The one rule for every lookup (the engine's, the UI's, the simulator's): an object is
  // findable once its creation is finished, while it is active and not marked for destruction.
  static bool Findable(const Object& o);
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent() const;
  template <class T>
  std::vector<T*> FindComponents() const;
  // Every object in creation order, active or not (for dumps and tools).
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // -- Systems and services -------------------------------------------------------------------
  template <class S>
  S& Use();  // the system of that type, created on first use
  template <class S>
  S* FindSystem() const;

  const ContentLibrary& content() const { return *services_.content; }
  PrefStore& prefs() const { return *services_.prefs; }
  Clock& clock() const { return *services_.clock; }
  AdService* ads() const { return services_.ads; }
  Log& log() const { return *services_.log; }
  Random& random() const { return *services_.random; }
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  Screen& screen() { return screen_; }
  SequenceScheduler& sequences() { return sequences_; }
  RestGrid& restGrid() { return rest_; }
  // Counts changes of any object's own switch or parent: objects keep whether they are active
  // in the hierarchy until it moves on (the frame asks it of every hooked component).
  uint64_t hierarchyEpoch() const { return hierarchyEpoch_; }
  void HierarchyChanged() { ++hierarchyEpoch_; }
  // Moves on whenever what the finders above can see changes: objects made, given components,
  // tagged, switched, reparented or destroyed. An answer found at one value holds while it stays.
  uint64_t findEpoch() const { return hierarchyEpoch_ + findEpoch_; }
  // Camera::Main's last answer (it is asked several times a frame) and the find epoch it holds for.
  struct FoundComponent {
    Component* component = nullptr;
    uint64_t epoch = 0;
  };
  FoundComponent& mainCameraFound() { return mainCameraFound_; }

  // Calls OnTransformMoved of the followers of every object moved since the last call, and of
  // their subtrees. Physics calls it before each step; once it has, frames leave moves queued
  // for it instead of delivering them at their end.
  void DeliverMoves();

 private:
  friend class Object;
  friend class Transform;
  friend class Component;
  friend class RestGrid;

  // A root rests (false when it cannot) and wakes (false when it was not resting).
  bool RestRoot(Object& root);
  bool WakeRoot(Object& root);
  void CatchUpRoot(Object& root);
  void DropRestingFromFrameList();
  // The object and everything below it, parents first.
  void Subtree(Object& root, std::vector<Object*>& out) const;

  void Adopt(Object& object, std::unique_ptr<Component> component, const struct TypeInfo& type);
  // The objects of every step of the walk, in its order; roots go under `parent`.
  std::vector<Object*> Build(const Instantiation& plan, Transform* parent);
  void ApplyFields(const Instantiation& plan, const std::vector<Object*>& created);
  void Awaken(const std::vector<Object*>& created);
  void AwakenSubtree(Object& root);
  void SleepSubtree(Object& root);
  void QueueBegin(Component& c);
  void MarkDestroyed(Object& object);
  void FlushDestroyed();
  void DoLoadScene(const SceneProto& scene);
  void QueueMoved(Object& object);
  void WalkMoves();
  // Calls `visit` on each findable object with `tag`, in creation order, until it returns true.
  template <class Visit>
  void VisitTagged(std::string_view tag, Visit&& visit) const;
  void AddToObject(Object& object, std::unique_ptr<Component> component);
  // The index of tagged objects, each list in creation order (untagged objects are not in it).
  void Tag(Object& object);
  void Untag(Object& object);
  // A new lineage for the object and everything below it.
  void RenewLineage(Object& root);

  EngineServices services_;
  PrefStore* mainPrefs_ = nullptr;
  std::unique_ptr<MemoryPrefStore> aside_;      // the loaded scene's copy, while set aside
  std::unique_ptr<MemoryPrefStore> nextAside_;  // the copy the next scene load takes
  GameTime time_;
  Screen screen_;
  SequenceScheduler sequences_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> frameList_;
  std::vector<Component*> beginQueue_;
  std::vector<Object*> moved_;
  std::vector<Object*> movedSpare_;
  std::map<std::string, std::vector<Object*>, std::less<>> tagged_;
  // The frame walks the list; the map is only for Use and FindSystem.
  std::vector<EngineSystem*> systemOrder_;
  // The same order, each list holding only the systems that have that frame step.
  std::vector<EngineSystem*> inputSystems_;
  std::vector<EngineSystem*> simulateSystems_;
  std::vector<EngineSystem*> advanceSystems_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  // The same systems by their type's slot: scripts ask for systems every frame, and hashing a
  // type's name each time was a noticeable share of a frame.
  std::vector<EngineSystem*> systemSlots_;
  static size_t NextSystemSlot();
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  const SceneProto* pendingScene_ = nullptr;
  std::string activeSceneName_;
  int activeSceneIndex_ = -1;
  uint64_t nextId_ = 1;
  uint64_t nextLineage_ = 1;
  bool anyPendingDestroy_ = false;
  bool movedConsumed_ = false;
  std::vector<Object*> moveWalk_;
  uint64_t nextSeq_ = 1;
  uint64_t hierarchyEpoch_ = 1;
  uint64_t findEpoch_ = 0;
  FoundComponent mainCameraFound_;
  RestGrid rest_{*this};
  std::vector<Object*> restWalk_;
  std::vector<Component*> woken_;
};

}  // namespace sky

#include "platform/core/engine_inl.h"

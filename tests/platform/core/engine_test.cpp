/*
 * Loads small scenes or builds objects in code, steps the engine by hand and checks what can be
 * seen afterwards. Hook order is read from the shared ProbeLog(), which the probe components
 * append to and TakeProbeLog() empties, so each expectation covers just the stretch since the last
 * take. The tests separate what happens inside a call, such as create hooks and lookups, from what
 * waits for Frame(), such as begin hooks, removal and deferred scene loads. The lineage cases
 * check which changes above an object alter the number it reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "probe_components.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class EngineTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The log is a static shared by the whole process, so entries left by an earlier test must go
    // before this one boots.
    ProbeLog().clear();
    Boot(TestDataDir("core"));
  }
  // Copies the log and then empties it. Calling this and dropping the result is how a test
  // discards hooks it does not care about.
  std::vector<std::string> TakeProbeLog() {
    auto out = ProbeLog();
    ProbeLog().clear();
    return out;
  }
};

TEST_F(EngineTest, SceneLoadCreatesInFileOrderThenBeginsThenFrames) {
  ASSERT_TRUE(engine->LoadSceneNow("First"));
  // Loading runs the create hooks before it returns. Begin hooks wait for the first frame, where
  // they all run before the first frame hook, and the second frame has none left to run.
  EXPECT_EQ(TakeProbeLog(), (std::vector<std::string>{"create A", "create B", "create B child"}));
  engine->Frame(1.0 / 60);
  EXPECT_EQ(TakeProbeLog(), (std::vector<std::string>{"begin A", "begin B", "begin B child", "frame A", "frame B",
                                                      "frame B child"}));
  engine->Frame(1.0 / 60);
  EXPECT_EQ(TakeProbeLog(), (std::vector<std::string>{"frame A", "frame B", "frame B child"}));
}

TEST_F(EngineTest, FieldsAreSetBeforeAnyCreateAndReferencesResolveWithinTheFile) {
  engine->LoadSceneNow("First");
  auto* a = engine->Find("A")->GetComponent<TestProbe>();
  ASSERT_TRUE(a->buddy.Live());
  // A is created before B, yet its reference already leads to B, so references cannot depend on
  // the order of creation.
  EXPECT_EQ(a->buddy->name(), "B");
  EXPECT_EQ(engine->Find("B child")->transform().position(), (Vec3{1, 0, 0}));
}

TEST_F(EngineTest, InactiveObjectsGetNoHooksUntilActivated) {
  engine->LoadSceneNow("First");
  // These frames use up the begin hooks of the active objects, so the only begin hook left for
  // later is the sleeper's.
  Frames(2);
  TakeProbeLog();
  Object* sleeper = nullptr;
  // The full object list is walked because Find() skips inactive objects, as the check below
  // confirms.
  for (auto& o : engine->objects())
    if (o->name() == "Sleeper") sleeper = o.get();
  ASSERT_NE(sleeper, nullptr);
  EXPECT_EQ(engine->Find("Sleeper"), nullptr);
  sleeper->SetActive(true);
  // Switching the object on runs its create hook inside the call, while its begin hook waits for
  // the next frame.
  EXPECT_EQ(TakeProbeLog(), (std::vector<std::string>{"create Sleeper"}));
  engine->Frame(1.0 / 60);
  auto log = TakeProbeLog();
  EXPECT_EQ(log.front(), "begin Sleeper");
  // The place of this entry among the other frame hooks is not fixed here, so it is searched for
  // rather than compared by position.
  EXPECT_NE(std::find(log.begin(), log.end(), "frame Sleeper"), log.end());
}

TEST_F(EngineTest, FindByNameAndTagSeesActiveObjectsOnly) {
  engine->LoadSceneNow("First");
  EXPECT_NE(engine->Find("A"), nullptr);
  EXPECT_EQ(engine->Find("Sleeper"), nullptr);
  EXPECT_EQ(engine->FindWithTag("Thing"), engine->Find("A"));
  // The tag is on A and on one object in B's branch, so switching B off below brings the count
  // from two to one.
  EXPECT_EQ(engine->FindAllWithTag("Thing").size(), 2u);
  engine->Find("B")->SetActive(false);
  EXPECT_EQ(engine->Find("B child"), nullptr) << "a child of an inactive parent is inactive";
  EXPECT_EQ(engine->FindAllWithTag("Thing").size(), 1u);
  EXPECT_EQ(engine->Find("nobody"), nullptr);
}

TEST_F(EngineTest, TagLookupsFollowRetaggingDestructionAndKeepCreationOrder) {
  // Objects made in code: the first, second and fourth carry the tag, the third gets it later.
  std::vector<Object*> made;
  for (int i = 0; i < 4; ++i) made.push_back(&engine->CreateObject("Made " + std::to_string(i)));
  // The tags are given in the order 0, 3, 1 while the expected list is 0, 1, 3, so results must
  // follow creation and not tagging.
  made[0]->SetTag("Crate");
  made[3]->SetTag("Crate");
  made[1]->SetTag("Crate");
  EXPECT_EQ(engine->FindAllWithTag("Crate"), (std::vector<Object*>{made[0], made[1], made[3]}));
  made[2]->SetTag("Crate");
  made[0]->SetTag("Barrel");
  EXPECT_EQ(engine->FindWithTag("Crate"), made[1]) << "the first made among those tagged now";
  EXPECT_EQ(engine->FindAllWithTag("Crate"), (std::vector<Object*>{made[1], made[2], made[3]}));
  EXPECT_EQ(engine->FindWithTag("Barrel"), made[0]);
  made[2]->SetActive(false);
  // Removal waits for the end of a frame, but lookups must skip the doomed object from this call
  // on.
  engine->Destroy(*made[3]);
  EXPECT_EQ(engine->FindAllWithTag("Crate"), (std::vector<Object*>{made[1]})) << "inactive and doomed are not found";
  engine->Frame(1.0 / 60);
  // An inactive object keeps its tag, so switching it on brings it back at its old place in
  // creation order.
  made[2]->SetActive(true);
  EXPECT_EQ(engine->FindAllWithTag("Crate"), (std::vector<Object*>{made[1], made[2]}));
  // An empty tag takes the object out of the Crate group, which leaves made[2] as the first match.
  made[1]->SetTag("");
  EXPECT_EQ(engine->FindWithTag("Crate"), made[2]);
  EXPECT_EQ(engine->FindWithTag("Nothing"), nullptr);
}

// One change to a small family of objects. The change is a plain function pointer, so its lambda
// can capture nothing and receives the engine and the objects as arguments.
struct LineageCase {
  const char* what;
  void (*change)(Engine& engine, Object& top, Object& middle, Object& leaf, Object& other);
  bool changes;
};

class EngineLineageTest : public EngineTest, public ::testing::WithParamInterface<LineageCase> {};

TEST_P(EngineLineageTest, ALeafsLineageChangesWithItsChainOfAncestorsAndTheirComponentsOnly) {
  Object& top = engine->CreateObject("Top");
  Object& middle = engine->CreateObject("Middle");
  Object& leaf = engine->CreateObject("Leaf");
  Object& other = engine->CreateObject("Other");
  middle.transform().SetParent(&top.transform());
  leaf.transform().SetParent(&middle.transform());
  // Read after the chain top, middle, leaf is built, so that building it does not count as the
  // change. Just the difference is checked, never the number itself.
  const uint64_t before = leaf.lineage();
  GetParam().change(*engine, top, middle, leaf, other);
  EXPECT_EQ(leaf.lineage() != before, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EngineLineageTest,
    ::testing::Values(
        LineageCase{"top_gets_a_parent", [](Engine&, Object& t, Object&, Object&, Object& o) {
                      t.transform().SetParent(&o.transform());
                    }, true},
        LineageCase{"middle_leaves_its_parent", [](Engine&, Object&, Object& m, Object&, Object&) {
                      m.transform().SetParent(nullptr);
                    }, true},
        LineageCase{"top_gets_a_component", [](Engine& e, Object& t, Object&, Object&, Object&) {
                      e.AddComponent<TestProbe>(t);
                    }, true},
        LineageCase{"leaf_gets_a_component", [](Engine& e, Object&, Object&, Object& l, Object&) {
                      e.AddComponent<TestProbe>(l);
                    }, true},
        LineageCase{"top_moves", [](Engine&, Object& t, Object&, Object&, Object&) {
                      t.transform().SetPosition({3, 4, 0});
                    }, false},
        LineageCase{"another_object_changes", [](Engine& e, Object& t, Object&, Object&, Object& o) {
                      e.AddComponent<TestProbe>(o);
                      // The other object becomes a child of top and so a sibling of middle. It is
                      // not an ancestor of leaf, whose lineage must stay as it was.
                      o.transform().SetParent(&t.transform());
                    }, false},
        LineageCase{"top_is_switched_off_and_on", [](Engine&, Object& t, Object&, Object&, Object&) {
                      // The lineage is compared after both calls, so this case checks the state
                      // after switching back on, not the moment in between.
                      t.SetActive(false);
                      t.SetActive(true);
                    }, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  engine->LoadSceneNow("First");
  Object* b = engine->Find("B");
  Ref<Object> refB(b);
  Ref<TestProbe> refChild(engine->Find("B child")->GetComponent<TestProbe>());
  // One frame lets B and its child begin, and taking the log afterwards leaves just the hooks that
  // follow the destruction.
  engine->Frame(1.0 / 60);
  TakeProbeLog();

  engine->Destroy(*b);
  EXPECT_TRUE(refB.Live()) << "still there until the frame ends";
  EXPECT_EQ(engine->Find("B"), nullptr) << "lookups no longer see it";
  engine->Frame(1.0 / 60);
  auto log = TakeProbeLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "destroy B"), log.end());
  // Destroying B takes its child along, with a destroy hook of its own, and empties references to
  // the child's component too.
  EXPECT_NE(std::find(log.begin(), log.end(), "destroy B child"), log.end());
  EXPECT_FALSE(refB.Live());
  EXPECT_FALSE(refChild.Live());
  EXPECT_EQ(refChild.Get(), nullptr);
  engine->Frame(1.0 / 60);
  log = TakeProbeLog();
  // Whole entries are compared, so a line such as "frame B child" would not be counted as "frame
  // B".
  EXPECT_EQ(std::count(log.begin(), log.end(), "frame B"), 0);
}

TEST_F(EngineTest, PersistentObjectSurvivesLoadsAndSecondCopyRemovesItself) {
  engine->LoadSceneNow("First");
  // The first load creates the keeper that claims the class-wide instance and marks its object
  // persistent.
  Ref<TestKeeper> first = TestKeeper::instance.get();
  ASSERT_TRUE(first.Live());
  engine->LoadSceneNow("Second");
  EXPECT_TRUE(first.Live());
  EXPECT_EQ(TestKeeper::instance.get(), first);
  EXPECT_EQ(engine->FindComponents<TestKeeper>().size(), 1u);
  EXPECT_EQ(engine->Find("A"), nullptr) << "scene objects are gone";
  EXPECT_NE(engine->Find("C"), nullptr);
  engine->LoadSceneNow("First");
  // Loading First again creates another keeper, which finds the instance live and destroys its own
  // object. No frame runs in between, so the count must already be one.
  EXPECT_EQ(engine->FindComponents<TestKeeper>().size(), 1u);
}

TEST_F(EngineTest, DeferredSceneLoadHappensAfterTheFrameByNameAndIndex) {
  engine->LoadSceneNow("First");
  // The request is accepted at once, but the old scene stays active until the frame has ended.
  EXPECT_TRUE(engine->LoadScene("Second"));
  EXPECT_EQ(engine->activeSceneName(), "First");
  engine->Frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "Second");
  EXPECT_EQ(engine->activeSceneIndex(), 1);
  EXPECT_TRUE(engine->LoadScene(0));
  engine->Frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "First");
  // An unknown name and an index past the catalog are refused with false, and the next frame
  // leaves the scene unchanged.
  EXPECT_FALSE(engine->LoadScene("Nowhere"));
  EXPECT_FALSE(engine->LoadScene(99));
  engine->Frame(1.0 / 60);
  EXPECT_EQ(engine->activeSceneName(), "First");
}

TEST_F(EngineTest, BaseOverridesAndTemplateInstancesHaveTheirOwnNames) {
  engine->LoadSceneNow("Based");
  EXPECT_EQ(engine->Find("Shared")->GetComponent<TestProbe>()->label, "overridden");
  Object* placed = engine->Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), (Vec3{5, 1, 0}));
  EXPECT_EQ(placed->tag(), "Spawned");
  // The scene's own setting wins over the template's and resolves among the scene's names.
  EXPECT_EQ(placed->GetComponent<TestProbe>()->buddy->name(), "Shared");
  // The spawner made a second copy at run time; its internal reference stays inside the copy.
  auto spawned = engine->FindAllWithTag("Spawned");
  // One object was placed by the scene, the other was made by TestSpawner in its create hook at
  // (3, 4). Their order is not assumed, so the copy is the one that is not the placed object.
  ASSERT_EQ(spawned.size(), 2u);
  Object* copy = spawned[0] == placed ? spawned[1] : spawned[0];
  EXPECT_EQ(copy->transform().position(), (Vec3{3, 4, 0}));
  Ref<Object> buddy = copy->GetComponent<TestProbe>()->buddy;
  ASSERT_TRUE(buddy.Live());
  // The copy's reference must lead to its own child, two units above it, and not into the template
  // or the placed instance.
  EXPECT_EQ(&buddy->transform().parent()->object(), copy);
  EXPECT_EQ(buddy->transform().position(), (Vec3{3, 6, 0}));
}

TEST_F(EngineTest, InstantiateRunsCreateInsideTheCall) {
  engine->LoadSceneNow("Second");
  TakeProbeLog();
  Object* o = engine->InstantiateTemplate("Probe Template", {1, 1, 0});
  ASSERT_NE(o, nullptr);
  // Both create hooks have run by the time the call returns, root before child, without any frame.
  EXPECT_EQ(TakeProbeLog(), (std::vector<std::string>{"create root", "create child"}));
  EXPECT_EQ(engine->InstantiateTemplate("Missing", {}), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsWorldPosition) {
  engine->LoadSceneNow("First");
  Transform& a = engine->Find("A")->transform();
  Transform& b = engine->Find("B")->transform();
  a.SetPosition({2, 3, 0});
  b.SetPosition({-1, 1, 0});
  a.SetParent(&b);
  EXPECT_EQ(a.position(), (Vec3{2, 3, 0}));
  // The local position is the world difference: 2 - (-1) = 3 and 3 - 1 = 2. With the parent moved
  // to the origin, the world position becomes that same (3, 2).
  EXPECT_EQ(a.localPosition(), (Vec3{3, 2, 0}));
  b.SetPosition({0, 0, 0});
  EXPECT_EQ(a.position(), (Vec3{3, 2, 0})) << "a child follows its parent";
  a.SetParent(nullptr);
  EXPECT_EQ(a.position(), (Vec3{3, 2, 0}));
  b.SetParent(&a);
  a.SetParent(&b);  // would make a cycle: refused
  EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(EngineTest, OddFrameTimesAreSafe) {
  engine->LoadSceneNow("First");
  for (double dt : {0.0, 1e-7, 10.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    engine->Frame(dt);
    // A NaN or infinite step added to the running time would stay there in later frames, so the
    // total is checked after each value.
    EXPECT_TRUE(std::isfinite(engine->time().time()));
    EXPECT_GE(engine->time().deltaTime(), 0.0);
  }
}

TEST_F(EngineTest, ProcessStateResetBringsClassValuesBack) {
  engine->LoadSceneNow("First");
  EXPECT_TRUE(TestKeeper::instance.Live());
  // The keeper's reference is class-wide and would otherwise point into the engine that has just
  // been replaced.
  Restart();
  EXPECT_FALSE(TestKeeper::instance.Live());
}

}  // namespace
}  // namespace sky::test

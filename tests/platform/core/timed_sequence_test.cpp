#include <gtest/gtest.h>

#include <memory>

#include "probe_components.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

class SequenceTest : public EngineFixture {
 protected:
  void SetUp() override {
    Boot(TestDataDir("core"));
    engine->LoadSceneNow("Second");
    owner = &engine->CreateObject("Owner");
    probe = &engine->AddComponent<TestProbe>(*owner);
  }

  Routine AfterSeconds(double s, int* hits) {
    co_await WaitSeconds{s};
    ++*hits;
  }
  Routine EveryFrame(int* steps) {
    for (;;) {
      ++*steps;
      co_await NextFrame{};
    }
  }

  // Holds `token` in its frame until the frame is freed; switches `off` off after `wait`.
  Routine Hold(std::shared_ptr<int> token, double wait, Object* off, bool thenWait) {
    if (wait > 0) co_await WaitSeconds{wait};
    if (off) off->SetActive(false);
    if (thenWait) co_await WaitSeconds{100};
  }

  Object* owner = nullptr;
  TestProbe* probe = nullptr;
};

TEST_F(SequenceTest, WaitSecondsEndsOnTheFrameThatReachesTheTime) {
  int hits = 0;
  probe->StartSequence(AfterSeconds(2, &hits), "two");
  Frames(119);
  EXPECT_EQ(hits, 0);
  Frames(1);
  EXPECT_EQ(hits, 1) << "120 frames of 1/60 s are 2 s";
  Frames(200);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(engine->sequences().running(), 0u);
}

TEST_F(SequenceTest, FirstStepRunsAtOnceThenOnePerFrame) {
  int steps = 0;
  probe->StartSequence(EveryFrame(&steps));
  EXPECT_EQ(steps, 1);
  Frames(3);
  EXPECT_EQ(steps, 4);
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDestroyedOrDeactivated) {
  int steps = 0, hits = 0;
  probe->StartSequence(EveryFrame(&steps));
  probe->StartSequence(AfterSeconds(0.5, &hits));
  owner->SetActive(false);
  EXPECT_EQ(engine->sequences().running(), 0u);
  Frames(60);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(hits, 0);

  owner->SetActive(true);
  probe->StartSequence(AfterSeconds(0.5, &hits));
  engine->Destroy(*owner);
  Frames(60);
  EXPECT_EQ(hits, 0) << "its object was removed first";
}

// Routines are freed only after a call that resumed or cancelled one: each way of ending is
// seen by the end of the frame (or the call) that ends it.
TEST_F(SequenceTest, AnEndedRoutineIsFreedByTheEndOfTheCallThatEndedIt) {
  struct Case {
    const char* name;
    double wait;        // before the routine switches something off
    bool offSelf;       // it switches its own object off, else a second object's
    bool offAtAll;
    bool thenWait;      // it waits on after that
    int frames;         // frames run after starting, before the check
    bool destroyOwner;  // the owner is destroyed before those frames
  };
  const Case cases[] = {
      {"ends in its first step", 0, false, false, false, 0, false},
      {"ends after a wait", 0.5, false, false, false, 30, false},
      {"its object is destroyed while it waits", 0, false, false, true, 1, true},
      {"it switches its own object off and would wait on", 0.5, true, true, true, 30, false},
      {"it switches the other routine's object off", 0.5, false, true, false, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& other = engine->CreateObject("Other");
    auto& otherProbe = engine->AddComponent<TestProbe>(other);
    auto mine = std::make_shared<int>(0);
    auto theirs = std::make_shared<int>(0);
    otherProbe.StartSequence(Hold(theirs, 0, nullptr, true), "theirs");
    Object* off = !c.offAtAll ? nullptr : c.offSelf ? owner : &other;
    probe->StartSequence(Hold(mine, c.wait, off, c.thenWait), "mine");
    if (c.destroyOwner) engine->Destroy(*owner);
    Frames(c.frames);
    EXPECT_EQ(mine.use_count(), 1) << "the routine's frame still holds its token";
    EXPECT_EQ(theirs.use_count(), c.offAtAll && !c.offSelf ? 1 : 2);
    engine->Destroy(other);
    if (c.destroyOwner || c.offSelf) {
      if (c.offSelf) engine->Destroy(*owner);
      Frames(1);
      owner = &engine->CreateObject("Owner");
      probe = &engine->AddComponent<TestProbe>(*owner);
    }
    Frames(1);
    EXPECT_EQ(theirs.use_count(), 1);
    EXPECT_EQ(engine->sequences().running(), 0u);
  }
}

TEST_F(SequenceTest, ManySequencesStepIndependently) {
  int steps = 0;
  for (int i = 0; i < 5; ++i) probe->StartSequence(EveryFrame(&steps));
  EXPECT_EQ(steps, 5);
  Frames(2);
  EXPECT_EQ(steps, 15);
}

TEST_F(SequenceTest, AnInactiveObjectStartsNothing) {
  int hits = 0;
  owner->SetActive(false);
  probe->StartSequence(AfterSeconds(0, &hits));
  Frames(2);
  EXPECT_EQ(hits, 0);
}

}  // namespace
}  // namespace sky::test

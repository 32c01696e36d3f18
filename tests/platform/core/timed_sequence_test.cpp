#include <gtest/gtest.h>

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

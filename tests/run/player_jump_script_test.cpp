/*
 * Drives the jump through the button as a player would and checks the charge, the throw and the
 * lock on the button. A press starts charging, held frames raise the two forces and the power
 * value, and the release turns the forces into the body's velocity, clears the charge and disables
 * the button. Sequences named activateJumpButton enable it again later. The disabled flag is
 * static, and tests that loop over cases boot the course anew so that one case's charge or lock
 * does not reach the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_input.h"
#include "run/jump_button_script.h"
#include "run/player_jump_script.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class PlayerJumpScriptTest : public RunFixture {
 protected:
  void SetUp() override {
    BootCourse();
    Player().audioClip = {{"jump"}, {"coin"}};
    Frames(1);
  }
  Slider& Bar() { return *Named("Power Bar").GetComponent<Slider>(); }
  // Counts the pending sequences that will enable the button. Several can be waiting at once,
  // since a press and its release start one each.
  size_t Reenablers() const {
    size_t n = 0;
    for (auto& name : engine->sequences().Names()) n += name == "activateJumpButton";
    return n;
  }
};

TEST_F(PlayerJumpScriptTest, CreationTakesTheBodyTheAnimatorAndThePowerBar) {
  EXPECT_EQ(Player().myBody.Get(), &Body());
  EXPECT_EQ(Player().anim.Get(), Character().GetComponent<Animator>());
  EXPECT_EQ(Player().powerBar.Get(), &Bar());
  EXPECT_EQ(Bar().minValue, 0);
  EXPECT_EQ(Bar().maxValue, 10) << "the fixture's bar had a maximum of 1";
  EXPECT_EQ(PlayerJumpScript::instance.Get(), &Player());
}

TEST_F(PlayerJumpScriptTest, TheReleaseThrowsTheCharacterWithTheChargedVelocity) {
  struct Case {
    int chargingFrames;
    Vec2 velocity;
  };
  // No charging frame at all (press and release in one frame) leaves the forces at 0.
  const Case cases[] = {{0, {0, 0}}, {1, {3, 4}}, {2, {3 + 7 * kFrame, 4 + 14 * kFrame}}, {60, {6.5f, 13.5f}},
                        {180, {6.5f, 13.5f}}};
  // The first held frame gives the minimum of 3 and 4, and later ones add 7 and 14 a second. After
  // 60 frames that would be about 9.9 and 17.8, so the caps of 6.5 and 13.5 apply, and 180 frames
  // give the same throw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chargingFrames);
    BootCourse();
    Player().audioClip = {{"jump"}, {"coin"}};
    Frames(1);
    Press();
    Frames(c.chargingFrames);
    Release();
    engine->Frame(kFrame);
    EXPECT_NEAR(Body().velocity().x, c.velocity.x, 1e-4);
    EXPECT_NEAR(Body().velocity().y, c.velocity.y, 1e-4);
    EXPECT_EQ(Player().forceX, 0);
    EXPECT_EQ(Player().forceY, 0);
    EXPECT_FALSE(Player().setPower);
    EXPECT_TRUE(Player().didJump);
    EXPECT_TRUE(PlayerJumpScript::disableJumpButton);
    EXPECT_TRUE(Player().anim->GetBool("Jump"));
    EXPECT_EQ(Played(Character().name()), std::vector<std::string>{"jump"});
    EXPECT_EQ(Player().powerBarValue, 0);
    EXPECT_EQ(Bar().value(), 0);
  }
}

TEST_F(PlayerJumpScriptTest, ACancelledPressDropsTheChargeWithoutAJump) {
  struct Case {
    const char* name;
    void (*cancel)(UiInput&);
  };
  const Case cases[] = {
      {"everything called off", [](UiInput& in) { in.CancelAll(); }},
      {"that pointer called off", [](UiInput& in) { in.PointerCancel(UiInput::kScriptPointer); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootCourse();
    Player().audioClip = {{"jump"}, {"coin"}};
    Frames(1);
    Press();
    Frames(20);
    // Makes sure that there is a charge to lose; without it the zeros checked below would prove
    // nothing.
    ASSERT_GT(Player().forceX, 0);
    c.cancel(engine->Use<UiInput>());
    Frames(1);
    Release();  // a release after the cancel belongs to no press
    Frames(2);
    EXPECT_FALSE(Player().setPower);
    EXPECT_FALSE(Player().didJump);
    EXPECT_EQ(Player().forceX, 0);
    EXPECT_EQ(Player().forceY, 0);
    EXPECT_EQ(Bar().value(), 0);
    EXPECT_LT(std::abs(Body().velocity().y), 0.01f);
    EXPECT_FALSE(PlayerJumpScript::disableJumpButton) << "nothing was thrown, so the button stays usable";
    Press();
    Frames(5);
    Release();
    Frames(1);
    EXPECT_TRUE(Player().didJump) << "the next press charges and jumps";
  }
}

TEST_F(PlayerJumpScriptTest, HoldingPastTheCapsOnlyFillsThePowerValue) {
  Press();
  Seconds(3);
  EXPECT_NEAR(Player().powerBarValue, 30, 1e-3);
  EXPECT_NEAR(Bar().value(), 30, 1e-3);
  // The power value grows by 10 a second with no cap, so the slider holds 30 after 3 s while what
  // it shows stops at its maximum of 10.
  EXPECT_EQ(Bar().shownValue(), 10);
  EXPECT_EQ(Player().forceX, 6.5f);
  EXPECT_EQ(Player().forceY, 13.5f);
  EXPECT_FALSE(PlayerJumpScript::disableJumpButton) << "charging does not disable the button";
}

TEST_F(PlayerJumpScriptTest, APressTheButtonIgnoresDoesNothingAtAll) {
  struct Case {
    const char* why;
    bool disabled;
    bool playerGone;
  };
  for (const Case& c : {Case{"disabled", true, false}, Case{"no player", false, true}}) {
    SCOPED_TRACE(c.why);
    BootCourse();
    Frames(1);
    PlayerJumpScript::disableJumpButton = c.disabled;
    if (c.playerGone) {
      engine->Destroy(Character());
      Frames(1);
    }
    Press();
    Frames(30);
    Release();
    Frames(1);
    EXPECT_EQ(Reenablers(), 0u);
    // With the character destroyed there is no player left to look at, so that case checks just
    // that no sequence was started.
    if (!c.playerGone) {
      EXPECT_FALSE(Player().setPower);
      EXPECT_EQ(Player().forceX, 0);
      EXPECT_EQ(Player().powerBarValue, 0);
      EXPECT_FALSE(Player().didJump);
      EXPECT_EQ(Body().velocity(), (Vec2{0, 0}));
      // Longer than the two seconds after which a pending sequence would have enabled the button.
      Seconds(3);
      EXPECT_TRUE(PlayerJumpScript::disableJumpButton) << "nothing was started that would enable it";
    }
  }
}

// The press at 0 s starts a two-second wait, and the release at 0.5 s disables the button and
// starts another. The press's wait ends first, at 2 s, so the button is still disabled at about
// 1.97 s and usable at about 2.07 s, before the release's own wait is over.
TEST_F(PlayerJumpScriptTest, AShortHoldIsReenabledByThePressTimerBeforeAnyLanding) {
  Press();
  Frames(1);
  EXPECT_EQ(Reenablers(), 1u);
  // One frame of the half-second hold has already run.
  Seconds(0.5 - kFrame);
  Release();
  Frames(1);
  EXPECT_EQ(Reenablers(), 2u) << "one from the press, one from the release";
  EXPECT_TRUE(PlayerJumpScript::disableJumpButton);
  Seconds(1.45);
  EXPECT_TRUE(PlayerJumpScript::disableJumpButton);
  Seconds(0.1);
  EXPECT_FALSE(PlayerJumpScript::disableJumpButton) << "1.5 s after the jump";
  // A new press now charges again and its release replaces the velocity.
  Press();
  Frames(1);
  Release();
  Frames(1);
  EXPECT_NEAR(Body().velocity().x, 3, 1e-4);
  EXPECT_NEAR(Body().velocity().y, 4, 1e-4);
}

TEST_F(PlayerJumpScriptTest, TheSpaceKeyCanStandInForTheButton) {
  Object& button = Named("Jump Button");
  Object& keys = engine->CreateObject("Keys");
  // Inactive while it is put together, so that the binding has its pressTarget by the time the
  // object is switched on.
  keys.SetActive(false);
  engine->AddComponent<KeyBinding>(keys).pressTarget = &button;
  keys.SetActive(true);
  // The single frame between key down and key up is one charging frame, hence the minimum x
  // velocity of 3.
  engine->Use<UiInput>().KeyDown(Key::kSpace);
  Frames(1);
  EXPECT_TRUE(Player().setPower);
  engine->Use<UiInput>().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_TRUE(Player().didJump);
  EXPECT_NEAR(Body().velocity().x, 3, 1e-4);
}

}  // namespace
}  // namespace sky::test

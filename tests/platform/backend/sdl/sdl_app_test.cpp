// The SDL app in this process, on SDL's dummy video driver (software drawing: no graphics
// driver is loaded into the test process) and dummy sound device: what going to the
// background does to the frames, the held finger and the sound.
#include "platform/backend/sdl/sdl_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/services/house_ad_service.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "run/pause_manager.h"
#include "run/player_jump_script.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

struct PauseCase {
  const char* name;
  Uint32 away;  // an SDL_WINDOWEVENT code, or an SDL_APP_… event type
  Uint32 back;
};

SDL_Event Make(Uint32 code, SDL_Window* window) {
  SDL_Event e{};
  if (code >= SDL_APP_TERMINATING && code <= SDL_APP_DIDENTERFOREGROUND) {
    e.type = code;
  } else {
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(code);
    e.window.windowID = SDL_GetWindowID(window);
  }
  return e;
}

class SdlAppPause : public test::EngineFixture, public ::testing::WithParamInterface<PauseCase> {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
    Boot(test::RealContentDir());
    app = std::make_unique<SdlApp>(Config(), *content, log);
    std::string error;
    if (!app->Open(error)) {
      app.reset();
      SDL_Quit();
      GTEST_SKIP() << error;
    }
    engine->Use<AudioSystem>().SetMixer(&app->mixer());
  }
  void TearDown() override {
    if (engine) engine->Use<AudioSystem>().SetMixer(nullptr);
    EngineFixture::TearDown();
    if (app) {
      app.reset();
      SDL_Quit();
    }
  }
  virtual SdlAppConfig Config() const { return {}; }
  void Step() { ASSERT_TRUE(app->Step(*engine, &houseAds)); }
  // Passes until the game has run a frame: it moves in whole 1/60 s steps, and a pass that
  // comes sooner than the next one only draws.
  void StepFrame() {
    const uint64_t before = engine->time().frameCount();
    for (int pass = 0; pass < 100 && engine->time().frameCount() == before; ++pass) Step();
  }
  void Finger(Uint32 type, const Object& button) {
    const ScreenRect r = UiLayout::RectOf(button);
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = (r.x + r.w / 2) / static_cast<float>(app->pixelWidth());
    e.tfinger.y = (r.y + r.h / 2) / static_cast<float>(app->pixelHeight());
    SDL_PushEvent(&e);
  }

  HouseAdService houseAds;
  std::unique_ptr<SdlApp> app;
};

TEST_P(SdlAppPause, NothingRunsWhileAwayAndTheGameResumesWhereItWas) {
  const PauseCase& c = GetParam();
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  for (int i = 0; i < 5; ++i) StepFrame();
  Object* button = engine->Find("Jump Button");
  ASSERT_NE(button, nullptr);
  Finger(SDL_FINGERDOWN, *button);
  for (int i = 0; i < 3; ++i) StepFrame();
  ASSERT_TRUE(engine->Use<UiInput>().pointerHeld()) << "the finger reached the game";
  ASSERT_FALSE(app->mixer().silent()) << "SDL's dummy sound device opens anywhere";
  EXPECT_TRUE(app->mixer().playing());

  SDL_Event away = Make(c.away, app->window());
  SDL_PushEvent(&away);
  const int frames = app->framesRun();
  const double time = engine->time().time();
  Step();
  EXPECT_TRUE(app->paused());
  EXPECT_FALSE(app->mixer().playing());
  SDL_Delay(250);
  Step();  // waits in the event queue: nothing to draw
  EXPECT_EQ(app->framesRun(), frames);
  EXPECT_EQ(engine->time().time(), time);

  // The finger lifting while away belongs to the press already let go.
  Finger(SDL_FINGERUP, *button);
  SDL_Event back = Make(c.back, app->window());
  SDL_PushEvent(&back);
  Step();
  EXPECT_FALSE(app->paused());
  EXPECT_EQ(app->framesRun(), frames + 1);
  EXPECT_LT(engine->time().time() - time, 0.05) << "the time away is not played as one long frame";
  EXPECT_FALSE(engine->Use<UiInput>().pointerHeld()) << "a press held when the game went away is let go";
  EXPECT_TRUE(app->mixer().playing());
  Finger(SDL_FINGERDOWN, *button);
  StepFrame();
  EXPECT_TRUE(engine->Use<UiInput>().pointerHeld()) << "the next touch plays again";
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, SdlAppPause,
    ::testing::Values(PauseCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      PauseCase{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                      PauseCase{"Background", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// Going away in the middle of a charge calls it off: no jump, at any power, when the finger
// lifts later, and the game hears the pause key.
class SdlAppAwayDuringACharge : public SdlAppPause {
 protected:
  SdlAppConfig Config() const override {
    SdlAppConfig config;
    config.fixedStep = true;  // game time by frames, so the character lands in a known time
    return config;
  }
};

TEST_P(SdlAppAwayDuringACharge, CancelsTheChargeWithoutAJumpAndRaisesThePauseKey) {
  const PauseCase& c = GetParam();
  ASSERT_TRUE(engine->LoadSceneNow("Level01"));
  Object& keys = engine->CreateObject("Pause Keys");
  test::ClickCounter& pauses = engine->AddComponent<test::ClickCounter>(keys);
  KeyBinding& binding = engine->AddComponent<KeyBinding>(keys);
  binding.key = Key::kPause;
  OperationBinding hit;
  hit.target = &pauses;
  hit.operation = pauses.type().FindOperation("Hit");
  binding.onPress = {hit};
  for (int i = 0; i < 150; ++i) Step();  // dropped onto the first platform, at rest
  PlayerJumpScript* player = PlayerJumpScript::instance.Get();
  ASSERT_NE(player, nullptr);
  ASSERT_FALSE(PlayerJumpScript::disableJumpButton);
  Object* button = engine->Find("Jump Button");
  ASSERT_NE(button, nullptr);
  Finger(SDL_FINGERDOWN, *button);
  for (int i = 0; i < 20; ++i) Step();
  ASSERT_TRUE(player->setPower) << "the finger charges";
  ASSERT_GT(player->forceX, 0);
  ASSERT_EQ(pauses.count, 0) << "the window's hiding and showing while SDL sets it up is no pause";

  SDL_Event away = Make(c.away, app->window());
  SDL_PushEvent(&away);
  Step();
  SDL_Event back = Make(c.back, app->window());
  SDL_PushEvent(&back);
  Step();
  Finger(SDL_FINGERUP, *button);
  for (int i = 0; i < 30; ++i) Step();

  EXPECT_FALSE(player->setPower);
  EXPECT_FALSE(player->didJump) << "the lift after coming back fired the charge";
  EXPECT_EQ(player->forceX, 0);
  EXPECT_EQ(player->powerBarValue, 0);
  EXPECT_LT(std::abs(player->myBody->velocity().y), 0.2f);
  EXPECT_EQ(pauses.count, 1);
  // Back in the window the run waits on its pause panel; once resumed, the next touch charges
  // and jumps as usual.
  PauseManager* pause = engine->FindComponent<PauseManager>();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->panelOpen());
  pause->countdownSeconds = 0.05f;
  Object* resume = engine->Find("Resume Button");
  ASSERT_NE(resume, nullptr);
  Finger(SDL_FINGERDOWN, *resume);
  Step();
  Finger(SDL_FINGERUP, *resume);
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_FALSE(pause->panelOpen());
  ASSERT_FALSE(pause->countingDown());
  Finger(SDL_FINGERDOWN, *button);
  for (int i = 0; i < 20; ++i) Step();
  Finger(SDL_FINGERUP, *button);
  Step();
  Step();
  EXPECT_TRUE(player->didJump);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, SdlAppAwayDuringACharge,
    ::testing::Values(PauseCase{"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                      PauseCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      PauseCase{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                      PauseCase{"Background", SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky

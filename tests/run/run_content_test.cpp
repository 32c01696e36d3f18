// Checks of the shipped gameplay content: every level starts a proper run, the templates carry
// what the run needs, and the levels grow harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/content_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/key_binding.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_rect.h"
#include "progress/game_over_manager.h"
#include "progress/score_manager.h"
#include "run/coin.h"
#include "run/death_controller.h"
#include "run/detect_death.h"
#include "run/jump_button_script.h"
#include "run/make_parent.h"
#include "run/platform_movement.h"
#include "run/platform_speed.h"
#include "run_fixture.h"

namespace sky::test {
namespace {

// Pads to at least two digits, so 3 gives "03" and 10 gives "10". Scene, template and sprite names
// are built with it, such as "Level03", "Character09" and "platform13".
std::string Two(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", n);
  return digits;
}

// The order matters to callers: index 0 is "Gameplay" and index i is level i, up to "Level10" at
// index 10. The goals table and the difficulty comparisons below rely on it.
std::vector<std::string> GameplayScenes() {
  std::vector<std::string> out{"Gameplay"};
  for (int i = 1; i <= 10; ++i) out.push_back("Level" + Two(i));
  return out;
}

// Gives the first box whose trigger flag matches, or null if there is none. A platform part
// carries both a trigger area and a solid slab, so asking for a box by type alone could not tell
// them apart.
const BoxCollider2D* BoxOf(const Object& o, bool trigger) {
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<const BoxCollider2D*>(c.get()); b && b->isTrigger == trigger) return b;
  return nullptr;
}

class RunContentTest : public RunFixture {
 protected:
  void SetUp() override { Boot(RealContentDir()); }

  // Gives the object's position in the engine's list. A null component, or an object that is not
  // listed, gives the list's size, so callers must check the result against the size before they
  // compare positions.
  size_t IndexOf(const Component* c) const {
    auto& all = engine->objects();
    for (size_t i = 0; i < all.size(); ++i)
      if (c && all[i].get() == &c->object()) return i;
    return all.size();
  }
  // Every object of a template instance, root first.
  static void Walk(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Transform* t : o.transform().children()) Walk(t->object(), out);
  }
};

TEST_F(RunContentTest, EveryGameplaySceneStartsARunOnItsFirstPlatform) {
  for (const std::string& scene : GameplayScenes()) {
    SCOPED_TRACE(scene);
    Restart();
    PlayerJumpScript::disableJumpButton = true;  // as a scene left in mid-jump leaves it
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    // Asserted before the first entry is read below. The same count is expected again after the
    // drop, because touching the first platform must not add another.
    ASSERT_EQ(Platforms().size(), 2u);
    ASSERT_TRUE(PlayerJumpScript::instance.Live());
    // Two seconds give the character time to fall and come to rest before its position is read.
    Seconds(2);
    ASSERT_TRUE(PlayerJumpScript::instance.Live()) << "the character stands";
    // The solid box is looked for on the platform object itself, not among its children.
    const BoxCollider2D* first = BoxOf(*Platforms()[0], false);
    ASSERT_NE(first, nullptr);
    const Vec3 p = Character().transform().position();
    EXPECT_NEAR(p.x, Platforms()[0]->transform().position().x, 1e-3) << "it dropped straight down";
    EXPECT_LT(p.y, Platforms()[0]->transform().position().y + 1);
    EXPECT_FALSE(PlayerJumpScript::disableJumpButton) << "the first touch brings the button back";
    EXPECT_EQ(ScoreManager::instance->score, 0) << "dropping on the first platform is no landing";
    EXPECT_EQ(Platforms().size(), 2u);
    EXPECT_TRUE(GameManager::isPaused) << "the game over panel was created after the run";
  }
}

// Position in the object list stands for the order of creation, so the manager must have the
// smaller index.
TEST_F(RunContentTest, TheGameOverPanelIsCreatedAfterTheGameManagerInEveryLevel) {
  for (const std::string& scene : GameplayScenes()) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    const size_t manager = IndexOf(engine->FindComponent<GameManager>());
    const size_t panel = IndexOf(engine->FindComponent<GameOverManager>());
    // A missing component yields the list's size. Without these two checks a missing panel would
    // pass the comparison below, since any listed manager has a smaller index than the size.
    ASSERT_LT(manager, engine->objects().size());
    ASSERT_LT(panel, engine->objects().size());
    EXPECT_LT(manager, panel);
  }
}

// Works in two passes: the first loads each scene and measures it into one Settings entry, the
// second compares neighbouring levels. Nothing is compared while scenes are still being loaded.
TEST_F(RunContentTest, LevelsHaveTheirGoalsAndGrowHarder) {
  // Gameplay, then Level01 …; free play's goal is the highest, so it never unlocks a level early.
  const int goals[] = {30, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30};
  // What makes a level harder, as measured: the manager's maxX, the chaser's speed and waiting
  // time, and how many platform slots hold a moving or a narrow template. The background is kept
  // to check that levels look different.
  struct Settings {
    float maxX, chaseSpeed;
    int wait, moving, narrow;
    std::string background;
  };
  std::vector<Settings> levels;
  const std::vector<std::string> scenes = GameplayScenes();
  for (size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(scenes[i]);
    ASSERT_TRUE(engine->LoadSceneNow(scenes[i]));
    EXPECT_EQ(ScoreManager::instance->goalToUnlock, goals[i]);
    GameManager& gm = Manager();
    // The manager's maxX and the background name are known at once. The four zeros are chaseSpeed,
    // wait, moving and narrow, which are filled in below.
    Settings s{gm.maxX, 0, 0, 0, 0, engine->Find("Background")->GetComponent<SpriteRenderer>()->sprite.name};
    for (int k = 0; k < GameManager::kPlatformCount; ++k) {
      const ObjectProto* proto = gm.PlatformTemplate(k)->proto;
      ASSERT_NE(proto, nullptr) << k;
      // Made at x 500, far from the course, measured and destroyed again without a frame in
      // between, so the instance takes no part in the run.
      Object* made = engine->Instantiate(*proto, {500, 0, 0});
      std::vector<Object*> parts;
      Walk(*made, parts);
      bool moves = false;
      // Starts far above any slab, so the first solid box found replaces it and the narrowest one
      // wins. A template without a solid box would stay at 100 and not count as narrow.
      float width = 100;
      for (Object* o : parts) {
        moves = moves || o->GetComponent<PlatformMovement>() || o->GetComponent<PlatformSpeed>();
        if (const BoxCollider2D* b = BoxOf(*o, false)) width = std::min(width, b->size.x);
      }
      // The flags add 0 or 1 per slot, so a template used in several slots counts once for each of
      // them.
      s.moving += moves;
      // Slabs are expected to be 1.4 to 2.3 wide, and this splits that range: 1.6 counts as
      // narrow, exactly 1.75 does not.
      s.narrow += width < 1.75f;
      engine->Destroy(*made);
    }
    DeathController* chaser = engine->FindComponent<DeathController>();
    s.chaseSpeed = chaser->speed;
    s.wait = chaser->timeToStress;
    levels.push_back(s);
  }
  // Starts at 2 so that the first comparison is Level02 against Level01; free play at index 0 is
  // left out. Equal neighbours pass here, and the checks after the loop demand a real difference
  // in the chaser between Level01 and Level10.
  for (size_t i = 2; i < levels.size(); ++i) {
    SCOPED_TRACE(scenes[i]);
    EXPECT_GE(levels[i].maxX, levels[i - 1].maxX);
    EXPECT_GE(levels[i].chaseSpeed, levels[i - 1].chaseSpeed);
    EXPECT_LE(levels[i].wait, levels[i - 1].wait);
    EXPECT_GE(levels[i].moving, levels[i - 1].moving);
    EXPECT_GE(levels[i].narrow, levels[i - 1].narrow);
  }
  EXPECT_EQ(levels[1].moving, 0) << "the first level has no moving platforms";
  EXPECT_GE(levels.back().moving, 8);
  EXPECT_GT(levels.back().chaseSpeed, levels[1].chaseSpeed);
  EXPECT_LT(levels.back().wait, levels[1].wait);
  // Compares each pair of the ten numbered levels once, 45 in all. Free play is not part of it and
  // may share a background with a level.
  for (size_t i = 1; i < levels.size(); ++i)
    for (size_t j = i + 1; j < levels.size(); ++j)
      EXPECT_NE(levels[i].background, levels[j].background) << scenes[i] << " and " << scenes[j] << " look alike";
}

// Walks the whole instance once to gather its landing part, coins and movers, then checks the
// geometry of the landing part and whether the template number fits what was found.
TEST_F(RunContentTest, EveryPlatformTemplateCarriesALandingAreaOverASolidSlab) {
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    Object* made = engine->InstantiateTemplate("Platform" + Two(n), {0, -4, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->CompareTag("Platform")) << "the run's end removes the whole platform";
    std::vector<Object*> parts;
    Walk(*made, parts);
    Object* landing = nullptr;
    int coins = 0;
    bool moves = false;
    for (Object* o : parts) {
      // The landing part may be the root or a child, but one object must have the tag, the trigger
      // area and the solid slab together. If several qualify, the last one walked is used.
      if (o->CompareTag("Platform") && BoxOf(*o, true) && BoxOf(*o, false)) landing = o;
      if (o->CompareTag("Coin")) {
        ++coins;
        EXPECT_NE(o->GetComponent<coin>(), nullptr);
        // The character's own coin sound is the one voice of a pickup.
        EXPECT_EQ(o->GetComponent<AudioSource>(), nullptr) << "a second voice would double the coin sound";
        EXPECT_NE(o->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(o->GetComponent<Collider>()->isTrigger);
      }
      if (auto* m = o->GetComponent<PlatformMovement>()) {
        moves = true;
        // Both references are checked before they are followed. Equal local positions would leave
        // the moving part no distance to travel.
        ASSERT_TRUE(m->childTransform && m->transformB);
        EXPECT_NE(m->childTransform->transform().localPosition(), m->transformB->transform().localPosition());
        EXPECT_NE(m->childTransform->GetComponent<makeParent>(), nullptr) << "the moving part carries";
      }
      // Here makeParent must sit on the same object as PlatformSpeed, while for PlatformMovement
      // it belongs on the childTransform that is moved.
      if (o->GetComponent<PlatformSpeed>()) {
        moves = true;
        EXPECT_NE(o->GetComponent<makeParent>(), nullptr);
      }
    }
    ASSERT_NE(landing, nullptr);
    const BoxCollider2D* area = BoxOf(*landing, true);
    const BoxCollider2D* slab = BoxOf(*landing, false);
    // An edge is the offset plus or minus half the size: a box with offset 0.5 and height 1 has
    // its top at 1.0. These offsets can be compared directly because both boxes sit on one object.
    EXPECT_GT(area->offset.y + area->size.y / 2, slab->offset.y + slab->size.y / 2) << "the area reaches above";
    // A landing that stands on the slab, however near its end, must count.
    EXPECT_LE(area->offset.x - area->size.x / 2, slab->offset.x - slab->size.x / 2);
    EXPECT_GE(area->offset.x + area->size.x / 2, slab->offset.x + slab->size.x / 2);
    EXPECT_GE(slab->size.x, 1.4f);
    EXPECT_LE(slab->size.x, 2.3f);
    EXPECT_EQ(landing->GetComponent<SpriteRenderer>()->sprite.name, "platform" + Two(n));
    // Equality checks both directions: templates 1 to 12 must not move, and 13 to 20 must.
    EXPECT_EQ(moves, n >= 13) << "13 … 20 are the moving looks";
    EXPECT_LE(coins, 1);
  }
}

TEST_F(RunContentTest, EveryCharacterTemplateIsAPlayableCharacter) {
  // A level has to be loaded first, because each new character is expected to be bound to that
  // scene's power bar.
  engine->LoadSceneNow("Level01");
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    Object* made = engine->InstantiateTemplate("Character" + Two(n), {0, 20, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->CompareTag("Player"));
    auto* body = made->GetComponent<RigidBody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_GT(body->gravityScale, 0);
    EXPECT_NE(BoxOf(*made, false), nullptr);
    auto* jump = made->GetComponent<PlayerJumpScript>();
    ASSERT_NE(jump, nullptr);
    // The size is asserted before indexing. The order counts too: slot 0 is the jump sound and
    // slot 1 the coin sound.
    ASSERT_EQ(jump->audioClip.size(), 2u);
    EXPECT_EQ(jump->audioClip[0].name, "jump");
    EXPECT_EQ(jump->audioClip[1].name, "coin");
    EXPECT_EQ(made->GetComponent<Animator>()->controller.name, "character");
    EXPECT_NE(made->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(made->GetComponent<SpriteRenderer>()->sprite.name, "char" + Two(n));
    EXPECT_EQ(jump->powerBar.Get(), engine->Find("Power Bar")->GetComponent<Slider>());
    engine->Destroy(*made);
    Frames(1);
  }
}

// The power bar promises the jump: it reads full within one frame of the last frame the held
// button still made the jump stronger, for every character in every level.
TEST_F(RunContentTest, ThePowerBarIsFullWhenTheChargeIs) {
  for (const std::string& scene : GameplayScenes()) {
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    // SetPower works with the time of the last engine frame, so a frame has to run before the
    // charging loop.
    Frames(1);
    const Slider& bar = *engine->Find("Power Bar")->GetComponent<Slider>();
    for (int n = 1; n <= 9; ++n) {
      SCOPED_TRACE(scene + " Character" + Two(n));
      Object* made = engine->InstantiateTemplate("Character" + Two(n), {0, 20, 0});
      ASSERT_NE(made, nullptr);
      PlayerJumpScript& jump = *made->GetComponent<PlayerJumpScript>();
      jump.powerBar = engine->Find("Power Bar")->GetComponent<Slider>();
      // Sets the held state directly instead of pressing the button, so the loop below can call
      // SetPower alone while the rest of the scene stands still.
      jump.setPower = true;
      int lastStronger = -1, barFull = -1;
      for (int frame = 0; frame < 240; ++frame) {
        const float x = jump.forceX, y = jump.forceY;
        jump.SetPower();  // one held frame at the frame time of the last engine frame
        // lastStronger is overwritten each time a force grows and so ends at the last such frame,
        // while barFull keeps the first full frame. Growth ending at frame 59 with the bar full at
        // 60 passes; full at 62 would fail.
        if (jump.forceX > x || jump.forceY > y) lastStronger = frame;
        if (barFull < 0 && jump.powerBarValue >= bar.maxValue) barFull = frame;
      }
      ASSERT_GE(lastStronger, 0);
      ASSERT_GE(barFull, 0) << "the bar never fills";
      EXPECT_LE(std::abs(barFull - lastStronger), 1)
          << "bar full at frame " << barFull << ", jump stops growing at frame " << lastStronger;
      engine->Destroy(*made);
      Frames(1);
    }
  }
}

TEST_F(RunContentTest, TheWorldHasItsButtonBarDeadlyGroundChaserAndWarning) {
  engine->LoadSceneNow("Level01");
  Object& button = Named("Jump Button");
  EXPECT_NE(button.GetComponent<JumpButtonScript>(), nullptr);
  EXPECT_NE(button.GetComponent<UiRect>(), nullptr);
  EXPECT_NE(button.GetComponentInChildren<Image>(), nullptr);
  KeyBinding* space = engine->FindComponent<KeyBinding>();
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->key, Key::kSpace);
  // The key presses the same object as the on-screen button, so both inputs take one path into the
  // jump.
  EXPECT_EQ(space->pressTarget.Get(), &button);
  Slider* bar = Named("Power Bar").GetComponent<Slider>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->fill.Live());

  Object* ground = nullptr;
  // The tag alone is not enough, since the chaser is tagged "Dead" as well. The ground is the one
  // whose direct parent is the camera.
  for (Object* o : engine->FindAllWithTag("Dead"))
    if (o->transform().parent() == &CameraTransform()) ground = o;
  ASSERT_NE(ground, nullptr) << "a deadly area that follows the camera";
  EXPECT_TRUE(BoxOf(*ground, true));
  EXPECT_LT(ground->transform().position().y, -5.5f) << "below every platform";

  DeathController* chaser = engine->FindComponent<DeathController>();
  ASSERT_NE(chaser, nullptr);
  EXPECT_TRUE(chaser->object().CompareTag("Dead"));
  EXPECT_TRUE(chaser->impactSound);
  auto* body = chaser->GetComponent<RigidBody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isDynamic());
  EXPECT_EQ(body->gravityScale, 0);
  bool tail = false;
  // The chaser itself is tagged "Dead", but the child looked for here has the different tag
  // "Death".
  for (Transform* t : chaser->transform().children()) tail = tail || t->object().CompareTag("Death");
  EXPECT_TRUE(tail);
  DetectDeath* warning = engine->FindComponent<DetectDeath>();
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->hurryUp);
}

TEST_F(RunContentTest, TheSpaceBarJumpsInALevel) {
  engine->LoadSceneNow("Level01");
  // The character must have landed first, because the first touch is what enables the jump button.
  Seconds(2);
  engine->Use<UiInput>().KeyDown(Key::kSpace);
  Frames(10);
  EXPECT_TRUE(Player().setPower);
  engine->Use<UiInput>().KeyUp(Key::kSpace);
  Frames(1);
  EXPECT_TRUE(Player().didJump);
}

}  // namespace
}  // namespace sky::test

/*
 * Steps an engine frame by frame and checks what Animator components do to the objects of a scene:
 * their scale, local position, alpha, colours and pictures. StageFixture boots a content folder
 * and finds objects by name, and the test classes on top of it pick the folder. Play takes effect
 * at once, whereas a bool set with SetBool is acted on in the next frame, so the order of calls
 * and frames matters. Later tests compare animators that rest while out of view with twins that
 * keep running, and both must agree once the resting one is used or seen again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../audio/scratch_content.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// The scene "Stage" of a fixture folder, and its objects by name.
class StageFixture : public EngineFixture {
 protected:
  void LoadStage(const std::string& folder) {
    Boot(TestDataDir(folder));
    ASSERT_TRUE(engine->LoadSceneNow("Stage"));
  }
  // Gives the first object of that name. A missing one throws, which fails the test with the name
  // in the message.
  Object& Named(const std::string& name) {
    for (auto& o : engine->objects())
      if (o->name() == name) return *o;
    throw std::runtime_error("no object " + name);
  }
  Animator& Anim(const std::string& name) { return *Named(name).GetComponent<Animator>(); }
};

class AnimatorTest : public StageFixture {
 protected:
  void SetUp() override { LoadStage("anim/good"); }
  float Alpha(const std::string& name) { return Named(name).GetComponent<PanelGroup>()->alpha; }
  Vec3 Scale(const std::string& name) { return Named(name).transform().localScale(); }
  Vec3 Local(const std::string& name) { return Named(name).transform().localPosition(); }
};

TEST_F(AnimatorTest, StartsInTheInitialStateAndShowsItsPose) {
  EXPECT_EQ(Anim("Panel").currentState(), "Hidden");
  EXPECT_EQ(Alpha("Panel"), 0.0f);
  EXPECT_EQ(Anim("Hero").currentState(), "Idle");
  EXPECT_EQ(engine->Use<AnimationSystem>().animatorCount(), 5u) << "every active animator, not the closed panel";
}

TEST_F(AnimatorTest, FadeInDrivesThePanelAlphaFromZeroToOneOverItsDuration) {
  // Set to 1 so that the 0 after Play can only come from the first pose of FadeIn, not from Hidden
  // before it.
  Named("Panel").GetComponent<PanelGroup>()->alpha = 1;
  Anim("Panel").Play("FadeIn");
  EXPECT_EQ(Anim("Panel").currentState(), "FadeIn");
  EXPECT_EQ(Alpha("Panel"), 0.0f) << "the first pose shows at once";
  std::vector<float> seen;
  // Thirty frames of 1/60 s make the 0.5 s of the fade, so frame i should show i / 30: frame 15
  // gives 0.5. The last frame is left out of the rough check because it is held to an exact one
  // below.
  for (int i = 1; i <= 30; ++i) {
    engine->Frame(kFrame);
    seen.push_back(Alpha("Panel"));
    if (i < 30) {
      EXPECT_NEAR(seen.back(), i / 30.0f, 1e-4) << "frame " << i;
    }
  }
  // Thirty summed steps of 1/60 need not be exactly 0.5, so this also demands that rounding
  // neither leaves the alpha short of 1 nor delays the change to Shown by a frame.
  EXPECT_EQ(seen.back(), 1.0f) << "exactly 1 after 0.5 s of 1/60 frames";
  EXPECT_EQ(Anim("Panel").currentState(), "Shown");
  Frames(10);
  EXPECT_EQ(Alpha("Panel"), 1.0f);
}

TEST_F(AnimatorTest, FadeOutEndsHidden) {
  Anim("Panel").Play("Shown");
  EXPECT_EQ(Alpha("Panel"), 1.0f);
  Anim("Panel").Play("FadeOut");
  Frames(15);
  EXPECT_NEAR(Alpha("Panel"), 0.5f, 1e-4);
  Frames(15);
  EXPECT_EQ(Alpha("Panel"), 0.0f);
  EXPECT_EQ(Anim("Panel").currentState(), "Hidden");
}

TEST_F(AnimatorTest, PlayingAStateAgainStartsItFromItsBeginning) {
  Anim("Panel").Play("FadeIn");
  // Twenty frames bring the fade to 2/3, so the 0 below needs a real restart: playing the current
  // state is not ignored.
  Frames(20);
  Anim("Panel").Play("FadeIn");
  EXPECT_EQ(Alpha("Panel"), 0.0f);
  EXPECT_EQ(Anim("Panel").stateTime(), 0.0);
}

TEST_F(AnimatorTest, OpacityWithoutAPanelGroupFadesTheObjectsOwnColours) {
  Anim("Label").Play("FadeIn");
  Frames(15);
  EXPECT_NEAR(Named("Label").GetComponent<Text>()->color.a, 0.5f, 1e-4);
  EXPECT_NEAR(Named("Label").GetComponent<Image>()->color.a, 0.5f, 1e-4);
  // Under a panel group only the group's alpha moves.
  EXPECT_EQ(Named("Caption").GetComponent<Text>()->color.a, 1.0f);
}

TEST_F(AnimatorTest, BoolParametersDriveTransitions) {
  Animator& hero = Anim("Hero");
  EXPECT_FALSE(hero.GetBool("Jump"));
  EXPECT_TRUE(hero.GetBool("Happy"));
  hero.SetBool("Jump", true);
  EXPECT_EQ(hero.currentState(), "Idle") << "transitions are taken in the animation step";
  engine->Frame(kFrame);
  EXPECT_EQ(hero.currentState(), "JumpPose");
  EXPECT_FLOAT_EQ(Scale("Hero").y, 2.0f) << "scales are multiples of the object's own scale (2)";
  Frames(12);  // 0.2 s: the pose holds its last key
  // Twice the object's own 2. In the same way the 1 seen in Land further down is a factor of 0.5.
  EXPECT_FLOAT_EQ(Scale("Hero").y, 4.0f);
  EXPECT_NEAR(Local("Hat").y, 0.9f, 1e-5) << "0.5 of its own plus the 0.4 offset";
  Frames(30);
  EXPECT_EQ(hero.currentState(), "JumpPose") << "a state without next holds while the bool stays";

  hero.SetBool("Jump", false);
  engine->Frame(kFrame);
  EXPECT_EQ(hero.currentState(), "Land");
  EXPECT_FLOAT_EQ(Scale("Hero").x, 1.0f);
  EXPECT_FLOAT_EQ(Scale("Hero").y, 1.0f);
  EXPECT_NEAR(Local("Hat").y, 0.5f, 1e-6) << "leaving the state takes its offset back";
  Frames(6);
  EXPECT_EQ(hero.currentState(), "Idle");
  EXPECT_FLOAT_EQ(Scale("Hero").x, 2.0f);
}

// The idle loop lasts 1 s. After 30 frames it is at its middle, where y is 1.5 times the object's
// own 2; 60 frames close the loop at 2; 75 frames are 1.25 s, which wraps to 0.25 s and a factor
// of 1.25.
TEST_F(AnimatorTest, ALoopingStateWrapsAround) {
  Animator& hero = Anim("Hero");
  Frames(30);
  EXPECT_NEAR(Scale("Hero").y, 3.0f, 1e-4);
  Frames(30);
  EXPECT_NEAR(Scale("Hero").y, 2.0f, 1e-4);
  Frames(15);
  EXPECT_NEAR(Scale("Hero").y, 2.5f, 1e-4);
  EXPECT_EQ(hero.currentState(), "Idle");
  EXPECT_NEAR(hero.stateTime(), 0.25, 1e-6);
}

TEST_F(AnimatorTest, AnAnyStateTransitionNeedsAllItsConditionsAndKeepsMovesTheGameMakes) {
  Animator& hero = Anim("Hero");
  hero.SetBool("Happy", false);
  engine->Frame(kFrame);
  EXPECT_EQ(hero.currentState(), "Wave");
  engine->Frame(kFrame);
  EXPECT_EQ(hero.currentState(), "Wave") << "an any-state transition does not restart its own state";
  // These eleven and the frame before them make twelve, or 0.2 s. The frame that took the
  // transition adds no time to Wave, which starts there at 0.
  Frames(11);  // 0.2 s in
  EXPECT_NEAR(Local("Body").x, 0.5f, 1e-5);
  // Game code moves the child in the middle of the animation. The track adds an offset to the
  // position instead of replacing it, so at 0.4 s the result is the game's 5 plus an offset of 1,
  // and leaving the state takes back just the 1.
  Named("Body").transform().SetLocalPosition(Local("Body") + Vec3{5, 0, 0});
  Frames(12);
  EXPECT_NEAR(Local("Body").x, 6.0f, 1e-5);
  hero.SetBool("Happy", true);
  hero.Play("Idle");
  EXPECT_NEAR(Local("Body").x, 5.0f, 1e-5);
  hero.SetBool("Jump", true);
  // Enters JumpPose first, so that Happy turning false afterwards meets only one of the conditions
  // for Wave, which also wants Jump to be false.
  engine->Frame(kFrame);
  hero.SetBool("Happy", false);
  Frames(3);
  EXPECT_EQ(hero.currentState(), "JumpPose") << "with Jump true the any-state transition does not match";
}

TEST_F(AnimatorTest, AnUnknownStateOrParameterIsLoggedAndChangesNothing) {
  Anim("Panel").Play("FadeIn");
  Frames(10);
  float alpha = Alpha("Panel");
  double time = Anim("Panel").stateTime();
  // Empties the log of earlier lines, so the exact comparisons below see only what Play and
  // SetBool write.
  log.TakeCaptured();
  Anim("Panel").Play("Nope");
  EXPECT_EQ(log.TakeCaptured(), std::vector<std::string>{"unknown animation state 'Nope' on Panel"});
  EXPECT_EQ(Anim("Panel").currentState(), "FadeIn");
  EXPECT_EQ(Anim("Panel").stateTime(), time);
  EXPECT_EQ(Alpha("Panel"), alpha);

  Anim("Hero").SetBool("Jmup", true);
  EXPECT_EQ(log.TakeCaptured(), std::vector<std::string>{"unknown animation parameter 'Jmup' on Hero"});
  EXPECT_FALSE(Anim("Hero").GetBool("Jmup"));
}

TEST_F(AnimatorTest, AnAnimatorWithoutAControllerSaysSoOnceAndStaysStill) {
  EXPECT_TRUE(Logged("animator on 'Blank' has no controller"));
  // The line from loading has to be checked before it is taken out. The next comparison then shows
  // that Play writes its own message and does not repeat this one.
  log.TakeCaptured();
  Anim("Blank").Play("FadeIn");
  EXPECT_EQ(log.TakeCaptured(), std::vector<std::string>{"unknown animation state 'FadeIn' on Blank"});
  EXPECT_EQ(Anim("Blank").currentState(), "");
  Frames(3);
}

TEST_F(AnimatorTest, AMissingChildIsLoggedOnceAndItsTrackSkipped) {
  Animator& loose = Anim("Loose");
  // Each round enters JumpPose, whose track wants the absent child, and then leaves ten frames to
  // get back to Idle: one to take the transition and six for the landing. The message could thus
  // appear three times but must appear once.
  for (int i = 0; i < 3; ++i) {
    loose.SetBool("Jump", true);
    engine->Frame(kFrame);
    loose.SetBool("Jump", false);
    Frames(10);
  }
  int lines = 0;
  for (auto& l : log.captured()) lines += l == "animation 'hero' on 'Loose': no child 'Body/Hat'";
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(loose.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnInactiveObjectKeepsItsStateAndResumesWhereItWas) {
  Object& closed = Named("Closed Panel");
  Animator& anim = *closed.GetComponent<Animator>();
  EXPECT_EQ(anim.currentState(), "");
  EXPECT_EQ(closed.GetComponent<PanelGroup>()->alpha, 1.0f) << "untouched until first shown";
  closed.SetActive(true);
  EXPECT_EQ(anim.currentState(), "Hidden");
  // Fifteen frames reach 0.5, and fifteen more after the pause complete the fade. Had the 60
  // frames in between counted, the half-second fade would have ended while the panel was closed.
  anim.Play("FadeIn");
  Frames(15);
  closed.SetActive(false);
  Frames(60);
  EXPECT_NEAR(closed.GetComponent<PanelGroup>()->alpha, 0.5f, 1e-4);
  closed.SetActive(true);
  Frames(15);
  EXPECT_EQ(closed.GetComponent<PanelGroup>()->alpha, 1.0f);
  EXPECT_EQ(anim.currentState(), "Shown");
}

TEST_F(AnimatorTest, ALongFrameRunsThroughNextStatesAndKeepsTheTimeLeftOver) {
  Anim("Panel").Play("FadeOut");
  engine->Frame(0.75);
  EXPECT_EQ(Anim("Panel").currentState(), "Hidden");
  EXPECT_EQ(Alpha("Panel"), 0.0f);
  Anim("Hero").Play("Land");
  engine->Frame(0.35);  // 0.1 s of landing, then 0.25 s into the idle loop
  EXPECT_EQ(Anim("Hero").currentState(), "Idle");
  EXPECT_NEAR(Anim("Hero").stateTime(), 0.25, 1e-5);
}

TEST_F(AnimatorTest, PictureTracksFlipSpritesAndImagesStepByStep) {
  engine.reset();
  ScratchContent dir;
  dir.Write("assets/frame_a.png", "");
  dir.Write("assets/frame_b.png", "");
  // The two tracks hold the same pictures in opposite order, one for the SpriteRenderer of Coin
  // itself and one for the Image of its child, so a mix-up between the objects shows. Six frames
  // reach the key at 0.1 s, and twelve wrap the 0.2 s loop back to 0.
  dir.Write("animations/flip.json", R"({"initial": "Flip", "states": {"Flip": {"duration": 0.2, "loop": true,
      "tracks": [{"property": "picture", "keys": [[0, "frame_a"], [0.1, "frame_b"]]},
                 {"property": "picture", "target": "Icon", "keys": [[0, "frame_b"], [0.1, "frame_a"]]}]}}})");
  dir.WriteStage(R"([{"name": "Coin",
      "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "controller": "flip"}],
      "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}])");
  Boot(dir.root());
  ASSERT_TRUE(engine->LoadSceneNow("Stage"));
  auto* sprite = engine->Find("Coin")->GetComponent<SpriteRenderer>();
  auto* image = engine->Find("Icon")->GetComponent<Image>();
  EXPECT_EQ(sprite->sprite.name, "frame_a");
  EXPECT_EQ(image->sprite.name, "frame_b");
  Frames(6);
  EXPECT_EQ(sprite->sprite.name, "frame_b");
  EXPECT_EQ(image->sprite.name, "frame_a");
  Frames(6);
  EXPECT_EQ(sprite->sprite.name, "frame_a");
}

// Stands for physics: its step is where contact handlers create objects (a coin, a platform).
class SpawningSystem : public EngineSystem {
 public:
  void Simulate(Engine& engine, double dt) override {
    // Spawns once only, so a second frame leaves the animator count at 1.
    if (spawned) return;
    spawned = true;
    Object& o = engine.CreateObject("Spawned");
    engine.AddComponent<PanelGroup>(o);
    engine.AddComponent<Animator>(o);
  }
  bool spawned = false;
};

// Does nothing; it gives the engine one more system to visit after the one whose step adds
// AnimationSystem to the systems being walked.
class QuietSystem : public EngineSystem {};

TEST(AnimationSystemTest, AnAnimatorFirstCreatedDuringAFrameStepJoinsTheFrameLoop) {
  ProcessState::ResetAll();
  auto content = ContentLibrary::Load(TestDataDir("anim/good"));
  Log log;
  log.SetSink({});
  EngineServices services;
  // The services hold plain pointers, so content and log are declared before the engine and
  // outlive it.
  services.content = content.get();
  services.log = &log;
  Engine engine(services);
  engine.Use<SpawningSystem>();
  engine.Use<QuietSystem>();  // walked after the new system has been added
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  ASSERT_NE(engine.FindSystem<AnimationSystem>(), nullptr);
  EXPECT_EQ(engine.FindSystem<AnimationSystem>()->animatorCount(), 1u);
}

// Decorations that rest while the camera is far from them, beside twins that never rest.
class RestingAnimatorTest : public StageFixture {
 protected:
  void SetUp() override { LoadStage("anim/resting"); }
  void LookAt(float x) { Named("Main Camera").transform().SetPosition({x, 0, 0}); }
  // A resting animator and its twin show the same thing (up to the rounding of one long step).
  void ExpectSamePose(const std::string& resting, const std::string& twin) {
    Animator& a = Anim(resting);
    Animator& b = Anim(twin);
    // The state has to be read before the transforms: a resting animator leaves its objects in an
    // old pose, and reading the state brings them up to the present without waking it.
    EXPECT_EQ(a.currentState(), b.currentState());
    EXPECT_NEAR(a.stateTime(), b.stateTime(), 1e-6);
    EXPECT_NEAR(Named(resting).transform().localScale().x, Named(twin).transform().localScale().x, 1e-4);
    Transform& spriteA = *Named(resting).transform().FindChild("Sprite");
    Transform& spriteB = *Named(twin).transform().FindChild("Sprite");
    EXPECT_NEAR(spriteA.localPosition().y, spriteB.localPosition().y, 1e-5);
    EXPECT_NEAR(spriteA.object().GetComponent<SpriteRenderer>()->color.a,
                spriteB.object().GetComponent<SpriteRenderer>()->color.a, 1e-4);
  }
};

TEST_F(RestingAnimatorTest, AHiddenDecorationRestsAndShowsThePoseItWouldHaveHadWhenSeenAgain) {
  engine->Frame(kFrame);
  EXPECT_FALSE(Anim("Near").resting());
  EXPECT_TRUE(Anim("Far").resting());
  EXPECT_FALSE(Anim("Far Always").resting()) << "only controllers that say so rest";
  Frames(137);
  // Read from the transform alone, since asking the animator for its state would refresh the pose
  // and hide whether frames still change it.
  const float restingScale = Named("Far").transform().localScale().x;
  Frames(10);
  EXPECT_EQ(Named("Far").transform().localScale().x, restingScale) << "a resting animator costs nothing";
  LookAt(100);
  engine->Frame(kFrame);
  EXPECT_FALSE(Anim("Far").resting());
  ExpectSamePose("Far", "Far Always");
  Frames(45);
  ExpectSamePose("Far", "Far Always");
  EXPECT_TRUE(Anim("Near").resting()) << "the camera left it behind";
}

TEST_F(RestingAnimatorTest, ACarriedDecorationWakesWhenGameCodeMovesItsParentIntoView) {
  engine->Frame(kFrame);
  ASSERT_TRUE(Anim("Carried").resting());
  Frames(50);
  // Only the parent moves, so waking has to follow from the world position of the decoration and
  // not from a change to its own transform.
  Named("Deck").transform().SetPosition({2, 0, 0});
  Frames(2);
  EXPECT_FALSE(Anim("Carried").resting());
  ExpectSamePose("Carried", "Carried Always");
}

// A long row of decorations along the course, one of them a banner wider than a whole view
// whose left edge lies far behind the camera: whatever the camera reaches wakes, and only that.
TEST_F(RestingAnimatorTest, AlongALongCourseExactlyTheDecorationsNearTheViewAreAwake) {
  struct Piece {
    Object* object;
    float halfWidth;
  };
  std::vector<Piece> row;
  auto place = [&](float x, float width) {
    Object& o = engine->CreateObject("Row");
    o.SetActive(false);  // the controller is named before the animator starts
    o.transform().SetPosition({x, 0, 0});
    engine->AddComponent<Animator>(o).controller.name = "spin";
    Object& sprite = engine->CreateObject("Sprite");
    sprite.transform().SetParent(&o.transform(), false);
    engine->AddComponent<SpriteRenderer>(sprite).size = {width, 0.6f};
    // Switched on last, when the controller is named and the sprite child is in place for the
    // animator to find.
    o.SetActive(true);
    row.push_back({&o, width / 2});
  };
  for (int i = 0; i < 400; ++i) place(3.0f * static_cast<float>(i), 0.6f);
  place(700, 60);  // from 670 to 730
  Camera& camera = *Named("Main Camera").GetComponent<Camera>();
  // At 728 the banner is in view although its centre is 28 behind the camera. 2000 lies past the
  // last piece at 1197, and 5 returns to the start, so pieces have to rest and wake again after
  // jumps in both directions.
  for (float x : {0.0f, 300.0f, 1190.0f, 728.0f, 650.0f, 2000.0f, 5.0f}) {
    SCOPED_TRACE("camera at " + std::to_string(x));
    LookAt(x);
    Frames(2);
    const WorldRect view = camera.VisibleRect(engine->screen().width(), engine->screen().height());
    const float reach = view.width();  // the view plus half of it on each side
    for (const Piece& p : row) {
      const float at = p.object->transform().position().x;
      // For example, a view from -10 to 10 keeps pieces between -20 and 20 awake: a 0.6 wide one
      // at 20.2 reaches in to 19.9 and is awake, while one at 21 begins at 20.7 and rests.
      const bool near = at + p.halfWidth > view.xMin - reach / 2 && at - p.halfWidth < view.xMax + reach / 2;
      ASSERT_EQ(p.object->GetComponent<Animator>()->resting(), !near) << "the piece at " << at;
    }
  }
}

struct RestingUse {
  const char* what;
  // A plain function pointer, so the lambdas below can capture nothing. Each must treat the
  // resting object and its twin alike, or the later comparison has no meaning.
  void (*use)(Engine& engine, Object& resting, Object& twin);
  bool wakes;
};

class RestingAnimatorUse : public RestingAnimatorTest, public ::testing::WithParamInterface<RestingUse> {};

TEST_P(RestingAnimatorUse, UsingARestingAnimatorActsOnThePoseItWouldHaveHad) {
  engine->Frame(kFrame);
  ASSERT_TRUE(Anim("Far").resting());
  Frames(83);
  GetParam().use(*engine, Named("Far"), Named("Far Always"));
  // Checked before another frame runs, because an animator that woke far from the camera could
  // rest again.
  EXPECT_EQ(Anim("Far").resting(), !GetParam().wakes);
  ExpectSamePose("Far", "Far Always");
  Frames(2);
  ExpectSamePose("Far", "Far Always");
  Frames(20);
  LookAt(100);
  Frames(1);
  ExpectSamePose("Far", "Far Always");
}

// The text in what becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Uses, RestingAnimatorUse,
    ::testing::Values(
        RestingUse{"reading_its_state",
                   [](Engine&, Object& a, Object& b) {
                     (void)a.GetComponent<Animator>()->currentState();
                     (void)b.GetComponent<Animator>()->currentState();
                   },
                   false},
        RestingUse{"playing_a_state",
                   [](Engine&, Object& a, Object& b) {
                     a.GetComponent<Animator>()->Play("Blink");
                     b.GetComponent<Animator>()->Play("Blink");
                   },
                   true},
        RestingUse{"setting_a_parameter",
                   [](Engine&, Object& a, Object& b) {
                     a.GetComponent<Animator>()->SetBool("Stop", true);
                     b.GetComponent<Animator>()->SetBool("Stop", true);
                   },
                   true},
        RestingUse{"switching_it_off_and_on",
                   [](Engine& engine, Object& a, Object& b) {
                     // The two frames count for neither animator, since an inactive one keeps its
                     // time; both must come back in step.
                     a.SetActive(false);
                     b.SetActive(false);
                     engine.Frame(kFrame);
                     engine.Frame(kFrame);
                     a.SetActive(true);
                     b.SetActive(true);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sky::test

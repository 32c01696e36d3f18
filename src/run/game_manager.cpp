#include "run/game_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/purchase_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/services/log.h"
#include "platform/services/pref_store.h"
#include "platform/services/random.h"
#include "run/course_clearance.h"
#include "run/run_recorder.h"

namespace sky {

namespace {

const Registration<GameManager> kGameManagerRegistration("GameManager");

struct TemplateField {
  const char* name;
  TemplateRef GameManager::*member;
};

// Character number k is entry k − 1.
constexpr std::array<TemplateField, GameManager::kCharacterCount> kCharacters{{
    {"character1", &GameManager::character1},
    {"character2", &GameManager::character2},
    {"character3", &GameManager::character3},
    {"character4", &GameManager::character4},
    {"character5", &GameManager::character5},
    {"character6", &GameManager::character6},
    {"character7", &GameManager::character7},
    {"character8", &GameManager::character8},
    {"character9", &GameManager::character9},
}};

// Index 0 is the first template, `platform`; index k is the template numbered k + 1.
constexpr std::array<TemplateField, GameManager::kPlatformCount> kPlatforms{{
    {"platform", &GameManager::platform},     {"platform2", &GameManager::platform2},
    {"platform3", &GameManager::platform3},   {"platform4", &GameManager::platform4},
    {"platform5", &GameManager::platform5},   {"platform6", &GameManager::platform6},
    {"platform7", &GameManager::platform7},   {"platform8", &GameManager::platform8},
    {"platform9", &GameManager::platform9},   {"platform10", &GameManager::platform10},
    {"platform11", &GameManager::platform11}, {"platform12", &GameManager::platform12},
    {"platform13", &GameManager::platform13}, {"platform14", &GameManager::platform14},
    {"platform15", &GameManager::platform15}, {"platform16", &GameManager::platform16},
    {"platform17", &GameManager::platform17}, {"platform18", &GameManager::platform18},
    {"platform19", &GameManager::platform19}, {"platform20", &GameManager::platform20},
}};

const char* BoolText(bool v) { return v ? "true" : "false"; }

}  // namespace

void GameManager::Describe(Binder<GameManager>& b) {
  for (const auto& f : kCharacters) b.Field(f.name, f.member);
  for (const auto& f : kPlatforms) b.Field(f.name, f.member);
  b.Field("minX", &GameManager::minX)
      .Field("maxX", &GameManager::maxX)
      .Field("minY", &GameManager::minY)
      .Field("maxY", &GameManager::maxY)
      .Field("lerpCamera", &GameManager::lerpCamera)
      .Field("lerpTime", &GameManager::lerpTime)
      .Field("lerpX", &GameManager::lerpX)
      .Field("selectedCharacter", &GameManager::selectedCharacter)
      .ClassField("isPaused", &isPaused)
      .ClassField("gameOver", &gameOver)
      .ClassField("showAds", &showAds)
      .ClassField("nextPlatform", &nextPlatform)
      .Operation("MakeInstance", &GameManager::MakeInstance)
      .Operation("CreateInitialPlatforms", &GameManager::CreateInitialPlatforms)
      .Operation("CreateNewPlatform", &GameManager::CreateNewPlatform)
      .Operation("LerpTheCamera", &GameManager::LerpTheCamera);
}

const TemplateRef* GameManager::CharacterTemplate(int number) const {
  if (number < 1 || number > kCharacterCount) return nullptr;
  return &(this->*kCharacters[static_cast<size_t>(number - 1)].member);
}

const TemplateRef* GameManager::PlatformTemplate(int index) const {
  if (index < 0 || index >= kPlatformCount) return nullptr;
  return &(this->*kPlatforms[static_cast<size_t>(index)].member);
}

void GameManager::OnCreate() {
  MakeInstance();
  isPaused = false;
  gameOver = false;
  engine().log().Write(BoolText(gameOver));
  engine().screen().SetKeepAwake(true);
  PrefStore& prefs = engine().prefs();
  selectedCharacter = prefs.Has("SelectedCharacter") ? prefs.ReadInt("SelectedCharacter") : 1;
  engine().log().Write("Selected Character is " + std::to_string(selectedCharacter));
  RunRecorder::CourseStarts(engine(), selectedCharacter);
  CreateInitialPlatforms();
}

void GameManager::OnFrame() {
  if (lerpCamera) LerpTheCamera();
}

void GameManager::MakeInstance() {
  if (!instance.Live()) instance = Ref<GameManager>(this);
}

namespace {

// A template missing from the scene is a content fault; say so rather than crash.
Object* Place(Engine& engine, const TemplateRef& ref, const char* what, Vec3 position) {
  if (!ref) {
    engine.log().Write(std::string("GameManager: no template set for ") + what);
    return nullptr;
  }
  return engine.Instantiate(*ref.proto, position);
}

// Moves a platform just made right until it leaves the character room against the platforms
// already on the course near it: one and a half character widths across and one character
// height up (1 by 1 without a character).
void ClearOfCourse(Engine& engine, Object& made, std::vector<Ref<Object>>& course) {
  CourseBox placed;
  if (!SweptBox(made, placed)) return;
  float roomX = 1, roomY = 1;
  CourseBox character;
  if (Object* player = engine.FindWithTag("Player"); player && SolidBox(*player, character)) {
    // The character at rest: a platform is made at the moment of a landing, when its squash
    // (or a jump's stretch) is on and its box is up to a fifth smaller one way.
    const Vec3 pose = player->transform().localScale();
    const float w = character.xMax - character.xMin, h = character.yMax - character.yMin;
    // A gap just the character's width wedges it (the physics rounds its corners): half again.
    roomX = 1.5f * (pose.x != 0 ? w / std::abs(pose.x) : w);
    roomY = pose.y != 0 ? h / std::abs(pose.y) : h;
  }
  // The course only grows to the right, and no platform reaches (travel included) more than a
  // few units from its root: those far behind the new one cannot crowd it. They leave the list
  // a further reach behind, since a new platform may land a little left of the one before.
  constexpr float kReach = 12;
  constexpr float kForget = 2 * kReach;
  std::vector<CourseBox> near;
  size_t kept = 0;
  for (Ref<Object>& ref : course) {
    Object* root = ref.Get();
    if (!root || root->pendingDestroy()) continue;
    const float x = root->transform().position().x;
    if (x < placed.xMin - kForget) continue;
    course[kept++] = ref;
    if (root == &made || x < placed.xMin - kReach || !Engine::Findable(*root)) continue;
    if (CourseBox b; SweptBox(*root, b)) near.push_back(b);
  }
  course.resize(kept);
  const float shift = ClearanceShift(placed, near, roomX, roomY);
  if (shift <= 0) return;
  Vec3 p = made.transform().position();
  made.transform().SetPosition({p.x + shift, p.y, p.z});
}

}  // namespace

Object* GameManager::PlacePlatform(const TemplateRef& ref, const char* what, Vec3 position) {
  Object* made = Place(engine(), ref, what, position);
  if (made) course_.emplace_back(made);
  return made;
}

void GameManager::CreateInitialPlatforms() {
  Random& random = engine().random();
  float ax = random.Range(minX, minX + 1.2f);
  float ay = random.Range(minY, maxY);
  PlacePlatform(platform, "platform", {ax, ay, 0});

  // Character numbers outside 2 … 9 (missing, 0, negative, too big) all mean the first one.
  int number = selectedCharacter >= 2 && selectedCharacter <= kCharacterCount ? selectedCharacter : 1;
  Place(engine(), *CharacterTemplate(number), kCharacters[static_cast<size_t>(number - 1)].name, {ax, ay + 2, 0});

  float bx = random.Range(maxX - 1.2f, maxX);
  float by = random.Range(minY, maxY);
  PlacePlatform(platform, "platform", {bx, by, 0});

  PurchaseManager::isGameActive = true;
  engine().log().Write("game is activated");
}

void GameManager::CreateNewPlatformAndLerp(float lerpPosition) {
  CreateNewPlatform();
  lerpCamera = true;
  lerpX = maxX + lerpPosition;
  nextPlatform = engine().random().Index(kPlatformCount);
  engine().log().Write(std::to_string(nextPlatform.get()));
}

Camera* GameManager::MainCamera() {
  if (!camera_) camera_ = Camera::Main(engine());
  return camera_.Get();
}

void GameManager::CreateNewPlatform() {
  Camera* camera = MainCamera();
  float cx = camera ? camera->transform().position().x : 0.0f;
  float far = cx + 2 * maxX;
  const TemplateRef* chosen = PlatformTemplate(nextPlatform);
  if (!chosen) return;
  Random& random = engine().random();
  float x = random.Range(far, far - 1.2f);
  float y = random.Range(maxY, maxY - 1.2f);
  if (Object* made = PlacePlatform(*chosen, kPlatforms[static_cast<size_t>(nextPlatform.get())].name, {x, y, 0}))
    ClearOfCourse(engine(), *made, course_);
}

void GameManager::LerpTheCamera() {
  Camera* camera = MainCamera();
  if (!camera) {
    lerpCamera = false;
    return;
  }
  Transform& t = camera->transform();
  Vec3 p = t.position();
  float step = Clamp01(lerpTime * engine().time().dt());
  float newX = p.x + (lerpX - p.x) * step;
  t.SetPosition({newX, p.y, p.z});
  if (t.position().x >= lerpX - 0.07f) lerpCamera = false;
}

}  // namespace sky

// GameManager: the run's scene singleton. It lays out the starting course and the chosen
// character, adds one platform ahead of the camera for every counted landing, and eases the
// camera along x towards its target. The class-wide run flags live here for the other parts of
// the game to read and write.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/content/binder.h"
#include "platform/content/template_ref.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"

namespace sky {

class Camera;

class GameManager : public Component {
 public:
  static inline ClassValue<Ref<GameManager>> instance;
  // The best-score save switch: cleared here, set by the game over panel as it is created.
  static inline ClassValue<bool> isPaused{false};
  static inline ClassValue<bool> gameOver{false};
  static inline ClassValue<bool> showAds{false};
  // Template index of the next platform; kept across scene loads on purpose.
  static inline ClassValue<int32_t> nextPlatform{0};

  static constexpr int kCharacterCount = 9;
  static constexpr int kPlatformCount = 20;

  TemplateRef character1, character2, character3, character4, character5, character6, character7, character8,
      character9;
  TemplateRef platform, platform2, platform3, platform4, platform5, platform6, platform7, platform8, platform9,
      platform10, platform11, platform12, platform13, platform14, platform15, platform16, platform17, platform18,
      platform19, platform20;
  float minX = -2.5f;
  float maxX = 2.5f;
  float minY = -4.7f;
  float maxY = -3.7f;
  bool lerpCamera = false;
  float lerpTime = 1.5f;
  float lerpX = 0;
  int32_t selectedCharacter = 0;

  void OnCreate() override;
  void OnFrame() override;

  // A counted landing at world x `lerpPosition`: one platform ahead, a new camera target and
  // a fresh draw of the next template.
  void CreateNewPlatformAndLerp(float lerpPosition);
  void MakeInstance();
  void CreateInitialPlatforms();
  void CreateNewPlatform();
  void LerpTheCamera();

  // Character number 1 … 9 and platform index 0 … 19 to their templates; nullptr outside.
  const TemplateRef* CharacterTemplate(int number) const;
  const TemplateRef* PlatformTemplate(int index) const;

  static void Describe(Binder<GameManager>& b);

 private:
  // The main camera, looked up once rather than in every frame of a camera move.
  Camera* MainCamera();
  Object* PlacePlatform(const TemplateRef& ref, const char* what, Vec3 position);
  Ref<Camera> camera_;
  // The platforms placed, oldest first, less those left far behind: what a new one is
  // checked against for room.
  std::vector<Ref<Object>> course_;
};

}  // namespace sky

// AnimatorController: a controller document of content/animations, checked and compiled.
//
//   {"parameters": {"Jump": false},
//    "initial": "Idle",
//    "states": {"FadeIn": {"duration": 0.5, "loop": false, "next": "Shown",
//                          "tracks": [{"property": "opacity", "target": "Child/Grandchild",
//                                      "ease": "out", "keys": [[0, 0], [0.5, 1]]}]}, …},
//    "transitions": [{"from": "Idle" | "any", "to": "Jump", "when": {"Jump": true}}]}
//
// Properties: "opacity" (the panel group's alpha, else the colour alpha of the object's
// image, text or sprite), "scaleX", "scaleY", "scale" (multiples of the scale the object had
// when the animator first moved it), "x", "y" (offsets from where the state found the object;
// only on a "target" child, so they never fight physics), "picture" (keys naming pictures,
// shown step by step). Eases: "linear" (default), "in", "out", "inOut", "step".
// A state lasts `duration` seconds (default: its last key); then it loops, moves on to
// `next`, or holds its last pose.
//
// "restWhenHidden": true marks a decoration (a spinning coin): an animator playing it is not
// advanced while its sprites are well outside the main camera's view, and catches up when they
// come near it again. It follows moves that game code makes to its object or above; keep it for
// things that stand still or are moved that way, not for things physics moves.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

class ContentLibrary;

enum class AnimProperty { kOpacity, kScaleX, kScaleY, kScale, kX, kY, kPicture };
enum class AnimEase { kLinear, kIn, kOut, kInOut, kStep };

struct AnimKey {
  float time = 0;
  float value = 0;
  std::string picture;
};

struct AnimTrack {
  AnimProperty property = AnimProperty::kOpacity;
  std::string target;  // a child path "A/B" below the animated object; empty: the object itself
  AnimEase ease = AnimEase::kLinear;
  std::vector<AnimKey> keys;

  float ValueAt(float t) const;
  const std::string& PictureAt(float t) const;
  bool movesPosition() const { return property == AnimProperty::kX || property == AnimProperty::kY; }
  bool scales() const {
    return property == AnimProperty::kScaleX || property == AnimProperty::kScaleY || property == AnimProperty::kScale;
  }
};

struct AnimState {
  std::string name;
  float duration = 0;
  bool loop = false;
  int next = -1;
  std::vector<AnimTrack> tracks;
};

struct AnimCondition {
  int parameter = 0;
  bool value = false;
};

struct AnimTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimCondition> when;
};

struct AnimParameter {
  std::string name;
  bool initial = false;
};

class AnimatorController {
 public:
  // Checks a document; every problem found is added to `problems`. Returns null when there
  // was any. `content`, when given, is asked whether the pictures named exist.
  static std::unique_ptr<AnimatorController> Parse(const nlohmann::json& doc, const ContentLibrary* content,
                                                   std::vector<std::string>& problems);

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  const std::vector<AnimTransition>& transitions() const { return transitions_; }
  int initial() const { return initial_; }
  bool restWhenHidden() const { return restWhenHidden_; }

 private:
  friend class AnimatorControllerParser;
  std::vector<AnimParameter> parameters_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
  int initial_ = 0;
  bool restWhenHidden_ = false;
};

}  // namespace sky

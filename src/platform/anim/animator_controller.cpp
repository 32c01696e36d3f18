/*
 * Turns a JSON controller document into an AnimatorController whose state and parameter names have
 * become indexes, and works out what a track shows at a given time. Parse makes an empty
 * controller and hands it to an AnimatorControllerParser, which fills it in several passes,
 * because later parts refer to earlier ones by name. Problems are collected instead of stopping at
 * the first, and a single one makes Parse return null, so a half-filled controller never gets out.
 * ValueAt and PictureAt do no checks of key order themselves: they rely on the strictly increasing
 * times that ReadTrack enforces.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>
#include <set>

#include "platform/content/content_library.h"
#include "platform/content/field_codec.h"

namespace sky {

using json = nlohmann::json;

namespace {

struct PropertyName {
  const char* name;
  AnimProperty property;
};
// ReadTrack compares these spellings exactly, upper and lower case included, and refuses a
// property that is not listed. A new AnimProperty can't be used from a document until it has a row
// here.
constexpr PropertyName kProperties[] = {
    {"opacity", AnimProperty::kOpacity}, {"scaleX", AnimProperty::kScaleX}, {"scaleY", AnimProperty::kScaleY},
    {"scale", AnimProperty::kScale},     {"x", AnimProperty::kX},           {"y", AnimProperty::kY},
    {"picture", AnimProperty::kPicture},
};

struct EaseName {
  const char* name;
  AnimEase ease;
};
constexpr EaseName kEases[] = {
    {"linear", AnimEase::kLinear}, {"in", AnimEase::kIn},     {"out", AnimEase::kOut},
    {"inOut", AnimEase::kInOut},   {"step", AnimEase::kStep},
};

// Maps the linear share u of the way between two keys, 0 to 1, to an eased share. At u = 0.5, "in"
// gives 0.25 and "out" gives 0.75. The two halves of "inOut" both give 0.5 there, so the curve has
// no jump in the middle. A step gives 0, which makes ValueAt hold the earlier key's value.
float Shape(AnimEase ease, float u) {
  switch (ease) {
    case AnimEase::kLinear: return u;
    case AnimEase::kIn: return u * u;
    case AnimEase::kOut: return 1 - (1 - u) * (1 - u);
    case AnimEase::kInOut: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    case AnimEase::kStep: return 0;
  }
  return u;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// Fills one controller from one document. It holds references to the document and the problem
// list, so it must not outlive the Parse call that makes it. AnimatorController names it as a
// friend, which lets it write the private members directly.
class AnimatorControllerParser {
 public:
  AnimatorControllerParser(const json& doc, const ContentLibrary* content, std::vector<std::string>& problems)
      : doc_(doc), content_(content), problems_(problems) {}

  // The order of the passes matters. Parameters and the names of all states come first, since
  // `next`, `initial` and the transitions are looked up among them. The search for timeless cycles
  // comes last, since it needs the final durations and `next` indexes.
  void Run(AnimatorController& out) {
    if (!doc_.is_object()) return Fail("a controller must be a JSON object");
    static const std::set<std::string> kKeys = {"parameters", "initial", "states", "transitions", "restWhenHidden"};
    // An unknown key counts as a problem, so a misspelt optional key is reported instead of
    // quietly leaving its default in force.
    for (auto& [key, value] : doc_.items())
      if (!kKeys.count(key)) Fail("unknown key " + Quote(key));
    if (auto it = doc_.find("restWhenHidden"); it != doc_.end()) {
      if (it->is_boolean())
        out.restWhenHidden_ = it->get<bool>();
      else
        Fail("\"restWhenHidden\" must be true or false");
    }
    ReadParameters(out);
    ReadStateNames(out);
    ReadStates(out);
    ReadTransitions(out);
    if (!doc_.contains("initial") || !doc_["initial"].is_string()) {
      Fail("needs an \"initial\" state");
    } else {
      out.initial_ = out.FindState(doc_["initial"].get<std::string>());
      // With no states at all the lookup is bound to fail, and ReadStateNames has already reported
      // the cause, so a second message is left out.
      if (out.initial_ < 0 && !out.states_.empty())
        Fail("initial state " + Quote(doc_["initial"].get<std::string>()) + " is not one of its states");
    }
    CheckTimelessCycles(out);
  }

  bool failed() const { return failed_; }

 private:
  // Records a problem and lets the caller decide whether to go on. The flag is kept apart from the
  // list because the caller's list may already hold entries from elsewhere, which must not make
  // this document fail.
  void Fail(const std::string& message) {
    failed_ = true;
    problems_.push_back(message);
  }

  void ReadParameters(AnimatorController& out) {
    if (!doc_.contains("parameters")) return;
    const json& p = doc_["parameters"];
    if (!p.is_object()) return Fail("\"parameters\" must map names to true or false");
    // A parameter with a bad value is skipped while the others are still read. A transition that
    // names it will then be reported as well, for an unknown parameter.
    for (auto& [name, value] : p.items()) {
      if (!value.is_boolean()) {
        Fail("parameter " + Quote(name) + " must be true or false");
        continue;
      }
      out.parameters_.push_back({name, value.get<bool>()});
    }
  }

  // Creates every state with only its name, so that ReadState can turn a `next` into an index even
  // when it points to a state further on, or back to itself.
  void ReadStateNames(AnimatorController& out) {
    // The tests run in this order because `[]` on a const JSON object may only be used with a key
    // that is present.
    if (!doc_.contains("states") || !doc_["states"].is_object() || doc_["states"].empty())
      return Fail("needs \"states\": an object with at least one state");
    for (auto& [name, value] : doc_["states"].items()) {
      AnimState s;
      s.name = name;
      out.states_.push_back(std::move(s));
    }
  }

  void ReadStates(AnimatorController& out) {
    if (out.states_.empty()) return;
    size_t i = 0;
    // Pairs each body with its state by position. This holds because both passes walk the same
    // unchanged JSON object, and so meet the states in the same order. Skipping a state in
    // ReadStateNames would shift the bodies onto the wrong states.
    for (auto& [name, body] : doc_["states"].items()) ReadState(out, out.states_[i++], body);
  }

  void ReadState(AnimatorController& out, AnimState& s, const json& body) {
    const std::string where = "state " + Quote(s.name) + ": ";
    if (!body.is_object()) return Fail(where + "must be an object");
    static const std::set<std::string> kKeys = {"duration", "loop", "next", "tracks"};
    for (auto& [key, value] : body.items())
      if (!kKeys.count(key)) Fail(where + "unknown key " + Quote(key));

    if (body.contains("loop")) {
      if (body["loop"].is_boolean()) s.loop = body["loop"].get<bool>();
      else Fail(where + "\"loop\" must be true or false");
    }
    if (body.contains("tracks")) {
      if (!body["tracks"].is_array()) Fail(where + "\"tracks\" must be a list");
      else
        for (size_t t = 0; t < body["tracks"].size(); ++t)
          ReadTrack(s, body["tracks"][t], where + "track " + std::to_string(t + 1) + ": ");
    }
    // The tracks are read before the duration because the last key supplies the default. The last
    // key of a track is also its latest, as times strictly increase. Tracks ending at 0.3 and 0.5
    // give a duration of 0.5.
    float lastKey = 0;
    for (auto& track : s.tracks)
      if (!track.keys.empty()) lastKey = std::max(lastKey, track.keys.back().time);
    if (body.contains("duration")) {
      const json& d = body["duration"];
      if (!FiniteNumber(d) || d.get<double>() < 0) {
        Fail(where + "\"duration\" must be a number of seconds, 0 or more");
      } else {
        s.duration = d.get<float>();
        // Both sides were rounded to float, so a key written at the same number as the duration
        // passes. Against the unrounded number, a key at 0.1 would count as late, since 0.1 as a
        // float is slightly above 0.1 as a double.
        if (lastKey > s.duration) Fail(where + "a key lies after the end of the state");
      }
    } else {
      s.duration = lastKey;
    }
    // Tested once the duration is settled, so it also catches a looping state without a "duration"
    // whose only keys lie at time 0.
    if (s.loop && s.duration <= 0) Fail(where + "a looping state needs a duration above 0");
    if (body.contains("next")) {
      if (!body["next"].is_string()) {
        Fail(where + "\"next\" must name a state");
      } else {
        s.next = out.FindState(body["next"].get<std::string>());
        if (s.next < 0) Fail(where + "unknown next state " + Quote(body["next"].get<std::string>()));
        if (s.loop) Fail(where + "a looping state cannot move on to a next state");
      }
    }
  }

  // Reads one track and adds it to the state only if its keys are sound. Without a usable property
  // or key list it gives up at once, since the keys can't be judged then; other problems are noted
  // and reading goes on, to report as much as possible in one run.
  void ReadTrack(AnimState& s, const json& j, const std::string& where) {
    if (!j.is_object()) return Fail(where + "must be an object");
    static const std::set<std::string> kKeys = {"property", "target", "ease", "keys"};
    for (auto& [key, value] : j.items())
      if (!kKeys.count(key)) Fail(where + "unknown key " + Quote(key));
    AnimTrack track;
    bool ok = true;
    if (!j.contains("property") || !j["property"].is_string()) return Fail(where + "needs a \"property\"");
    const std::string property = j["property"].get<std::string>();
    bool known = false;
    for (auto& entry : kProperties)
      if (property == entry.name) {
        track.property = entry.property;
        known = true;
      }
    if (!known) return Fail(where + "unknown property " + Quote(property));
    if (j.contains("target")) {
      const json& t = j["target"];
      std::string path = t.is_string() ? t.get<std::string>() : std::string();
      // Refuses paths with an empty step, such as "/A", "A/" or "A//B". The test for an empty path
      // comes first, because front() and back() may not be called on an empty string. A target
      // that isn't a string was turned into an empty path above.
      bool emptyPart =
          path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos;
      if (!t.is_string() || emptyPart)
        Fail(where + "\"target\" must name a child, as \"Child\" or \"Child/Grandchild\"");
      else
        track.target = path;
    }
    if (track.movesPosition() && track.target.empty())
      Fail(where + "\"x\" and \"y\" move a child only: give a \"target\"");
    if (j.contains("ease")) {
      std::string e = j["ease"].is_string() ? j["ease"].get<std::string>() : std::string();
      bool knownEase = false;
      for (auto& entry : kEases)
        if (e == entry.name) {
          track.ease = entry.ease;
          knownEase = true;
        }
      if (!knownEase) Fail(where + "unknown ease " + Quote(e) + " (linear, in, out, inOut, step)");
    }
    // Pictures can't be blended, so a picture track is a step track whatever ease it names. The
    // name given is still checked above.
    if (track.property == AnimProperty::kPicture) track.ease = AnimEase::kStep;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      return Fail(where + "needs \"keys\": a list of [time, value]");
    for (size_t k = 0; k < j["keys"].size(); ++k) {
      const json& key = j["keys"][k];
      std::string at = where + "key " + std::to_string(k + 1) + ": ";
      if (!key.is_array() || key.size() != 2 || !FiniteNumber(key[0]) || key[0].get<double>() < 0) {
        Fail(at + "must be [time, value] with a time of 0 or more");
        ok = false;
        continue;
      }
      AnimKey out;
      out.time = key[0].get<float>();
      // Compared after rounding to float, so two times that differ in the document but round to
      // the same float are refused too. ValueAt divides by the distance between neighbouring keys,
      // which this keeps above zero.
      if (!track.keys.empty() && out.time <= track.keys.back().time) {
        Fail(at + "keys must be in increasing time order");
        ok = false;
      }
      if (track.property == AnimProperty::kPicture) {
        if (!key[1].is_string()) {
          Fail(at + "a picture key needs the name of a picture");
          ok = false;
        } else {
          out.picture = key[1].get<std::string>();
          // Without a content library the picture's existence goes unchecked, and only the type of
          // the value is tested.
          if (content_ && !content_->HasAsset("png", out.picture)) Fail(at + "unknown picture " + Quote(out.picture));
        }
      } else if (!FiniteNumber(key[1])) {
        Fail(at + "the value must be a number");
        ok = false;
      } else {
        out.value = key[1].get<float>();
      }
      // A key with a bad value or order is still added, so the next key is compared with its time.
      // The `ok` flag then keeps the whole track out of the state.
      track.keys.push_back(std::move(out));
    }
    if (ok) s.tracks.push_back(std::move(track));
  }

  // Keeps the transitions in document order, with states and parameters stored as indexes. Those
  // indexes stay right only while the order of states_ and parameters_ does not change.
  void ReadTransitions(AnimatorController& out) {
    if (!doc_.contains("transitions")) return;
    const json& list = doc_["transitions"];
    if (!list.is_array()) return Fail("\"transitions\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const json& j = list[i];
      std::string where = "transition " + std::to_string(i + 1) + ": ";
      if (!j.is_object()) {
        Fail(where + "must be an object");
        continue;
      }
      static const std::set<std::string> kKeys = {"from", "to", "when"};
      for (auto& [key, value] : j.items())
        if (!kKeys.count(key)) Fail(where + "unknown key " + Quote(key));
      AnimTransition t;
      bool ok = true;
      std::string from = j.contains("from") && j["from"].is_string() ? j["from"].get<std::string>() : std::string();
      if (from.empty()) {
        Fail(where + "needs \"from\": a state or \"any\"");
        // "any" leaves `from` at its default of -1. The word is therefore taken: a state of that
        // name could not be picked out as a `from`.
        ok = false;
      } else if (from != "any") {
        t.from = out.FindState(from);
        if (t.from < 0) {
          Fail(where + "unknown state " + Quote(from));
          ok = false;
        }
      }
      std::string to = j.contains("to") && j["to"].is_string() ? j["to"].get<std::string>() : std::string();
      t.to = out.FindState(to);
      if (t.to < 0) {
        Fail(where + (to.empty() ? std::string("needs \"to\": a state") : "unknown state " + Quote(to)));
        ok = false;
      }
      // An empty "when" is refused, so a transition that is kept has at least one condition.
      if (!j.contains("when") || !j["when"].is_object() || j["when"].empty()) {
        Fail(where + "needs \"when\": parameters and the values that start it");
        ok = false;
      } else {
        for (auto& [name, value] : j["when"].items()) {
          int p = out.FindParameter(name);
          if (p < 0) {
            Fail(where + "unknown parameter " + Quote(name));
            ok = false;
          } else if (!value.is_boolean()) {
            Fail(where + "parameter " + Quote(name) + " must be compared with true or false");
            ok = false;
          } else {
            t.when.push_back({p, value.get<bool>()});
          }
        }
      }
      if (ok) out.transitions_.push_back(std::move(t));
    }
  }

  // A chain of `next` states that takes no time would never let a frame end.
  void CheckTimelessCycles(const AnimatorController& out) {
    const auto& states = out.states_;
    for (size_t start = 0; start < states.size(); ++start) {
      int at = static_cast<int>(start);
      // Follows `next` from each state while the states take no time, and stops at one with a
      // duration or without a `next`. A chain that repeats no state makes at most as many hops as
      // there are states, so going beyond that proves a circle. With A and B both at 0 seconds and
      // naming each other, the count reaches 3, above 2, and A is reported. One report is enough,
      // as the other states of the circle would only repeat it.
      for (size_t hops = 0; at >= 0 && states[static_cast<size_t>(at)].duration <= 0; ++hops) {
        at = states[static_cast<size_t>(at)].next;
        if (hops > states.size()) {
          Fail("state " + Quote(states[start].name) + ": its \"next\" states go round without taking any time");
          return;
        }
      }
    }
  }

  const json& doc_;
  const ContentLibrary* content_;
  std::vector<std::string>& problems_;
  bool failed_ = false;
};

// Adds to `problems` without clearing it, so a caller can gather the findings of several documents
// in one list.
std::unique_ptr<AnimatorController> AnimatorController::Parse(const json& doc, const ContentLibrary* content,
                                                              std::vector<std::string>& problems) {
  auto out = std::unique_ptr<AnimatorController>(new AnimatorController());
  AnimatorControllerParser checker(doc, content, problems);
  checker.Run(*out);
  if (checker.failed()) return nullptr;
  return out;
}

// Returns the index into states(), or -1 when no state has that name. The comparison is exact.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Before the first key and after the last the value is held, not extended. In between, it blends
// the two keys around t. With keys [0, 0] and [0.5, 1] and ease "out", t = 0.25 gives u = 0.5,
// shaped to 0.75, so the value is 0.75.
float AnimTrack::ValueAt(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The loop needs no bounds test: t is below the last key's time here, so it stops at that key at
  // the latest.
  size_t i = 1;
  while (keys[i].time < t) ++i;
  const AnimKey& a = keys[i - 1];
  const AnimKey& b = keys[i];
  float u = (t - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * Shape(ease, u);
}

// Finds the last key whose time has come. With keys at 0, 0.2 and 0.4, t = 0.3 gives the second
// picture. Before the first key it gives the first picture.
const std::string& AnimTrack::PictureAt(float t) const {
  // Static, so that the reference returned for a track without keys stays valid after the call.
  static const std::string kNone;
  if (keys.empty()) return kNone;
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  return keys[i].picture;
}

}  // namespace sky

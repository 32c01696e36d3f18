/*
 * Builds the advert settings in layers: the struct's defaults, then the "adverts" entry of the
 * JSON, then the overrides, so a later layer wins. LoadAdSettings reads the two environment
 * variables and passes them to ResolveAdSettings, which does the merging and touches no
 * environment itself. A value of the wrong type or wording adds a line to problems and leaves its
 * field as the earlier layers set it.
 */
#include "platform/services/ad_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sky {

namespace {

std::optional<std::string> FromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<bool> ParseSwitch(std::string text) {
  // The lambda takes unsigned char because tolower() is undefined for negative char values. Spaces
  // are not trimmed, so "Yes" is true but " yes" gives nullopt.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
  if (text == "0" || text == "false" || text == "no" || text == "off" || text.empty()) return false;
  return std::nullopt;
}

}  // namespace

AdSettings ResolveAdSettings(const nlohmann::json& settings, const std::optional<std::string>& gameIdOverride,
                             const std::optional<std::string>& testModeOverride) {
  AdSettings out;
  const nlohmann::json* adverts = nullptr;
  if (settings.is_object()) {
    auto it = settings.find("adverts");
    if (it != settings.end()) {
      if (it->is_object())
        adverts = &*it;
      else
        out.problems.push_back("settings: \"adverts\" is not an object");
    }
  }
  if (adverts) {
    if (auto id = adverts->find("gameId"); id != adverts->end()) {
      if (id->is_string())
        out.gameId = id->get<std::string>();
      else
        out.problems.push_back("settings: adverts.gameId is not a text");
    }
    if (auto test = adverts->find("testMode"); test != adverts->end()) {
      if (test->is_boolean())
        out.testMode = test->get<bool>();
      else
        out.problems.push_back("settings: adverts.testMode is not true or false");
    }
  }
  // An empty game id counts as no override, whereas an empty test mode, which ParseSwitch reads as
  // false, switches testMode off.
  if (gameIdOverride && !gameIdOverride->empty()) out.gameId = *gameIdOverride;
  if (testModeOverride) {
    if (auto on = ParseSwitch(*testModeOverride))
      out.testMode = *on;
    else
      out.problems.push_back("SKYHOP_AD_TEST_MODE '" + *testModeOverride + "' is not 0/1, true/false, yes/no or on/off");
  }
  return out;
}

AdSettings LoadAdSettings(const nlohmann::json& settings) {
  return ResolveAdSettings(settings, FromEnvironment("SKYHOP_AD_GAME_ID"), FromEnvironment("SKYHOP_AD_TEST_MODE"));
}

}  // namespace sky

// AdSettings: the identifier the game is known by at the advertising service, and whether the
// service runs in test mode. Read from the "adverts" entry of content/settings.json; the
// environment variables SKYHOP_AD_GAME_ID and SKYHOP_AD_TEST_MODE override it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

struct AdSettings {
  std::string gameId;
  bool testMode = false;
  // What was wrong with the settings or the environment; the bad entries were ignored.
  std::vector<std::string> problems;
};

// Looks at the environment too.
AdSettings LoadAdSettings(const nlohmann::json& settings);

// The same without the environment: overrides are passed in (unset: no override).
AdSettings ResolveAdSettings(const nlohmann::json& settings, const std::optional<std::string>& gameIdOverride,
                             const std::optional<std::string>& testModeOverride);

}  // namespace sky

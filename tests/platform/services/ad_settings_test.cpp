/*
 * Checks how ResolveAdSettings combines a JSON settings document with two optional overrides from
 * the environment. Each table row gives the inputs and the expected game id, test mode and number
 * of problems, and one parameterised test runs them all.
 */
#include "platform/services/ad_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sky {
namespace {

struct SettingsCase {
  const char* name;
  const char* settings;
  // An unset override is nullopt, which differs from one set to empty text; an empty id still
  // leaves the file's id in force.
  std::optional<std::string> idOverride, testOverride;
  std::string gameId;
  bool testMode;
  size_t problems;
};

class AdSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdSettingsTest, SettingsThenEnvironment) {
  const SettingsCase c = GetParam();
  AdSettings s = ResolveAdSettings(nlohmann::json::parse(c.settings), c.idOverride, c.testOverride);
  EXPECT_EQ(s.gameId, c.gameId);
  EXPECT_EQ(s.testMode, c.testMode);
  EXPECT_EQ(s.problems.size(), c.problems);
}

// Test mode is off here, so a row that expects it on proves the override did it.
constexpr const char* kPlain = R"({"adverts": {"gameId": "from-file", "testMode": false}})";

// Bad input is counted and the value falls back to empty or false. A wrong type in the file still
// counts when the environment supplies the id, as the "env" row shows. A document without adverts,
// even a bare list, counts no problem, but adverts of the wrong type count one.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsTest,
    ::testing::Values(
        SettingsCase{"FromFile", kPlain, std::nullopt, std::nullopt, "from-file", false, 0},
        SettingsCase{"TestModeInFile", R"({"adverts": {"gameId": "g", "testMode": true}})", std::nullopt,
                     std::nullopt, "g", true, 0},
        SettingsCase{"IdFromEnvironment", kPlain, "from-env", std::nullopt, "from-env", false, 0},
        SettingsCase{"EmptyEnvironmentIdKeepsTheFile", kPlain, "", std::nullopt, "from-file", false, 0},
        SettingsCase{"TestModeOn", kPlain, std::nullopt, "TRUE", "from-file", true, 0},
        SettingsCase{"TestModeOne", kPlain, std::nullopt, "1", "from-file", true, 0},
        SettingsCase{"TestModeOff", R"({"adverts": {"gameId": "g", "testMode": true}})", std::nullopt, "no", "g",
                     false, 0},
        SettingsCase{"TestModeGarbage", kPlain, std::nullopt, "maybe", "from-file", false, 1},
        SettingsCase{"NoAdverts", R"({"physics": {}})", std::nullopt, std::nullopt, "", false, 0},
        SettingsCase{"AdvertsNotAnObject", R"({"adverts": "x"})", std::nullopt, std::nullopt, "", false, 1},
        SettingsCase{"WrongTypes", R"({"adverts": {"gameId": 5, "testMode": "yes"}})", std::nullopt, std::nullopt,
                     "", false, 2},
        SettingsCase{"WrongTypesButEnvironment", R"({"adverts": {"gameId": 5}})", "env", std::nullopt, "env",
                     false, 1},
        SettingsCase{"NotAnObjectAtAll", R"([1, 2])", std::nullopt, std::nullopt, "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky

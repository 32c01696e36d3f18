// EngineBoot: the one way a program starts the game. The desktop game, the web page, the
// simulator and the tests all come through here, so they fill the engine's services, set up
// the house adverts, report the content's problems and open the first scene alike.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace sky {

class HouseAdService;
class Mixer;
class SoundPreloader;

struct BootConfig {
  EngineServices services;  // content and log are required
  // Set up from the content's advert settings (bad entries are logged as problems). Leave
  // empty when `services.ads` is some other service.
  HouseAdService* houseAds = nullptr;
  Mixer* mixer = nullptr;  // empty: the engine records its sounds instead of playing them
  SoundPreloader* sounds = nullptr;  // sounds decoded ahead, when there are; outlives the engine
  bool loadStartScene = true;
  std::string startScene;  // empty: the catalog's first scene
};

class EngineBoot {
 public:
  // The engine, with its first scene loaded; null, with the reason in `error`, when there is
  // no such scene.
  static std::unique_ptr<Engine> Start(const BootConfig& config, std::string& error);
};

}  // namespace sky

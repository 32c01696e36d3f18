/*
 * Looks up the start scene before anything else is set up, so a missing scene returns null with
 * the advert service and audio still untouched. After that come the adverts, the engine, its audio
 * and, last, the scene, which loads with the mixer and preloaded sounds already in place.
 */
#include "platform/core/engine_boot.h"

#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"

namespace sky {

std::unique_ptr<Engine> EngineBoot::Start(const BootConfig& config, std::string& error) {
  const ContentLibrary& content = *config.services.content;
  Log& log = *config.services.log;
  const SceneProto* start = nullptr;
  if (config.loadStartScene) {
    start = config.startScene.empty() ? content.SceneAt(0) : content.FindScene(config.startScene);
    if (!start) {
      error = config.startScene.empty() ? "the content has no scenes"
                                        : "no scene '" + config.startScene + "' in the catalog";
      return nullptr;
    }
  }
  if (config.houseAds) {
    std::vector<std::string> problems;
    *config.houseAds = HouseAdService(HouseAdService::ConfigFromSettings(content.settings(), &problems));
    for (const std::string& p : problems) log.Problem(p);
  }
  auto engine = std::make_unique<Engine>(config.services);
  // Use creates the audio system on its first call, so with neither a mixer nor sounds none is
  // made here.
  if (config.mixer) engine->Use<AudioSystem>().SetMixer(config.mixer);
  if (config.sounds) engine->Use<AudioSystem>().library().UsePreloaded(config.sounds);
  if (start) engine->LoadSceneNow(start->name);
  return engine;
}

}  // namespace sky

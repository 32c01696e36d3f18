// skyhop: the desktop game — an SDL window, the sound device, saved progress in the user's
// data folder.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop_autoplay_host.h"
#include "app/desktop_options.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/file_pref_store.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "platform/services/system_clock.h"

namespace {

// The content folder: the one asked for, else the source tree's, else one beside the program.
std::string ContentFolder(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::error_code ec;
  if (std::filesystem::is_directory(SKYHOP_CONTENT_DIR, ec)) return SKYHOP_CONTENT_DIR;
  if (char* base = SDL_GetBasePath()) {
    std::string beside = std::string(base) + "content";
    SDL_free(base);
    if (std::filesystem::is_directory(beside, ec)) return beside;
  }
  return SKYHOP_CONTENT_DIR;
}

nlohmann::json Milliseconds(const sky::FrameStats& stats) {
  const sky::FrameStats::Summary s = stats.Summarise();
  auto ms = [](double seconds) { return std::round(seconds * 1e5) / 100; };
  return {{"count", s.count}, {"median", ms(s.median)}, {"p99", ms(s.p99)}, {"max", ms(s.max)}, {"mean", ms(s.mean)}};
}

void PrintFrameStats(const sky::SdlApp& app) {
  nlohmann::json j = {{"frames", app.framesRun()},
                      {"renderer", app.rendererName()},
                      {"vsync", app.vsync()},
                      {"first_frame_ms", std::round(app.firstFrameSeconds() * 1e4) / 10},
                      {"work_ms", Milliseconds(app.frameWork())},
                      {"interval_ms", Milliseconds(app.frameIntervals())}};
  std::cout << j.dump() << '\n' << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sky;
  const auto started = std::chrono::steady_clock::now();
  SDL_SetMainReady();
  DesktopOptions options;
  std::string error;
  if (!ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "skyhop: %s\n%s", error.c_str(), DesktopUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(DesktopUsage(), stdout);
    return 0;
  }

  // The content is read, and the first screen's pictures decoded, on workers while the
  // graphics driver starts: the slowest steps of a start.
  std::unique_ptr<ContentLibrary> content;
  PicturePreloader preloaded;
  auto reading = std::async(std::launch::async, [&options, &preloaded, folder = ContentFolder(options.contentDir)] {
    std::unique_ptr<ContentLibrary> lib = ContentLibrary::Load(folder);
    const SceneProto* first = options.scene.empty() ? lib->SceneAt(0) : lib->FindScene(options.scene);
    if (first) preloaded.Start(*lib, PicturePreloader::NamesIn(*first, *lib));
    return lib;
  });
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "skyhop: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SdlAppConfig config;
  config.fullscreen = options.fullscreen;
  config.screenshot = options.screenshot;
  config.frames = options.frames;
  config.started = started;
  config.measure = options.frameStats;
  config.paced = !options.unpaced;
  // The bot plans in frames of 1/60 s; unpaced frames would otherwise be mere instants.
  config.fixedStep = options.autoplay.runs > 0 || options.unpaced;
  config.preloaded = &preloaded;
  SdlApp::Window window;
  const bool windowOpen = SdlApp::OpenWindow(config, window, error);
  try {
    content = reading.get();
  } catch (const ContentError& e) {
    std::fprintf(stderr, "skyhop: %s", e.what());
  }
  if (!windowOpen || !content) {
    if (!windowOpen) std::fprintf(stderr, "skyhop: %s\n", error.c_str());
    if (window.renderer) SDL_DestroyRenderer(window.renderer);
    if (window.window) SDL_DestroyWindow(window.window);
    SDL_Quit();
    return 1;
  }
  const SceneProto* start = options.scene.empty() ? content->SceneAt(0) : content->FindScene(options.scene);
  if (!start) {
    std::fprintf(stderr, "skyhop: no scene '%s' in the catalog\n", options.scene.c_str());
    SDL_DestroyRenderer(window.renderer);
    SDL_DestroyWindow(window.window);
    SDL_Quit();
    return 1;
  }

  Log log;
  std::unique_ptr<PrefStore> prefs;
  std::string prefsPath = options.prefsFile.empty() ? FilePrefStore::DefaultPath() : options.prefsFile;
  if (prefsPath.empty()) {
    log.Write("No home folder: progress is kept for this session only");
    prefs = std::make_unique<MemoryPrefStore>();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(prefsPath).parent_path(), ec);
    prefs = std::make_unique<FilePrefStore>(prefsPath, log);
  }
  SystemClock clock;
  Random random(options.seed ? *options.seed : static_cast<uint64_t>(clock.NowTicks()));
  std::vector<std::string> problems;
  HouseAdService ads(HouseAdService::ConfigFromSettings(content->settings(), &problems));
  for (const std::string& p : problems) log.Write(p);

  int status = 0;
  {
    SdlApp app(config, *content, log);
    if (!app.Open(error, window)) {
      std::fprintf(stderr, "skyhop: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    EngineServices services;
    services.content = content.get();
    services.prefs = prefs.get();
    services.clock = &clock;
    services.ads = &ads;
    services.log = &log;
    services.random = &random;
    {
      Engine engine(services);
      engine.Use<AudioSystem>().SetMixer(&app.mixer());
      engine.LoadSceneNow(start->name);
      if (options.autoplay.runs > 0) {
        log.SetCapture(true);
        DesktopAutoplayHost host(app, engine, log, ads, options.input);
        PlayAutoplayRuns(host, options.autoplay.settings, options.autoplay.runs, options.seed.value_or(1), std::cout);
      } else {
        status = app.Run(engine, &ads);
      }
    }
    if (options.frameStats) PrintFrameStats(app);
    prefs->Flush();
  }
  SDL_Quit();
  return status;
}

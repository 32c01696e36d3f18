// skyhop: the desktop game — an SDL window, the sound device, saved progress in the user's
// data folder.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop_autoplay_host.h"
#include "app/desktop_options.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/audio/sound_preloader.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/engine_boot.h"
#include "platform/render/picture_preloader.h"
#include "platform/services/file_pref_store.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/services/memory_pref_store.h"
#include "platform/services/random.h"
#include "platform/services/shifted_clock.h"
#include "platform/services/system_clock.h"
#include "run/daily_course.h"
#include "run/run_code.h"
#include "run/run_playback.h"

namespace {

// The content folder: the one asked for, else an installed copy's (../share/skyhop beside the
// program), else the source tree's, else one beside the program.
std::string ContentFolder(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::error_code ec;
  std::string base;
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  const std::string installed = base + "../share/skyhop";
  if (!base.empty() && std::filesystem::is_directory(installed, ec)) return installed;
  if (std::filesystem::is_directory(SKYHOP_CONTENT_DIR, ec)) return SKYHOP_CONTENT_DIR;
  const std::string beside = base + "content";
  if (!base.empty() && std::filesystem::is_directory(beside, ec)) return beside;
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

// Where progress is kept: the file asked for, else the user's data folder, else nowhere lasting.
// The store makes its folder (private to the user) when it first saves.
std::unique_ptr<sky::PrefStore> OpenStore(const std::string& asked, sky::Log& log) {
  const std::string path = asked.empty() ? sky::FilePrefStore::DefaultPath() : asked;
  if (!path.empty()) {
    if (std::string refusal = sky::FilePrefStore::CheckPath(path); !refusal.empty()) {
      std::fprintf(stderr, "skyhop: %s\n", refusal.c_str());
      return nullptr;
    }
    return std::make_unique<sky::FilePrefStore>(path, log, sky::FilePrefStore::Saving::kInBackground);
  }
  log.Problem("No home folder: progress is kept for this session only");
  return std::make_unique<sky::MemoryPrefStore>();
}

sky::SdlAppConfig WindowConfig(const sky::DesktopOptions& options, std::chrono::steady_clock::time_point started) {
  sky::SdlAppConfig config;
  config.fullscreen = options.fullscreen;
  config.width = options.width;
  config.height = options.height;
  config.screenshot = options.screenshot;
  config.frames = options.frames;
  config.started = started;
  config.measure = options.frameStats;
  // A sound server can take tens of milliseconds to open a device: not before the first frame.
  config.soundLater = true;
  config.paced = !options.unpaced;
  // The bot plans in frames of 1/60 s; unpaced frames would otherwise be mere instants.
  config.fixedStep = options.autoplay.runs > 0 || !options.watch.empty() || options.unpaced;
  return config;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "skyhop: %s\n", message.c_str());
  return 1;
}

// What a start opens before the game can run: the content, the store and the window.
struct Opening {
  std::unique_ptr<sky::ContentLibrary> content;
  sky::PicturePreloader preloaded;
  sky::SoundPreloader sounds;
  sky::SdlFont::File font;
  sky::SdlAppConfig config;
  sky::SdlApp::Window window;
  std::unique_ptr<sky::PrefStore> prefs;
};

// The content is read, and the first screen's pictures decoded, on workers while the graphics
// driver starts: the slowest steps of a start. 0 when all is open; otherwise the exit status,
// with everything opened closed again and the reason printed.
int Open(const sky::DesktopOptions& options, std::chrono::steady_clock::time_point started, sky::Log& log,
         Opening& out, std::string& error) {
  using namespace sky;
  if (options.autoplay.runs == 0) out.preloaded.Open();
  auto reading = std::async(std::launch::async, [&options, &out, folder = ContentFolder(options.contentDir)] {
    std::unique_ptr<ContentLibrary> lib = ContentLibrary::Load(folder);
    // The bot goes straight to its level: the menu's pictures decoded ahead would never be shown.
    const SceneProto* first = options.scene.empty() ? lib->SceneAt(0) : lib->FindScene(options.scene);
    if (first && options.autoplay.runs == 0) {
      out.preloaded.Start(*lib, PicturePreloader::NamesIn(*first, *lib));
      // (The sounds and the font are handed over through this future: the main thread takes
      // them only once it has returned.)
      out.sounds.Decode(*lib, SoundPreloader::NamesIn(*first, *lib));
    }
    if (const std::string font = SdlApp::UiFontPath(*lib); !font.empty()) out.font = SdlFont::Read(font);
    return lib;
  });
  out.config = WindowConfig(options, started);
  out.config.preloaded = &out.preloaded;
  out.config.sounds = &out.sounds;
  out.config.font = &out.font;
  const bool sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!sdl) error = std::string("cannot start SDL: ") + SDL_GetError();
  const bool windowOpen = sdl && SdlApp::OpenWindow(out.config, out.window, error);
  try {
    out.content = reading.get();
  } catch (const ContentError& e) {
    std::fprintf(stderr, "skyhop: %s", e.what());
  } catch (const std::bad_alloc&) {
    std::fputs("skyhop: out of memory while loading the content\n", stderr);
  }
  out.prefs = out.content ? OpenStore(options.prefsFile, log) : nullptr;
  if (windowOpen && out.prefs) return 0;
  if (!windowOpen) Fail(error);
  if (out.window.renderer) SDL_DestroyRenderer(out.window.renderer);
  if (out.window.window) SDL_DestroyWindow(out.window.window);
  if (sdl) SDL_Quit();
  return out.content && windowOpen ? 2 : 1;
}

// The game as the options ask: the bot's runs, a recorded run watched, or a player's game.
int Play(const sky::DesktopOptions& options, const sky::RunRecord& watched, sky::SdlApp& app, sky::Engine& engine,
         sky::Log& log, sky::HouseAdService& ads) {
  using namespace sky;
  if (options.autoplay.runs > 0) {
    DesktopAutoplayHost host(app, engine, log, ads, options.input);
    PlayAutoplayRuns(host, options.autoplay.settings, options.autoplay.runs, options.seed.value_or(1), std::cout);
    return 0;
  }
  if (!options.watch.empty() && !options.screenshot.empty()) {
    engine.Use<RunPlayback>().Watch(engine, watched);  // the picture is taken on the way
    return app.Run(engine, &ads);
  }
  if (!options.watch.empty()) {
    DesktopAutoplayHost host(app, engine, log, ads, options.input);
    const AutoplayRun run = PlayRecordedRun(host, watched);
    std::cout << ToJson(run).dump() << '\n' << std::flush;
    return options.quitAtEnd || run.end == "quit" ? 0 : app.Run(engine, &ads);
  }
  return app.Run(engine, &ads);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sky;
  const auto started = std::chrono::steady_clock::now();
#ifdef __GLIBC__
  // The start-up workers would each get a malloc arena that keeps its memory after they end;
  // they share one. Not the main thread's: sharing that, the content worker and the driver's
  // start took turns at its lock thousands of times and held the first frame back by ~8 ms.
  mallopt(M_ARENA_MAX, 2);
#endif
  SDL_SetMainReady();
  DesktopOptions options;
  std::string error;
  if (!ParseDesktopOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "skyhop: %s\n%s", error.c_str(), DesktopUsage());
    return 2;
  }
  if (options.help) return std::fputs(DesktopUsage(), stdout), 0;

  sky::RunRecord watched;
  if (!options.watch.empty() && !DecodeRunCode(options.watch, watched, error)) {
    std::fprintf(stderr, "skyhop: %s\n", error.c_str());
    return 2;
  }

  Log log;
  log.SetVerbose(options.verbose);  // a player's terminal hears of real problems only
  Opening start;
  if (int failed = Open(options, started, log, start, error)) return failed;
#ifdef __GLIBC__
  // Large blocks (a picture being decoded, the software renderer's scaling buffers) go back to
  // the system when freed. glibc would otherwise raise this bound to the largest block freed so
  // far and keep the later ones in a heap that holes leave at its peak size. Not while the
  // driver starts: its many large blocks, each mapped, faulted in and unmapped again while the
  // content workers run, held the first frame back by about 15 ms.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  // What the content worker freed in its own arena would otherwise stay resident for good.
  malloc_trim(0);
#endif
  SystemClock systemClock;
  // Whole days only, so the time of day (and every timer that reads it) stays the real one.
  const int64_t dayTicks = int64_t{86400} * int64_t{kTicksPerSecond};
  const int64_t shift =
      options.date ? DailyCourse::DaysBetween(DailyCourse::DayOf(systemClock.NowTicks()), options.date) * dayTicks : 0;
  ShiftedClock clock(systemClock, shift);
  Random random(options.seed ? *options.seed : static_cast<uint64_t>(clock.NowTicks()));
  HouseAdService ads;

  int status = 1;
  {
    SdlApp app(start.config, *start.content, log);
    std::unique_ptr<Engine> engine;
    if (app.Open(error, start.window)) {  // the sound device opens after the first frame
      BootConfig boot;
      boot.services = {start.content.get(), start.prefs.get(), &clock, &ads, &log, &random};
      boot.houseAds = &ads;
      boot.mixer = &app.mixer();
      boot.sounds = &start.sounds;
      boot.startScene = options.scene;
      engine = EngineBoot::Start(boot, error);
      if (engine && options.daily) DailyCourse::Open(*engine);
    }
    if (!engine) Fail(error);
    else status = Play(options, watched, app, *engine, log, ads);
    const bool ran = engine != nullptr;
    engine.reset();
    if (options.frameStats && ran) PrintFrameStats(app);
    start.prefs->Flush();
    start.prefs->Drain();
  }
  SDL_Quit();
  return status;
}

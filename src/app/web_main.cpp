// skyhop in a browser: the SDL backend drawing on the page's canvas, the content preloaded
// into the in-memory file system at /content, progress in the browser's storage, one game
// frame per animation frame of the browser. What the first screen does not need (the music,
// other screens' pictures and sounds) is the page's second download, handed over once it is in.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/backend/web/web_dump.h"
#include "platform/backend/web/web_log_tail.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_pref_store.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/core/engine.h"
#include "platform/core/engine_boot.h"
#include "platform/services/house_ad_service.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/system_clock.h"
#include "run/run_code.h"
#include "run/run_playback.h"

namespace {

constexpr const char* kContentFolder = "/content";

// Everything the game needs, alive from main() until the page goes away (main returns while
// the browser keeps calling Frame).
struct WebGame {
  sky::Log log;
  sky::WebLogTail logTail;
  sky::SystemClock clock;
  std::unique_ptr<sky::ContentLibrary> content;
  std::unique_ptr<sky::WebPrefStore> prefs;
  std::unique_ptr<sky::Random> random;
  std::unique_ptr<sky::HouseAdService> ads;
  std::unique_ptr<sky::SdlApp> app;
  std::unique_ptr<sky::Engine> engine;
  bool shown = false;
  bool keepAwake = false;
  bool saveTrouble = false;
  bool waiting = false;
  std::vector<char> later;  // the second download, while the page copies it in
};

WebGame* game = nullptr;

// The page's address after its path: "#watch=CODE" or "?watch=CODE" opens a shared run.
EM_JS(int, skyhop_location_rest, (char* buf, int cap), {
  var t = location.search + location.hash;
  var need = lengthBytesUTF8(t) + 1;
  if (need <= cap) stringToUTF8(t, buf, cap);
  return need;
});

// A shared link plays its run as soon as the game is up; a damaged one says so and the game
// starts as usual.
void WatchSharedLink(sky::Engine& engine) {
  std::string rest(16 * 1024, '\0');
  const int need = skyhop_location_rest(rest.data(), static_cast<int>(rest.size()));
  if (need <= 1) return;
  if (static_cast<size_t>(need) > rest.size()) {
    sky::WebPage::ShowNotice("This run code is damaged: it is far longer than any run's code.");
    return;
  }
  rest.resize(static_cast<size_t>(need) - 1);
  if (rest.find("watch=") == std::string::npos) return;
  sky::RunRecord record;
  std::string why;
  if (!sky::DecodeRunCode(sky::CodeInLink(rest), record, why)) {
    sky::WebPage::ShowNotice(why);
    return;
  }
  engine.Use<sky::RunPlayback>().Watch(engine, record);
}

void Frame(void*) {
  if (game->shown) game->app->mixer().OpenDevice();
  if (!game->app->Step(*game->engine, game->ads.get())) {
    emscripten_cancel_main_loop();
    game->prefs->Flush();
    return;
  }
  if (!game->shown && game->engine->time().frameCount() > 0) {
    game->shown = true;
    sky::WebPage::FirstFrameShown();
  }
  // The player hears once that progress is not being kept; again only after it recovered.
  if (game->prefs->failing() != game->saveTrouble) {
    game->saveTrouble = game->prefs->failing();
    if (game->saveTrouble)
      sky::WebPage::ShowNotice("Skyhop cannot save in this browser right now (storage is blocked or full): "
                               "progress lasts until the page is closed.");
  }
  if (game->engine->waitingForContent() != game->waiting) {
    game->waiting = game->engine->waitingForContent();
    sky::WebPage::SetWaitingForContent(game->waiting);
  }
  if (game->engine->screen().keepAwake() != game->keepAwake) {
    game->keepAwake = game->engine->screen().keepAwake();
    sky::WebPage::SetKeepAwake(game->keepAwake);
  }
}

// A cancelled touch (a notification, an app switch) must not count as a lift, or a held
// charge would jump when the player comes back.
EM_BOOL TouchCancelled(int, const EmscriptenTouchEvent* event, void*) {
  if (!game || !game->app || !game->engine) return EM_FALSE;
  for (int i = 0; i < event->numTouches; ++i)
    if (event->touches[i].isChanged) game->app->CancelFinger(event->touches[i].identifier, *game->engine);
  return EM_FALSE;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "skyhop: %s\n", message.c_str());
  sky::WebPage::ShowFatal(message);
  return 1;
}

}  // namespace

// The page's test hook: the state as JSON text (window.skyhopDump() parses it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyhop_dump() {
  static std::string text;
  if (!game || !game->engine) return "null";
  text = sky::WebDump::Take(*game->engine, game->prefs->Entries(), game->logTail)
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

// For the page's Back button and update offer: where the player is, cheaply.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyhop_scene() {
  return game && game->engine ? game->engine->activeSceneName().c_str() : "";
}
// For the browser tests: sounds the mixer plays now (a silent one never reaches it).
extern "C" EMSCRIPTEN_KEEPALIVE int skyhop_voices() { return game && game->app ? game->app->mixer().activeVoices() : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int skyhop_advert_showing() { return game && game->ads && game->ads->showing(); }

// The page's second download: it asks for room of its size, copies the bytes in, then hands
// them over. 1 once the content is complete, 0 when the download was damaged (the page fetches
// it again).
extern "C" EMSCRIPTEN_KEEPALIVE char* skyhop_content_buffer(int size) {
  if (!game || size <= 0) return nullptr;
  game->later.assign(static_cast<size_t>(size), '\0');
  return game->later.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE int skyhop_content_arrived() {
  if (!game || !game->content || !game->engine) return 0;
  std::vector<std::string> problems;
  const bool read = game->content->Receive(std::string_view(game->later.data(), game->later.size()), problems);
  std::vector<char>().swap(game->later);
  for (const std::string& p : problems) game->log.Problem("The rest of the content: " + p);
  if (!read) return 0;
  if (auto* audio = game->engine->FindSystem<sky::AudioSystem>()) audio->ContentArrived();
  sky::WebPage::MarkStartStep("content-complete");
  return 1;
}

// The page is being hidden or closed: what is not yet saved is saved now, as a desktop
// program saves when it quits.
extern "C" EMSCRIPTEN_KEEPALIVE void skyhop_flush() {
  if (game && game->prefs) game->prefs->Flush();
}

// The page is being put away (it may come back from the browser's page cache): what is held
// is called off, as when the window loses focus.
extern "C" EMSCRIPTEN_KEEPALIVE void skyhop_page_hidden() {
  if (game && game->app && game->engine) game->app->CallOffPresses(*game->engine);
}

int main() {
  using namespace sky;
  game = new WebGame;
  game->logTail.Attach(game->log);
  try {
    game->content = ContentLibrary::Load(kContentFolder);
  } catch (const ContentError& e) {
    return Fail(std::string("The game's content did not load:\n") + e.what());
  } catch (const std::bad_alloc&) {
    return Fail("The game's content did not load: out of memory");
  }
  WebPage::MarkStartStep("content-loaded");

  game->prefs = std::make_unique<WebPrefStore>(game->log);
  WebPrefStore::RequestPersistence();
  game->random = std::make_unique<Random>(static_cast<uint64_t>(game->clock.NowTicks()));
  game->ads = std::make_unique<HouseAdService>();

  // Touches arrive as finger events; made-up mouse clicks from them would be second presses.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(std::string("Cannot start: ") + SDL_GetError());
  SdlAppConfig config;
  config.soundLater = true;  // opened once the first frame is up
  game->app = std::make_unique<SdlApp>(config, *game->content, game->log);
  std::string error;
  if (!game->app->Open(error)) return Fail(error);
  WebPage::MarkStartStep("window-open");

  BootConfig boot;
  boot.services = {game->content.get(), game->prefs.get(), &game->clock, game->ads.get(), &game->log,
                   game->random.get()};
  boot.houseAds = game->ads.get();
  boot.mixer = &game->app->mixer();
  game->engine = EngineBoot::Start(boot, error);
  if (!game->engine) return Fail("The game's content is incomplete: " + error + ".");
  WebPage::MarkStartStep("engine-started");
  WatchSharedLink(*game->engine);
  // Seen on the window before SDL's own handler on the canvas turns it into a lift.
  emscripten_set_touchcancel_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, 1, &TouchCancelled);

  // 0 frames a second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, false);
  return 0;
}

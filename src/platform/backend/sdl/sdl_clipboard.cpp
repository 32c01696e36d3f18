#include "platform/backend/sdl/sdl_clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page may refuse the clipboard (no focus, no permission): the link is still shown by
// the game, so a refusal only costs the shortcut.
EM_JS(void, skyhop_clipboard_put, (const char* text), {
  var t = UTF8ToString(text);
  globalThis.skyhopClipboard = t;
  try {
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(t).catch(function() {});
  } catch (e) {}
});
// One way out for the texts the page gives: 0 the clipboard as the game last set it, 1 the
// page's address, 2 the player's answer to `arg`. The byte length plus terminator (copied into
// `buf` when it fits); -1 when there is nothing (a prompt called off).
EM_JS(int, skyhop_page_text, (int kind, const char* arg, char* buf, int cap), {
  var t;
  if (kind == 0) t = globalThis.skyhopClipboard || "";
  else if (kind == 1) t = location.origin + location.pathname;
  else t = window.prompt(UTF8ToString(arg), "");
  if (t === null) return -1;
  var need = lengthBytesUTF8(t) + 1;
  if (need <= cap) stringToUTF8(t, buf, cap);
  return need;
});
EM_JS(int, skyhop_share, (const char* title, const char* link), {
  if (!navigator.share) return 0;
  try {
    navigator.share({title: UTF8ToString(title), url: UTF8ToString(link)}).catch(function() {});
    return 1;
  } catch (e) {
    return 0;
  }
});
#endif

namespace sky {

namespace {
#ifdef __EMSCRIPTEN__
// A prompt's answer can change between two calls, so it is asked once into a buffer that
// holds any sensible code; a longer answer is refused rather than asked again.
std::optional<std::string> PageText(int kind, const std::string& arg) {
  std::string buf(64 * 1024, '\0');
  const int need = skyhop_page_text(kind, arg.c_str(), buf.data(), static_cast<int>(buf.size()));
  if (need < 0) return std::nullopt;
  if (static_cast<size_t>(need) > buf.size()) return std::string();
  buf.resize(static_cast<size_t>(need) - 1);
  return buf;
}
#endif
}  // namespace

bool SdlClipboard::Put(const std::string& text) {
#ifdef __EMSCRIPTEN__
  skyhop_clipboard_put(text.c_str());
  return true;
#else
  return SDL_SetClipboardText(text.c_str()) == 0;
#endif
}

std::string SdlClipboard::Get() {
#ifdef __EMSCRIPTEN__
  return PageText(0, {}).value_or(std::string());
#else
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
#endif
}

bool SdlClipboard::Share(const std::string& title, const std::string& link) {
#ifdef __EMSCRIPTEN__
  return skyhop_share(title.c_str(), link.c_str()) != 0;
#else
  (void)title;
  (void)link;
  return false;
#endif
}

std::string SdlClipboard::PageAddress() {
#ifdef __EMSCRIPTEN__
  return PageText(1, {}).value_or(std::string());
#else
  return {};
#endif
}

std::optional<std::string> SdlClipboard::Ask(const std::string& question) {
#ifdef __EMSCRIPTEN__
  return PageText(2, question);
#else
  (void)question;
  return std::nullopt;
#endif
}

}  // namespace sky

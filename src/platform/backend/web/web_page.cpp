/*
 * Passes the game's messages to the page through one JavaScript bridge, each as a hook name and a
 * text.
 */
#include "platform/backend/web/web_page.h"

#include <emscripten.h>

// The hook is looked up at each call, so a page may define it late, but earlier messages are
// dropped, not queued.
EM_JS(void, skyhop_page_call, (const char* hook, const char* text), {
  var page = globalThis.skyhopPage;
  var name = UTF8ToString(hook);
  if (page && typeof page[name] === 'function') page[name](UTF8ToString(text));
});

namespace sky {

void WebPage::FirstFrameShown() { skyhop_page_call("firstFrame", ""); }
void WebPage::ShowFatal(const std::string& message) { skyhop_page_call("fatal", message.c_str()); }
void WebPage::ShowNotice(const std::string& message) { skyhop_page_call("notice", message.c_str()); }
void WebPage::SetKeepAwake(bool on) { skyhop_page_call("keepAwake", on ? "on" : ""); }
void WebPage::SetWaitingForContent(bool on) { skyhop_page_call("waiting", on ? "on" : ""); }
void WebPage::MarkStartStep(const std::string& step) { skyhop_page_call("mark", step.c_str()); }

}  // namespace sky

#ifdef __EMSCRIPTEN__

#include "platform/backend/web/web_pref_store.h"

#include <emscripten.h>

#include <vector>

#include "platform/services/pref_blob.h"

namespace {

// Status codes shared with the JavaScript below.
constexpr int kAbsent = -1;
constexpr int kBlocked = -2;
constexpr int kStored = 0;
constexpr int kFull = 1;

}  // namespace

// The byte length of the stored text plus its terminator (copied into `buf` when it fits),
// kAbsent when nothing is stored under `key`, kBlocked when the page may not read storage.
EM_JS(int, skyhop_storage_get, (const char* key, char* buf, int cap), {
  var text;
  try {
    text = globalThis.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -2;
  }
  if (text === null) return -1;
  var need = lengthBytesUTF8(text) + 1;
  if (need <= cap) stringToUTF8(text, buf, cap);
  return need;
});

// kStored once the browser holds the value; kFull when over quota; kBlocked otherwise.
// The page (web/index.html) may hold the writes back while another tab owns the saves, and
// mirrors each one where a browser that dies right after cannot lose it.
EM_JS(int, skyhop_storage_set, (const char* key, const char* value), {
  var page = globalThis.skyhopSaves;
  if (page && !page.writable()) return 0;
  try {
    var k = UTF8ToString(key), v = UTF8ToString(value);
    globalThis.localStorage.setItem(k, v);
    if (page) page.wrote(k, v);
    return 0;
  } catch (e) {
    var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
    return full ? 1 : -2;
  }
});

EM_JS(void, skyhop_storage_persist, (), {
  try {
    if (!globalThis.navigator || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function(granted) {
      console.log(granted ? 'Skyhop: storage is persistent' : 'Skyhop: storage may be cleared under pressure');
    }, function() {});
  } catch (e) {
  }
});

namespace sky {

namespace {

// kAbsent, kBlocked, or kStored with the text in `out`.
int ReadStorage(const std::string& key, std::string& out) {
  std::vector<char> buf(4096);
  for (int attempt = 0; attempt < 3; ++attempt) {
    int need = skyhop_storage_get(key.c_str(), buf.data(), static_cast<int>(buf.size()));
    if (need < 0) return need;
    if (static_cast<size_t>(need) <= buf.size()) {
      out.assign(buf.data(), static_cast<size_t>(need) - 1);
      return kStored;
    }
    buf.resize(static_cast<size_t>(need));
  }
  return kBlocked;  // the value kept growing under us: treat as unreadable
}

}  // namespace

WebPrefStore::WebPrefStore(Log& log, std::string storageKey) : PrefStore(&log), log_(log), storageKey_(std::move(storageKey)) { Load(); }

void WebPrefStore::RequestPersistence() { skyhop_storage_persist(); }

void WebPrefStore::Load() {
  std::string text;
  int status = ReadStorage(storageKey_, text);
  if (status == kAbsent) return;
  if (status == kBlocked) {
    readable_ = false;
    failing_ = true;
    log_.Problem("Browser storage is blocked: progress is kept for this session only");
    return;
  }
  std::string error;
  if (!PrefBlob::Decode(text, values(), error)) {
    damagedText_ = std::move(text);
    log_.Problem(error + "; the damaged copy is kept aside and " + std::to_string(Entries().size()) + " readable values are used");
    if (!SetAsideDamaged()) log_.Problem("The damaged saved progress could not be kept aside yet; it will not be overwritten");
  }
}

bool WebPrefStore::Reload() {
  // Storage that could not be read at start may hold progress from earlier visits: it is
  // read now and this session's writes go on top, so none of it is lost by the next write.
  std::string text;
  int status = ReadStorage(storageKey_, text);
  if (status == kBlocked) return false;
  readable_ = true;
  if (status == kAbsent) return true;
  Values stored;
  std::string error;
  if (!PrefBlob::Decode(text, stored, error)) {
    damagedText_ = std::move(text);
    log_.Problem(error + "; the damaged copy is kept aside");
  }
  for (auto& [key, value] : stored) values().emplace(key, std::move(value));
  MarkChanged();
  return true;
}

bool WebPrefStore::SetAsideDamaged() {
  if (damagedText_.empty()) return true;
  bool kept = false;
  for (int n = 1; n <= 1000 && !kept; ++n) {
    std::string name = storageKey_ + ".damaged-" + std::to_string(n);
    std::string existing;
    int status = ReadStorage(name, existing);
    if (status == kBlocked) return false;
    if (status == kStored) {
      kept = existing == damagedText_;  // already kept by an earlier visit
      continue;
    }
    if (skyhop_storage_set(name.c_str(), damagedText_.c_str()) != kStored) return false;
    log_.Problem("Damaged saved progress kept as " + name);
    kept = true;
  }
  if (!kept) return false;
  damagedText_.clear();
  // What is stored now is damaged; the next flush must replace it even without new writes.
  MarkChanged();
  return true;
}

void WebPrefStore::NoteFailure(const std::string& what) {
  if (!failing_) log_.Problem(what + "; progress is kept in memory until the browser lets it be saved");
  failing_ = true;
}

bool WebPrefStore::Persist(const Values& values, bool changed) {
  if (!changed && !failing_) return true;
  if (!readable_ && !Reload()) {
    NoteFailure("Browser storage is blocked: cannot save progress");
    return false;
  }
  if (!SetAsideDamaged()) {
    NoteFailure("Cannot keep the damaged saved progress aside, so it is not overwritten");
    return false;
  }
  std::string blob = PrefBlob::Encode(values);
  int status = skyhop_storage_set(storageKey_.c_str(), blob.c_str());
  if (status != kStored) {
    NoteFailure(status == kFull ? "Browser storage is full: cannot save progress" : "Browser storage is blocked: cannot save progress");
    return false;
  }
  if (failing_) log_.Problem("Progress is saved to browser storage again");
  failing_ = false;
  return true;
}

}  // namespace sky

#endif  // __EMSCRIPTEN__

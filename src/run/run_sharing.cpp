/*
 * Polls the run's state each frame to decide which button shows, and turns presses into a shared
 * code, a race or a watched run. OnFrame compares the wanted visibility with shareShown_ and
 * raceShown_ and touches the scene only when they differ. Codes go out through RunRecorder and
 * EncodeRunCode, and come in through DecodeRunCode to RunPlayback. Results meant for the player
 * pass through Say, which also logs them.
 */
#include "run/run_sharing.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/log.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "run/game_manager.h"
#include "run/run_code.h"
#include "run/run_playback.h"
#include "run/run_recorder.h"

namespace sky {

namespace {

const Registration<RunSharing> kRunSharingRegistration("RunSharing");

// Daily runs are the ones meant for sharing: everyone has the same course that day.
bool Shareable(const RunRecord& r) { return r.daily(); }

// A missing object is skipped, and SetActive is called only on a real change, so this can run each
// frame.
void Show(const Ref<Object>& o, bool on) {
  if (Object* obj = o.Get(); obj && obj->activeSelf() != on) obj->SetActive(on);
}

}  // namespace

// With no address the bare code is the text; otherwise the code follows "#watch=", the form a
// pasted link has when WatchFromClipboard reads it.
std::string RunSharing::ShareText(const std::string& pageAddress, const std::string& code) {
  return pageAddress.empty() ? code : pageAddress + "#watch=" + code;
}

void RunSharing::OnCreate() {
  // The neighbour's own place must be kept before PlaceBeside first moves it, or there would be
  // nothing to put back.
  if (UiRect* r = besideButton.Get() ? besideButton->GetComponent<UiRect>() : nullptr) {
    besideHome_ = r->position;
    besideHomeSize_ = r->size;
  }
  Show(shareButton, false);
  Show(raceButton, false);
  if (Text* t = note.Get()) t->text.clear();
}

void RunSharing::OnFrame() {
  const bool watching = RunPlayback::Watching(engine());
  // A watched run gets the button whatever its day, since there it starts a race; the player's own
  // run needs to be a daily one.
  const bool share = GameManager::gameOver && (watching || Shareable(RunRecorder::record));
  if (share != shareShown_) {
    shareShown_ = share;
    Show(shareButton, share);
    PlaceBeside(share);
    if (Text* t = shareLabel.Get()) t->text = watching ? "Race this run" : "Share";
  }
  // Repeated each frame, not just on a change, so an object that other code switches on during the
  // watch goes off again.
  if (watching)
    for (const Ref<Object>& o : hiddenWhileWatching) Show(o, false);
  const bool race = watching && !GameManager::gameOver;
  if (race != raceShown_) {
    raceShown_ = race;
    Show(raceButton, race);
  }
}

void RunSharing::PlaceBeside(bool sharing) {
  UiRect* beside = besideButton.Get() ? besideButton->GetComponent<UiRect>() : nullptr;
  const UiRect* share = shareButton.Get() ? shareButton->GetComponent<UiRect>() : nullptr;
  if (!beside) return;
  if (sharing && share) {
    // The mirror is about x = 0: a share button at (120, -40) sends its neighbour to (-120, -40).
    beside->position = {-share->position.x, share->position.y};
    beside->size = share->size;
  } else {
    beside->position = besideHome_;
    beside->size = besideHomeSize_;
  }
}

void RunSharing::ShareOrRace() {
  if (RunPlayback::Watching(engine())) RaceThisRun();
  else Share();
}

void RunSharing::Share() {
  Clipboard& clipboard = engine().Use<Clipboard>();
  const std::string code = EncodeRunCode(RunRecorder::Current(engine()));
  const std::string address = clipboard.PageAddress();
  const std::string text = ShareText(address, code);
  // The text is put on the clipboard before the share sheet is tried, so a declined sheet still
  // leaves the outcome of the copy to report.
  const bool copied = clipboard.Put(text);
  if (!address.empty() && clipboard.Share("A Skyhop run", text)) Say("Link copied: send it to a friend");
  else Say(copied ? (address.empty() ? "Run code copied" : "Link copied: send it to a friend")
                  : "The clipboard is not available here");
}

void RunSharing::RaceThisRun() {
  const RunPlayback* playback = engine().FindSystem<RunPlayback>();
  if (!playback || !playback->watching()) return;
  // A copy, because Race is called on the same playback that owns the record.
  const RunRecord raced = playback->record();
  engine().Use<RunPlayback>().Race(engine(), raced);
}

void RunSharing::WatchFromClipboard() {
  Clipboard& clipboard = engine().Use<Clipboard>();
  std::string text;
  // An answer from the paste field wins. Without one, the clipboard is read directly only if there
  // is no backend or no page address; an empty text then fails to decode and gets its own hint
  // below.
  if (std::optional<std::string> asked = clipboard.Ask("Paste a Skyhop run code or link:")) text = *asked;
  else if (!clipboard.hasBackend() || clipboard.PageAddress().empty()) text = clipboard.Get();
  else return;  // the player called the field off
  RunRecord record;
  std::string why;
  if (!DecodeRunCode(CodeInLink(text), record, why)) {
    Say(text.empty() ? "Copy a run code first, then press Watch a run" : why);
    return;
  }
  // Clears an earlier refusal from the note before the watch begins.
  Say("");
  engine().Use<RunPlayback>().Watch(engine(), record);
}

void RunSharing::Say(const std::string& text) {
  if (Text* t = note.Get()) t->text = text;
  engine().log().Write(text.empty() ? "run sharing: ready" : "run sharing: " + text);
}

}  // namespace sky

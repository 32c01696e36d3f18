/*
 * Lays the input out as a preference file, a backup or both, opens a FilePrefStore on it and
 * checks reading, saving and reopening. The values found at loading, plus two awkward ones added
 * later, form the expected contents of the second store. Captured log lines serve as the sign of
 * trouble, so each is looked at before later steps can add more. At the end the folder is searched
 * for the original bytes.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "platform/services/file_pref_store.h"
#include "platform/services/log.h"
#include "platform/services/pref_file_format.h"

namespace sky::fuzz {

namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> contents;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list. Names are not kept, so a file may be
  // renamed as long as its bytes survive.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    std::ifstream in(e.path(), std::ios::binary);
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return contents;
}

bool Holds(const std::vector<std::string>& contents, std::string_view bytes) {
  for (const auto& c : contents)
    if (c == bytes) return true;
  return false;
}

std::string FirstLine(const Log& log) { return log.captured().empty() ? std::string() : log.captured().front(); }

}  // namespace

std::string FeedStoreFile(const uint8_t* data, size_t size) {
  const std::string folder = ScratchRoot() + "/store";
  std::error_code ec;
  // Files left by the previous input could otherwise be loaded as a backup or be mistaken for
  // preserved bytes.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const std::string path = folder + "/prefs.txt";

  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view main = input, backup;
  bool hasBackup = false;
  constexpr std::string_view kMarker = "#backup\n";
  // A marker at the very start has no newline before it, so the search below would miss it.
  if (input.substr(0, kMarker.size()) == kMarker) {
    main = {};
    backup = input.substr(kMarker.size());
    hasBackup = true;
  } else if (size_t at = input.find("\n#backup\n"); at != std::string_view::npos) {
    // The newline before the marker stays with the main part: "a\n#backup\nb" gives "a\n" and "b".
    // Only the first marker splits; later ones belong to the backup.
    main = input.substr(0, at + 1);
    backup = input.substr(at + 1 + kMarker.size());
    hasBackup = true;
  }
  // An empty input without a marker still makes a main file, one of zero bytes.
  const bool hasMain = !(hasBackup && main.empty());
  if (hasMain) WriteFile(path, main);
  if (hasBackup) WriteFile(path + ".bak", backup);

  // The format on its own: what decodes is written again and reads back the same.
  PrefStore::Values decoded, reread;
  std::string why;
  if (PrefFileFormat::Decode(main, decoded, why) &&
      (!PrefFileFormat::Decode(PrefFileFormat::Encode(decoded), reread, why) || reread != decoded))
    return "the values of a good file do not survive being written again";

  Log log;
  log.SetSink({});
  log.SetCapture(true);
  auto store = std::make_unique<FilePrefStore>(path, log);
  // Silence while opening is taken to mean that the main file was good; a fallback to the backup
  // is expected to be logged.
  const bool mainLoaded = hasMain && log.captured().empty();
  std::map<std::string, PrefStore::Value> expected = store->Entries();
  for (const auto& [key, value] : expected) {
    if (!store->Has(key)) return "a loaded key reads as absent";
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      // The default differs from the stored value in its lowest bit, so a default returned by
      // mistake always shows: for a stored 6 it is 7.
      if (store->ReadInt(key, *i ^ 1) != *i || !store->ReadText(key).empty()) return "an integer reads back wrong";
    } else if (store->ReadText(key) != std::get<std::string>(value) || store->ReadInt(key, 7) != 7) {
      return "a text reads back wrong";
    }
  }

  // Whatever was found, the store must be able to save afresh and read its own file back.
  const std::string oddKey("fuzz \n\\x\0key", 12);
  // The smallest 32-bit integer, written as a difference because 2147483648 itself does not fit an
  // int.
  store->WriteInt(oddKey, -2147483647 - 1);
  store->WriteText("fuzz text", std::string("\0\xff\\ end", 7));
  // Assigned the same way as in the store, so an input that already holds these keys has them
  // replaced on both sides.
  expected[oddKey] = -2147483647 - 1;
  expected["fuzz text"] = std::string("\0\xff\\ end", 7);
  // Drops what loading logged, so that FirstLine reports the failed save and not an older message.
  log.TakeCaptured();
  if (!store->Flush()) return "a save into a healthy folder failed: " + FirstLine(log);
  // The first store is gone before the second opens the same file, so the values compared come
  // from disk.
  store.reset();

  Log again;
  again.SetSink({});
  again.SetCapture(true);
  FilePrefStore reopened(path, again);
  if (!again.captured().empty()) return "the file just saved does not load: " + FirstLine(again);
  if (reopened.Entries() != expected) return "the saved values differ from the ones that were in memory";

  // Nothing found on disk is thrown away: a good main file becomes the backup, anything
  // unusable is set aside, and a backup is only replaced once a good main file was loaded.
  const std::vector<std::string> contents = FolderContents(folder);
  if (hasMain && !Holds(contents, main)) return "the bytes of the main file were lost";
  // After a good main file was loaded the backup may be replaced, so its bytes are required only
  // in the other case.
  if (hasBackup && !mainLoaded && !Holds(contents, backup)) return "the bytes of the backup were lost";
  return {};
}

}  // namespace sky::fuzz

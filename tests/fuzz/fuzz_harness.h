// What the fuzz targets feed their input to. The same functions replay the saved corpus and
// every input that once failed, as ordinary tests.
//
// Each returns an empty string when the input was handled safely, or what went wrong: a
// broken promise of the code under test (a crash shows itself without help).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sky::fuzz {

// Bytes as the saved-progress file, loaded by FilePrefStore. A line "#backup" splits the
// input into the main file and its backup copy; an empty main part then means no main file.
std::string FeedStoreFile(const uint8_t* data, size_t size);

// Bytes as the web store's saved text, read by PrefBlob::Decode; what it reads must be
// written and read back exactly.
std::string FeedStoreBlob(const uint8_t* data, size_t size);

// Bytes as a scene file of a small content folder, loaded by ContentLibrary; a first line
// "@template", "@resource", "@base", "@animation" or "@index" (the scene list) puts them into
// that kind of file instead. Content that loads is also played for a few frames when it uses
// engine components only.
std::string FeedContentFile(const uint8_t* data, size_t size);

// Bytes as a scenario script run line by line over the core test content. Malformed lines
// are skipped; lines asking for more than kMaxFramesPerLine frames are not run.
inline constexpr long kMaxFramesPerLine = 1000;
inline constexpr long kMaxFramesPerInput = 5000;
std::string FeedScenarioScript(const uint8_t* data, size_t size);

// Bytes as a PNG picture (PictureFile, then edge bleeding), a TrueType font (FontFile's check,
// then what the UI font asks of stb_truetype when the check passes) and a WAV sound (AudioClip).
std::string FeedPicture(const uint8_t* data, size_t size);
std::string FeedFont(const uint8_t* data, size_t size);
std::string FeedWav(const uint8_t* data, size_t size);
// Bytes as the web page's second download (ContentPack): refused with a reason and no files,
// or files whose paths stay inside the content folder and whose bytes lie in the input.
std::string FeedContentPack(const uint8_t* data, size_t size);
// A shared run's code: refused with a reason and nothing changed, or read whole.
std::string FeedRunCode(const uint8_t* data, size_t size);

// A folder for scratch files, created once: $SKYHOP_FUZZ_SCRATCH, else under /dev/shm when it
// exists (no disk traffic), else the system's temporary folder.
const std::string& ScratchRoot();

}  // namespace sky::fuzz

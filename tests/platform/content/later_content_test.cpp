// Content that arrives after start-up (the web page's second download): the pack it travels
// in, the library that knows it before it is there, and the engine and sounds that wait for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_library.h"
#include "platform/content/content_pack.h"
#include "platform/audio/scratch_content.h"
#include "platform/audio/wav_bytes.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// A pack as the web build writes it, with `header` in place of the real one when given.
std::string Pack(const Files& files, const std::string& header = "") {
  // The layout is the eight characters SKYPACK1, the header's length in four bytes, the header as
  // JSON, and then the bytes of the files end to end in the order listed. There are no offsets: a
  // reader finds a file by adding up the sizes before it.
  std::string h = header;
  if (h.empty()) {
    h = R"({"files":[)";
    // A file of five bytes at assets/a.wav becomes {"path":"assets/a.wav","size":5}. Paths are not
    // escaped for JSON, so a test that wants one backslash in a path has to pass two.
    for (size_t i = 0; i < files.size(); ++i)
      h += (i ? "," : "") + std::string(R"({"path":")") + files[i].first + R"(","size":)" +
           std::to_string(files[i].second.size()) + "}";
    h += "]}";
  }
  std::string out = "SKYPACK1";
  PutU32(out, static_cast<uint32_t>(h.size()));
  out += h;
  for (const auto& [path, bytes] : files) out += bytes;
  return out;
}

// Works on its own copy, which must not be empty.
std::string WithoutLastByte(std::string pack) {
  pack.pop_back();
  return pack;
}

TEST(ContentPack, ReadsItsFilesInOrder) {
  std::vector<ContentPack::File> files;
  std::string error;
  // The middle file is empty on purpose: a size of 0 is allowed, and the next file then starts at
  // the same place, 5 bytes in. The pack has a name so that it outlives the views.
  const std::string pack = Pack({{"assets/a.wav", "first"}, {"assets/b/c.png", ""}, {"assets/d.png", "xyz"}});
  ASSERT_TRUE(ContentPack::Read(pack, files, error)) << error;  // the files' bytes are views into it
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].path, "assets/a.wav");
  EXPECT_EQ(files[0].bytes, "first");
  EXPECT_EQ(files[1].path, "assets/b/c.png");
  EXPECT_EQ(files[1].bytes, "");
  EXPECT_EQ(files[2].bytes, "xyz");
}

TEST(ContentPack, RefusesEveryKindOfDamage) {
  const std::string good = Pack({{"assets/a.wav", "12345"}});
  struct Case {
    const char* what;
    std::string pack;
    const char* expect;
  };
  // The length 14 in the third case keeps the zero bytes, at which a plain C string would end: 8
  // of the mark, 4 of the length and 2 of the header. That length is far beyond the two bytes
  // left. The last two cases start with a good file, to show that it is not handed out when a
  // later one is refused.
  const Case cases[] = {
      {"empty", "", "not a content pack"},
      {"another format", "PK\x03\x04 and more bytes", "not a content pack"},
      {"header past the end", std::string("SKYPACK1\xff\xff\x00\x00{}", 14), "past its end"},
      {"header not JSON", Pack({}, "{files"), "not a list of files"},
      {"no file list", Pack({}, R"({"names":[]})"), "not a list of files"},
      {"a file without a size", Pack({}, R"({"files":[{"path":"assets/a.wav"}]})"), "no path or size"},
      {"a negative size", Pack({}, R"({"files":[{"path":"assets/a.wav","size":-1}]})"), "no path or size"},
      {"cut short", good.substr(0, good.size() - 1), "ends inside assets/a.wav"},
      {"bytes beyond its list", good + "extra", "more than its header lists"},
      {"a path up and out", Pack({{"assets/../../etc/x", "1"}}), "outside the content"},
      {"an absolute path", Pack({{"/etc/x", "1"}}), "outside the content"},
      {"an empty part", Pack({{"assets//x.png", "1"}}), "outside the content"},
      {"a backslash", Pack({{"assets\\\\x.png", "1"}}), "outside the content"},
      {"a good file, then one outside", Pack({{"assets/a.png", "1"}, {"../x.png", "2"}}), "outside the content"},
      {"a good file, then one cut short", WithoutLastByte(Pack({{"assets/a.png", "1"}, {"assets/b.png", "22"}})), "ends inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ContentPack::File> files;
    std::string error;
    EXPECT_FALSE(ContentPack::Read(c.pack, files, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // A refusal leaves no files behind, so a caller cannot act on the good part of a damaged pack.
    EXPECT_TRUE(files.empty());
  }
}

// A menu naming only what is there, a level naming a picture and music still to arrive.
class LaterContentTest : public EngineFixture {
 protected:
  // The files are written before Boot, which loads them. The picture "sky" and the sound "tune"
  // are only listed in later.json, while the logo is on disk.
  void SetUp() override {
    dir.Write("scenes/index.json",
              R"({"scenes": [{"name": "Menu", "file": "menu.json"}, {"name": "Level", "file": "level.json"}]})");
    // Music names the sound that is still to come, yet the menu must open without it; the test of
    // early music builds on this.
    dir.Write("scenes/menu.json", R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "tune", "loop": true, "playOnCreate": true}]},
      {"name": "Logo", "components": [{"type": "SpriteRenderer", "sprite": "logo"}]}]})");
    dir.Write("scenes/level.json", R"({"objects": [
      {"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sky"}]}]})");
    dir.Write("assets/pictures/logo.png", "not read by these tests");
    dir.Write("later.json", R"({"files": ["assets/pictures/far/sky.png", "assets/sounds/tune.wav"]})");
    Boot(dir.root());
  }
  std::string Arriving(const std::string& rel) const { return (std::filesystem::path(dir.root()) / rel).string(); }
  // Reads the bytes unchanged, in binary mode. A file that is not there gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ScratchContent dir;
  const std::string tune = Tone(1.0);
};

// An asset's name is its file name without folder or extension, so far/sky.png is "sky". Before
// the pack arrives the library already gives the path, and Waiting tells that the file is not
// there yet.
TEST_F(LaterContentTest, IsKnownFromTheStartAndWrittenInPlaceOnceReceived) {
  EXPECT_FALSE(content->complete());
  EXPECT_TRUE(content->HasAsset("png", "sky"));
  EXPECT_EQ(content->AssetPath("png", "sky"), Arriving("assets/pictures/far/sky.png"));
  EXPECT_TRUE(content->Waiting("png", "sky"));
  EXPECT_TRUE(content->Waiting("wav", "tune"));
  EXPECT_FALSE(content->Waiting("png", "logo")) << "a file already there waits for nothing";
  EXPECT_FALSE(content->Waiting("png", "tune")) << "kinds are told apart";

  std::vector<std::string> problems;
  ASSERT_TRUE(content->Receive(Pack({{"assets/pictures/far/sky.png", "sky bytes"}, {"assets/sounds/tune.wav", tune}}), problems));
  // The message is built only when the check fails, and then there is a first problem to show;
  // front() on an empty list would be undefined.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(content->complete());
  EXPECT_FALSE(content->Waiting("png", "sky"));
  EXPECT_EQ(Read(Arriving("assets/pictures/far/sky.png")), "sky bytes");
  EXPECT_EQ(Read(Arriving("assets/sounds/tune.wav")), tune);
}

TEST_F(LaterContentTest, ADamagedPackChangesNothingAndAShortOneLeavesMissingAssets) {
  std::vector<std::string> problems;
  // The mark is right, but the four characters after it, " dam", are read as a length far greater
  // than what is left, in either byte order. The same content can then receive a good pack, as the
  // next step does.
  EXPECT_FALSE(content->Receive("SKYPACK1 damaged", problems));
  EXPECT_FALSE(content->complete()) << "a damaged download is fetched again, so everything still waits";
  EXPECT_FALSE(std::filesystem::exists(Arriving("assets/sounds/tune.wav")));

  // A pack of the wrong build: what the content does not wait for is not written.
  problems.clear();
  // A well-formed pack is accepted even if its files are not the ones expected; what was wrong
  // with them goes into the list of problems. Those of the pack's own files come first, then the
  // files that did not arrive.
  ASSERT_TRUE(content->Receive(Pack({{"assets/sounds/tune.wav", tune}, {"assets/pictures/logo.png", "overwritten"}}), problems));
  // The missing picture no longer counts as on its way, so nothing waits for it forever.
  EXPECT_TRUE(content->complete()) << "nothing is left to wait for";
  EXPECT_EQ(Read(Arriving("assets/pictures/logo.png")), "not read by these tests");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("assets/pictures/logo.png: not a file the content waits for"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("assets/pictures/far/sky.png: did not arrive"), std::string::npos) << problems[1];
}

TEST(LaterContentListing, NamesOnlyNewAssetFiles) {
  struct Case {
    const char* what;
    const char* listing;
    const char* expect;
  };
  // "Climbing out" begins with assets/ and so gets past the check of the start of the path; a
  // later check refuses it with another message. The last case clashes with assets/logo.png
  // although its folder differs, because the folder is no part of an asset's name.
  const Case cases[] = {
      {"not a list", R"({"files": "assets/a.png"})", "expected {\"files\""},
      {"outside the assets", R"({"files": ["scenes/extra.json"]})", "not a path under assets/"},
      {"not a text", R"({"files": [7]})", "not a path under assets/"},
      {"climbing out", R"({"files": ["assets/../../x.png"]})", "not an asset's file"},
      {"a second asset of a name", R"({"files": ["assets/other/logo.png"]})", "a second asset named 'png/logo'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchContent dir;
    dir.Write("scenes/index.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})");
    dir.Write("scenes/menu.json", R"({"objects": []})");
    dir.Write("assets/logo.png", "");
    dir.Write("later.json", c.listing);
    // Stays empty if the listing is accepted, and then both searches below fail.
    std::string message;
    try {
      ContentLibrary::Load(dir.root());
    } catch (const ContentError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find("later.json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expect), std::string::npos) << message;
  }
}

TEST_F(LaterContentTest, AScreenAskedForWaitsForTheRestAndShowsOnceItIsIn) {
  ASSERT_TRUE(engine->LoadSceneNow("Menu")) << "the first screen needs nothing that is still to come";
  // LoadScene accepts the request and puts the change off, where LoadSceneNow above makes it at
  // once. The level waits because its sprite "sky" has not arrived.
  ASSERT_TRUE(engine->LoadScene("Level"));
  EXPECT_TRUE(engine->waitingForContent());
  Frames(30);
  EXPECT_EQ(engine->activeSceneName(), "Menu") << "the menu runs on meanwhile";
  EXPECT_TRUE(engine->Find("Logo"));

  std::vector<std::string> problems;
  ASSERT_TRUE(content->Receive(Pack({{"assets/pictures/far/sky.png", "sky"}, {"assets/sounds/tune.wav", tune}}), problems));
  // The waiting ends as soon as the pack is in, but the menu is still the active scene until the
  // frame below has run.
  EXPECT_FALSE(engine->waitingForContent()) << "the load happens at the end of the next frame";
  Frames(1);
  EXPECT_EQ(engine->activeSceneName(), "Level");
  EXPECT_FALSE(engine->waitingForContent());
}

TEST_F(LaterContentTest, MusicAskedForEarlyPlaysSilentThenStartsWhenItArrives) {
  ASSERT_TRUE(engine->LoadSceneNow("Menu"));
  AudioSystem& audio = engine->Use<AudioSystem>();
  AudioSource& music = *engine->Find("Music")->GetComponent<AudioSource>();
  music.SetVolume(0.5f);
  // Taking the plays also clears them, so the later take holds only the restart. The voice of this
  // first play is kept to check that it is the one stopped.
  auto early = audio.recorder().TakePlays();
  ASSERT_EQ(early.size(), 1u);
  EXPECT_TRUE(audio.library().IsStandIn(&audio.library().Get("tune")));
  EXPECT_EQ(audio.library().Get("tune").duration(), 0.0);
  Seconds(2);
  EXPECT_TRUE(music.isPlaying()) << "a looping stand-in plays on";
  // The whole log is searched for the sound's name, so a warning in any wording would be caught.
  EXPECT_TRUE(std::none_of(log.captured().begin(), log.captured().end(),
                           [](const std::string& l) { return l.find("tune") != std::string::npos; }))
      << "a sound on its way is not reported as missing";

  std::vector<std::string> problems;
  ASSERT_TRUE(content->Receive(Pack({{"assets/pictures/far/sky.png", "sky"}, {"assets/sounds/tune.wav", tune}}), problems));
  audio.ContentArrived();
  const AudioClip& real = audio.library().Get("tune");
  EXPECT_FALSE(audio.library().IsStandIn(&real));
  EXPECT_NEAR(real.duration(), 1.0, 1e-3);
  auto plays = audio.recorder().TakePlays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "tune");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f) << "the volume set meanwhile is kept";
  // The swap is a new play and a stop of the old voice, not a change to a running one. The source
  // must then hold the new voice, or its own Stop would miss the sound that is heard.
  EXPECT_EQ(audio.recorder().TakeStops(), std::vector<VoiceId>{early[0].voice});
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_EQ(audio.recorder().TakeStops(), std::vector<VoiceId>{plays[0].voice}) << "the source holds the new voice";
  audio.ContentArrived();
  EXPECT_TRUE(audio.recorder().TakePlays().empty()) << "a stopped sound stays stopped";
}

}  // namespace
}  // namespace sky::test

// Pictures decoded ahead on the worker are the same pixels the cache would decode itself, each
// handed over at most once, and asking in any order never waits for good.
#include "platform/render/picture_preloader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/content/content_library.h"
#include "support/engine_fixture.h"

namespace sky {
namespace {

TEST(PicturePreloader, HandsOverTheFirstScenesPicturesOnceAsTheyWouldDecode) {
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(test::RealContentDir());
  const SceneProto* menu = content->SceneAt(0);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> names = PicturePreloader::NamesIn(*menu, *content);
  ASSERT_FALSE(names.empty());
  for (const std::string& n : names) EXPECT_FALSE(content->AssetPath("png", n).empty()) << n;

  PicturePreloader preloaded;
  preloaded.Start(*content, names);
  // Asked for in the reverse order: the worker decodes in its own order and keeps only so much
  // ahead, so some are handed over and the rest left to the caller; none twice, none wrong.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    SCOPED_TRACE(*it);
    PictureFile::Pixels ahead, direct;
    std::string error;
    if (!preloaded.Take(*it, ahead, error)) {
      EXPECT_NE(*it, names.front()) << "the first picture is always decoded ahead";
      continue;
    }
    ASSERT_TRUE(ahead.rgba) << error;
    ASSERT_TRUE(PictureFile::Read(content->AssetPath("png", *it), direct, error)) << error;
    PictureFile::BleedEdges(direct);
    ASSERT_EQ(ahead.width, direct.width);
    ASSERT_EQ(ahead.height, direct.height);
    EXPECT_EQ(std::memcmp(ahead.rgba.get(), direct.rgba.get(), static_cast<size_t>(ahead.width) * ahead.height * 4), 0);
    EXPECT_FALSE(preloaded.Take(*it, ahead, error)) << "handed over twice";
  }
  PictureFile::Pixels none;
  std::string error;
  EXPECT_FALSE(preloaded.Take("no_such_picture", none, error));
}

TEST(PicturePreloader, AfterFinishingItHandsOverNothingAndNeverHangs) {
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(test::RealContentDir());
  const SceneProto* menu = content->SceneAt(0);
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> names = PicturePreloader::NamesIn(*menu, *content);
  ASSERT_GT(names.size(), 2u);
  PictureFile::Pixels px;
  std::string error;
  // Finished at each point a start can be at: before starting, amid decoding, and twice.
  {
    PicturePreloader preloaded;
    preloaded.Finish();
    preloaded.Start(*content, names);
    EXPECT_FALSE(preloaded.Take(names.front(), px, error)) << "started after finishing";
  }
  {
    PicturePreloader preloaded;
    preloaded.Start(*content, names);
    ASSERT_TRUE(preloaded.Take(names.front(), px, error)) << error;
    preloaded.Finish();
    for (size_t i = 1; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_FALSE(preloaded.Take(names[i], px, error));
    }
    preloaded.Finish();
  }
}

// A thread made ahead waits for its work: given it, it hands over as a thread made by Start
// does; never given any (a bot run), or finished first, it ends with the preloader.
TEST(PicturePreloader, AThreadMadeAheadWaitsForItsWork) {
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(test::RealContentDir());
  const std::vector<std::string> names = PicturePreloader::NamesIn(*content->SceneAt(0), *content);
  ASSERT_FALSE(names.empty());
  PictureFile::Pixels px;
  std::string error;
  {
    PicturePreloader preloaded;
    preloaded.Open();
    preloaded.Start(*content, names);
    preloaded.Start(*content, {names.back()});  // a second start changes nothing
    ASSERT_TRUE(preloaded.Take(names.front(), px, error)) << error;
    EXPECT_TRUE(px.rgba);
  }
  { PicturePreloader().Open(); }
  {
    PicturePreloader preloaded;
    preloaded.Open();
    preloaded.Finish();
    preloaded.Start(*content, names);
    EXPECT_FALSE(preloaded.Take(names.front(), px, error));
  }
}

TEST(PicturePreloader, NamesOnlyWhatActiveObjectsShow) {
  std::unique_ptr<ContentLibrary> content = ContentLibrary::Load(test::RealContentDir());
  auto object = [](bool active, std::vector<nlohmann::json> values, std::vector<ObjectProto> children = {}) {
    ObjectProto o;
    o.active = active;
    ComponentProto c;
    for (auto& v : values) c.fields.push_back(FieldSetting{nullptr, std::make_shared<const nlohmann::json>(std::move(v)), 0});
    o.components.push_back(std::move(c));
    o.children = std::move(children);
    return o;
  };
  SceneProto scene;
  // Names in texts, lists and nested objects; repeats once; texts that are no picture skipped;
  // a hidden object's names, its active children's included, skipped.
  scene.objects.push_back(object(true, {"coin", nlohmann::json::array({"chaser", "coin"}), "Play again"},
                                 {object(true, {nlohmann::json{{"look", "deadzone"}}})}));
  scene.objects.push_back(object(false, {"panel"}, {object(true, {"panel_dark"})}));
  scene.objects.push_back(object(true, {"logo"}, {object(false, {"chest_open"})}));
  EXPECT_EQ(PicturePreloader::NamesIn(scene, *content),
            (std::vector<std::string>{"coin", "chaser", "deadzone", "logo"}));
}

}  // namespace
}  // namespace sky

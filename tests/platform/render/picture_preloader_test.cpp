// Pictures decoded ahead on the worker are the same pixels the cache would decode itself, and
// each is handed over once; what was not asked for ahead is left to the caller.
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
  // Asked for in the reverse order: a picture not yet reached is waited for, not missed.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    SCOPED_TRACE(*it);
    PictureFile::Pixels ahead, direct;
    std::string error;
    ASSERT_TRUE(preloaded.Take(*it, ahead, error));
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

}  // namespace
}  // namespace sky

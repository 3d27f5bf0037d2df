#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "widgets/FreeImageIO.h"

namespace {

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

TEST(LoadImageThroughIO, ReadsAnImageFile) {
  TempDir dir;
  const std::string path = dir.File("grey.png");
  {
    FreeImagePtr image(FreeImage_Allocate(3, 2, 24));
    ASSERT_TRUE(image);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image.get(), path.c_str(), 0));
  }
  FreeImagePtr back = LoadImageThroughIO(W(path));
  ASSERT_TRUE(back);
  EXPECT_EQ(FreeImage_GetWidth(back.get()), 3u);
  EXPECT_EQ(FreeImage_GetHeight(back.get()), 2u);
}

// Nothing to load, and nothing waited on: a named pipe without a writer would block an
// open that waits for one.
TEST(LoadImageThroughIO, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  EXPECT_FALSE(LoadImageThroughIO(W(dir.File("missing.png"))));
  EXPECT_FALSE(LoadImageThroughIO(W(dir.str())));
  EXPECT_FALSE(LoadImageThroughIO(W(dir.Write("text.png", "not an image"))));
  const std::string pipe = dir.File("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(10);  // a loader that waits is killed, failing the test
  EXPECT_FALSE(LoadImageThroughIO(W(pipe)));
  alarm(0);
}

}  // namespace

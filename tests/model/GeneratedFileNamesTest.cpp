/*
 * Tests how names for generated thumbnail, mask and object files are derived from a fixture's
 * image name, and how the NameGenerated functions store them. The stem is the image name up to its
 * first dot, with _thumb.jpg, _mask.jpg or _object.obj appended. Each naming call clears the
 * matching source folder and leaves the other files alone.
 */
#include <gtest/gtest.h>

#include "model/GeneratedFileNames.h"

namespace {

TEST(GeneratedFileNames, NamedAfterTheImageUpToItsFirstDot) {
  struct Case {
    const char* image;
    const char* icon;
    const char* mask;
    const char* object;
  } cases[] = {
      {"lamp.front.exr", "lamp_thumb.jpg", "lamp_mask.jpg", "lamp_object.obj"},
      {"lamp.day.exr", "lamp_thumb.jpg", "lamp_mask.jpg", "lamp_object.obj"},
      {"panel", "panel_thumb.jpg", "panel_mask.jpg", "panel_object.obj"},
      {"", "_thumb.jpg", "_mask.jpg", "_object.obj"},
      {".hidden.png", "_thumb.jpg", "_mask.jpg", "_object.obj"},
      {".exr", "_thumb.jpg", "_mask.jpg", "_object.obj"},
      {"100%.exr", "100%_thumb.jpg", "100%_mask.jpg", "100%_object.obj"},
  };
  // "lamp.front.exr" and "lamp.day.exr" share the stem lamp; a leading dot gives an empty stem,
  // and '%' passes through unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    EXPECT_EQ(IconFileNameFor(c.image), c.icon);
    EXPECT_EQ(MaskFileNameFor(c.image), c.mask);
    EXPECT_EQ(ObjectFileNameFor(c.image), c.object);
  }
}

// A generated file must not be copied over from where a loaded one came from.
TEST(GeneratedFileNames, NamingForgetsTheSourceFolderAndTouchesNothingElse) {
  sIBLClass set;
  set.AddLight();
  sIBLLamp& fixture = *set.lights[0];
  fixture.imageFile = "lamp.exr";
  fixture.imageSourceFolder = "/photos";
  set.iconFile = "old.png";
  set.iconSourceFolder = "/icons";
  set.previewFile = "preview.jpg";
  set.previewSourceFolder = "/previews";
  fixture.maskFile = "old_mask.png";
  fixture.maskSourceFolder = "/masks";
  fixture.objectFile = "old.obj";
  fixture.objectSourceFolder = "/meshes";
  fixture.frameFile = "frame.obj";
  fixture.frameSourceFolder = "/frames";

  // The icon is stored on the set but named from the fixture's image.
  NameGeneratedIcon(set, fixture);
  EXPECT_EQ(set.iconFile, "lamp_thumb.jpg");
  EXPECT_EQ(set.iconSourceFolder, "");
  EXPECT_EQ(fixture.maskSourceFolder, "/masks");

  NameGeneratedMask(fixture);
  EXPECT_EQ(fixture.maskFile, "lamp_mask.jpg");
  EXPECT_EQ(fixture.maskSourceFolder, "");
  EXPECT_EQ(fixture.objectSourceFolder, "/meshes");

  NameGeneratedObject(fixture);
  EXPECT_EQ(fixture.objectFile, "lamp_object.obj");
  EXPECT_EQ(fixture.objectSourceFolder, "");

  // Image, preview and frame files are not generated by these calls, so their names and folders
  // stay as they were.
  EXPECT_EQ(fixture.imageFile, "lamp.exr");
  EXPECT_EQ(fixture.imageSourceFolder, "/photos");
  EXPECT_EQ(set.previewFile, "preview.jpg");
  EXPECT_EQ(set.previewSourceFolder, "/previews");
  EXPECT_EQ(fixture.frameFile, "frame.obj");
  EXPECT_EQ(fixture.frameSourceFolder, "/frames");
}

}  // namespace

/*
 * Tests ResetToNewDocument, which turns a loaded set and one of its fixtures into a new document.
 * Filled gives every field a value different from the reset one. One test checks the fields that
 * are reset. The other checks that the remaining fixture fields, the set's path, folder and
 * numbers, and the second light keep their values.
 */
#include <gtest/gtest.h>

#include "model/NewDocument.h"

namespace {

// A set whose every field differs from what New gives, so any field New forgets to
// reset, or resets when it must not, shows.
struct Filled {
  sIBLClass set;
  // The fixture handed to ResetToNewDocument; it is lights[0], owned by set.
  sIBLLamp* fixture = nullptr;

  Filled() {
    set.path = "/sets/a/a.ibl";
    set.folder = "/sets/a";
    // Every header text gets the same non-empty value, so any one left unreset shows.
    for (wxString* text : {&set.name, &set.author, &set.location, &set.comment, &set.link,
                           &set.iconFile, &set.iconSourceFolder, &set.previewFile,
                           &set.previewSourceFolder})
      *text = "header text";
    set.geoLat = 48.1;
    set.north = 12;
    set.lightMultiply = 2.5;
    set.version = 3.0;
    set.AddLight();
    set.AddLight();
    sIBLLamp& f = *set.lights[0];
    fixture = &f;
    for (wxString* text : {&f.name, &f.comment, &f.imageFile, &f.maskFile, &f.objectFile,
                           &f.frameFile, &f.imageSourceFolder, &f.maskSourceFolder,
                           &f.objectSourceFolder, &f.frameSourceFolder})
      *text = "fixture text";
    for (double& c : f.color) c = 0.25;
    for (double& c : f.frameColor) c = 0.5;
    f.multi = f.gamma = f.saturation = f.distance = 3;
    f.kelvin = 2700;
    f.u = f.v = f.w = 0.5;
    f.camKelvin = 6500;
    f.width = f.height = f.areaWidth = f.areaHeight = 4;
    f.scale = 2;
    f.shape = 1;
    f.type = 3;
    f.dmxBase = 100;
    f.dmxOffset = 5;
    f.dmxMultiply = 0.5;
    f.burnTime = 9;
    f.measureDistance = 2;
    // The fixture gets one channel with a spectrum and one whitepoint selected by wpSelect 0, so
    // the reset has lists to empty.
    f.AppendNewChannel().spectrumWavelengths = {500};
    f.whitepoints.push_back(std::make_unique<WPArray>());
    f.wpSelect = 0;
    // A named second light shows whether the reset touches lights other than the one passed.
    set.lights[1]->name = "second";
  }
};

TEST(ResetToNewDocument, GivesAnEmptyUnitFixtureAndEmptiesTheHeaderTexts) {
  Filled doc;
  ResetToNewDocument(doc.set, *doc.fixture);
  const sIBLLamp& f = *doc.fixture;

  for (const wxString* text : {&f.name, &f.comment, &f.imageFile, &f.maskFile, &f.objectFile,
                               &f.frameFile, &f.imageSourceFolder, &f.maskSourceFolder,
                               &f.objectSourceFolder, &f.frameSourceFolder})
    EXPECT_EQ(*text, "");
  for (double c : f.color) EXPECT_EQ(c, 1.0);
  for (double c : f.frameColor) EXPECT_EQ(c, 0.0);
  EXPECT_EQ(f.multi, 1.0);
  EXPECT_EQ(f.scale, 1.0);
  EXPECT_EQ(f.shape, 0);
  EXPECT_EQ(f.width, 1.0);
  EXPECT_EQ(f.height, 1.0);
  EXPECT_EQ(f.areaWidth, 1.0);
  EXPECT_EQ(f.areaHeight, 1.0);
  EXPECT_EQ(f.type, 0);
  EXPECT_EQ(f.dmxBase, 0);
  EXPECT_EQ(f.dmxOffset, 0);
  EXPECT_EQ(f.dmxMultiply, 1.0);
  // Whitepoints hold one level per channel: they go with the channels.
  EXPECT_TRUE(f.channels.empty());
  // wpSelect goes back to -1 along with the emptied whitepoint list.
  EXPECT_TRUE(f.whitepoints.empty());
  EXPECT_EQ(f.wpSelect, -1);

  // previewSourceFolder is not in this list; the other test shows it keeps its text.
  for (const wxString* text : {&doc.set.name, &doc.set.author, &doc.set.location,
                               &doc.set.comment, &doc.set.link, &doc.set.iconFile,
                               &doc.set.iconSourceFolder, &doc.set.previewFile})
    EXPECT_EQ(*text, "");
}

TEST(ResetToNewDocument, KeepsWhatNewDoesNotTouch) {
  Filled doc;
  ResetToNewDocument(doc.set, *doc.fixture);
  const sIBLLamp& f = *doc.fixture;

  // These fixture fields keep the values Filled gave them.
  EXPECT_EQ(f.gamma, 3);
  EXPECT_EQ(f.saturation, 3);
  EXPECT_EQ(f.distance, 3);
  EXPECT_EQ(f.kelvin, 2700);
  EXPECT_EQ(f.u, 0.5);
  EXPECT_EQ(f.v, 0.5);
  EXPECT_EQ(f.w, 0.5);
  EXPECT_EQ(f.camKelvin, 6500);
  EXPECT_EQ(f.burnTime, 9);
  EXPECT_EQ(f.measureDistance, 2);

  EXPECT_EQ(doc.set.previewSourceFolder, "header text");
  // The set's path and folder survive, as do its numbers and its second light.
  EXPECT_EQ(doc.set.path, "/sets/a/a.ibl");
  EXPECT_EQ(doc.set.folder, "/sets/a");
  EXPECT_EQ(doc.set.geoLat, 48.1);
  EXPECT_EQ(doc.set.north, 12);
  EXPECT_EQ(doc.set.lightMultiply, 2.5);
  EXPECT_EQ(doc.set.version, 3.0);
  ASSERT_EQ(doc.set.lights.size(), 2u);
  EXPECT_EQ(doc.set.lights[1]->name, "second");
}

}  // namespace

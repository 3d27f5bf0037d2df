#include "support/GuiTest.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/log.h>

#include "settings/Settings.h"
#include "support/TempDir.h"
#include "widgets/ApplyButton.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

struct Skin {
  const char* file;
  wxBitmap** global;
  int width;
  int height;
};

// Loading order, file names and the sizes the windows are laid out for.
const std::vector<Skin> kSkins = {
    {"popupbutton.png", &g_skinPopupButton, 15, 15},
    {"popupbutton_mo.png", &g_skinPopupButtonMo, 15, 15},
    {"filebutton.png", &g_skinFileButton, 15, 15},
    {"filebutton_mo.png", &g_skinFileButtonMo, 15, 15},
    {"cboxon.png", &g_skinCboxOn, 15, 15},
    {"cboxoff.png", &g_skinCboxOff, 15, 15},
    {"cboxneg.png", &g_skinCboxNeg, 15, 15},
    {"cboxpos.png", &g_skinCboxPos, 15, 15},
    {"lbuttonauto.png", &g_skinAutoLight, 15, 15},
    {"butok.png", &g_skinButOk, 36, 18},
    {"butok_mo.png", &g_skinButOkMo, 36, 18},
    {"butcancel.png", &g_skinButCancel, 36, 18},
    {"butcancel_mo.png", &g_skinButCancelMo, 36, 18},
    {"butimport_mo.png", &g_skinImportMo, 15, 15},
    {"apply_mo.png", &g_skinApplyMo, 15, 15},
    {"geobg.png", &g_skinGeoBg, 24, 16},
    {"setbutton.png", &g_skinSetButton, 15, 15},
    {"no1.png", &g_skinNo1, 15, 15},
    {"no1_mo.png", &g_skinNo1Mo, 15, 15},
    {"BWRIGHTThumb.png", &g_skinIconOverlay, 128, 128},
    {"but_autoarea_mo.png", &g_skinAutoAreaMo, 15, 15},
    {"but_autotexturesize_mo.png", &g_skinAutoTextureSizeMo, 15, 15},
    {"but_generateicon_mo.png", &g_skinGenerateIconMo, 15, 15},
    {"but_generateobject_mo.png", &g_skinGenerateObjectMo, 15, 15},
    {"but_generatemask_mo.png", &g_skinGenerateMaskMo, 15, 15},
    {"but_plus.png", &g_skinPlus, 15, 15},
    {"but_plus_mo.png", &g_skinPlusMo, 15, 15},
    {"but_minus.png", &g_skinMinus, 15, 15},
    {"but_minus_mo.png", &g_skinMinusMo, 15, 15},
    {"but_calibrate.png", &g_skinCalibrate, 15, 15},
    {"but_calibrate_mo.png", &g_skinCalibrateMo, 15, 15},
    {"map_sphere.png", &g_skinMapSphere, 16, 16},
    {"map_sphere_mo.png", &g_skinMapSphereMo, 16, 16},
    {"map_rect_mo.png", &g_skinMapRectMo, 16, 16},
    {"map_cyl.png", &g_skinMapCyl, 16, 16},
    {"map_ang.png", &g_skinMapAng, 16, 16},
    {"map_rect.png", &g_skinMapRect, 16, 16},
    {"dmx_off.png", &g_skinDmxOff, 56, 22},
    {"dmx_off_mo.png", &g_skinDmxOffMo, 56, 22},
    {"dmx_on.png", &g_skinDmxOn, 56, 22},
    {"dmx_on_mo.png", &g_skinDmxOnMo, 56, 22},
    {"bedit_val.png", &g_skinEditValue, 15, 15},
    {"bedit_val_mo.png", &g_skinEditValueMo, 15, 15},
};

wxString SourceFolder() {
  const char* dir = std::getenv("LUMAVAR_SOURCE_DIR");
  return dir ? wxString::FromUTF8(dir) : wxString(".");
}

// Counts what reaches the log, to show loading stays silent.
class CountingLog : public wxLog {
 public:
  CountingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
  ~CountingLog() override { wxLog::SetActiveTarget(m_previous); }
  int count = 0;

 protected:
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

 private:
  wxLog* m_previous;
};

class SkinImages : public testing::Test {
 protected:
  void SetUp() override { FreeSkinImages(); }
  void TearDown() override { FreeSkinImages(); }
};

TEST_F(SkinImages, EveryFileLoadsIntoItsOwnGlobal) {
  // Each fixture file has a width of its own, so a file loaded into another
  // row's global shows up.
  TempDir data;
  std::filesystem::create_directory(data.path() / "img");
  for (size_t i = 0; i < kSkins.size(); ++i) {
    wxImage image(static_cast<int>(i) + 1, 2);
    ASSERT_TRUE(image.SaveFile(data.File(std::string("img/") + kSkins[i].file), wxBITMAP_TYPE_PNG));
  }
  LoadSkinImages(wxString::FromUTF8(data.str()));
  for (size_t i = 0; i < kSkins.size(); ++i) {
    SCOPED_TRACE(kSkins[i].file);
    ASSERT_NE(*kSkins[i].global, nullptr);
    ASSERT_TRUE((*kSkins[i].global)->IsOk());
    EXPECT_EQ((*kSkins[i].global)->GetWidth(), static_cast<int>(i) + 1);
  }
  // What a control is given: the loaded skin itself.
  EXPECT_EQ(&::Skin(g_skinPlus), g_skinPlus);
  FreeSkinImages();
  EXPECT_FALSE(::Skin(g_skinPlus).IsOk());  // not loaded: an empty bitmap, not null
}

TEST_F(SkinImages, ShippedSkinsHaveTheirSizesAndAreDrawn) {
  LoadSkinImages(SourceFolder());
  for (const Skin& skin : kSkins) {
    SCOPED_TRACE(skin.file);
    ASSERT_NE(*skin.global, nullptr);
    ASSERT_TRUE((*skin.global)->IsOk());
    EXPECT_EQ(SkinImageSize(*skin.global), wxSize(skin.width, skin.height));
    // Not a blank square: at least two clearly different colours.
    wxImage image = (*skin.global)->ConvertToImage();
    int lo = 255 * 3, hi = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) {
        int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
        if (image.HasAlpha() && image.GetAlpha(x, y) < 128) continue;
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
      }
    EXPECT_GT(hi - lo, 150);
  }
  // Buttons leave their corners to the owner's background.
  for (wxBitmap* bitmap : {g_skinPlus, g_skinButOk, g_skinDmxOn, g_skinMapSphereMo}) {
    wxImage image = bitmap->ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
  }
  // The icon overlay: black counts as transparent, so its corner is black and its mark bright.
  wxImage overlay = g_skinIconOverlay->ConvertToImage();
  EXPECT_LE(overlay.GetRed(0, 0) + overlay.GetGreen(0, 0) + overlay.GetBlue(0, 0), 20);
  EXPECT_GT(overlay.GetRed(4, 64) + overlay.GetGreen(4, 64) + overlay.GetBlue(4, 64), 500);

  // The world map: equirectangular, 2:1, north up (the polar cap is lighter than the
  // ocean at the equator off West Africa).
  FIBITMAP* const earth = EarthMap();
  ASSERT_NE(earth, nullptr);
  const unsigned width = FreeImage_GetWidth(earth), height = FreeImage_GetHeight(earth);
  EXPECT_GE(width, 1024u);
  EXPECT_EQ(width, 2 * height);
  RGBQUAD pole, ocean;  // FreeImage rows run bottom-up: y = height - 1 is the top
  ASSERT_TRUE(FreeImage_GetPixelColor(earth, width / 2, height - 3, &pole));
  ASSERT_TRUE(FreeImage_GetPixelColor(earth, width / 2 - width / 36, height / 2, &ocean));
  EXPECT_GT(pole.rgbRed + pole.rgbGreen + pole.rgbBlue, 500);
  EXPECT_LT(ocean.rgbRed + ocean.rgbGreen, 120);
  EXPECT_GT(ocean.rgbBlue, ocean.rgbRed);

  // The about picture and the window icon ship beside the skins.
  for (const char* extra : {"about.png", "sample.png"}) {
    SCOPED_TRACE(extra);
    wxImage image(SourceFolder() + "/img/" + extra, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    if (wxString(extra) == "about.png") {
      EXPECT_EQ(image.GetSize(), wxSize(350, 450));
      // Light where the notices go (from y 110 down), so dark text reads.
      for (int y : {110, 160, 200, 250, 285})
        EXPECT_GT(image.GetRed(20, y) + image.GetGreen(20, y) + image.GetBlue(20, y), 600) << y;
    }
  }
}

TEST_F(SkinImages, WithoutAnImgFolderEverySkinIsEmptyAndNothingIsSaid) {
  TempDir data;  // no img below it
  ScriptedDialogs dialogs;
  CountingLog log;
  for (bool loggingWasOn : {true, false}) {
    SCOPED_TRACE(loggingWasOn);
    wxLog::EnableLogging(loggingWasOn);
    LoadSkinImages(wxString::FromUTF8(data.str()));
    EXPECT_EQ(wxLog::IsEnabled(), loggingWasOn);  // restored either way
    wxLog::EnableLogging(true);
    for (const Skin& skin : kSkins) {
      SCOPED_TRACE(skin.file);
      ASSERT_NE(*skin.global, nullptr);
      EXPECT_FALSE((*skin.global)->IsOk());
      EXPECT_EQ(SkinImageSize(*skin.global), wxSize(0, 0));
    }
    EXPECT_EQ(EarthMap(), nullptr);
  }
  EXPECT_EQ(log.count, 0);
  EXPECT_TRUE(dialogs.messages.empty());

  // Start-up goes on: a button from an empty skin keeps the skin's size, to be seen
  // and clicked.
  TestFrame frame;
  ApplyButton button(frame.get(), 4025, *g_skinPlus, *g_skinPlusMo);
  EXPECT_EQ(button.GetSize(), wxSize(15, 15));
  ApplyButton ok(frame.get(), 4026, *g_skinButOk, *g_skinButOkMo);
  EXPECT_EQ(ok.GetSize(), wxSize(36, 18));
}

// Without its picture a skin button shows its whole label inside its frame: a label longer
// than the box ("Cancel" in 36 x 18, "DMX on") is drawn smaller, not cut at the frame.
TEST_F(SkinImages, WithoutSkinsEveryStandInShowsItsWholeLabel) {
  TempDir data;  // no img below it
  LoadSkinImages(wxString::FromUTF8(data.str()));
  SetDefaultInterfaceColours();
  for (const Skin& skin : kSkins) {
    const wxString label = SkinFallbackLabel(*skin.global);
    if (label.empty()) continue;
    SCOPED_TRACE(skin.file);
    const wxSize size = SkinButtonSize(*skin.global);
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      DrawSkinStandIn(dc, wxRect(size), label, false);
    }
    const wxImage image = bitmap.ConvertToImage();
    int text = 0, atTheFrame = 0;
    for (int y = 1; y < size.y - 1; ++y)
      for (int x = 1; x < size.x - 1; ++x) {
        if (PixelAt(image, x, y) == g_colourInputBg) continue;
        ++text;
        if (x == 1 || x == size.x - 2) ++atTheFrame;
      }
    EXPECT_GT(text, 0);
    EXPECT_EQ(atTheFrame, 0);
  }
}

TEST_F(SkinImages, PngSkinsByTypeTheMapByContent) {
  TempDir data;
  std::filesystem::create_directory(data.path() / "img");
  wxImage image(8, 4);
  image.SetRGB(wxRect(0, 0, 8, 4), 10, 20, 200);
  // A JPEG under a skin's name does not load; a PNG named earthmap.jpg does.
  ASSERT_TRUE(image.SaveFile(data.File("img/but_plus.png"), wxBITMAP_TYPE_JPEG));
  ASSERT_TRUE(image.SaveFile(data.File("img/but_minus.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(image.SaveFile(data.File("img/earthmap.jpg"), wxBITMAP_TYPE_PNG));
  data.Write("img/cboxon.png", "not an image");

  CountingLog log;
  LoadSkinImages(wxString::FromUTF8(data.str()));
  EXPECT_FALSE(g_skinPlus->IsOk());
  EXPECT_FALSE(g_skinCboxOn->IsOk());
  ASSERT_TRUE(g_skinMinus->IsOk());
  EXPECT_EQ(g_skinMinus->GetSize(), wxSize(8, 4));
  FIBITMAP* const map = EarthMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(map), 8u);
  EXPECT_EQ(log.count, 0);

  // A map that does not load keeps the one there is.
  data.Write("img/earthmap.jpg", "garbage, no known format");
  LoadSkinImages(wxString::FromUTF8(data.str()));
  EXPECT_EQ(EarthMap(), map);
  std::filesystem::remove(data.File("img/earthmap.jpg"));
  LoadSkinImages(wxString::FromUTF8(data.str()));
  EXPECT_EQ(EarthMap(), map);
  EXPECT_EQ(log.count, 0);
}

// Decoding the world map cost start-up time: it is read when first asked for, once, from
// the folder of the last load.
TEST_F(SkinImages, TheWorldMapIsReadWhenFirstAskedFor) {
  TempDir first, second;
  for (TempDir* data : {&first, &second}) std::filesystem::create_directory(data->path() / "img");
  ASSERT_TRUE(wxImage(8, 4).SaveFile(first.File("img/earthmap.jpg"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(wxImage(6, 3).SaveFile(second.File("img/earthmap.jpg"), wxBITMAP_TYPE_PNG));

  LoadSkinImages(wxString::FromUTF8(first.str()));
  EXPECT_EQ(g_earthMap, nullptr);
  FIBITMAP* const map = EarthMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(g_earthMap, map);
  EXPECT_EQ(FreeImage_GetWidth(map), 8u);
  // Read once: a file changed afterwards is not read again.
  ASSERT_TRUE(wxImage(4, 2).SaveFile(first.File("img/earthmap.jpg"), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(EarthMap(), map);

  // Another load reads the other folder's map, and again only when asked for.
  LoadSkinImages(wxString::FromUTF8(second.str()));
  EXPECT_EQ(g_earthMap, map);
  ASSERT_NE(EarthMap(), nullptr);
  EXPECT_EQ(FreeImage_GetWidth(EarthMap()), 6u);
}

// Composites a skin over a background colour the way the screen should show it.
wxColour Over(const wxImage& image, int x, int y, const wxColour& background) {
  int a = image.HasAlpha() ? image.GetAlpha(x, y) : 255;
  if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
      image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
    a = 0;
  auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
  return wxColour(mix(image.GetRed(x, y), background.Red()),
                  mix(image.GetGreen(x, y), background.Green()),
                  mix(image.GetBlue(x, y), background.Blue()));
}

TEST_F(SkinImages, EverySkinShowsOnTheDefaultBackground) {
  LoadSkinImages(SourceFolder());
  const wxColour background(62, 62, 62);
  TestFrame frame(wxSize(640, 260), background);
  std::vector<ApplyButton*> buttons;
  int x = 10, y = 10, rowHeight = 0;
  for (const Skin& skin : kSkins) {
    const wxSize size = SkinImageSize(*skin.global);
    if (x + size.x > 630) {
      x = 10;
      y += rowHeight + 10;
      rowHeight = 0;
    }
    auto* button = new ApplyButton(frame.get(), wxID_ANY, **skin.global, **skin.global,
                                   wxPoint(x, y));
    button->SetBackgroundColour(background);
    buttons.push_back(button);
    x += size.x + 10;
    rowHeight = std::max(rowHeight, size.y);
  }
  PumpEvents();
  wxImage shot = GrabWindow(frame.get());
  if (const char* path = std::getenv("LUMAVAR_SKIN_SCREENSHOT"))
    shot.Scale(shot.GetWidth() * 3, shot.GetHeight() * 3, wxIMAGE_QUALITY_NEAREST)
        .SaveFile(path, wxBITMAP_TYPE_PNG);

  for (size_t i = 0; i < kSkins.size(); ++i) {
    SCOPED_TRACE(kSkins[i].file);
    const wxImage skin = (*kSkins[i].global)->ConvertToImage();
    const wxPoint at = buttons[i]->GetPosition();
    int worst = 0;
    for (int sy = 0; sy < skin.GetHeight(); ++sy)
      for (int sx = 0; sx < skin.GetWidth(); ++sx) {
        wxColour want = Over(skin, sx, sy, background);
        int gx = at.x + sx, gy = at.y + sy;
        worst = std::max({worst, std::abs(shot.GetRed(gx, gy) - want.Red()),
                          std::abs(shot.GetGreen(gx, gy) - want.Green()),
                          std::abs(shot.GetBlue(gx, gy) - want.Blue())});
      }
    EXPECT_LE(worst, 3);
  }
}

}  // namespace

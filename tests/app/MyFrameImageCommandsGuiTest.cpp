/*
 * Drives the main frame's image pickers end to end: each test clicks a picker or generate button,
 * or calls an Apply method directly, then checks the document globals (g_currentSet and its
 * current light), the text fields and the bitmaps held by the GL view. ScriptedDialogs stands in
 * for the file and message dialogs: it records every file request in files, answers them in order
 * from fileAnswers and collects messages. SetUp must run InitFreeImageIO and ResetProgramState
 * before the frame is built. TearDown puts back the globals the tests touch, so no test sees
 * another's state.
 */
#include "support/GuiTest.h"

#include <functional>
#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/MyFrame.h"
#include "editor/BWGLCanvas.h"
#include "imageloader/FreeImageIO.h"
#include "editor/MyBWCanvas.h"
#include "support/HostileImages.h"
#include "support/TempDir.h"
#include "widgets/ApplyButton.h"
#include "imageloader/FreeImageHeader.h"
#include "widgets/MyXIcns.h"

namespace {

using namespace frametest;
using guitest::PumpEvents;
using guitest::ScriptedDialogs;

class FrameImageCommands : public testing::Test {
 protected:
  void SetUp() override {
    // FreeImage is set up before anything that loads or saves a picture, including SavePng.
    InitFreeImageIO();
    ResetProgramState();
    m_frame = new MyFrame("Lumavar");
    m_frame->Show();
    // Lets the frame lay itself out and create its children before any test reads sizes or clicks.
    PumpEvents();
    // Set after the frame is built; the tests expect every file request to open in this folder.
    g_fileDialogDir = "/data/sets";
  }
  void TearDown() override {
    m_frame->Destroy();
    // Runs the deferred destruction now, so the old frame is gone before the next test builds its
    // own.
    PumpEvents();
    // Interface colours and the dialog folder are globals; resetting them keeps one test from
    // leaking into the next.
    SetDefaultInterfaceColours();
    g_fileDialogDir.clear();
  }

  // Refers to the light that g_currentLightIndex selects in the current set, which is the one the
  // page's pickers edit.
  sIBLLamp& light() { return *g_currentSet.lights[g_currentLightIndex]; }
  BWGLCanvas& view() { return *m_frame->m_glView; }
  MyBWCanvas& page() { return *m_frame->m_editorPage; }

  // A w x h 24-bit PNG of one colour.
  wxString SavePng(const char* name, int w, int h, RGBQUAD colour) {
    // The image is created here with its size and depth; the fill colour is applied on the next
    // line.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    FreeImage_FillBackground(b, &colour);
    // The file goes inside the temporary folder, so its folder part always equals Folder().
    const wxString path = wxString::FromUTF8(m_files.File(name));
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, path.utf8_str()));
    FreeImage_Unload(b);
    return path;
  }
  wxString Folder() const { return wxString::FromUTF8(m_files.str()); }

  void Click(wxWindow* button) {
    // Clicks at (5, 5), just inside the button's corner, then pumps events so the handler has run
    // before the test checks anything.
    guitest::Click(button, wxPoint(5, 5));
    PumpEvents();
  }

  // GTK's native tabs take no synthetic mouse clicks.
  void Press(wxWindow* tab) {
    // The event goes straight to the tab's handler and is processed at once, so no PumpEvents is
    // needed afterwards.
    wxCommandEvent click(wxEVT_BUTTON, tab->GetId());
    click.SetEventObject(tab);
    tab->GetEventHandler()->ProcessEvent(click);
  }

  ScriptedDialogs m_dialogs;
  // Created before the frame, since it is a member and SetUp runs later.
  ExeFolder m_exe{true};
  TempDir m_files;
  MyFrame* m_frame = nullptr;
};

const RGBQUAD kWhite = {255, 255, 255, 0};
const RGBQUAD kGrey = {20, 20, 20, 0};  // byte sum 60: white in a generated mask

TEST_F(FrameImageCommands, EditorPageIsBuiltPlacedShownAndFilled) {
  ASSERT_NE(m_frame->m_editorPage, nullptr);
  EXPECT_EQ(page().GetId(), 1299);
  EXPECT_EQ(page().GetParent(), m_frame);
  EXPECT_EQ(page().GetName(), "test canvas");
  EXPECT_EQ(page().GetBackgroundColour(), kFileWindowBg);
  EXPECT_EQ(page().GetForegroundColour(), kFileWindowFg);
  // The client width is larger than 480, and the virtual size never reads below it.
  EXPECT_EQ(page().GetVirtualSize().y, 1000);
  EXPECT_TRUE(page().IsShown());

  m_frame->SetSize(1400, 900);
  PumpEvents();
  const wxSize client = m_frame->GetClientSize();
  // The page is expected to stay pinned to the right edge at 520 wide and fill the height below y
  // = 400. At 1400 x 900, for example, its x is the client width minus 520.
  EXPECT_EQ(page().GetPosition(), wxPoint(client.x - 520, 400));
  EXPECT_EQ(page().GetSize(), wxSize(520, client.y - 400));

  // The tabs hide and show it.
  Press(m_frame->m_measureTabButton);
  EXPECT_FALSE(page().IsShown());
  Press(m_frame->m_setTabButton);
  EXPECT_TRUE(page().IsShown());

  light().name = "Key Light";
  light().imageFile = "lamp.day.exr";
  // The page's fields only follow the document after this refresh; changing light() alone leaves
  // them stale.
  m_frame->RefreshFromDocument();
  EXPECT_EQ(page().m_nameText->GetValue(), "Key Light");
  EXPECT_EQ(page().m_imageFileText->GetValue(), "lamp.day.exr");
}

// Each picker's button asks once, through the seam, with its own title.
TEST_F(FrameImageCommands, ButtonsAskOnceAndCancelChangesNothing) {
  light().imageFile = "keep.exr";
  light().maskFile = "keep_mask.jpg";
  g_currentSet.iconFile = "keep_thumb.jpg";
  g_currentSet.previewFile = "keep_preview.jpg";
  g_currentSet.previewSourceFolder = "/old";
  m_frame->RefreshFromDocument();
  // Captured so the test can show that a cancelled pick never swaps the view's icon bitmap.
  FIBITMAP* const icon = view().Icon();

  const struct {
    wxWindow* button;
    const char* title;
  } cases[] = {{page().m_imageFileButton, "Load Image File"},
               {page().m_maskFileButton, "Load Mask File"},
               {m_frame->m_iconFileButton, "Load Icon File"},
               {m_frame->m_previewFileButton, "Load Preview File"}};
  for (const auto& c : cases) {
    // fileAnswers is empty, so every request is refused, which the frame treats as a cancel.
    m_dialogs.files.clear();
    Click(c.button);
    ASSERT_EQ(m_dialogs.files.size(), 1u) << c.title;  // handled once, not passed on
    const FileRequest& r = m_dialogs.files[0];
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.defaultDir, "/data/sets");
    EXPECT_EQ(r.defaultFile, "");
    EXPECT_EQ(r.wildcard, "all files (*.*)|*.*");
    EXPECT_TRUE(r.style & wxFD_OPEN);
    EXPECT_EQ(r.windowName, "filedlg");
  }
  EXPECT_EQ(light().imageFile, "keep.exr");
  EXPECT_EQ(light().maskFile, "keep_mask.jpg");
  EXPECT_EQ(g_currentSet.iconFile, "keep_thumb.jpg");
  EXPECT_EQ(g_currentSet.previewFile, "keep_preview.jpg");
  EXPECT_EQ(g_currentSet.previewSourceFolder, "/old");
  EXPECT_EQ(page().m_imageFileText->GetValue(), "keep.exr");
  EXPECT_EQ(page().m_maskFileText->GetValue(), "keep_mask.jpg");
  EXPECT_EQ(m_frame->m_iconFileText->GetValue(), "keep_thumb.jpg");
  EXPECT_EQ(m_frame->m_previewFileText->GetValue(), "keep_preview.jpg");
  // Nothing was ever loaded, so image and mask stay null while the icon keeps its earlier pointer.
  EXPECT_EQ(view().Image(), nullptr);
  EXPECT_EQ(view().Mask(), nullptr);
  EXPECT_EQ(view().Icon(), icon);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(FrameImageCommands, ChosenImageAndMaskAreNamedShownAndLoadedIntoTheView) {
  // The answers are used in click order: the image button takes lamp.png and the mask button takes
  // lamp_mask.png.
  m_dialogs.fileAnswers = {SavePng("lamp.png", 40, 20, kWhite),
                           SavePng("lamp_mask.png", 30, 10, kWhite)};
  Click(page().m_imageFileButton);
  Click(page().m_maskFileButton);
  EXPECT_EQ(light().imageFile, "lamp.png");
  // Only the bare file name is kept in imageFile; its directory goes into imageSourceFolder.
  EXPECT_EQ(light().imageSourceFolder, Folder());
  EXPECT_EQ(light().maskFile, "lamp_mask.png");
  EXPECT_EQ(light().maskSourceFolder, Folder());
  EXPECT_EQ(page().m_imageFileText->GetValue(), "lamp.png");
  EXPECT_EQ(page().m_maskFileText->GetValue(), "lamp_mask.png");
  ASSERT_NE(view().Image(), nullptr);
  EXPECT_EQ(FreeImage_GetWidth(view().Image()), 40u);
  ASSERT_NE(view().Mask(), nullptr);
  EXPECT_EQ(FreeImage_GetWidth(view().Mask()), 30u);
  EXPECT_NE(view().m_textures[1], 0u);  // the preview's textures were uploaded
  EXPECT_NE(view().m_textures[0], 0u);

  // A second image replaces the first (the old one is released: ASan).
  m_dialogs.fileAnswers = {SavePng("other.png", 8, 4, kWhite)};
  Click(page().m_imageFileButton);
  EXPECT_EQ(light().imageFile, "other.png");
  EXPECT_EQ(FreeImage_GetWidth(view().Image()), 8u);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(FrameImageCommands, ChosenIconShowsOnThePreviewButtonAndPreviewIsOnlyNamed) {
  // This stale folder shows that a new icon pick replaces it with the chosen file's folder.
  g_currentSet.iconSourceFolder = "/sets/opened";  // from an earlier Open
  m_dialogs.fileAnswers = {SavePng("icon.png", 400, 200, kWhite),
                           SavePng("preview.png", 50, 50, kWhite)};
  Click(m_frame->m_iconFileButton);
  EXPECT_EQ(g_currentSet.iconFile, "icon.png");
  EXPECT_EQ(g_currentSet.iconSourceFolder, Folder());
  EXPECT_EQ(m_frame->m_iconFileText->GetValue(), "icon.png");
  ASSERT_NE(view().Icon(), nullptr);
  // 400 x 200 is scaled to fit 128 wide with its aspect kept, which gives 128 x 64.
  EXPECT_EQ(FreeImage_GetWidth(view().Icon()), 128u);
  EXPECT_EQ(FreeImage_GetHeight(view().Icon()), 64u);
  // Upper half of the button white, lower half black.
  const wxImage shown = m_frame->m_iconBitmap.ConvertToImage();
  EXPECT_EQ(shown.GetRed(64, 10), 255);
  EXPECT_EQ(shown.GetRed(64, 100), 0);

  FIBITMAP* const icon = view().Icon();
  Click(m_frame->m_previewFileButton);
  EXPECT_EQ(g_currentSet.previewFile, "preview.png");
  EXPECT_EQ(g_currentSet.previewSourceFolder, Folder());
  EXPECT_EQ(m_frame->m_previewFileText->GetValue(), "preview.png");
  // Choosing a preview only records its name and folder; no bitmap in the view changes.
  EXPECT_EQ(view().Icon(), icon);
  EXPECT_EQ(view().Image(), nullptr);
  EXPECT_EQ(view().Mask(), nullptr);
}

// A picture that loads nothing, refused by the loader (every kind of refusal) or no image
// at all, gives one message that names the file and why; the picker's name, folder and
// field and the view's bitmap stay what they were.
TEST_F(FrameImageCommands, AFileThatLoadsNothingIsNamedOnceAndChangesNothing) {
  const wxString good = SavePng("good.png", 16, 16, kWhite);
  struct Bad {
    wxString path;
    std::string why;
  };
  // A text file, a path that does not exist and a directory each give their own reason in the
  // message.
  std::vector<Bad> bad = {
      {wxString::FromUTF8(m_files.Write("notes.txt", "not an image\n")),
       "is not an image the program reads"},
      {wxString::FromUTF8(m_files.File("missing.png")),
       "could not be read (no such file or directory)"},
      {Folder(), "could not be read (not a regular file)"},
  };
  TempDir hostileDir;
  // Every hostile sample is expected to be refused with the phrase that RefusalPhrase gives for
  // it.
  for (const hostile::Image& image : hostile::Table())
    bad.push_back({wxString::FromUTF8(hostileDir.Write(image.name, image.bytes)),
                   hostile::RefusalPhrase(image)});
  // These calls go through the Apply methods directly, with no dialog, so each path is fed in as
  // it stands.
  const struct {
    const char* what;
    std::function<void(const wxString&)> apply;
    std::function<FIBITMAP*()> bitmap;
    std::function<wxString()> name;
    std::function<wxString()> folder;
    std::function<wxString()> field;
  } pickers[] = {
      {"image", [&](const wxString& p) { m_frame->ApplyImageFile(p); },
       [&] { return view().Image(); }, [&] { return light().imageFile; },
       [&] { return light().imageSourceFolder; }, [&] { return page().m_imageFileText->GetValue(); }},
      {"mask", [&](const wxString& p) { m_frame->ApplyMaskFile(p); },
       [&] { return view().Mask(); }, [&] { return light().maskFile; },
       [&] { return light().maskSourceFolder; }, [&] { return page().m_maskFileText->GetValue(); }},
      {"icon", [&](const wxString& p) { m_frame->ApplyIconFile(p); },
       [&] { return view().Icon(); }, [&] { return g_currentSet.iconFile; },
       [&] { return g_currentSet.iconSourceFolder; },
       [&] { return m_frame->m_iconFileText->GetValue(); }},
  };
  for (const auto& picker : pickers) {
    // A good load first gives each picker a non-null bitmap, so an unchanged pointer shows that no
    // reload happened.
    picker.apply(good);
    FIBITMAP* const before = picker.bitmap();
    ASSERT_NE(before, nullptr) << picker.what;
    for (const Bad& b : bad) {
      SCOPED_TRACE(std::string(picker.what) + " " + std::string(b.path.utf8_str()));
      // Cleared on each pass, so the check for exactly one message applies to a single bad file.
      m_dialogs.messages.clear();
      picker.apply(b.path);
      EXPECT_EQ(picker.name(), "good.png");
      EXPECT_EQ(picker.folder(), Folder());
      EXPECT_EQ(picker.field(), "good.png");
      EXPECT_EQ(picker.bitmap(), before);
      ASSERT_EQ(m_dialogs.messages.size(), 1u);
      const wxString& text = m_dialogs.messages[0].text;
      // The path must appear wrapped in double quotes.
      EXPECT_NE(text.find("\"" + b.path + "\""), wxString::npos) << text;
      EXPECT_NE(text.find(wxString::FromUTF8(b.why)), wxString::npos) << text;
      EXPECT_EQ(m_dialogs.messages[0].caption, "Message");
    }
  }
}

TEST_F(FrameImageCommands, GenerateIconAndMaskAreNamedAfterTheImage) {
  m_dialogs.fileAnswers = {SavePng("lamp.front.png", 64, 32, kGrey)};
  Click(page().m_imageFileButton);
  // Stale folders that generating is expected to clear, because generated files have no source
  // folder.
  g_currentSet.iconSourceFolder = "/old";
  light().maskSourceFolder = "/old";

  Click(m_frame->m_generateIconButton);
  // The name comes from the image name up to its first dot plus a suffix: lamp.front.png becomes
  // lamp_thumb.jpg, and the mask becomes lamp_mask.jpg.
  EXPECT_EQ(g_currentSet.iconFile, "lamp_thumb.jpg");
  EXPECT_TRUE(g_currentSet.iconSourceFolder.empty());
  EXPECT_EQ(m_frame->m_iconFileText->GetValue(), "lamp_thumb.jpg");
  ASSERT_NE(view().Icon(), nullptr);
  EXPECT_EQ(FreeImage_GetWidth(view().Icon()), 128u);
  EXPECT_EQ(FreeImage_GetHeight(view().Icon()), 128u);
  // 64 x 32 scales to 128 x 64, centred on black: row 10 black, the middle lit.
  const wxImage shown = m_frame->m_iconBitmap.ConvertToImage();
  EXPECT_EQ(shown.GetRed(64, 10), 0);
  EXPECT_GT(shown.GetRed(64, 64), 0);

  Click(page().m_generateMaskButton);
  EXPECT_EQ(light().maskFile, "lamp_mask.jpg");
  EXPECT_TRUE(light().maskSourceFolder.empty());
  EXPECT_EQ(page().m_maskFileText->GetValue(), "lamp_mask.jpg");
  ASSERT_NE(view().Mask(), nullptr);
  // The mask keeps the image's 64 x 32 size, unlike the icon.
  EXPECT_EQ(FreeImage_GetWidth(view().Mask()), 64u);
  EXPECT_EQ(FreeImage_GetHeight(view().Mask()), 32u);
  RGBQUAD pixel;
  ASSERT_TRUE(FreeImage_GetPixelColor(view().Mask(), 3, 3, &pixel));
  EXPECT_EQ(pixel.rgbRed, 255);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(FrameImageCommands, GenerateWithoutAnImageOnlyRenames) {
  // No image is loaded, so generating has only an empty base name; this shows up as _thumb.jpg and
  // _mask.jpg, and no bitmap changes.
  FIBITMAP* const icon = view().Icon();
  Click(m_frame->m_generateIconButton);
  Click(page().m_generateMaskButton);
  EXPECT_EQ(g_currentSet.iconFile, "_thumb.jpg");
  EXPECT_EQ(light().maskFile, "_mask.jpg");
  EXPECT_EQ(view().Icon(), icon);
  EXPECT_EQ(view().Mask(), nullptr);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

}  // namespace

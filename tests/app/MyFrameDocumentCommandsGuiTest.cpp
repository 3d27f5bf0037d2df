/*
 * Exercises the frame's Open, New, Save As and About commands by sending menu events to a real
 * frame and answering its file, folder and message dialogs from a script. Each test writes sets,
 * pictures and meshes into a temporary folder that SetUp makes the only sIBL folder. The tests
 * then check the path the frame remembers, the global current set, the measure rows, the GL view's
 * pictures and meshes, and the bytes on disk. ScriptedDialogs takes queued answers (fileAnswers,
 * folderAnswers) and records every request and message; when no answer is queued, the dialog is
 * cancelled.
 */
#include "support/GuiTest.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/MyFrame.h"
#include "app/SaveAsChecks.h"
#include "settings/Settings.h"
#include "editor/BWGLCanvas.h"
#include "imageloader/FreeImageIO.h"
#include "editor/ObjReader.h"
#include "model/CurrentSet.h"
#include "model/FileNameBytes.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "app/FrameFixture.h"

#include "channels/MyMeasureCanvas.h"
#include "editor/MyBWCanvas.h"

namespace {

using namespace guitest;
namespace fs = std::filesystem;

// Converts a UTF-8 byte path into a wxString for comparison with the frame's paths.
wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

using Bitmap = FreeImagePtr;

// Saves a w x h 24-bit picture of one colour in the given format.
void SavePicture(const std::string& path, FREE_IMAGE_FORMAT format, int w, int h, BYTE red) {
  // Only the red value varies between calls, so tests tell pictures apart by the red they read
  // back.
  Bitmap b(FreeImage_Allocate(w, h, 24));
  RGBQUAD c{};
  c.rgbRed = red;
  c.rgbGreen = 60;
  c.rgbBlue = 200;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) FreeImage_SetPixelColor(b.get(), x, y, &c);
  // A failed save ends only this helper, not the calling test.
  ASSERT_TRUE(FreeImage_Save(format, b.get(), path.c_str(), 0));
}

// A set folder: a fixture with two channels whose spectra are unsorted, its icon
// (256 x 128), image, mask and object mesh; the frame-mesh name has 3 characters.
const char* kSet =
    "[Header]\r\n"
    "ICOfile = \"icon.jpg\"\r\n"
    "Name = \"Panel Set\"\r\n"
    "Author = \"Me\"\r\n"
    "[Beamwright]\r\n"
    "BWname = \"Panel\"\r\n"
    "BWfile = \"lamp.png\"\r\n"
    "BWmaskfile = \"mask.png\"\r\n"
    "BWobjectfile = \"body.obj\"\r\n"
    "BWframefile = \"f.o\"\r\n"
    "BWkelvin = 5600.0\r\n"
    "[Measurement]\r\n"
    "MSname = \"Warm\"\r\n"
    "MSdmxChannel = 1\r\n"
    "MSspectrum = 700.0,0.5\r\n"
    "MSspectrum = 400.0,0.1\r\n"
    "[Measurement]\r\n"
    "MSname = \"Cold\"\r\n"
    "MSdmxChannel = 2\r\n"
    "MSspectrum = 650.0,0.2\r\n"
    "MSspectrum = 450.0,0.7\r\n"
    "[WP]\r\n"
    "WPname = \"Day\"\r\n";

// Three vertices and one face; tests expect VertexCount() to be 3 after loading it.
const std::string kBody = "v 0 0 0\r\nv 1 0 0\r\nv 0 0 1\r\nf 1 2 3\r\n";

class DocumentCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    frametest::ResetProgramState();
    InitFreeImageIO();
    m_frame = new MyFrame("Lumavar");
    m_frame->Show();
    PumpEvents();
    // After the settings file was read: Save As starts in the first sIBL folder.
    g_sIBLDirs.Clear();
    // This folder is now the only sIBL folder, and Save As offers it as the default path.
    g_sIBLDirs.Add(W(m_sets.str()));
  }
  void TearDown() override {
    m_frame->Destroy();
    PumpEvents();
  }

  // Writes kSet and every side file it names into a fresh folder and returns that folder. The
  // icon's red of 250 makes its preview tell apart from a black one.
  std::string PrepareSet(const std::string& name = "panel") {
    const fs::path folder = m_sets.path() / name;
    fs::create_directories(folder);
    std::ofstream(folder / "set.ibl", std::ios::binary) << kSet;
    SavePicture((folder / "icon.jpg").string(), FIF_JPEG, 256, 128, 250);
    SavePicture((folder / "lamp.png").string(), FIF_PNG, 8, 4, 120);
    SavePicture((folder / "mask.png").string(), FIF_PNG, 8, 4, 255);
    std::ofstream(folder / "body.obj", std::ios::binary) << kBody;
    // The frame mesh gets the same three-vertex body, so a frame mesh count of 0 comes from the
    // short name and not from the file.
    std::ofstream(folder / "f.o", std::ios::binary) << kBody;
    return folder.string();
  }

  // Dispatches the command as a menu click would; PumpEvents then runs queued work, including
  // modal dialogs.
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(event);
    PumpEvents();
  }

  void Open(const std::string& path) {
    // The answer is queued before the command, so the scripted file dialog returns it instead of
    // cancelling.
    m_dialogs.fileAnswers.push_back(W(path));
    Menu(kIdOpen);
  }

  // at(0) throws if the set has no light, instead of reading past the end.
  sIBLLamp& Light() { return *g_currentSet.lights.at(0); }

  frametest::ExeFolder m_exe{true};
  TempDir m_sets;
  ScriptedDialogs m_dialogs;
  MyFrame* m_frame = nullptr;
};

TEST_F(DocumentCommandsTest, OpenLoadsThePreparedSetAndTwiceGivesTheSameState) {
  const std::string folder = PrepareSet();
  // The file dialog must start in this directory each round, as the request checks below show.
  g_fileDialogDir = "/start/here";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Open(folder + "/set.ibl");
    // Each round adds exactly one file request.
    ASSERT_EQ(m_dialogs.files.size(), size_t(round + 1));
    const FileRequest& request = m_dialogs.files.back();
    EXPECT_EQ(request.title, "Load sIBL");
    EXPECT_EQ(request.defaultDir, "/start/here");
    EXPECT_EQ(request.wildcard, "sIBL files (*.ibl)|*.ibl;*.sdr");
    EXPECT_EQ(request.style, long(wxFD_OPEN));
    EXPECT_EQ(request.windowName, "filedlg");

    EXPECT_EQ(m_frame->m_currentPath, W(folder + "/set.ibl"));
    EXPECT_EQ(m_frame->m_currentDir, W(folder));
    EXPECT_EQ(g_currentSet.name, "Panel Set");
    EXPECT_EQ(m_frame->m_nameText->GetValue(), "Panel Set");
    ASSERT_EQ(g_currentSet.lights.size(), 1u);
    ASSERT_EQ(Light().channels.size(), 2u);
    EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 2u);
    // Spectra are sorted by wavelength when read: 700,0.5 and 400,0.1 become 400 then 700.
    EXPECT_EQ(Light().channels[0]->spectrumWavelengths, (std::vector<double>{400, 700}));
    // Values move with their wavelengths: 650,0.2 and 450,0.7 give values 0.7 then 0.2.
    EXPECT_EQ(Light().channels[1]->spectrumValues, (std::vector<double>{0.7, 0.2}));
    EXPECT_EQ(g_currentSet.iconSourceFolder, W(folder));
    EXPECT_EQ(Light().imageSourceFolder, W(folder));
    EXPECT_EQ(Light().maskSourceFolder, W(folder));
    EXPECT_EQ(Light().objectSourceFolder, W(folder));
    EXPECT_EQ(Light().frameSourceFolder, "");  // "f.o" is too short to count

    BWGLCanvas* view = m_frame->m_glView;
    ASSERT_NE(view->Icon(), nullptr);
    // The 256 x 128 icon is held at half size, 128 x 64.
    EXPECT_EQ(FreeImage_GetWidth(view->Icon()), 128u);
    EXPECT_EQ(FreeImage_GetHeight(view->Icon()), 64u);
    ASSERT_NE(view->Image(), nullptr);
    EXPECT_EQ(FreeImage_GetWidth(view->Image()), 8u);
    EXPECT_NE(view->Mask(), nullptr);
    EXPECT_EQ(view->m_objectMesh.VertexCount(), 3u);
    // "f.o" is not loaded, so the frame mesh stays empty even though the file holds three
    // vertices.
    EXPECT_EQ(view->m_frameMesh.VertexCount(), 0u);
    // The icon preview shows the icon's red, not black.
    const wxImage preview = m_frame->m_iconBitmap.ConvertToImage();
    EXPECT_GT(preview.GetRed(10, 10), 200);
  }
}

// The real chooser, answered as a user would, in a folder whose name holds a byte that is
// not UTF-8: the set opens from there with its side files, no message, and the path is
// remembered as those bytes.
TEST_F(DocumentCommandsTest, OpenTakesTheChoosersPathAsBytes) {
  const std::string folder = PrepareSet("bad\xFF");
  g_fileDialogDir = W(m_sets.str());
  // The real chooser is used, and AnswerNextChooser fills it in the way a user would, setting
  // answered when it runs.
  m_dialogs.realChoosers = true;
  bool answered = false;
  AnswerNextChooser(folder + "/set.ibl", &answered);
  Menu(kIdOpen);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(m_dialogs.messages.empty()) << m_dialogs.messages[0].text;
  // FileNameBytes turns the remembered path back into raw bytes, so the comparison is made with
  // the exact bytes of the folder name.
  EXPECT_EQ(std::string(FileNameBytes(m_frame->m_currentPath).data()), folder + "/set.ibl");
  EXPECT_EQ(std::string(FileNameBytes(m_frame->m_currentDir).data()), folder);
  EXPECT_EQ(g_currentSet.name, "Panel Set");
  EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 2u);
  EXPECT_NE(m_frame->m_glView->Image(), nullptr);
  EXPECT_EQ(m_frame->m_glView->m_objectMesh.VertexCount(), 3u);
}

TEST_F(DocumentCommandsTest, OpenCancelledChangesNothing) {
  const std::string folder = PrepareSet();
  Open(folder + "/set.ibl");
  // The second request is recorded even though it was cancelled.
  Menu(kIdOpen);  // no answer queued: Cancel
  EXPECT_EQ(m_dialogs.files.size(), 2u);
  EXPECT_EQ(m_frame->m_currentPath, W(folder + "/set.ibl"));
  EXPECT_EQ(g_currentSet.name, "Panel Set");
  EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 2u);
}

// A file that is no set is reported by name and reason; the open document, its rows,
// its pictures and the remembered path stay, so the next Save As cannot overwrite it.
TEST_F(DocumentCommandsTest, AFileThatIsNoSetLeavesTheDocumentAndThePath) {
  const std::string folder = PrepareSet();
  Open(folder + "/set.ibl");
  const std::string junk = m_sets.File("junk");
  fs::create_directories(junk + "/folder.ibl");
  std::string binary(3000, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) % 251);
  std::ofstream(junk + "/binary.ibl", std::ios::binary) << binary;
  // Opening the stream and dropping it leaves a file of zero bytes.
  std::ofstream(junk + "/empty.ibl", std::ios::binary);
  std::ofstream(junk + "/prose.ibl", std::ios::binary) << "Name = \"just a line\"\n";
  std::ofstream(junk + "/huge.ibl", std::ios::binary);
  // One byte over 1 << 30, so the size check refuses the file without the test having to write
  // that much data.
  fs::resize_file(junk + "/huge.ibl", (std::uintmax_t{1} << 30) + 1);  // sparse
  // The pipe is expected to be refused as not a regular file instead of being opened for reading.
  ASSERT_EQ(::mkfifo((junk + "/pipe.ibl").c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      // A typed name that does not exist, a folder and a named pipe: each with why.
      {junk + "/typed.ibl", "could not be read (no such file or directory)."},
      {junk + "/folder.ibl", "could not be read (not a regular file)."},
      {junk + "/pipe.ibl", "could not be read (not a regular file)."},
      {junk + "/binary.ibl", "holds no sIBL set"},
      {junk + "/empty.ibl", "holds no sIBL set"},
      {junk + "/prose.ibl", "holds no sIBL set"},
      {junk + "/huge.ibl", "could not be read (larger than 1 GB, the limit for a set file)."},
  };
  // Taken from the opened set, so each refusal can be checked to leave the loaded mesh as it is.
  const size_t vertices = m_frame->m_glView->m_objectMesh.VertexCount();
  ASSERT_GT(vertices, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so every refusal must produce exactly one message.
    m_dialogs.messages.clear();
    Open(c.path);
    ASSERT_EQ(m_dialogs.messages.size(), 1u);
    // Each message names both the path and the reason.
    EXPECT_NE(m_dialogs.messages[0].text.find(W(c.path)), wxString::npos);
    EXPECT_NE(m_dialogs.messages[0].text.find(c.why), wxString::npos);
    EXPECT_EQ(m_frame->m_currentPath, W(folder + "/set.ibl"));
    EXPECT_EQ(m_frame->m_currentDir, W(folder));
    EXPECT_EQ(g_currentSet.name, "Panel Set");
    EXPECT_EQ(m_frame->m_nameText->GetValue(), "Panel Set");
    EXPECT_EQ(Light().channels.size(), 2u);
    EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 2u);
    EXPECT_NE(m_frame->m_glView->Image(), nullptr);
    EXPECT_EQ(m_frame->m_glView->m_objectMesh.VertexCount(), vertices);
  }
  // Saving now writes the opened set, not the file that was refused.
  m_dialogs.messages.clear();
  // Save As writes to the path remembered from the opened set and asks for no folder.
  Menu(kIdSaveAs);
  EXPECT_TRUE(m_dialogs.messages.empty());
  // The refused files keep their bytes, and the typed name that did not exist is never created.
  EXPECT_EQ(TempDir::Read(junk + "/binary.ibl"), binary);
  EXPECT_EQ(TempDir::Read(junk + "/empty.ibl"), "");
  EXPECT_FALSE(fs::exists(junk + "/typed.ibl"));
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(W(folder + "/set.ibl")));
  EXPECT_EQ(back.name, "Panel Set");
}

// A set of a header alone is still a set.
TEST_F(DocumentCommandsTest, ASetOfAHeaderAloneOpens) {
  const std::string path = m_sets.File("header.ibl");
  // Leading spaces before the header are accepted.
  std::ofstream(path, std::ios::binary) << "  [Header]\r\n";
  Open(path);
  EXPECT_TRUE(m_dialogs.messages.empty());
  EXPECT_EQ(m_frame->m_currentPath, W(path));
  // The opened set has a light even though the file has no fixture section.
  ASSERT_EQ(g_currentSet.lights.size(), 1u);
}

// A Save As whose set file cannot be written remembers nothing: the next one asks for
// a folder again instead of failing at the same place for ever.
TEST_F(DocumentCommandsTest, AFailedFirstSaveRemembersNoPath) {
  Menu(kIdNew);
  g_currentSet.name = "Stuck Lamp";
  // The answered folder does not exist, so the set file cannot be written there.
  m_dialogs.folderAnswers.push_back(W(m_sets.File("no/such/folder")));
  Menu(kIdSaveAs);
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  // The file name is built as folder + "/" + set name + ".ibl".
  EXPECT_NE(m_dialogs.messages[0].text.find(W(m_sets.File("no/such/folder/Stuck Lamp.ibl"))),
            wxString::npos);
  EXPECT_EQ(m_frame->m_currentPath, "");
  EXPECT_EQ(m_frame->m_currentDir, "");

  const std::string good = m_sets.File("good");
  fs::create_directory(good);
  m_dialogs.folderAnswers.push_back(W(good));
  Menu(kIdSaveAs);
  // Nothing was remembered, so the second Save As asks for a folder again.
  EXPECT_EQ(m_dialogs.folders.size(), 2u);
  EXPECT_EQ(m_frame->m_currentPath, W(good + "/Stuck Lamp.ibl"));
  EXPECT_TRUE(fs::exists(good + "/Stuck Lamp.ibl"));
}

TEST_F(DocumentCommandsTest, NewForgetsThePathAndGivesABlackIcon) {
  Open(PrepareSet() + "/set.ibl");
  Menu(kIdNew);
  EXPECT_EQ(m_frame->m_currentPath, "");
  EXPECT_EQ(m_frame->m_currentDir, "");
  EXPECT_EQ(g_currentSet.name, "");
  EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 0u);
  EXPECT_EQ(m_frame->m_glView->m_objectMesh.VertexCount(), 0u);
  ASSERT_NE(m_frame->m_glView->Icon(), nullptr);
  // New sets a 128-pixel-high icon whose preview red is 0.
  EXPECT_EQ(FreeImage_GetHeight(m_frame->m_glView->Icon()), 128u);
  EXPECT_EQ(m_frame->m_iconBitmap.ConvertToImage().GetRed(10, 10), 0);
  // The next Save As asks for a folder.
  g_currentSet.name = "Fresh";
  Menu(kIdSaveAs);
  // After New has cleared the path, Save As asks for a folder.
  EXPECT_EQ(m_dialogs.folders.size(), 1u);
}

// Every field New empties, typed into its box, then New and Save As into a new folder:
// the box shows and the file holds what a New from the start gives, byte for byte.
TEST_F(DocumentCommandsTest, NewEmptiesEveryFieldItResets) {
  using Frame = MyFrame;
  // Each row says how to find a text box on the frame and how to read the same field back from a
  // saved set.
  const struct Row {
    const char* label;
    wxTextCtrl* (*box)(Frame&);
    const char* typed;
    wxString (*saved)(const sIBLClass&);
  } rows[] = {
      {"Author", [](Frame& f) { return f.m_authorText; }, "Bench Author",
       [](const sIBLClass& s) { return s.author; }},
      {"Location", [](Frame& f) { return f.m_locationText; }, "Lab 2",
       [](const sIBLClass& s) { return s.location; }},
      {"Comment", [](Frame& f) { return f.m_commentText; }, "set note",
       [](const sIBLClass& s) { return s.comment; }},
      {"Link", [](Frame& f) { return f.m_linkText; }, "http://example.org",
       [](const sIBLClass& s) { return s.link; }},
      {"Measurement Comment", [](Frame& f) { return f.m_measurePage->m_commentText; },
       "measured on bench", [](const sIBLClass& s) { return s.lights.at(0)->comment; }},
      {"fixture name", [](Frame& f) { return f.m_editorPage->m_nameText; }, "Panel",
       [](const sIBLClass& s) { return s.lights.at(0)->name; }},
      {"colour", [](Frame& f) { return f.m_editorPage->m_colorText; }, "0.2,0.3,0.4",
       [](const sIBLClass& s) {
         const double* c = s.lights.at(0)->color;
         return wxString::Format("%g,%g,%g", c[0], c[1], c[2]);
       }},
      {"DMX base", [](Frame& f) { return f.m_editorPage->m_dmxBaseText; }, "100",
       [](const sIBLClass& s) { return wxString::Format("%d", s.lights.at(0)->dmxBase); }},
      {"DMX offset", [](Frame& f) { return f.m_editorPage->m_dmxOffsetText; }, "7",
       [](const sIBLClass& s) { return wxString::Format("%d", s.lights.at(0)->dmxOffset); }},
  };
  // Writes setName into the name box, creates the folder, queues it as the folder answer and runs
  // Save As; it returns the path of the file Save As should have written.
  auto saveInto = [this](const std::string& name, const char* setName) {
    m_frame->m_nameText->SetValue(setName);
    const std::string folder = m_sets.File(name);
    fs::create_directory(folder);
    m_dialogs.folderAnswers.push_back(W(folder));
    Menu(kIdSaveAs);
    EXPECT_TRUE(m_dialogs.messages.empty());
    return folder + "/" + setName + ".ibl";
  };
  auto readBack = [](const std::string& path) {
    auto set = std::make_unique<sIBLClass>();
    EXPECT_TRUE(set->ReadFile(W(path)));
    // A light is added when none was read, so the row readers' lights.at(0) does not throw.
    if (set->lights.empty()) set->AddLight();
    return set;
  };

  Menu(kIdNew);
  std::vector<wxString> freshShown;
  for (const Row& row : rows) freshShown.push_back(row.box(*m_frame)->GetValue());
  // The baseline uses the same set name as the last save, so the two files can be compared byte
  // for byte at the end.
  const std::string freshPath = saveInto("fresh", "Set Two");
  const auto fresh = readBack(freshPath);

  Menu(kIdNew);
  for (const Row& row : rows) row.box(*m_frame)->SetValue(row.typed);
  const auto filled = readBack(saveInto("one", "Set One"));
  for (const Row& row : rows)  // else the row would test nothing
    EXPECT_NE(row.saved(*filled), row.saved(*fresh)) << row.label << " did not reach the file";

  Menu(kIdNew);
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(rows[i].box(*m_frame)->GetValue(), freshShown[i]) << rows[i].label;
  const std::string againPath = saveInto("two", "Set Two");
  const auto again = readBack(againPath);
  for (const Row& row : rows) EXPECT_EQ(row.saved(*again), row.saved(*fresh)) << row.label;
  EXPECT_EQ(TempDir::Read(againPath), TempDir::Read(freshPath));
}

TEST_F(DocumentCommandsTest, SaveAsWarnsThenStopsOnAShortName) {
  Menu(kIdNew);
  for (int dmx : {3, 3}) {
    // Two channels on the same DMX channel 3 trigger the duplicate warning.
    Light().channels.push_back(std::make_unique<ChannellArray>());
    Light().channels.back()->dmxChannel = dmx;
  }
  // A name of two characters is refused.
  g_currentSet.name = "ab";
  Menu(kIdSaveAs);
  ASSERT_EQ(m_dialogs.messages.size(), 3u);
  // The first two warnings are shown and passed; the third message stops Save As before any folder
  // is asked for.
  EXPECT_EQ(m_dialogs.messages[0].text, kNoWhitepointWarning.text);
  EXPECT_EQ(m_dialogs.messages[1].text, kDuplicateDmxWarning.text);
  EXPECT_EQ(m_dialogs.messages[2].text, "Please enter a name first");
  EXPECT_EQ(m_dialogs.messages[2].caption, "Warning");
  EXPECT_TRUE(m_dialogs.messages[2].style & wxOK);
  EXPECT_TRUE(m_dialogs.folders.empty());
  EXPECT_EQ(m_frame->m_currentPath, "");
}

// The window's first document has a black icon too, made only when the save asks for it.
TEST_F(DocumentCommandsTest, TheFirstDocumentSavesABlackIcon) {
  // No New is sent: the set the frame was built with is saved directly.
  g_currentSet.name = "First";
  g_currentSet.iconFile = "first_thumb.jpg";
  const std::string target = m_sets.File("first");
  fs::create_directory(target);
  m_dialogs.folderAnswers.push_back(W(target));
  Menu(kIdSaveAs);
  EXPECT_TRUE(m_dialogs.messages.empty());
  Bitmap icon(LoadImageThroughIO(W(target + "/first_thumb.jpg")));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(icon.get()), 128u);
  RGBQUAD pixel{};
  ASSERT_TRUE(FreeImage_GetPixelColor(icon.get(), 64, 64, &pixel));
  EXPECT_LT(pixel.rgbRed + pixel.rgbGreen + pixel.rgbBlue, 8);  // black, within JPEG's error
}

TEST_F(DocumentCommandsTest, FirstSaveAsksForAFolderAndWritesGeneratedSideFiles) {
  Menu(kIdNew);
  g_currentSet.name = "My Lamp";
  // Each side file below has no source folder, so it must be written from what the view holds.
  g_currentSet.iconFile = "lamp_thumb.jpg";  // generated, no source folder
  Light().maskFile = "lamp_mask.jpg";
  Light().imageFile = "lamp.exr";
  Light().objectFile = "lamp.obj";
  BWGLCanvas* view = m_frame->m_glView;
  // Image and mask are 16 x 8, and the mesh has three vertices; the read-back checks below look
  // for these sizes.
  view->SetImage(FreeImagePtr(FreeImage_Allocate(16, 8, 24)));
  view->SetMask(FreeImagePtr(FreeImage_Allocate(16, 8, 24)));
  view->m_objectMesh.x = {0, 1, 0};
  view->m_objectMesh.y = {0, 0, 1};
  view->m_objectMesh.z = {0, 0, 0};

  // Cancel: nothing written, nothing remembered.
  Menu(kIdSaveAs);
  ASSERT_EQ(m_dialogs.folders.size(), 1u);
  EXPECT_EQ(m_dialogs.folders[0].title, "Select a directory");
  // The folder dialog starts in the only sIBL folder.
  EXPECT_EQ(m_dialogs.folders[0].defaultPath, W(m_sets.str()));
  EXPECT_EQ(m_frame->m_currentPath, "");

  const std::string target = m_sets.File("target");
  fs::create_directory(target);
  m_dialogs.folderAnswers.push_back(W(target));
  Menu(kIdSaveAs);
  EXPECT_EQ(m_frame->m_currentDir, W(target));
  EXPECT_EQ(m_frame->m_currentPath, W(target + "/My Lamp.ibl"));
  EXPECT_TRUE(m_dialogs.messages.empty());
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(W(target + "/My Lamp.ibl")));
  EXPECT_EQ(back.version, 3.0);
  EXPECT_EQ(back.lights.at(0)->maskFile, "lamp_mask.jpg");
  // The side files are checked first by their leading bytes, then by loading them back.
  EXPECT_EQ(TempDir::Read(target + "/lamp_thumb.jpg").substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(TempDir::Read(target + "/lamp_mask.jpg").substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(TempDir::Read(target + "/lamp.exr").substr(0, 4), std::string("\x76\x2F\x31\x01", 4));
  Bitmap icon(LoadImageThroughIO(W(target + "/lamp_thumb.jpg")));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(icon.get()), 128u);
  Bitmap image(LoadImageThroughIO(W(target + "/lamp.exr")));
  ASSERT_NE(image, nullptr);
  // The saved image has the 16-pixel width of the picture that was in the view.
  EXPECT_EQ(FreeImage_GetWidth(image.get()), 16u);
  MeshArray mesh;
  ReadObjFile(W(target + "/lamp.obj"), mesh);
  EXPECT_EQ(mesh.VertexCount(), 3u);

  // A second save asks nothing.
  Menu(kIdSaveAs);
  EXPECT_EQ(m_dialogs.folders.size(), 2u);
}

TEST_F(DocumentCommandsTest, ResavingAnOpenedSetKeepsSideFilesAndCopiesForeignOnes) {
  const std::string folder = PrepareSet();
  const std::string elsewhere = PrepareSet("elsewhere");
  SavePicture(elsewhere + "/other.jpg", FIF_JPEG, 20, 10, 30);
  Open(folder + "/set.ibl");
  std::vector<std::string> before;
  // The bytes of every side file are taken before the save, for comparison after it.
  for (const char* name : {"icon.jpg", "lamp.png", "mask.png", "body.obj"})
    before.push_back(TempDir::Read(folder + "/" + name));
  // A preview loaded from another folder is copied in.
  g_currentSet.previewFile = "other.jpg";
  g_currentSet.previewSourceFolder = W(elsewhere);

  Menu(kIdSaveAs);
  // The path is remembered, so no folder is asked for, and nothing fails.
  EXPECT_TRUE(m_dialogs.folders.empty());
  EXPECT_TRUE(m_dialogs.messages.empty());
  int i = 0;
  for (const char* name : {"icon.jpg", "lamp.png", "mask.png", "body.obj"})
    EXPECT_EQ(TempDir::Read(folder + "/" + name), before[i++]) << name;
  // The preview from the other folder is copied in byte for byte.
  EXPECT_EQ(TempDir::Read(folder + "/other.jpg"), TempDir::Read(elsewhere + "/other.jpg"));
}

TEST_F(DocumentCommandsTest, FailuresNameTheFilesAndLeaveExistingOnesIntact) {
  const std::string folder = PrepareSet();
  Open(folder + "/set.ibl");
  const std::string setBytes = TempDir::Read(folder + "/set.ibl");
  g_currentSet.previewFile = "missing.jpg";
  g_currentSet.previewSourceFolder = W(m_sets.File("nowhere"));
  // The comment makes the set file larger than the 512-byte limit, so writing it fails.
  g_currentSet.comment = std::string(4000, 'x');  // more than the cap below
  {
    // The size limit holds only inside this block.
    ScopedFileSizeLimit limit(512);
    Menu(kIdSaveAs);
  }
  // One warning reports both failures: the missing preview and the set file that could not be
  // written.
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(m_dialogs.messages[0].caption, "Warning");
  EXPECT_NE(m_dialogs.messages[0].text.find(W(folder + "/missing.jpg")), wxString::npos);
  EXPECT_NE(m_dialogs.messages[0].text.find(W(folder + "/set.ibl")), wxString::npos);
  EXPECT_NE(m_dialogs.messages[0].text.find("the files already there are unchanged"), wxString::npos);
  // The failed write leaves the earlier set file exactly as it was.
  EXPECT_EQ(TempDir::Read(folder + "/set.ibl"), setBytes);
}

// Open reads the set file once: its check works on the set it has read.
TEST_F(DocumentCommandsTest, OpenReadsTheSetFileOnce) {
  const std::string folder = PrepareSet();
  // Non-blocking, so the read loop ends once the queued events are drained.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, (folder + "/set.ibl").c_str(), IN_OPEN), 0);
  Open(folder + "/set.ibl");
  EXPECT_EQ(g_currentSet.lights.at(0)->objectFile, "body.obj");
  int opens = 0;
  alignas(inotify_event) char buffer[4096];
  // The events have different lengths: each one is a fixed header followed by len bytes of name.
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
      opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
  close(watch);
  // Exactly one open of the set file during Open.
  EXPECT_EQ(opens, 1);
}

// A mesh too large to hold is said and left out; the rest of the set opens.
TEST_F(DocumentCommandsTest, AMeshItCannotHoldIsSaidAndTheSetOpens) {
  const std::string folder = PrepareSet();
  {
    std::ofstream body(folder + "/body.obj", std::ios::binary | std::ios::trunc);
  }
  // Zero bytes with no line break make a single line of 64 MB plus one byte.
  ASSERT_EQ(truncate((folder + "/body.obj").c_str(), (off_t{64} << 20) + 1), 0);  // one endless line
  Open(folder + "/set.ibl");
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(m_dialogs.messages[0].text,
            W(folder + "/body.obj") + "\ncould not be read (a line longer than 64 MB).");
  EXPECT_EQ(m_frame->m_glView->m_objectMesh.VertexCount(), 0u);
  // The set keeps the mesh's file name even though the mesh itself was not loaded.
  EXPECT_EQ(g_currentSet.lights.at(0)->objectFile, "body.obj");
}

TEST_F(DocumentCommandsTest, RoundTripKeepsTheChangeAndEverythingElse) {
  const std::string folder = PrepareSet();
  Open(folder + "/set.ibl");
  m_frame->m_authorText->SetValue("Someone Else");  // a header field, through its text box
  Light().kelvin = 3200;                             // a fixture value
  Menu(kIdSaveAs);
  ASSERT_TRUE(m_dialogs.messages.empty());
  // The current set is written directly as well, to get a reference file for the byte comparison.
  const std::string saved = m_sets.File("first.ibl");
  ASSERT_TRUE(g_currentSet.WriteFile(W(saved)));

  // New then Open reloads what Save As wrote, so the changes must come from the file.
  Menu(kIdNew);
  Open(folder + "/set.ibl");
  EXPECT_EQ(g_currentSet.author, "Someone Else");
  EXPECT_EQ(m_frame->m_authorText->GetValue(), "Someone Else");
  EXPECT_EQ(Light().kelvin, 3200);
  EXPECT_EQ(m_frame->m_measurePage->m_rows.size(), 2u);
  EXPECT_EQ(FreeImage_GetWidth(m_frame->m_glView->Icon()), 128u);
  EXPECT_EQ(m_frame->m_glView->m_objectMesh.VertexCount(), 3u);
  const std::string again = m_sets.File("again.ibl");
  ASSERT_TRUE(g_currentSet.WriteFile(W(again)));
  // Writing the reopened set gives the same bytes, so nothing else changed on the way.
  EXPECT_EQ(TempDir::Read(again), TempDir::Read(saved));
}

TEST_F(DocumentCommandsTest, AboutShowsAndClosesOnAClick) {
  bool closed = false;
  m_dialogs.onModal = [&](wxDialog& dialog) {
    EXPECT_EQ(dialog.GetSize(), wxSize(350, 450));
    // The click is queued to arrive inside the dialog's modal run, and closed records whether the
    // click hid the dialog.
    dialog.CallAfter([&dialog] { SendMouse(&dialog, wxEVT_LEFT_DOWN, wxPoint(100, 100)); });
    const int result = dialog.ShowModal();
    closed = !dialog.IsShown();
    return result;
  };
  Menu(kIdAbout);
  ASSERT_EQ(m_dialogs.modalDialogs.size(), 1u);
  EXPECT_EQ(m_dialogs.modalDialogs[0], "About Lumavar Edit");
  EXPECT_TRUE(closed);
}

// A set whose folder went away, or whose last save failed, is saved through the folder
// dialog instead of failing at the same place for ever; the document is kept meanwhile.
TEST_F(DocumentCommandsTest, SaveAsAsksAgainWhenTheFolderIsGoneOrTheLastSaveFailed) {
  const std::string folder = PrepareSet();
  Open(folder + "/set.ibl");
  Light().channels[0]->name = "edited";
  // The remembered folder disappears, while the opened set and its edit stay in memory.
  fs::rename(folder, folder + "-moved");

  // The set's own file name cannot be written in the first folder chosen.
  const std::string blocked = m_sets.File("blocked");
  // A directory with the set file's name makes the write fail in this folder.
  fs::create_directories(blocked + "/Panel Set.ibl");
  m_dialogs.folderAnswers.push_back(W(blocked));
  Menu(kIdSaveAs);
  ASSERT_EQ(m_dialogs.folders.size(), 1u);
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  // The failure names the file that could not be written.
  EXPECT_NE(m_dialogs.messages[0].text.find(W(blocked + "/Panel Set.ibl")), wxString::npos);

  const std::string fresh = m_sets.File("fresh");
  fs::create_directory(fresh);
  m_dialogs.folderAnswers.push_back(W(fresh));
  Menu(kIdSaveAs);
  EXPECT_EQ(m_dialogs.folders.size(), 2u);
  // Only a successful save sets the remembered path and folder.
  EXPECT_EQ(m_frame->m_currentPath, W(fresh + "/Panel Set.ibl"));
  EXPECT_EQ(m_frame->m_currentDir, W(fresh));
  sIBLClass back;
  ASSERT_TRUE(back.ReadFile(W(fresh + "/Panel Set.ibl")));
  EXPECT_EQ(back.name, "Panel Set");
  ASSERT_EQ(back.lights.at(0)->channels.size(), 2u);
  EXPECT_EQ(back.lights[0]->channels[0]->name, "edited");

  // Saved once there, it asks no more.
  Menu(kIdSaveAs);
  EXPECT_EQ(m_dialogs.folders.size(), 2u);
}

}  // namespace

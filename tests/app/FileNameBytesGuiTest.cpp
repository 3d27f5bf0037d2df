// File names whose bytes are not UTF-8, under the program's own framework set-up (which
// decides how such names are held): they reach the file system as the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <wx/dir.h>

#include "app/FrameWindowTest.h"
#include "app/MyFrame.h"
#include "app/OpenSetDocument.h"
#include "app/SideFileWriters.h"
#include "model/FileNameBytes.h"
#include "model/MeshArray.h"
#include "model/TextLines.h"
#include "editor/MyBWCanvas.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The names in folder as a folder listing gives them.
std::vector<wxString> Listed(const wxString& folder) {
  std::vector<wxString> names;
  wxDir listing(folder);
  wxString name;
  for (bool more = listing.IsOpened() && listing.GetFirst(&name); more; more = listing.GetNext(&name))
    names.push_back(name);
  return names;
}

std::string Bytes(const wxString& name) {
  const wxScopedCharBuffer bytes = FileNameBytes(name);
  return std::string(bytes.data(), bytes.length());
}

std::set<std::string> OnDisk(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FileNameBytes, ListedNamesComeBackAsTheirBytes) {
  TempDir dir;
  const std::set<std::string> names = {"bad\xFF", "\xE9t\xE9", "caf\xC3\xA9", "plain"};
  for (const std::string& name : names) dir.Write(name, "first line\n");
  std::set<std::string> back;
  for (const wxString& name : Listed(wxString::FromUTF8(dir.str()))) {
    back.insert(Bytes(name));
    TextLines file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(dir.str()) + "/" + name)) << Bytes(name) << file.Error();
    std::string_view line;
    ASSERT_TRUE(file.Next(line));
    EXPECT_EQ(line, "first line");
  }
  EXPECT_EQ(back, names);
}

// A set in a folder whose name holds 0xFF, its side files named with such bytes too: it
// is saved, opened and saved again under exactly those bytes, and nothing else appears.
TEST(FileNameBytes, ASetInAFolderThatIsNotUtf8OpensAndSaves) {
  TempDir dir;
  fs::create_directory(dir.File("bad\xFF"));
  const std::string folderBytes = dir.File("bad\xFF");
  const std::string sideBytes[] = {"i\xFF_thumb.jpg", "p\xE9.jpg", "m\xFF_mask.jpg", "o\xFF.obj"};
  const std::vector<wxString> parent = Listed(wxString::FromUTF8(dir.str()));
  ASSERT_EQ(parent.size(), 1u);
  const wxString folder = wxString::FromUTF8(dir.str()) + "/" + parent[0];
  ASSERT_EQ(Bytes(folder), folderBytes);

  // The side files start in a source folder and are copied in, named as listed there.
  TempDir source;
  for (const std::string& name : sideBytes) source.Write(name, "bytes of " + name);
  std::map<std::string, wxString> listedName;
  for (const wxString& name : Listed(wxString::FromUTF8(source.str()))) listedName[Bytes(name)] = name;
  ASSERT_EQ(listedName.size(), 4u);
  sIBLClass doc;
  doc.AddLight();
  doc.name = "Lamp";
  doc.iconFile = listedName[sideBytes[0]];
  doc.previewFile = listedName[sideBytes[1]];
  doc.lights[0]->maskFile = listedName[sideBytes[2]];
  doc.lights[0]->objectFile = listedName[sideBytes[3]];
  doc.iconSourceFolder = doc.previewSourceFolder = wxString::FromUTF8(source.str());
  doc.lights[0]->maskSourceFolder = doc.lights[0]->objectSourceFolder = doc.iconSourceFolder;
  SaveResult saved = SaveSetWithSideFiles(doc, folder + "/Lamp.ibl", folder, {});
  ASSERT_TRUE(saved.failures.empty()) << SaveFailureText(saved);
  std::set<std::string> expected(std::begin(sideBytes), std::end(sideBytes));
  expected.insert("Lamp.ibl");
  EXPECT_EQ(OnDisk(folderBytes), expected);
  for (const std::string& name : sideBytes)
    EXPECT_EQ(TempDir::Read(folderBytes + "/" + name), "bytes of " + name);

  sIBLClass opened;
  SideFilesToLoad load;
  ASSERT_TRUE(OpenSetDocument(opened, folder + "/Lamp.ibl", folder, load));
  EXPECT_EQ(Bytes(load.icon), folderBytes + "/" + sideBytes[0]);
  EXPECT_EQ(Bytes(load.mask), folderBytes + "/" + sideBytes[2]);
  EXPECT_EQ(Bytes(load.objectMesh), folderBytes + "/" + sideBytes[3]);
  opened.author = "Again";
  saved = SaveSetWithSideFiles(opened, folder + "/Lamp.ibl", folder, {});
  ASSERT_TRUE(saved.failures.empty()) << SaveFailureText(saved);
  EXPECT_EQ(OnDisk(folderBytes), expected);
  sIBLClass again;
  ASSERT_TRUE(again.ReadFile(folder + "/Lamp.ibl"));
  EXPECT_EQ(again.author, "Again");
}

// A name is shown as a text's line is read: UTF-8 when its bytes are, else Latin-1 whole.
TEST(FileNameText, NamesThatAreNotUtf8ShowTheirLatin1Reading) {
  TempDir dir;
  const struct {
    std::string bytes;
    const char* shown;  // UTF-8
  } cases[] = {
      {"plain.jpg", "plain.jpg"},
      {"caf\xC3\xA9.jpg", "caf\xC3\xA9.jpg"},
      {"\xE9t\xE9.jpg", "\xC3\xA9t\xC3\xA9.jpg"},
      {"bad\xFF", "bad\xC3\xBF"},
      {"caf\xC3\xA9\xFF", "caf\xC3\x83\xC2\xA9\xC3\xBF"},  // not UTF-8 as a whole
  };
  for (const auto& c : cases) dir.Write(c.bytes, "x");
  std::map<std::string, wxString> listed;
  for (const wxString& name : Listed(wxString::FromUTF8(dir.str()))) listed[Bytes(name)] = name;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_EQ(listed.count(c.bytes), 1u);
    EXPECT_EQ(FileNameText(listed[c.bytes]).utf8_string(), c.shown);
    EXPECT_EQ(Bytes(listed[c.bytes]), c.bytes) << "the name itself keeps its bytes";
  }
  EXPECT_EQ(FileNameText(wxString()), wxString());
}

class FileNameFields : public frametest::FrameWindowTest {
 protected:
  frametest::ExeFolder m_exe{true};
};

// The main window's file fields show a listed name's Latin-1 reading; saving the set
// still writes the name's own bytes, into the set file and as the side file's name.
TEST_F(FileNameFields, ShowTheLatin1ReadingAndSaveTheBytes) {
  TempDir source;
  const std::string iconBytes = "\xE9t\xE9_thumb.jpg", maskBytes = "m\xFF.jpg";
  source.Write(iconBytes, "icon bytes");
  source.Write(maskBytes, "mask bytes");
  std::map<std::string, wxString> listed;
  for (const wxString& name : Listed(wxString::FromUTF8(source.str()))) listed[Bytes(name)] = name;
  ASSERT_EQ(listed.size(), 2u);

  m_frame = new MyFrame("Lumavar");
  g_currentSet.name = "Lamp";
  g_currentSet.iconFile = listed[iconBytes];
  g_currentSet.iconSourceFolder = wxString::FromUTF8(source.str());
  sIBLLamp& light = *g_currentSet.lights[0];
  light.maskFile = listed[maskBytes];
  light.maskSourceFolder = g_currentSet.iconSourceFolder;
  m_frame->RefreshFromDocument();
  EXPECT_EQ(m_frame->m_iconFileText->GetValue().utf8_string(), "\xC3\xA9t\xC3\xA9_thumb.jpg");
  EXPECT_EQ(m_frame->m_editorPage->m_maskFileText->GetValue().utf8_string(), "m\xC3\xBF.jpg");
  EXPECT_EQ(Bytes(g_currentSet.iconFile), iconBytes);
  m_frame->Show();
  ASSERT_TRUE(guitest::WaitUntil([&] { return m_frame->IsShownOnScreen(); }));
  guitest::KeepScreenshot(guitest::GrabWindow(m_frame), "file-name-fields.png");

  TempDir target;
  const wxString folder = wxString::FromUTF8(target.str());
  const SaveResult saved = SaveSetWithSideFiles(g_currentSet, folder + "/Lamp.ibl", folder, {});
  ASSERT_TRUE(saved.failures.empty()) << SaveFailureText(saved);
  const std::set<std::string> expected = {"Lamp.ibl", iconBytes, maskBytes};
  EXPECT_EQ(OnDisk(target.str()), expected);
  const std::string setFile = TempDir::Read(target.File("Lamp.ibl"));
  EXPECT_NE(setFile.find(iconBytes), std::string::npos);
  EXPECT_NE(setFile.find(maskBytes), std::string::npos);
  EXPECT_EQ(setFile.find("\xC3\xA9t\xC3\xA9"), std::string::npos) << "no field text saved";
  EXPECT_EQ(TempDir::Read(target.File(iconBytes)), "icon bytes");
}

}  // namespace

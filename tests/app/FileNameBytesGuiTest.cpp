// File names whose bytes are not UTF-8, under the program's own framework set-up (which
// decides how such names are held): they reach the file system as the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <wx/dir.h>

#include "app/OpenSetDocument.h"
#include "app/SideFileWriters.h"
#include "model/FileNameBytes.h"
#include "model/MeshArray.h"
#include "model/TextLines.h"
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

}  // namespace

#include "app/OpenSetDocument.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/SideFilePlan.h"
#include "model/RegularFileCheck.h"
#include "model/TextLines.h"
#include "model/sIBLClass.h"

namespace {

// A present name takes the set's folder as its source and is to be loaded from there.
void Bind(const wxString& name, wxString& sourceFolder, const wxString& folder, wxString* load) {
  if (!IsPresentName(name)) return;
  sourceFolder = folder;
  if (load) *load = JoinSidePath(folder, name);
}

// "[Header]" starts no entry, so a set of a header alone shows only in the text: a line
// that begins with it, after blanks. The lines are decoded as the set reader decodes them.
bool HasHeaderSection(const wxString& path) {
  TextLines file;
  file.DecodeEachLine();
  if (!file.Open(path)) return false;
  std::string_view line;
  while (file.Next(line)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line.substr(first, 8) == "[Header]") return true;
  }
  return false;
}

// After a successful read: at least one fixture, present side files bound to folder,
// spectra sorted.
void BindSideFiles(sIBLClass& set, const wxString& folder, SideFilesToLoad& load) {
  if (set.lights.empty()) set.AddLight();

  Bind(set.iconFile, set.iconSourceFolder, folder, &load.icon);
  // The preview is copied on save but not shown, so nothing is loaded for it.
  Bind(set.previewFile, set.previewSourceFolder, folder, nullptr);
  sIBLLamp& light = *set.lights.front();
  Bind(light.imageFile, light.imageSourceFolder, folder, &load.image);
  Bind(light.maskFile, light.maskSourceFolder, folder, &load.mask);
  Bind(light.objectFile, light.objectSourceFolder, folder, &load.objectMesh);
  Bind(light.frameFile, light.frameSourceFolder, folder, &load.frameMesh);

  for (auto& channel : light.channels) channel->SortSpectrum();
}

}  // namespace

SetFileCheck ReadSetForOpening(const wxString& path, sIBLClass& read, std::string* refusal) {
  if (!read.ReadFile(path, refusal)) return SetFileCheck::kUnreadable;
  if (!read.images.empty() || !read.lights.empty() || HasHeaderSection(path))
    return SetFileCheck::kSet;
  return SetFileCheck::kNoSet;
}

SetFileCheck CheckSetFile(const wxString& path) {
  sIBLClass scratch;
  return ReadSetForOpening(path, scratch);
}

wxString OpenFailureText(const wxString& path, SetFileCheck check, const std::string& refusal) {
  if (check != SetFileCheck::kUnreadable) return path + "\nholds no sIBL set.";
  // The reader names only a limit; what is no file to read is looked into here.
  const std::string why = refusal.empty() ? NotARegularFileReason(path) : refusal;
  if (why.empty()) return path + "\ncould not be read.";
  return path + "\ncould not be read (" + wxString::FromUTF8(why) + ").";
}

bool OpenSetDocument(sIBLClass& set, const wxString& path, const wxString& folder,
                     SideFilesToLoad& load) {
  load = SideFilesToLoad();
  set.Clear();
  if (!set.ReadFile(path)) {
    set.Clear();
    set.AddLight();
    return false;
  }
  BindSideFiles(set, folder, load);
  return true;
}

void AdoptOpenedSet(sIBLClass& set, sIBLClass& read, const wxString& folder,
                    SideFilesToLoad& load) {
  load = SideFilesToLoad();
  const wxString browseFolder = set.browseFolder;
  set = std::move(read);
  set.browseFolder = browseFolder;
  read.Clear();
  BindSideFiles(set, folder, load);
}

#include "app/OpenSetDocument.h"

#include <fstream>
#include <iterator>
#include <string>

#include "app/SideFilePlan.h"
#include "model/sIBLClass.h"

namespace {

// A present name takes the set's folder as its source and is to be loaded from there.
void Bind(const wxString& name, wxString& sourceFolder, const wxString& folder, wxString* load) {
  if (!IsPresentName(name)) return;
  sourceFolder = folder;
  if (load) *load = JoinSidePath(folder, name);
}

// "[Header]" starts no entry, so a set of a header alone shows only in the text: a line
// that begins with it, after blanks.
bool HasHeaderSection(const wxString& path) {
  std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string header = "[Header]";
  for (size_t at = bytes.find(header); at != std::string::npos;
       at = bytes.find(header, at + 1)) {
    size_t start = at;
    while (start > 0 && (bytes[start - 1] == ' ' || bytes[start - 1] == '\t')) --start;
    if (start == 0 || bytes[start - 1] == '\n' || bytes[start - 1] == '\r') return true;
  }
  return false;
}

}  // namespace

SetFileCheck CheckSetFile(const wxString& path) {
  sIBLClass scratch;
  if (!scratch.ReadFile(path)) return SetFileCheck::kUnreadable;
  if (!scratch.images.empty() || !scratch.lights.empty() || HasHeaderSection(path))
    return SetFileCheck::kSet;
  return SetFileCheck::kNoSet;
}

wxString OpenFailureText(const wxString& path, SetFileCheck check) {
  return path + (check == SetFileCheck::kUnreadable ? "\ncould not be read." : "\nholds no sIBL set.");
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
  return true;
}

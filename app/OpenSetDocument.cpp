#include "app/OpenSetDocument.h"

#include "app/SideFilePlan.h"
#include "model/sIBLClass.h"

namespace {

// A present name takes the set's folder as its source and is to be loaded from there.
void Bind(const wxString& name, wxString& sourceFolder, const wxString& folder, wxString* load) {
  if (!IsPresentName(name)) return;
  sourceFolder = folder;
  if (load) *load = JoinSidePath(folder, name);
}

}  // namespace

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

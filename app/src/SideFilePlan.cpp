/*
 * Plans which side files a save puts beside a set file in a folder. The set's icon and preview,
 * and the image, mask and meshes of its first light, each give one step: write, copy, keep or
 * refuse. The helpers here judge names, join paths and tell whether two paths are one file.
 */
#include "app/SideFilePlan.h"

#include <sys/stat.h>

#include <wx/filename.h>

#include "settings/Settings.h"
#include "model/FileNameBytes.h"
#include "model/sIBLClass.h"

// A name of three characters or fewer, the empty one included, counts as absent: "a.b" is absent
// and "a.bc" is present.
bool IsPresentName(const wxString& name) { return name.length() > 3; }

bool StaysInFolder(const wxString& name) {
  // A backslash is the separator of the systems sets are also made on.
  return name.find_first_of("/\\") == wxString::npos && name != "." && name != "..";
}

wxString JoinSidePath(const wxString& folder, const wxString& name) {
  return folder + g_pathSeparator + name;
}

namespace {

wxString NormalisedPath(const wxString& path) {
  wxFileName name(path);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return name.GetFullPath();
}

}  // namespace

bool IsSameFile(const wxString& a, const wxString& b) {
  struct stat sa, sb;
  // When both paths exist, they are one file if device and inode match, so links and differently
  // spelled paths compare equal; if either stat fails, the normalised paths are compared as text.
  if (stat(FileNameBytes(a).data(), &sa) == 0 && stat(FileNameBytes(b).data(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return NormalisedPath(a) == NormalisedPath(b);
}

std::vector<SideFileStep> PlanSideFiles(const sIBLClass& set, const wxString& folder) {
  struct Entry {
    SideFileData data;
    const wxString* name;
    const wxString* sourceFolder;
  };
  std::vector<Entry> entries = {
      {SideFileData::kIcon, &set.iconFile, &set.iconSourceFolder},
      {SideFileData::kIcon, &set.previewFile, &set.previewSourceFolder},
  };
  if (!set.lights.empty()) {
    const sIBLLamp& light = *set.lights.front();
    entries.push_back({SideFileData::kImage, &light.imageFile, &light.imageSourceFolder});
    entries.push_back({SideFileData::kMask, &light.maskFile, &light.maskSourceFolder});
    entries.push_back({SideFileData::kObjectMesh, &light.objectFile, &light.objectSourceFolder});
    entries.push_back({SideFileData::kFrameMesh, &light.frameFile, &light.frameSourceFolder});
  }

  std::vector<SideFileStep> steps;
  for (const Entry& e : entries) {
    if (!IsPresentName(*e.name)) continue;
    // A present name with no source folder keeps kWrite and an empty source, so nothing is copied
    // for it.
    SideFileStep step{e.data, SideFileAction::kWrite, JoinSidePath(folder, *e.name), wxString()};
    if (!StaysInFolder(*e.name)) {
      // It has no place in folder; joined to it, an absolute name would read as a path
      // that is neither the name nor anywhere the file could go.
      step.action = SideFileAction::kRefuse;
      step.destination = *e.name;
    } else if (!e.sourceFolder->empty()) {
      step.source = JoinSidePath(*e.sourceFolder, *e.name);
      // A file is never copied onto itself: when the source already is the destination, it is
      // kept.
      step.action =
          IsSameFile(step.source, step.destination) ? SideFileAction::kKeep : SideFileAction::kCopy;
    }
    steps.push_back(step);
  }
  return steps;
}

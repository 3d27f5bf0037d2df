/*
 * Derives thumbnail, mask and object file names from a light's image file name and stores them,
 * clearing each matching source folder.
 */
#include "model/GeneratedFileNames.h"

namespace {
// Cuts at the first dot, so "a.b.hdr" gives "a" and "a_thumb.jpg"; a name with no dot stays whole.
wxString BaseName(const wxString& imageFile) { return imageFile.BeforeFirst('.'); }
}  // namespace

wxString IconFileNameFor(const wxString& imageFile) { return BaseName(imageFile) + "_thumb.jpg"; }
wxString MaskFileNameFor(const wxString& imageFile) { return BaseName(imageFile) + "_mask.jpg"; }
wxString ObjectFileNameFor(const wxString& imageFile) {
  return BaseName(imageFile) + "_object.obj";
}

void NameGeneratedIcon(sIBLClass& set, const sIBLLamp& fixture) {
  set.iconSourceFolder.clear();
  set.iconFile = IconFileNameFor(fixture.imageFile);
}

void NameGeneratedMask(sIBLLamp& fixture) {
  fixture.maskSourceFolder.clear();
  fixture.maskFile = MaskFileNameFor(fixture.imageFile);
}

void NameGeneratedObject(sIBLLamp& fixture) {
  fixture.objectSourceFolder.clear();
  fixture.objectFile = ObjectFileNameFor(fixture.imageFile);
}

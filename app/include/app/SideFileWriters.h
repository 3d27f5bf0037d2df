#pragma once
#include <vector>

#include <wx/string.h>

#include "app/SideFilePlan.h"
#include "widgets/FreeImageHeader.h"

struct MeshArray;
class sIBLClass;

// Writing Save As's side files and the set file. Every writer replaces its target only
// once the whole new content is on disk, so a failure leaves an existing file as it was.
// File names are UTF-8 on disk.

/// JPEG (FreeImage's default options) of bitmap; a bitmap JPEG cannot hold (float,
/// 16-bit, 32-bit, palette) is written from a 24-bit copy. False on any failure.
bool WriteJpegSideFile(FIBITMAP* bitmap, const wxString& path);

/// OpenEXR (default options) of bitmap; a non-float bitmap is written from a float
/// RGB copy. False on any failure.
bool WriteExrSideFile(FIBITMAP* bitmap, const wxString& path);

/// Copies source over destination byte for byte. False when the source cannot be
/// read or the destination cannot be written.
bool CopySideFile(const wxString& source, const wxString& destination);

/// The in-memory side data, as the 3D view holds it; a null entry is not held.
struct SideFileSources {
  FIBITMAP* icon = nullptr;
  FIBITMAP* image = nullptr;
  FIBITMAP* mask = nullptr;
  const MeshArray* objectMesh = nullptr;
  const MeshArray* frameMesh = nullptr;
};

/// Runs the steps in order and goes on after a failure. Data that is not held is not
/// written and creates no file. Returns the destinations that failed, in order; a
/// refused one with the reason after it.
std::vector<wxString> RunSideFilePlan(const std::vector<SideFileStep>& steps,
                                      const SideFileSources& sources);

/// Writes the side files into folder, then the set file at path in the version 3.0
/// layout. Returns every file that failed (side files first, the set file last).
std::vector<wxString> SaveSetWithSideFiles(sIBLClass& set, const wxString& path,
                                           const wxString& folder, const SideFileSources& sources);

/// The message that names the files a save could not write, and its caption.
wxString SaveFailureText(const std::vector<wxString>& failedPaths);
extern const wxString kSaveFailureCaption;

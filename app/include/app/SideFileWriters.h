#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

#include "app/SideFilePlan.h"
#include "imageloader/FreeImageHeader.h"

struct MeshArray;
class sIBLClass;

class StagedFiles;

// Writing Save As's side files and the set file. Every file is first written in full to
// a temporary in its folder, and only when all of them are there are they renamed into
// place, one right after the other, the set file last. So each file is its old or its new
// self whole, and a failure before the renames changes nothing; a crash during them can
// leave some new side files beside the old set file. File names reach the file system
// through FileNameBytes.

/// The bytes of a JPEG (FreeImage's default options) of bitmap; a bitmap JPEG cannot
/// hold (float, 16-bit, 32-bit, palette) is encoded from a 24-bit copy. False on failure.
bool EncodeJpeg(FIBITMAP* bitmap, std::string& bytes);
/// The bytes of an OpenEXR (default options) of bitmap; a non-float bitmap is encoded
/// from a float RGB copy. False on failure.
bool EncodeExr(FIBITMAP* bitmap, std::string& bytes);

/// Writes a JPEG or OpenEXR of bitmap at path on its own, replacing the file only once
/// it is complete. False on any failure.
bool WriteJpegSideFile(FIBITMAP* bitmap, const wxString& path);
bool WriteExrSideFile(FIBITMAP* bitmap, const wxString& path);

/// The bytes of a side file to copy: only a regular file is read, and without waiting,
/// so a pipe is refused at once. False with the reason.
bool ReadSideFileSource(const wxString& source, std::string& bytes, std::string& reason);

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

/// A file a save could not write, and why ("no space left on device").
struct SaveFailure {
  wxString path;
  wxString reason;
};

/// Stages the steps in order into staged and goes on after a failure, so that every
/// failure is known. Data that is not held is not written and creates no file, nor does
/// a step whose name leads out of the folder. Returns the failures, in order.
std::vector<SaveFailure> StageSideFilePlan(const std::vector<SideFileStep>& steps,
                                           const SideFileSources& sources, StagedFiles& staged);

struct SaveResult {
  std::vector<SaveFailure> failures;  ///< side files first, the set file last
  /// Copies whose source file no longer exists: nothing can bring it back, so they are
  /// left out and named, and the rest of the set is saved without them.
  std::vector<SaveFailure> missingSources;
  /// Names that lead out of the set's folder, as the set holds them: nothing is written
  /// there, and the set file keeps each name as it stands.
  std::vector<wxString> keptOutside;
  bool unchanged = true;              ///< nothing at all was renamed into place
  bool setFileWritten = false;        ///< the new set file is in place
  /// Files renamed into place; when a later rename failed, the side files now new beside
  /// the old set file.
  std::vector<wxString> replaced;
};

/// Stages the side files for folder and the set file for path in the version 3.0
/// layout; only when every one is staged are they renamed into place, the set file last.
/// On a failure while staging the temporaries are removed and the files already there
/// are unchanged; a rename that fails leaves the files renamed before it in place.
SaveResult SaveSetWithSideFiles(sIBLClass& set, const wxString& path, const wxString& folder,
                                const SideFileSources& sources);

/// True when the save has something to tell: a failure, a source that is missing or a
/// name kept outside the folder.
bool SaveNeedsMessage(const SaveResult& result);

/// The message that names the files a save could not write, each with its reason, and
/// says whether the files already there are unchanged or which were already replaced,
/// then the names outside the folder that were kept as they are; and its caption.
wxString SaveFailureText(const SaveResult& result);
extern const wxString kSaveFailureCaption;

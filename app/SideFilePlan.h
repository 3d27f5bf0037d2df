#pragma once
#include <vector>

#include <wx/string.h>

class sIBLClass;

// Which side files Save As puts into the set's folder, and how.

/// The in-memory data a side file is written from when it has no source folder.
enum class SideFileData {
  kIcon,        ///< JPEG of the 3D view's icon (also serves as the preview)
  kImage,       ///< OpenEXR of the fixture's image
  kMask,        ///< JPEG of the mask
  kObjectMesh,  ///< OBJ of the object mesh
  kFrameMesh,   ///< OBJ of the frame mesh
};

enum class SideFileAction {
  kWrite,  ///< write the in-memory data to the destination
  kCopy,   ///< copy the source file over the destination
  kKeep,   ///< source and destination are the same file: nothing to do
};

struct SideFileStep {
  SideFileData data;
  SideFileAction action;
  wxString destination;  ///< folder, separator, name
  wxString source;       ///< source folder, separator, name; empty for kWrite
};

/// A file name or source folder counts only with more than 3 characters.
bool IsPresentName(const wxString& name);

/// folder + g_pathSeparator + name.
wxString JoinSidePath(const wxString& folder, const wxString& name);

/// True when both paths designate one file: the same device and inode when both
/// exist, otherwise the same absolute path once "." and ".." are resolved.
bool IsSameFile(const wxString& a, const wxString& b);

/// The steps for the set's icon, preview and the first fixture's image, mask, object
/// and frame mesh, in that order, each only when its name is present; destinations
/// are in folder.
std::vector<SideFileStep> PlanSideFiles(const sIBLClass& set, const wxString& folder);

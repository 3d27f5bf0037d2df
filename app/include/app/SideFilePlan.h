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
  kRefuse, ///< the name leads out of the set's folder: nothing is written there; the set
           ///< file keeps the name as it stands, and the save names it as kept
};

struct SideFileStep {
  SideFileData data;
  SideFileAction action;
  wxString destination;  ///< folder, separator, name; for kRefuse the name as the set holds it
  wxString source;       ///< source folder, separator, name; empty for kWrite
};

/// A file name counts only with more than 3 characters.
bool IsPresentName(const wxString& name);

/// Whether folder + separator + name stays in folder: the name holds no "/" or backslash
/// and is not "." or "..".
bool StaysInFolder(const wxString& name);

/// folder + g_pathSeparator + name.
wxString JoinSidePath(const wxString& folder, const wxString& name);

/// True when both paths designate one file: the same device and inode when both
/// exist, otherwise the same absolute path once "." and ".." are resolved.
bool IsSameFile(const wxString& a, const wxString& b);

/// The steps for the set's icon, preview and the first fixture's image, mask, object
/// and frame mesh, in that order, each only when its name is present; destinations
/// are in folder. A source folder counts when it is not empty. A name that would lead
/// out of folder gets kRefuse.
std::vector<SideFileStep> PlanSideFiles(const sIBLClass& set, const wxString& folder);

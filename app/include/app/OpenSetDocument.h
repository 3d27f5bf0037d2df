#pragma once
#include <string>

#include <wx/string.h>

class sIBLClass;

/// Full paths of the side files an opened set names; empty where the name is absent.
struct SideFilesToLoad {
  wxString icon;
  wxString image;
  wxString mask;
  wxString objectMesh;
  wxString frameMesh;
};

/// What a file chosen for opening turned out to be.
enum class SetFileCheck {
  kSet,         ///< readable, and holds at least one section of the set format
  kUnreadable,  ///< missing, a folder, not permitted or not decodable
  kNoSet,       ///< readable, but holds none of the set format's sections
};

/// Reads path into read, a set of its own so that no open document is touched, and says
/// what it is. The file is read once; only a set without any entry is looked at again
/// for its header line. A file refused for its size or a line's is unreadable, and
/// refusal (when given) says why.
SetFileCheck ReadSetForOpening(const wxString& path, sIBLClass& read,
                               std::string* refusal = nullptr);

/// ReadSetForOpening into a scratch set.
SetFileCheck CheckSetFile(const wxString& path);

/// The message for a file Open would not take: it names the file and says why, with the
/// refusal's words when there are any, else why the path is no file to read (missing, a
/// folder, a named pipe).
wxString OpenFailureText(const wxString& path, SetFileCheck check,
                         const std::string& refusal = std::string());

/// The document part of opening a set file: empties set and reads path into it. After
/// a successful read the set has at least one fixture, every present side-file name
/// (more than 3 characters) of the header and the first fixture gets folder as its
/// source folder and its full path in load, and every channel's spectrum of the first
/// fixture is sorted by wavelength. After a failed read the set is empty but for one
/// default fixture and load stays empty. Returns whether the read succeeded.
bool OpenSetDocument(sIBLClass& set, const wxString& path, const wxString& folder,
                     SideFilesToLoad& load);

/// The same for a set already read into read: set takes it over (keeping its own
/// browseFolder), and read is left empty.
void AdoptOpenedSet(sIBLClass& set, sIBLClass& read, const wxString& folder,
                    SideFilesToLoad& load);

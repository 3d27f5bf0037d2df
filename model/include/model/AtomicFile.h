#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

// Files are replaced only once their whole new content is on disk: the bytes go to a
// temporary file in the target's folder, which is flushed and then renamed over the
// target, so a full disk or a killed process never leaves a half-written file.
//
// A target is only ever a regular file. A symbolic link in its place is replaced by the
// new file (the link goes, whatever it points to stays untouched); a folder, device,
// pipe or socket is refused. An existing regular file keeps its permission bits; a new
// file gets 0666 less the umask. Temporary files that earlier saves of the same target
// left behind when their process was killed are removed; those of a save still running
// in another process are not. Paths reach the file system through FileNameBytes.

/// Writes a group of files: Stage writes each whole to its temporary, Commit renames them
/// into place in the order staged, one right after the other. Each file is then either
/// its old or its new self, never a mix; but a crash, or a rename that fails, part way
/// through the renames leaves the files before it new and those after it old. Whatever
/// was not committed is removed when the group ends.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  /// Writes bytes to a temporary beside path. False with the reason ("no space left
  /// on device", "not a regular file") when that cannot be done; nothing is staged then.
  bool Stage(const wxString& path, const std::string& bytes, std::string& reason);
  /// Writes to hand the bytes to the temporary, block by block; false when a write failed.
  using Writer = std::function<bool(std::string_view block)>;
  /// The same with bytes made as they are written: produce hands each block to the writer
  /// it is given and returns false, as soon as a write fails, to end the file unfinished.
  bool Stage(const wxString& path, const std::function<bool(const Writer&)>& produce,
             std::string& reason);
  /// Renames every staged file over its target, in order. On a failed rename it stops
  /// there and gives that target and the reason; the files before it are in place.
  bool Commit(wxString& failedPath, std::string& reason);
  /// The targets the last Commit renamed into place, in order.
  const std::vector<wxString>& Renamed() const { return m_renamed; }
  /// Removes every staged temporary; nothing is renamed.
  void Discard();

 private:
  struct Entry {
    wxString path;
    std::string temp;
    std::string target;
    int old = -1;  // the file the rename replaces, kept open until all renames are done
  };
  void ReleaseOldFiles();
  std::vector<Entry> m_entries;
  std::vector<wxString> m_renamed;
};

/// Replaces the file at path with exactly bytes, or leaves it as it was. False on any
/// failure (missing folder, no access, no regular file in place of the target, a short
/// write), with the reason when one is asked for.
bool WriteFileAtomically(const wxString& path, const std::string& bytes,
                         std::string* reason = nullptr);

/// errno as words for a message, starting in lower case: "no space left on device".
std::string ErrorText(int error);

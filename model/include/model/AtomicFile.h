#pragma once
#include <string>
#include <wx/string.h>

/// Replaces the file at path with exactly bytes, or leaves it as it was.
/// The bytes go to a temporary file in the target's folder, which is flushed to disk
/// and then renamed over the target, so a full disk or a killed process never leaves
/// a half-written file behind. A symbolic link is followed: the file it points to is
/// replaced, the link stays. An existing file keeps its permission bits; a new file
/// gets 0666 less the umask. Returns false on any failure (missing folder, no access,
/// a folder in place of the target, a short write); the temporary file is then removed.
/// Temporary files that earlier saves of the same target left behind when their process
/// was killed are removed; those of a save still running in another process are not.
/// path is UTF-8 on disk.
bool WriteFileAtomically(const wxString& path, const std::string& bytes);

/*
 * Returns empty for a regular file; otherwise the stat error's text, or a fixed reason for any
 * other kind of file.
 */
#include "model/RegularFileCheck.h"

#include <sys/stat.h>

#include <cerrno>

#include "model/AtomicFile.h"
#include "model/FileNameBytes.h"

std::string NotARegularFileReason(const wxString& path) {
  struct stat st;
  if (::stat(FileNameBytes(path).data(), &st) != 0) return ErrorText(errno);
  return S_ISREG(st.st_mode) ? std::string() : "not a regular file";
}

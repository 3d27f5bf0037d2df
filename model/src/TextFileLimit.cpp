/*
 * Formats byte limits for messages and tells whether a file on disk is over a given limit, filling
 * in the reason when it is.
 */
#include "model/TextFileLimit.h"

#include <sys/stat.h>

#include "model/FileNameBytes.h"

std::string TextFileLimitText(uint64_t bytes) {
  // Whole gigabytes or megabytes only: 2147483648 reads "2 GB", 1610612736 reads "1536 MB", and
  // 1000 reads "1000 bytes".
  if (bytes >= (uint64_t{1} << 30) && bytes % (uint64_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + " GB";
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string TextFileLimitReason(const TextFileLimit& limit) {
  return "larger than " + TextFileLimitText(limit.bytes) + ", the limit for " + limit.kind;
}

bool AboveTextFileLimit(const wxString& path, const TextFileLimit& limit, std::string& why) {
  const wxScopedCharBuffer name = FileNameBytes(path);
  struct stat st;
  // Only a regular file has a size worth judging; the reader refuses anything else.
  if (!name.data() || ::stat(name.data(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A file exactly at the limit passes; why is set only when the result is true.
  if (static_cast<uint64_t>(st.st_size) <= limit.bytes) return false;
  why = TextFileLimitReason(limit);
  return true;
}

/*
 * Lets FreeImage read image files through stdio FILE handles. Four callbacks pass FreeImage's
 * read, write, seek and tell calls on to fread, fwrite, fseek and ftell, and InitFreeImageIO puts
 * them into the shared g_freeImageIO table. LoadImageThroughIO fills that table on first use,
 * opens the path only if it is a regular file, finds the format from the file's content, decodes
 * it and closes the file.
 */
#include "widgets/FreeImageIO.h"

#include "model/FileNameBytes.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Starts empty; LoadImageThroughIO checks read_proc to tell whether the table still has to be
// filled.
FreeImageIO g_freeImageIO = {nullptr, nullptr, nullptr, nullptr};

namespace {
unsigned DLL_CALLCONV FreeImageReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fread(buffer, size, count, static_cast<FILE*>(h)));
}
unsigned DLL_CALLCONV FreeImageWriteProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fwrite(buffer, size, count, static_cast<FILE*>(h)));
}
int DLL_CALLCONV FreeImageSeekProc(fi_handle h, long offset, int origin) {
  return fseek(static_cast<FILE*>(h), offset, origin);
}
long DLL_CALLCONV FreeImageTellProc(fi_handle h) { return ftell(static_cast<FILE*>(h)); }
}  // namespace

void InitFreeImageIO() {
  g_freeImageIO.read_proc = FreeImageReadProc;
  g_freeImageIO.write_proc = FreeImageWriteProc;
  g_freeImageIO.seek_proc = FreeImageSeekProc;
  g_freeImageIO.tell_proc = FreeImageTellProc;
}

FreeImagePtr LoadImageThroughIO(const wxString& path, int flags, bool* typeKnown) {
  // Set first so that every early return, including a failed open or a file that is not regular,
  // reports the type as unknown.
  if (typeKnown) *typeKnown = false;
  if (!g_freeImageIO.read_proc) InitFreeImageIO();
  // Only a regular file: opening a named pipe would wait for a writer, and a device
  // could be read without end. O_NONBLOCK keeps the open itself from waiting.
  const int fd = ::open(FileNameBytes(path).data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  // On success the FILE owns fd, and the fclose below closes it; on failure fd is still open and
  // is closed here.
  FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  FreeImagePtr bitmap;
  FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&g_freeImageIO, file, 0);
  if (typeKnown) *typeKnown = format != FIF_UNKNOWN;
  if (format != FIF_UNKNOWN)
    bitmap.reset(FreeImage_LoadFromHandle(format, &g_freeImageIO, file, flags));
  fclose(file);
  return bitmap;
}

#pragma once
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImagePtr.h"
#include <wx/string.h>

#include <memory>
#include <string>

/// The one FreeImage I/O record: read, write, seek and tell over a C FILE*.
extern FreeImageIO g_freeImageIO;

/// Fills g_freeImageIO with the four callbacks. Start-up calls it first.
void InitFreeImageIO();

/// The most pixels an image may claim: a 16K x 8K panorama, the largest real one,
/// as 96-bit float takes 1.5 GiB already.
constexpr unsigned long long kMaxImagePixels = 16384ull * 8192ull;

/// Whether an image of width x height may be decoded: neither side 0, at most
/// kMaxImagePixels in all.
bool WithinPixelBudget(unsigned width, unsigned height);

/// The loader idiom every image reader uses: open the file "rb" (by the bytes the file
/// system knows it by; a file of at most a few megabytes is read whole, once, and handed
/// on as a C stream over those bytes), take the type from the name's extension when the
/// content agrees, else from the content, read the header alone and refuse an image above
/// kMaxImagePixels, then load it with the given flags, close.
/// Returns null when the file does not open or is not a regular file, the type is
/// unknown, the file is refused or the load fails; typeKnown, when given, says whether
/// FreeImage recognised the file's type (so a caller can tell "no picture" from "a picture
/// that did not load"). refusal, when given, receives the message for the user when the
/// file was refused (too large, damaged or cut short, or the picture decoder could not
/// read it, named with why) and is emptied otherwise.
/// A JPEG reaches FreeImage without its metadata segments (EXIF, XMP, ICC, IPTC), so its
/// picture has no metadata; exifBlock, when given, receives its EXIF block from
/// "Exif\0\0" on (empty when it has none) for a reader that checks its bounds.
FreeImagePtr LoadImageThroughIO(const wxString& path, int flags = 0, bool* typeKnown = nullptr,
                                wxString* refusal = nullptr, std::string* exifBlock = nullptr);

/// LoadImageThroughIO asked first and answered later, so that the caller's own work runs
/// while the decoder decodes: the constructor opens the file, makes the same checks (and
/// fills exifBlock) and, unless ask is false, hands the decoder its task; Finish waits for
/// the answer and gives what LoadImageThroughIO would have, the same refusals. The decoder
/// has one task at a time: a load asked while this one is in flight ends its decoder, and
/// Finish asks again. Destroyed asked and unfinished, its task is forgotten: that decoder
/// is ended, the next load starts another.
class PendingImageLoad {
 public:
  explicit PendingImageLoad(const wxString& path, int flags = 0, std::string* exifBlock = nullptr,
                            bool ask = true);
  ~PendingImageLoad();
  /// Hands the decoder the task, if the checks left one and it was not asked for yet
  /// (Finish does it otherwise): the checks of the next picture can run while the
  /// decoder decodes the last.
  void Ask();
  /// The picture, once; a second call gives null.
  FreeImagePtr Finish(bool* typeKnown = nullptr, wxString* refusal = nullptr);

  PendingImageLoad(const PendingImageLoad&) = delete;
  PendingImageLoad& operator=(const PendingImageLoad&) = delete;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

#pragma once
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImagePtr.h"
#include "imageloader/PictureExposure.h"
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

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

/// The loader idiom every image reader uses: open the file read-only (by the bytes the
/// file system knows it by), and hand its descriptor to the picture decoder, which reads
/// it: the type from the name's extension when the content agrees, else from the content,
/// the header's checks and the pixel budget (kMaxImagePixels), then the load with the
/// given flags. This process reads no byte of the file.
/// Returns null when the file does not open or is not a regular file, the type is
/// unknown, the file is refused or the load fails; typeKnown, when given, says whether
/// the file is of a type the image library reads (so a caller can tell "no picture" from
/// "a picture that did not load"). refusal, when given, receives the message for the user
/// when the file was refused (too large, damaged or cut short, or the picture decoder could
/// not read it, named with why) and is emptied otherwise.
/// A JPEG reaches the image library without its metadata segments (EXIF, XMP, ICC,
/// IPTC), so its picture has no metadata; exposure, when given, receives the photo's
/// exposure tags as the decoder read them (a JPEG's EXIF block through a reader that
/// checks its bounds), and is emptied when nothing loads.
FreeImagePtr LoadImageThroughIO(const wxString& path, int flags = 0, bool* typeKnown = nullptr,
                                wxString* refusal = nullptr, PictureExposure* exposure = nullptr);

/// LoadImageThroughIO asked first and answered later, so that the caller's own work runs
/// while the decoder decodes: the constructor opens the file and, unless ask is false,
/// hands the decoder its task; Finish waits for the answer and gives what
/// LoadImageThroughIO would have, the same refusals (and fills exposure, when given). The
/// decoder has one task at a time: a load asked while this one is in flight ends its
/// decoder, and Finish asks again. Destroyed asked and unfinished, its task is forgotten:
/// that decoder is ended, the next load starts another.
class PendingImageLoad {
 public:
  explicit PendingImageLoad(const wxString& path, int flags = 0,
                            PictureExposure* exposure = nullptr, bool ask = true);
  ~PendingImageLoad();
  /// Hands the decoder the task, if the file opened and it was not asked for yet (Finish
  /// does it otherwise): the next picture's file can be opened while the decoder decodes
  /// the last.
  void Ask();
  /// The picture, once; a second call gives null.
  FreeImagePtr Finish(bool* typeKnown = nullptr, wxString* refusal = nullptr);
  /// Asks the decoder for the loads of loads not asked yet (null ones skipped) as one
  /// group, so that it decodes them one after another and answers them together: for a
  /// caller with many small pictures, which would otherwise wait for each in turn. At most
  /// kMostTogether go; Finish asks for any after them by itself. Finish them
  /// in their order: one finished out of order gives up the group's earlier ones, which
  /// Finish then asks again by themselves. Like Ask, this forgets what is in flight.
  static void AskTogether(const std::vector<PendingImageLoad*>& loads);
  static constexpr size_t kMostTogether = 32;
  /// The bytes of the file opened, 0 when none opened: for a caller that keeps a group's
  /// files small enough to be decoded in a moment.
  uint64_t FileBytes() const;

  PendingImageLoad(const PendingImageLoad&) = delete;
  PendingImageLoad& operator=(const PendingImageLoad&) = delete;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

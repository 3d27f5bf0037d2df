#pragma once
// What the program and its picture decoder say to each other over their socket (one
// message a datagram, SOCK_SEQPACKET) and leave in the shared pixel buffer (a memfd both
// map). Plain fixed-size records of one build: both ends are built together.
#include <cstdint>

namespace decoder_exchange {

/// The decoder's file name, in the program's folder.
constexpr const char kDecoderName[] = "lumavardecoder";
/// The descriptors the decoder starts with: its end of the socket and the shared buffer.
constexpr int kSocketFd = 3;
constexpr int kBufferFd = 4;

constexpr uint32_t kRequestMagic = 0x4c4d5251;   // "LMRQ"
constexpr uint32_t kContinueMagic = 0x4c4d434f;  // "LMCO"
constexpr uint32_t kAnswerMagic = 0x4c4d414e;    // "LMAN"

/// The longest file name ending a request carries; a longer one is sent as none.
constexpr unsigned kMaxNameEnding = 15;

/// One picture to decode; the file's descriptor rides with it (SCM_RIGHTS). The program
/// reads none of the file: the decoder finds its type, checks its header and length and
/// refuses what its decoders must not see before it decodes.
struct Request {
  uint32_t magic;
  int32_t flags;          ///< the load flags (a JPEG's size hint among them)
  uint64_t fileSize;      ///< bytes of the file when the program looked (fstat)
  uint64_t maxPixels;     ///< the pixel budget
  uint64_t bufferSize;    ///< bytes of the shared buffer
  uint32_t readExposure;  ///< 1: read the photo's exposure tags into the answer
  /// The file name's ending after its last ".", null-terminated (empty when it has none
  /// or a longer one): the type it promises is taken when the content bears it out.
  char nameEnding[kMaxNameEnding + 1];
};

/// The program took the pixels itself (from Answer::bitsAddress, with
/// process_vm_readv), or grew the shared buffer to bufferSize for them: copy the rest now.
struct Continue {
  uint32_t magic;
  uint32_t pixelsTaken;   ///< 1: only the tags go to the buffer, at its start
  uint64_t bufferSize;
};

enum Outcome : uint32_t {
  kLoaded = 1,      ///< the picture is in the buffer: pixels, then its tags
  kNeedsBuffer,     ///< decoded, larger than the buffer: the program takes the pixels or grows it
  kSized,           ///< a large picture's header was read (width, height); the decode follows
  kUnsizable,       ///< a kind whose header cannot be read alone
  kNoHeader,        ///< the header pass failed
  kOverBudget,      ///< width x height is over the budget
  kCut,             ///< sized as the program asked, and left there
  kEarlyEnd,        ///< the decoder met the end of the file early
  kNotLoaded,       ///< the library returned no picture
  kUnknownType,     ///< no type the library reads, by the name or by the content
  kDamaged,         ///< the decoder's own header and length checks refused the file
};

/// Bits of Answer::exposureFound: which values the exposure tags gave, and whether they
/// could not be read (a damaged block, or a value no camera writes: none is given then).
constexpr uint32_t kExposureTime = 1, kFNumber = 2, kIso = 4, kExposureUnread = 8;

/// Answers, all of one size. Sizes and layout follow FreeImage's bitmap.
struct Answer {
  uint32_t magic;
  uint32_t outcome;
  uint32_t width;
  uint32_t height;
  int32_t type;             ///< FREE_IMAGE_TYPE
  uint32_t bpp;
  uint32_t pitch;           ///< bytes of a row, as FreeImage lays them (4-byte aligned)
  uint32_t redMask, greenMask, blueMask;
  uint32_t paletteSize;     ///< entries of palette used
  uint32_t dotsPerMeterX, dotsPerMeterY;
  uint32_t transparencyCount;
  uint32_t transparent;     ///< 0 or 1
  uint32_t hasPixels;       ///< 0 for a header-only load
  uint32_t pixelsInBuffer;  ///< 1: the pixels start the buffer; 0: the program took them
  uint32_t reserved;
  uint64_t pixelBytes;      ///< pitch x height when there are pixels, else 0
  uint64_t tagBytes;        ///< the tag records after the pixels (at the start without them)
  uint64_t bitsAddress;     ///< where the pixels lie in the decoder (kNeedsBuffer)
  uint8_t palette[256 * 4]; ///< RGBQUAD entries
  uint8_t transparency[256];
  // The photo's exposure, when the request asked for it (kLoaded only).
  uint32_t exposureFound;   ///< kExposureTime | kFNumber | kIso | kExposureUnread
  uint32_t reserved2;
  double exposureTime;      ///< seconds
  double fNumber;
  double iso;
};

/// A tag record in the buffer: this header, the key, then the value.
struct TagRecord {
  uint32_t model;     ///< FREE_IMAGE_MDMODEL
  uint16_t keyLength;
  uint16_t id;
  uint16_t type;      ///< FREE_IMAGE_MDTYPE
  uint16_t reserved;
  uint32_t count;
  uint32_t length;
};

/// Each end looks for the other's next message this long before it sleeps: a small
/// picture's answer, and the next request of a scan, come sooner, and a sleeping
/// process's wake-up is the larger part of such a picture's exchange (a processor left
/// idle is woken through the host here).
constexpr long kPollMicroseconds = 300;

/// A picture larger than this says its size before it is decoded, so the program can
/// allow it the time its size takes.
constexpr uint64_t kAnnouncedPixels = 4u << 20;

}  // namespace decoder_exchange

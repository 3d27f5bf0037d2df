#pragma once
// What the program and its picture decoder say to each other over their socket (one
// message a datagram, SOCK_SEQPACKET) and leave in the shared buffer (a memfd both map,
// new for each decoder). A large picture's pixels come in a memfd of their own, sent with
// the answer. Plain fixed-size records of one build: both ends are built together.
//
// The conversation, in order:
//   start     The program starts the decoder with nothing but its end of the socket
//             (kSocketFd) and the shared buffer (kBufferFd), in a process group of its own.
//   Greeting  decoder -> program, once, within kGreetingLimit of the start, as soon as it is
//             limited and ready: kGreetingMagic, the kProtocolVersion it speaks, serial 0.
//             A decoder that does not greet so is not taken (nor tried again for a while).
//   Request   program -> decoder, with the file's descriptor: a picture, numbered by its
//             serial (rising, never 0). Requests may come in a group, sent back to back,
//             each saying how many of the group follow it: the decoder decodes them in
//             turn, leaves their pixels one after another in the buffer, and may hold
//             their answers to send them together (see kHoldMicroseconds). Each message
//             the decoder sends about a picture carries its serial:
//   Answer    kSized      at most once, before the decode of a large picture;
//   Answer    the last one: kLoaded (a large picture's pixels in the memfd that rides
//             with it), kNotLoaded, kUnsizable, kNoHeader, kOverBudget, kCut, kEarlyEnd,
//             kUnknownType or kDamaged.
// After the last answer of a request (of the group's last one) both are in step: the
// decoder says nothing until the next Request.
// Anything else (another serial, a second last answer, a message where none is due, one
// of the wrong size or magic, a greeting of another version) puts the decoder out of step:
// the program takes nothing of it and ends it with its whole process group, and the next
// picture starts another. The decoder leaves on anything out of step from the program.
// The program may end the decoder at any time (a picture forgotten, its time run out).
#include <chrono>
#include <cstdint>

namespace decoder_exchange {

/// The decoder's file name, in the program's folder.
constexpr const char kDecoderName[] = "lumavardecoder";
/// The descriptors the decoder starts with: its end of the socket and the shared buffer.
constexpr int kSocketFd = 3;
constexpr int kBufferFd = 4;

/// The conversation above; the decoder states it in its greeting.
constexpr uint32_t kProtocolVersion = 2;

/// How long after its start the decoder may take to greet. A sanitizer build's decoder
/// takes a third to a half of a second to start on a machine loaded 24 deep, and over
/// half a second has been seen in a full test run: it is given more.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds kGreetingLimit{5000};
#else
constexpr std::chrono::milliseconds kGreetingLimit{2000};
#endif

constexpr uint32_t kGreetingMagic = 0x4c4d4752;  // "LMGR"
constexpr uint32_t kRequestMagic = 0x4c4d5251;   // "LMRQ"
constexpr uint32_t kAnswerMagic = 0x4c4d414e;    // "LMAN"

/// The decoder's first message.
struct Greeting {
  uint32_t magic;
  uint32_t version;  ///< kProtocolVersion
  uint64_t serial;   ///< 0: no request yet
};

/// The longest file name ending a request carries; a longer one is sent as none.
constexpr unsigned kMaxNameEnding = 15;

/// One picture to decode; the file's descriptor rides with it (SCM_RIGHTS). The program
/// reads none of the file: the decoder finds its type, checks its header and length and
/// refuses what its decoders must not see before it decodes.
struct Request {
  uint32_t magic;
  uint64_t serial;        ///< this picture's number
  int32_t flags;          ///< the load flags (a JPEG's size hint among them)
  uint64_t fileSize;      ///< bytes of the file when the program looked (fstat)
  uint64_t maxPixels;     ///< the pixel budget
  uint64_t bufferSize;    ///< bytes of the shared buffer
  uint32_t readExposure;  ///< 1: read the photo's exposure tags into the answer
  uint32_t following;     ///< requests of the same group sent after this one (0: the last)
  /// The file name's ending after its last ".", null-terminated (empty when it has none
  /// or a longer one): the type it promises is taken when the content bears it out.
  char nameEnding[kMaxNameEnding + 1];
};

enum Outcome : uint32_t {
  kLoaded = 1,      ///< decoded: pixels in the buffer or the memfd sent along, tags in the buffer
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

/// The most requests a group may have: a scan's icons come a group at a time, so that the
/// two processes wake each other once a group and not once a picture.
constexpr uint32_t kMaxGroup = 32;

/// Answers, all of one size. Sizes and layout follow FreeImage's bitmap.
struct Answer {
  uint32_t magic;
  uint32_t outcome;
  uint64_t serial;          ///< the request's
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
  /// 1: the pixels start the buffer; 0: they lie in the memfd sent with this answer, from
  /// pixelOffset, which the program seals and maps (the decoder has unmapped it).
  uint32_t pixelsInBuffer;
  uint32_t reserved;
  /// Where in the buffer this picture's part starts: its pixels when pixelsInBuffer, then
  /// its tags (0 for a picture requested alone; a group's lie one after another).
  uint64_t bufferOffset;
  uint64_t pixelBytes;      ///< pitch x height when there are pixels, else 0
  uint64_t tagBytes;        ///< the tag records after the pixels (at the start without them)
  uint64_t pixelOffset;     ///< where the pixels start in that memfd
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

/// How long the decoder may hold a group's answers, from the first held, before it sends
/// them (it sends them all once the group's last picture is answered): a scan's small
/// icons then reach the program together, and a slow picture does not keep the answers
/// before it for long.
constexpr long kHoldMicroseconds = 4000;

/// A picture larger than this says its size before it is decoded, so the program can
/// allow it the time its size takes.
constexpr uint64_t kAnnouncedPixels = 4u << 20;

}  // namespace decoder_exchange

/*
 * Checks a picture decoder's answer and rebuilds a FreeImage bitmap from it. PictureAnswerIsSound
 * holds every field to what FreeImage itself would produce: the magic number, a loaded outcome,
 * the size against the pixel budget, bits per pixel against the type, the masks, the pitch and the
 * palette, and a buffer large enough. BitmapFromAnswer runs that check first. It then takes the
 * pixels from a sealed memfd through MapSealedPixels, or copies them from the shared buffer. Last
 * it sets the palette, transparency and resolution, and adds the tag records that follow the
 * pixels through AddTags. Any failure gives null.
 */
#include "imageloader/DecoderAnswer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/FreeImageOnDemand.h"

namespace {

using decoder_exchange::Answer;
using decoder_exchange::TagRecord;

// Bits per pixel FreeImage gives each type.
bool BitsFitType(int32_t type, uint32_t bpp) {
  switch (type) {
    case FIT_BITMAP:
      return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case FIT_UINT16:
    case FIT_INT16:
      return bpp == 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
      return bpp == 32;
    case FIT_DOUBLE:
    case FIT_RGBA16:
      return bpp == 64;
    case FIT_RGB16:
      return bpp == 48;
    case FIT_RGBF:
      return bpp == 96;
    case FIT_RGBAF:
    case FIT_COMPLEX:
      return bpp == 128;
    default:
      return false;
  }
}

// Masks lie within the pixel and apart, and only 16-, 24- and 32-bit bitmaps have any.
bool MasksFit(const Answer& a) {
  const uint32_t masks[3] = {a.redMask, a.greenMask, a.blueMask};
  const bool hasMasks = a.type == FIT_BITMAP && a.bpp >= 16;
  // Only reached with a bpp that BitsFitType accepted, so a FIT_BITMAP here has at most 32 bits.
  // For 16 bits, within is 0xFFFF. For a type without masks, within is 0, so any mask that is not
  // 0 fails.
  const uint64_t within = hasMasks ? ((1ull << a.bpp) - 1) : 0;
  for (int i = 0; i < 3; ++i) {
    if (masks[i] & ~within) return false;
    for (int j = i + 1; j < 3; ++j)
      if (masks[i] & masks[j]) return false;
  }
  return true;
}

// Bytes of one value of a tag type (FreeImage's own table); 0 for a type it has not.
uint32_t TagTypeBytes(uint16_t type) {
  switch (type) {
    case FIDT_BYTE:
    case FIDT_ASCII:
    case FIDT_SBYTE:
    case FIDT_UNDEFINED:
      return 1;
    case FIDT_SHORT:
    case FIDT_SSHORT:
      return 2;
    case FIDT_LONG:
    case FIDT_SLONG:
    case FIDT_FLOAT:
    case FIDT_IFD:
    case FIDT_PALETTE:
      return 4;
    case FIDT_RATIONAL:
    case FIDT_SRATIONAL:
    case FIDT_DOUBLE:
    case FIDT_LONG8:
    case FIDT_SLONG8:
    case FIDT_IFD8:
      return 8;
    default:
      return 0;
  }
}

// The tag records of the answer onto the bitmap; false at the first unsound one.
bool AddTags(FIBITMAP* bitmap, const char* records, uint64_t bytes) {
  uint64_t at = 0;
  std::string key;
  // Each record is a TagRecord header, then keyLength bytes of key, then length bytes of value.
  // Every step checks the bytes left before reading.
  while (at < bytes) {
    TagRecord record;
    if (bytes - at < sizeof record) return false;
    std::memcpy(&record, records + at, sizeof record);
    at += sizeof record;
    const uint32_t unit = TagTypeBytes(record.type);
    // Only the EXIF and makernote models are taken. The length must be exactly count times the
    // unit size: a RATIONAL with count 2 must give length 16. Both products are widened to 64 bits
    // so that they cannot overflow.
    if ((record.model != FIMD_EXIF_EXIF && record.model != FIMD_EXIF_MAKERNOTE) || unit == 0 ||
        record.keyLength == 0 || uint64_t(record.count) * unit != record.length ||
        bytes - at < uint64_t(record.keyLength) + record.length)
      return false;
    key.assign(records + at, record.keyLength);
    at += record.keyLength;
    // An embedded NUL would cut the key short when it is passed on as c_str.
    if (key.find('\0') != std::string::npos) return false;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return false;
    const bool made = FreeImage_SetTagKey(tag, key.c_str()) && FreeImage_SetTagID(tag, record.id) &&
                      FreeImage_SetTagType(tag, static_cast<FREE_IMAGE_MDTYPE>(record.type)) &&
                      FreeImage_SetTagCount(tag, record.count) &&
                      FreeImage_SetTagLength(tag, record.length) &&
                      (record.length == 0 || FreeImage_SetTagValue(tag, records + at)) &&
                      FreeImage_SetMetadata(static_cast<FREE_IMAGE_MDMODEL>(record.model), bitmap,
                                            key.c_str(), tag);
    // The tag is deleted whether or not it was attached. A failure at any step fails the whole
    // load.
    FreeImage_DeleteTag(tag);
    if (!made) return false;
    at += record.length;
  }
  return true;
}

}  // namespace

bool PictureAnswerIsSound(const Answer& a, uint64_t maxPixels, uint64_t bufferBytes) {
  if (a.magic != decoder_exchange::kAnswerMagic || a.outcome != decoder_exchange::kLoaded)
    return false;
  // FreeImage takes width and height as int, so each side must fit in 31 bits. For example, 1000 x
  // 1000 gives 1,000,000 pixels, which is checked against maxPixels in 64 bits.
  if (a.width == 0 || a.height == 0 || a.width > 0x7fffffffu || a.height > 0x7fffffffu ||
      uint64_t(a.width) * a.height > maxPixels)
    return false;
  if (!BitsFitType(a.type, a.bpp) || !MasksFit(a)) return false;
  // FreeImage's row: whole bytes, then to a multiple of four.
  const uint64_t line = (uint64_t(a.width) * a.bpp + 7) / 8;
  if (line > 0x7fffffffu || a.pitch != ((line + 3) & ~uint64_t(3))) return false;
  // An 8-bit bitmap needs 256 palette entries and a 1-bit one needs 2; every other type needs
  // none.
  const uint32_t palette = a.type == FIT_BITMAP && a.bpp <= 8 ? 1u << a.bpp : 0;
  // A header-only load is never asked for.
  if (a.paletteSize != palette || a.transparencyCount > palette || a.transparent > 1 ||
      a.hasPixels != 1 || a.pixelBytes != uint64_t(a.pitch) * a.height)
    return false;
  // pixelsInBuffer is a flag, 0 or 1. When set, the pixels come first in the buffer and the tags
  // after them. The subtraction comes only after inBuffer is known to fit, so it cannot wrap.
  if (a.pixelsInBuffer > 1) return false;
  const uint64_t inBuffer = a.pixelsInBuffer ? a.pixelBytes : 0;
  return inBuffer <= bufferBytes && a.tagBytes <= bufferBytes - inBuffer;
}

PixelMapping MapSealedPixels(int fd, uint64_t offset, uint64_t bytes) {
  PixelMapping result;
  // Sealed first: from then on no one (the decoder least) can change, cut or grow them.
  // A decoder that still has them mapped for writing makes the seal fail.
  constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
  // Reading the seals back makes sure all four are in place, and not only that the call returned
  // 0.
  if (fd < 0 || ::fcntl(fd, F_ADD_SEALS, kSeals) != 0 || (::fcntl(fd, F_GET_SEALS) & kSeals) != kSeals)
    return result;
  struct stat st;
  // Rows as aligned as FreeImage lays them.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || offset % 16 != 0 ||
      bytes == 0 || offset > uint64_t(st.st_size) || bytes > uint64_t(st.st_size) - offset)
    return result;
  const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
  // mmap needs an offset on a page boundary. With 4096-byte pages and offset 5000, start is 4096,
  // the mapping begins 904 bytes early, and the pixels begin at mapped + 904.
  const uint64_t start = offset & ~(page - 1);
  const uint64_t length = offset - start + bytes;
  if (length > SIZE_MAX) return result;
  // Private: the pages are the decoder's own, read where they lie; a write copies a page.
  void* mapped = ::mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd,
                        static_cast<off_t>(start));
  if (mapped == MAP_FAILED) return result;
  result.mapping = mapped;
  result.bytes = size_t(length);
  result.pixels = static_cast<unsigned char*>(mapped) + (offset - start);
  return result;
}

FreeImagePtr BitmapFromAnswer(const Answer& a, const void* buffer, uint64_t bufferBytes,
                              uint64_t maxPixels, int pixelsFd) {
  // Exactly one source of pixels must be given: the buffer when pixelsInBuffer is set, the
  // descriptor otherwise. A null buffer that claims bytes is refused.
  if (!PictureAnswerIsSound(a, maxPixels, bufferBytes) || (!buffer && bufferBytes) ||
      (a.pixelsInBuffer != 0) == (pixelsFd >= 0))
    return nullptr;
  FreeImagePtr bitmap;
  const char* bytes = static_cast<const char*>(buffer);
  if (pixelsFd >= 0) {
    const PixelMapping pixels = MapSealedPixels(pixelsFd, a.pixelOffset, a.pixelBytes);
    if (!pixels.mapping) return nullptr;
    bitmap.reset(FreeImageOverMapping(pixels.mapping, pixels.bytes, pixels.pixels, a.type,
                                      int(a.width), int(a.height), a.pitch, int(a.bpp), a.redMask,
                                      a.greenMask, a.blueMask));
    // FreeImage's own pitch must equal the one the answer claims; otherwise the rows would not
    // line up with the bytes.
    if (!bitmap || FreeImage_GetPitch(bitmap.get()) != a.pitch) return nullptr;
  } else {
    bitmap.reset(FreeImage_AllocateT(static_cast<FREE_IMAGE_TYPE>(a.type), static_cast<int>(a.width),
                                     static_cast<int>(a.height), static_cast<int>(a.bpp), a.redMask,
                                     a.greenMask, a.blueMask));
    if (!bitmap || FreeImage_GetPitch(bitmap.get()) != a.pitch) return nullptr;
    BYTE* bits = FreeImage_GetBits(bitmap.get());
    if (!bits) return nullptr;
    // pixelBytes is pitch times height, already checked to fit in the buffer. Advancing bytes past
    // the pixels leaves it at the tags.
    std::memcpy(bits, bytes, a.pixelBytes);
    bytes += a.pixelBytes;
  }
  if (a.paletteSize) {
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    if (!palette) return nullptr;
    std::memcpy(palette, a.palette, a.paletteSize * sizeof(RGBQUAD));
  }
  if (a.transparencyCount) {
    // 256 bytes suffices: transparencyCount is at most the palette size, and the palette has at
    // most 256 entries.
    BYTE table[256];
    std::memcpy(table, a.transparency, a.transparencyCount);
    FreeImage_SetTransparencyTable(bitmap.get(), table, static_cast<int>(a.transparencyCount));
  }
  FreeImage_SetTransparent(bitmap.get(), a.transparent ? TRUE : FALSE);
  FreeImage_SetDotsPerMeterX(bitmap.get(), a.dotsPerMeterX);
  FreeImage_SetDotsPerMeterY(bitmap.get(), a.dotsPerMeterY);
  // When the pixels came by descriptor, bytes is still the start of the buffer, so the tags are
  // read from there.
  if (a.tagBytes && !AddTags(bitmap.get(), bytes, a.tagBytes)) return nullptr;
  return bitmap;
}

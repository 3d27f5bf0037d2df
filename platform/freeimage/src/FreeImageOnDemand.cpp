// The FreeImage functions the program calls, each handed on to FreeImage, which is loaded
// by the first call instead of at start-up: it brings a dozen codec libraries (raw, JPEG XR,
// JPEG 2000, WebP, OpenEXR, OpenMP, ...) whose loading took a tenth of the start-up time,
// and nothing before the main window shows reads an image through it. A FreeImage that
// cannot be loaded makes every call answer as a failed one (no picture, nothing written);
// it is said once, on the standard error, and so is each function the library lacks.
// A function the program starts to call must be added to the table, or linking fails.
#include "platform/FreeImageOnDemand.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// The functions defined here stay inside whatever links them (see CMakeLists.txt).
#define FREEIMAGE_LIB
#include <FreeImage.h>

// FreeImage 3.18 has it; the header Debian ships leaves it out.
extern "C" DLL_API FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderForBits(
    BYTE* ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width, int height, int bpp,
    unsigned red_mask, unsigned green_mask, unsigned blue_mask);

namespace {

std::atomic<FreeImage_OutputMessageFunction> g_outputMessage{nullptr};
std::atomic<void*> g_loaded{nullptr};

// The name of a function FreeImage.h declares: one it does not declare does not compile.
#define LUMAVAR_DECLARED_NAME(function) (sizeof(&function) ? #function : "")

// Handed on once the library is there; found with the others.
constexpr const char* kSetOutputMessage = LUMAVAR_DECLARED_NAME(FreeImage_SetOutputMessage);
// Handed on after the pixels of a bitmap over a mapping of its own are unmapped.
constexpr const char* kUnload = LUMAVAR_DECLARED_NAME(FreeImage_Unload);
// The custom tag that marks such a bitmap: the address and length of its mapping, and the
// bitmap itself. A bitmap made from it takes the tag with its metadata; only the one named
// there unmaps, so one whose own pixels later come to lie where the mapping was does not.
constexpr char kOwnPagesKey[] = "lumavar.own-pages";

// Below the table of functions.
void FindFunctions(void* library);
void* Found(const char* name);

void PassOutputMessage() {
  const auto output = g_outputMessage.load();
  if (!output) return;
  if (auto* set = reinterpret_cast<void(DLL_CALLCONV*)(FreeImage_OutputMessageFunction)>(
          Found(kSetOutputMessage)))
    set(output);
}

void* Open() {
  // Tests name a library that is not there, or one that lacks functions. An environment
  // variable reaches every copy of these functions (each shared library of a test build
  // holds its own).
  const char* const wanted = std::getenv("LUMAVAR_FREEIMAGE_LIBRARY");
  void* const library = dlopen(wanted ? wanted : LUMAVAR_FREEIMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr,
                 "The image library could not be loaded (%s): no image can be read or written.\n",
                 dlerror());
    return nullptr;
  }
  FindFunctions(library);
  PassOutputMessage();  // start-up set it before the library was there
  g_loaded = library;
  return library;
}

void* Library() {
  static void* const library = Open();
  return library;
}

template <typename Function>
Function Resolve(const char* name) {
  return Library() ? reinterpret_cast<Function>(Found(name)) : nullptr;
}

}  // namespace

// Result, name, parameters, arguments, the answer without FreeImage.
#define LUMAVAR_FREEIMAGE_FUNCTIONS(X)                                                         \
  X(BOOL, FreeImage_AcquireMemory, (FIMEMORY * stream, BYTE * *data, DWORD * size),            \
    (stream, data, size), FALSE)                                                               \
  X(FIBITMAP*, FreeImage_Allocate,                                                             \
    (int width, int height, int bpp, unsigned red, unsigned green, unsigned blue),             \
    (width, height, bpp, red, green, blue), nullptr)                                           \
  X(FIBITMAP*, FreeImage_AllocateHeaderForBits,                                                \
    (BYTE * ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type, int width, int height, int bpp, \
     unsigned red_mask, unsigned green_mask, unsigned blue_mask),                              \
    (ext_bits, ext_pitch, type, width, height, bpp, red_mask, green_mask, blue_mask), nullptr) \
  X(FIBITMAP*, FreeImage_AllocateT,                                                            \
    (FREE_IMAGE_TYPE type, int width, int height, int bpp, unsigned red, unsigned green,       \
     unsigned blue),                                                                           \
    (type, width, height, bpp, red, green, blue), nullptr)                                     \
  X(FIBITMAP*, FreeImage_Clone, (FIBITMAP * dib), (dib), nullptr)                              \
  X(void, FreeImage_CloseMemory, (FIMEMORY * stream), (stream), void())                        \
  X(FIBITMAP*, FreeImage_ColorQuantize, (FIBITMAP * dib, FREE_IMAGE_QUANTIZE quantize),        \
    (dib, quantize), nullptr)                                                                  \
  X(FIBITMAP*, FreeImage_ConvertFromRawBitsEx,                                                 \
    (BOOL copySource, BYTE * bits, FREE_IMAGE_TYPE type, int width, int height, int pitch,      \
     unsigned bpp, unsigned red_mask, unsigned green_mask, unsigned blue_mask, BOOL topdown),   \
    (copySource, bits, type, width, height, pitch, bpp, red_mask, green_mask, blue_mask,       \
     topdown), nullptr)                                                                        \
  X(FIBITMAP*, FreeImage_ConvertTo24Bits, (FIBITMAP * dib), (dib), nullptr)                    \
  X(FIBITMAP*, FreeImage_ConvertTo32Bits, (FIBITMAP * dib), (dib), nullptr)                    \
  X(FIBITMAP*, FreeImage_ConvertToGreyscale, (FIBITMAP * dib), (dib), nullptr)                 \
  X(FIBITMAP*, FreeImage_ConvertToRGB16, (FIBITMAP * dib), (dib), nullptr)                     \
  X(FIBITMAP*, FreeImage_ConvertToRGBF, (FIBITMAP * dib), (dib), nullptr)                      \
  X(FIBITMAP*, FreeImage_ConvertToStandardType, (FIBITMAP * src, BOOL linear), (src, linear),  \
    nullptr)                                                                                   \
  X(FIBITMAP*, FreeImage_ConvertToType, (FIBITMAP * src, FREE_IMAGE_TYPE type, BOOL linear),   \
    (src, type, linear), nullptr)                                                              \
  X(FITAG*, FreeImage_CreateTag, (), (), nullptr)                                             \
  X(void, FreeImage_DeleteTag, (FITAG * tag), (tag), void())                                  \
  X(BOOL, FreeImage_FIFSupportsNoPixels, (FREE_IMAGE_FORMAT fif), (fif), FALSE)                \
  X(BOOL, FreeImage_FIFSupportsReading, (FREE_IMAGE_FORMAT fif), (fif), FALSE)                 \
  X(BOOL, FreeImage_FillBackground, (FIBITMAP * dib, const void* color, int options),          \
    (dib, color, options), FALSE)                                                              \
  X(void, FreeImage_FindCloseMetadata, (FIMETADATA * handle), (handle), void())                \
  X(FIMETADATA*, FreeImage_FindFirstMetadata,                                                  \
    (FREE_IMAGE_MDMODEL model, FIBITMAP * dib, FITAG * *tag), (model, dib, tag), nullptr)      \
  X(BOOL, FreeImage_FindNextMetadata, (FIMETADATA * handle, FITAG * *tag), (handle, tag),      \
    FALSE)                                                                                     \
  X(unsigned, FreeImage_GetBPP, (FIBITMAP * dib), (dib), 0)                                    \
  X(BYTE*, FreeImage_GetBits, (FIBITMAP * dib), (dib), nullptr)                               \
  X(FREE_IMAGE_COLOR_TYPE, FreeImage_GetColorType, (FIBITMAP * dib), (dib), FIC_MINISBLACK)    \
  X(BOOL, FreeImage_GetMetadata,                                                               \
    (FREE_IMAGE_MDMODEL model, FIBITMAP * dib, const char* key, FITAG** tag),                  \
    (model, dib, key, tag), FALSE)                                                             \
  X(unsigned, FreeImage_GetColorsUsed, (FIBITMAP * dib), (dib), 0)                            \
  X(unsigned, FreeImage_GetDotsPerMeterX, (FIBITMAP * dib), (dib), 0)                          \
  X(unsigned, FreeImage_GetDotsPerMeterY, (FIBITMAP * dib), (dib), 0)                          \
  X(FREE_IMAGE_FORMAT, FreeImage_GetFIFFromFilename, (const char* name), (name), FIF_UNKNOWN)  \
  X(FREE_IMAGE_FORMAT, FreeImage_GetFileType, (const char* name, int size), (name, size),      \
    FIF_UNKNOWN)                                                                               \
  X(FREE_IMAGE_FORMAT, FreeImage_GetFileTypeFromHandle,                                        \
    (FreeImageIO * io, fi_handle handle, int size), (io, handle, size), FIF_UNKNOWN)           \
  X(unsigned, FreeImage_GetHeight, (FIBITMAP * dib), (dib), 0)                                 \
  X(FREE_IMAGE_TYPE, FreeImage_GetImageType, (FIBITMAP * dib), (dib), FIT_UNKNOWN)             \
  X(unsigned, FreeImage_GetLine, (FIBITMAP * dib), (dib), 0)                                   \
  X(RGBQUAD*, FreeImage_GetPalette, (FIBITMAP * dib), (dib), nullptr)                          \
  X(unsigned, FreeImage_GetPitch, (FIBITMAP * dib), (dib), 0)                                  \
  X(BOOL, FreeImage_GetPixelColor, (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value),   \
    (dib, x, y, value), FALSE)                                                                 \
  X(unsigned, FreeImage_GetRedMask, (FIBITMAP * dib), (dib), 0)                               \
  X(BYTE*, FreeImage_GetScanLine, (FIBITMAP * dib, int line), (dib, line), nullptr)            \
  X(const char*, FreeImage_GetTagKey, (FITAG * tag), (tag), nullptr)                           \
  X(DWORD, FreeImage_GetTagLength, (FITAG * tag), (tag), 0)                                   \
  X(const void*, FreeImage_GetTagValue, (FITAG * tag), (tag), nullptr)                         \
  X(unsigned, FreeImage_GetTransparencyCount, (FIBITMAP * dib), (dib), 0)                     \
  X(unsigned, FreeImage_GetWidth, (FIBITMAP * dib), (dib), 0)                                  \
  X(BOOL, FreeImage_IsTransparent, (FIBITMAP * dib), (dib), FALSE)                            \
  X(FIBITMAP*, FreeImage_Load, (FREE_IMAGE_FORMAT fif, const char* name, int flags),           \
    (fif, name, flags), nullptr)                                                               \
  X(FIBITMAP*, FreeImage_LoadFromHandle,                                                       \
    (FREE_IMAGE_FORMAT fif, FreeImageIO * io, fi_handle handle, int flags),                    \
    (fif, io, handle, flags), nullptr)                                                         \
  X(FIBITMAP*, FreeImage_MakeThumbnail, (FIBITMAP * dib, int size, BOOL convert),              \
    (dib, size, convert), nullptr)                                                             \
  X(FIMEMORY*, FreeImage_OpenMemory, (BYTE * data, DWORD size), (data, size), nullptr)         \
  X(FIBITMAP*, FreeImage_Rescale,                                                              \
    (FIBITMAP * dib, int width, int height, FREE_IMAGE_FILTER filter),                         \
    (dib, width, height, filter), nullptr)                                                     \
  X(BOOL, FreeImage_Save, (FREE_IMAGE_FORMAT fif, FIBITMAP * dib, const char* name, int flags), \
    (fif, dib, name, flags), FALSE)                                                            \
  X(BOOL, FreeImage_SaveToMemory,                                                              \
    (FREE_IMAGE_FORMAT fif, FIBITMAP * dib, FIMEMORY * stream, int flags),                     \
    (fif, dib, stream, flags), FALSE)                                                          \
  X(void, FreeImage_SetDotsPerMeterX, (FIBITMAP * dib, unsigned res), (dib, res), void())     \
  X(void, FreeImage_SetDotsPerMeterY, (FIBITMAP * dib, unsigned res), (dib, res), void())     \
  X(BOOL, FreeImage_SetMetadata,                                                               \
    (FREE_IMAGE_MDMODEL model, FIBITMAP * dib, const char* key, FITAG* tag),                   \
    (model, dib, key, tag), FALSE)                                                             \
  X(BOOL, FreeImage_SetPixelColor, (FIBITMAP * dib, unsigned x, unsigned y, RGBQUAD* value),   \
    (dib, x, y, value), FALSE)                                                                 \
  X(BOOL, FreeImage_SetTagCount, (FITAG * tag, DWORD count), (tag, count), FALSE)             \
  X(BOOL, FreeImage_SetTagID, (FITAG * tag, WORD id), (tag, id), FALSE)                        \
  X(BOOL, FreeImage_SetTagKey, (FITAG * tag, const char* key), (tag, key), FALSE)              \
  X(BOOL, FreeImage_SetTagLength, (FITAG * tag, DWORD length), (tag, length), FALSE)           \
  X(BOOL, FreeImage_SetTagType, (FITAG * tag, FREE_IMAGE_MDTYPE type), (tag, type), FALSE)     \
  X(BOOL, FreeImage_SetTagValue, (FITAG * tag, const void* value), (tag, value), FALSE)        \
  X(void, FreeImage_SetTransparencyTable, (FIBITMAP * dib, BYTE * table, int count),           \
    (dib, table, count), void())                                                               \
  X(void, FreeImage_SetTransparent, (FIBITMAP * dib, BOOL enabled), (dib, enabled), void())    \
  X(const char*, FreeImage_TagToString, (FREE_IMAGE_MDMODEL model, FITAG * tag, char* make),   \
    (model, tag, make), nullptr)                                                               \
  X(FIBITMAP*, FreeImage_ToneMapping,                                                          \
    (FIBITMAP * dib, FREE_IMAGE_TMO tmo, double first, double second),                        \
    (dib, tmo, first, second), nullptr)                                                        \
  X(BOOL, FreeImage_ValidateFromHandle, (FREE_IMAGE_FORMAT fif, FreeImageIO * io, fi_handle h), \
    (fif, io, h), FALSE)

// Every entry is FreeImage.h's function, by name and type, before the definitions below
// declare it: a typo in a name would otherwise compile into a function of its own, and
// the library would be asked for the misspelt one at every start.
#define LUMAVAR_DECLARED(Result, Name, Parameters, Arguments, Without)                 \
  static_assert(std::is_same<decltype(Name), Result DLL_CALLCONV Parameters>::value, \
                #Name " differs from FreeImage.h's declaration");
LUMAVAR_FREEIMAGE_FUNCTIONS(LUMAVAR_DECLARED)
#undef LUMAVAR_DECLARED

#define LUMAVAR_FORWARD(Result, Name, Parameters, Arguments, Without)        \
  Result DLL_CALLCONV Name Parameters {                                      \
    static const auto real = Resolve<Result(DLL_CALLCONV*) Parameters>(#Name); \
    return real ? real Arguments : Without;                                  \
  }

namespace {

#define LUMAVAR_NAME(Result, Name, Parameters, Arguments, Without) #Name,
const char* const kNames[] = {LUMAVAR_FREEIMAGE_FUNCTIONS(LUMAVAR_NAME) kSetOutputMessage, kUnload};
#undef LUMAVAR_NAME
constexpr size_t kFunctions = sizeof kNames / sizeof kNames[0];

// Each function of the loaded library, found when it is loaded; null for one it lacks.
void* g_functions[kFunctions] = {};

void FindFunctions(void* library) {
  // Linked normally, a library without one of them would not start at all.
  for (size_t i = 0; i < kFunctions; ++i) {
    g_functions[i] = dlsym(library, kNames[i]);
    if (!g_functions[i])
      std::fprintf(stderr, "The image library has no %s: what needs it fails.\n", kNames[i]);
  }
}

void* Found(const char* name) {
  for (size_t i = 0; i < kFunctions; ++i)
    if (std::strcmp(kNames[i], name) == 0) return g_functions[i];
  return nullptr;
}

}  // namespace

std::vector<std::string> FreeImageForwardedNames() { return {kNames, kNames + kFunctions}; }

const char* FreeImageLibraryName() { return LUMAVAR_FREEIMAGE_SONAME; }

FIBITMAP* FreeImageOverMapping(void* mapping, size_t mappingBytes, unsigned char* bits, int type,
                               int width, int height, unsigned pitch, int bpp, unsigned red,
                               unsigned green, unsigned blue) {
  FIBITMAP* dib = FreeImage_AllocateHeaderForBits(bits, pitch, static_cast<FREE_IMAGE_TYPE>(type),
                                                  width, height, bpp, red, green, blue);
  const uint64_t mark[3] = {reinterpret_cast<uintptr_t>(mapping), mappingBytes,
                            reinterpret_cast<uintptr_t>(dib)};
  FITAG* tag = dib ? FreeImage_CreateTag() : nullptr;
  const bool marked = tag && FreeImage_SetTagKey(tag, kOwnPagesKey) &&
                      FreeImage_SetTagType(tag, FIDT_LONG8) && FreeImage_SetTagCount(tag, 3) &&
                      FreeImage_SetTagLength(tag, sizeof mark) && FreeImage_SetTagValue(tag, mark) &&
                      FreeImage_SetMetadata(FIMD_CUSTOM, dib, kOwnPagesKey, tag);
  if (tag) FreeImage_DeleteTag(tag);
  if (!marked || FreeImage_GetBits(dib) != bits) {
    if (dib) FreeImage_Unload(dib);  // unmarked: leaves the mapping
    munmap(mapping, mappingBytes);
    return nullptr;
  }
  return dib;
}

extern "C" {

LUMAVAR_FREEIMAGE_FUNCTIONS(LUMAVAR_FORWARD)

// A bitmap over a mapping of its own is marked by a tag (which a clone copies, with pixels
// of its own: only the bitmap the tag names, with its pixels in that mapping, unmaps it).
void DLL_CALLCONV FreeImage_Unload(FIBITMAP* dib) {
  static const auto real = Resolve<void(DLL_CALLCONV*)(FIBITMAP*)>(kUnload);
  if (!real || !dib) return;
  uint64_t pages[3] = {0, 0, 0};
  FITAG* tag = nullptr;
  if (FreeImage_GetMetadata(FIMD_CUSTOM, dib, kOwnPagesKey, &tag) && tag &&
      FreeImage_GetTagLength(tag) == sizeof pages && FreeImage_GetTagValue(tag)) {
    std::memcpy(pages, FreeImage_GetTagValue(tag), sizeof pages);
    const auto bits = reinterpret_cast<uintptr_t>(FreeImage_GetBits(dib));
    if (pages[2] != reinterpret_cast<uintptr_t>(dib) || bits < pages[0] ||
        bits - pages[0] >= pages[1])
      pages[0] = 0;
  }
  real(dib);
  if (pages[0]) munmap(reinterpret_cast<void*>(pages[0]), pages[1]);
}

// Kept until the library is loaded: start-up sets it, and nothing needs it sooner.
void DLL_CALLCONV FreeImage_SetOutputMessage(FreeImage_OutputMessageFunction output) {
  g_outputMessage = output;
  if (g_loaded.load()) PassOutputMessage();
}

}  // extern "C"

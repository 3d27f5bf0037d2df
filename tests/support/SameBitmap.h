#pragma once
// The check that a bitmap the loader made is the one FreeImage makes in-process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "imageloader/FreeImageHeader.h"

// b is a, down to the palette, the masks, the resolution, the transparency and the last
// byte of every row.
inline void ExpectSameBitmap(FIBITMAP* a, FIBITMAP* b) {
  EXPECT_EQ(FreeImage_GetImageType(b), FreeImage_GetImageType(a));
  EXPECT_EQ(FreeImage_GetBPP(b), FreeImage_GetBPP(a));
  EXPECT_EQ(FreeImage_GetWidth(b), FreeImage_GetWidth(a));
  EXPECT_EQ(FreeImage_GetHeight(b), FreeImage_GetHeight(a));
  EXPECT_EQ(FreeImage_GetColorType(b), FreeImage_GetColorType(a));
  EXPECT_EQ(FreeImage_GetRedMask(b), FreeImage_GetRedMask(a));
  EXPECT_EQ(FreeImage_GetDotsPerMeterX(b), FreeImage_GetDotsPerMeterX(a));
  EXPECT_EQ(FreeImage_GetDotsPerMeterY(b), FreeImage_GetDotsPerMeterY(a));
  EXPECT_EQ(FreeImage_GetTransparencyCount(b), FreeImage_GetTransparencyCount(a));
  EXPECT_EQ(FreeImage_IsTransparent(b), FreeImage_IsTransparent(a));
  const unsigned colours = FreeImage_GetColorsUsed(a);
  EXPECT_EQ(FreeImage_GetColorsUsed(b), colours);
  if (colours && FreeImage_GetPalette(a) && FreeImage_GetPalette(b)) {
    EXPECT_EQ(0, std::memcmp(FreeImage_GetPalette(a), FreeImage_GetPalette(b),
                             colours * sizeof(RGBQUAD)));
  }
  ASSERT_EQ(FreeImage_GetPitch(b), FreeImage_GetPitch(a));
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
    EXPECT_EQ(0, std::memcmp(FreeImage_GetScanLine(a, int(y)), FreeImage_GetScanLine(b, int(y)),
                             FreeImage_GetLine(a)))
        << "row " << y;
}

// Whether p lies in a mapping of the decoder's own memory (a large picture's pixels,
// handed over as they lie), by this process's map of its memory.
inline bool LiesInDecoderMemory(const void* p) {
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return false;
  const auto at = reinterpret_cast<uintptr_t>(p);
  char line[512];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, maps)) {
    unsigned long long start = 0, end = 0;
    if (std::sscanf(line, "%llx-%llx", &start, &end) == 2 && at >= start && at < end)
      found = std::strstr(line, "/memfd:lumavar-picture") != nullptr;
  }
  std::fclose(maps);
  return found;
}

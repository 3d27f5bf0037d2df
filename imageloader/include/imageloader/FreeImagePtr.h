#pragma once
#include <memory>

#include "imageloader/FreeImageHeader.h"

/// Unloads a FreeImage bitmap; null is allowed.
struct FreeImageUnloader {
  void operator()(FIBITMAP* bitmap) const {
    if (bitmap) FreeImage_Unload(bitmap);
  }
};

/// An owned FreeImage bitmap: whoever holds it unloads it.
using FreeImagePtr = std::unique_ptr<FIBITMAP, FreeImageUnloader>;

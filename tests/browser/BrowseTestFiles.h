#pragma once
// The files the browser's tests read: pictures written with FreeImage and set folders.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "imageloader/FreeImagePtr.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

namespace browsetest {

inline wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

/// A 24-bit w x h picture whose colour fn gives per pixel, (col, row from the top).
inline void SavePicture(const std::string& path, FREE_IMAGE_FORMAT format, int w, int h,
                        const std::function<RGBQUAD(int, int)>& fn, int flags = 0) {
  FreeImagePtr b(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      RGBQUAD c = fn(x, y);
      FreeImage_SetPixelColor(b.get(), x, h - 1 - y, &c);
    }
  ASSERT_TRUE(FreeImage_Save(format, b.get(), path.c_str(), flags)) << path;
}

inline RGBQUAD Rgb(int r, int g, int b) {
  RGBQUAD c{};
  c.rgbRed = static_cast<BYTE>(r);
  c.rgbGreen = static_cast<BYTE>(g);
  c.rgbBlue = static_cast<BYTE>(b);
  return c;
}

/// A picture of one colour.
inline void SaveSolid(const std::string& path, FREE_IMAGE_FORMAT format, int w, int h, int r,
                      int g, int b) {
  SavePicture(path, format, w, h, [&](int, int) { return Rgb(r, g, b); });
}

/// A float RGB OpenEXR file of one value in all three channels.
inline void SaveFloat(const std::string& path, int w, int h, float value) {
  const FreeImagePtr b = testimages::FloatImage(w, h, value, value, value);
  ASSERT_TRUE(FreeImage_Save(FIF_EXR, b.get(), path.c_str(), EXR_FLOAT)) << path;
}

/// Writes root/sub/file (creating sub) and returns its full path.
inline std::string WriteFile(const TempDir& root, const std::string& sub, const std::string& file,
                             const std::string& text) {
  std::filesystem::create_directories(root.path() / sub);
  return root.Write(sub + "/" + file, text);
}

/// The header of a set file with the given name, comment and icon file.
inline std::string SetText(const std::string& name, const std::string& comment,
                           const std::string& icon = "", const std::string& more = "") {
  std::string text = "[Header]\r\nName = \"" + name + "\"\r\n";
  if (!comment.empty()) text += "Comment = \"" + comment + "\"\r\n";
  if (!icon.empty()) text += "ICOfile = \"" + icon + "\"\r\n";
  return text + more;
}

}  // namespace browsetest

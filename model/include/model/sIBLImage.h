#pragma once
#include <wx/string.h>

/// One image entry of a set (background, environment, reflection, plate or [Image]).
class sIBLImage {
 public:
  sIBLImage() = default;
  sIBLImage(const sIBLImage&) = delete;
  sIBLImage& operator=(const sIBLImage&) = delete;

  wxString file;
  wxString comment;
  wxString previewFile;
  wxString thumbFile;
  int isBackground = 0;
  int isReflection = 0;
  int isEnvironment = 0;
  double ground = 0;
  double u = 0;
  double v = 0;
  double w = 0;
  double roll = 0;
  double hfov = 0;
  double realHfov = 0;
  int width = 0;
  int height = 0;
  int map = 0;
  double multi = 0;
  double gamma = 0;
};

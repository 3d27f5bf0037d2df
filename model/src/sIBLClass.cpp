/*
 * Resets a set to empty defaults and appends fixtures that start with unit multipliers, 5400
 * kelvin and a whitepoint selection of -1.
 */
#include "model/sIBLClass.h"

void sIBLClass::Clear() {
  images.clear();
  for (auto& light : lights) light->ClearLists();
  lights.clear();
  name.clear();
  comment.clear();
  author.clear();
  iconFile.clear();
  iconSourceFolder.clear();
  previewFile.clear();
  previewSourceFolder.clear();
  location.clear();
  link.clear();
  geoLat = geoLong = ground = north = lightSaturation = 0;
  year = month = day = hour = minute = second = height = 0;
  lightMultiply = 1.0;
  lightGamma = 1.0;
  // At 2.0, until a version key is read, the reader treats fixture colours as old 0..255 values
  // and divides them by 255.
  version = 2.0;
}

bool sIBLClass::AddLight() {
  auto light = std::make_unique<sIBLLamp>();
  light->multi = 1.0;
  light->dmxMultiply = 1.0;
  light->gamma = 1.0;
  light->saturation = 1.0;
  light->distance = 1.0;
  light->scale = 1.0;
  light->kelvin = 5400;
  light->wpSelect = -1;
  lights.push_back(std::move(light));
  return true;
}

void DeleteAllSets(OwnedList<sIBLClass>& sets) { sets.clear(); }

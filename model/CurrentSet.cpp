/*
 * Holds the current set, the index of its selected light and a separate working light.
 * CurrentLight calls AddLight until the set has an entry at the index, and CopyLightToWorkingLight
 * copies one light field by field into the working light, building fresh channel and white point
 * records.
 */
#include "model/CurrentSet.h"

sIBLClass g_currentSet;
int g_currentLightIndex = 0;
sIBLLamp g_workingLight;

sIBLLamp& CurrentLight() {
  // The loop ends only once lights holds an entry at the index, so the returned reference always
  // names an existing light.
  while (g_currentSet.lights.size() <= static_cast<size_t>(g_currentLightIndex))
    g_currentSet.AddLight();
  return *g_currentSet.lights[g_currentLightIndex];
}

void CopyLightToWorkingLight(const OwnedList<sIBLLamp>& lights, int index) {
  // at() throws std::out_of_range for an index outside lights before the working light is touched.
  const sIBLLamp& src = *lights.at(static_cast<size_t>(index));
  sIBLLamp& dst = g_workingLight;
  dst.name = src.name;
  dst.comment = src.comment;
  for (int i = 0; i < 3; ++i) {
    dst.color[i] = src.color[i];
    dst.frameColor[i] = src.frameColor[i];
  }
  dst.multi = src.multi;
  dst.dmxMultiply = src.dmxMultiply;
  dst.gamma = src.gamma;
  dst.saturation = src.saturation;
  dst.distance = src.distance;
  dst.kelvin = src.kelvin;
  dst.u = src.u;
  dst.v = src.v;
  dst.w = src.w;
  dst.camKelvin = src.camKelvin;
  dst.imageFile = src.imageFile;
  dst.maskFile = src.maskFile;
  dst.objectFile = src.objectFile;
  dst.frameFile = src.frameFile;
  dst.imageSourceFolder = src.imageSourceFolder;
  dst.maskSourceFolder = src.maskSourceFolder;
  dst.objectSourceFolder = src.objectSourceFolder;
  dst.frameSourceFolder = src.frameSourceFolder;
  dst.width = src.width;
  dst.height = src.height;
  dst.areaWidth = src.areaWidth;
  dst.areaHeight = src.areaHeight;
  dst.scale = src.scale;
  dst.shape = src.shape;
  dst.type = src.type;
  dst.dmxBase = src.dmxBase;
  dst.dmxOffset = src.dmxOffset;
  dst.wpSelect = src.wpSelect;
  dst.burnTime = src.burnTime;
  dst.measureDistance = src.measureDistance;

  // ChannellArray cannot be copied, so each channel is rebuilt as a new record from its fields
  // after the old working channels are released.
  dst.channels.clear();
  for (const auto& c : src.channels) {
    auto copy = std::make_unique<ChannellArray>();
    copy->name = c->name;
    copy->type = c->type;
    copy->colorValue = c->colorValue;
    copy->hue = c->hue;
    copy->saturationValue = c->saturationValue;
    copy->saturation = c->saturation;
    copy->intensity = c->intensity;
    copy->radiance = c->radiance;
    copy->lux = c->lux;
    copy->distance = c->distance;
    copy->dmxChannel = c->dmxChannel;
    copy->dmxCorrection = c->dmxCorrection;
    copy->spectrumWavelengths = c->spectrumWavelengths;
    copy->spectrumValues = c->spectrumValues;
    dst.channels.push_back(std::move(copy));
  }

  // White points are rebuilt as new WPArray records too, so later edits to the working light leave
  // the source's untouched.
  dst.whitepoints.clear();
  for (const auto& wp : src.whitepoints) {
    auto copy = std::make_unique<WPArray>();
    copy->name = wp->name;
    copy->kelvin = wp->kelvin;
    copy->camera = wp->camera;
    copy->lut = wp->lut;
    copy->channelIndices = wp->channelIndices;
    copy->levels = wp->levels;
    dst.whitepoints.push_back(std::move(copy));
  }
}

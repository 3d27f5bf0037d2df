#include "model/sIBLClass.h"

#include <algorithm>
#include <string>
#include <wx/textfile.h>

#include "model/AtomicFile.h"
#include "model/Number.h"

namespace {

// A separator is a line holding one line feed: on disk LF CR LF.
const wxString kSeparator = "\n";

wxString F(double value, int decimals = 6) { return FormatFixedWx(value, decimals); }
wxString I(long long value, int minDigits = 1) { return FormatIntWx(value, minDigits); }
wxString Quoted(const wxString& text) { return "\"" + text + "\""; }

// Key lines are "key = value"; a few fixture keys are written without the blank after "=".
void Key(wxTextFile& file, const char* key, const wxString& value) {
  file.AddLine(wxString(key) + " = " + value);
}
void TightKey(wxTextFile& file, const char* key, const wxString& value) {
  file.AddLine(wxString(key) + " =" + value);
}

wxString Triple(const double rgb[3]) {
  return F(rgb[0]) + "," + F(rgb[1]) + "," + F(rgb[2]);
}

// File names of 3 characters or fewer are treated as unset.
void FileNameKey(wxTextFile& file, const char* key, const wxString& name) {
  if (name.length() > 3) Key(file, key, Quoted(name));
}

void WriteChannel(wxTextFile& file, const ChannellArray& ch) {
  file.AddLine("[Measurement]");
  Key(file, "MSname", Quoted(ch.name));
  Key(file, "MStype", I(ch.type));
  if (ch.type >= 0) {
    Key(file, "MSColor", F(ch.colorValue) + "," + F(ch.hue));
    Key(file, "MSSaturation", F(ch.saturationValue) + "," + F(ch.saturation));
  }
  Key(file, "MSIntensity", F(ch.intensity) + "," + F(ch.radiance));
  Key(file, "MSdmxChannel", I(ch.dmxChannel));
  Key(file, "MSLux", F(ch.lux));
  Key(file, "MSDist", F(ch.distance));
  Key(file, "MSdmxcorrection", F(ch.dmxCorrection));
  const size_t samples = std::min(ch.spectrumWavelengths.size(), ch.spectrumValues.size());
  for (size_t k = 0; k < samples; ++k)
    Key(file, "MSspectrum", F(ch.spectrumWavelengths[k]) + "," + F(ch.spectrumValues[k]));
}

void WriteWhitepoint(wxTextFile& file, const WPArray& wp) {
  file.AddLine("[WP]");
  Key(file, "WPname", Quoted(wp.name));
  Key(file, "WPKelvin", F(wp.kelvin));
  Key(file, "WPCamera", Quoted(wp.camera));
  Key(file, "WPLUT", Quoted(wp.lut));
  const size_t pairs = std::min(wp.channelIndices.size(), wp.levels.size());
  for (size_t m = 0; m < pairs; ++m)
    Key(file, "WPChannel", F(wp.channelIndices[m]) + "," + F(wp.levels[m]));
}

void WriteFixture(wxTextFile& file, const sIBLLamp& light) {
  file.AddLine("[Beamwright]");
  if (!light.comment.empty()) file.AddLine("; " + light.comment);
  Key(file, "BWname", Quoted(light.name));
  FileNameKey(file, "BWfile", light.imageFile);
  FileNameKey(file, "BWmaskfile", light.maskFile);
  Key(file, "BWwidth", F(light.width));
  Key(file, "BWheight", F(light.height));
  Key(file, "BWareawidth", F(light.areaWidth));
  Key(file, "BWareaheight", F(light.areaHeight));
  Key(file, "BWcolor", Triple(light.color));
  Key(file, "BWmulti", F(light.multi));
  Key(file, "BWgamma", F(light.gamma));
  Key(file, "BWsaturation", F(light.saturation));
  Key(file, "BWkelvin", F(light.kelvin));
  Key(file, "BWdistance", F(light.distance));
  Key(file, "BWu", F(light.u));
  Key(file, "BWv", F(light.v));
  Key(file, "BWw", F(light.w));
  FileNameKey(file, "BWobjectfile", light.objectFile);
  FileNameKey(file, "BWframefile", light.frameFile);
  Key(file, "BWframecolor", Triple(light.frameColor));
  Key(file, "BWscale", F(light.scale));
  if (light.shape == 0) Key(file, "BWshape", Quoted("Square"));
  if (light.shape == 1) Key(file, "BWshape", Quoted("Circular"));
  if (light.type >= 0) Key(file, "BWtype", I(light.type));
  if (light.burnTime > 0) Key(file, "BWburntime", F(light.burnTime));
  if (light.measureDistance > 0) TightKey(file, "BWmesdist", F(light.measureDistance));
  if (light.camKelvin > 0) TightKey(file, "BWcamkelvin", F(light.camKelvin));
  if (light.dmxBase >= 0) TightKey(file, "BWdmxbase", I(light.dmxBase));
  if (light.dmxOffset >= 0) TightKey(file, "BWdmxoffset", I(light.dmxOffset));
  if (light.dmxMultiply >= 0) TightKey(file, "BWdmxmultiply", F(light.dmxMultiply));
  if (light.wpSelect >= 0) TightKey(file, "BWwpselect", I(light.wpSelect));
  for (const auto& ch : light.channels) WriteChannel(file, *ch);
  for (const auto& wp : light.whitepoints) WriteWhitepoint(file, *wp);
}

}  // namespace

void sIBLClass::WriteHeaderSection(wxTextFile& file) const {
  file.AddLine("[Header]");
  Key(file, "ICOfile", Quoted(iconFile));
  Key(file, "PREVIEWfile", Quoted(previewFile));
  Key(file, "Name", Quoted(name));
  Key(file, "Author", Quoted(author));
  Key(file, "Location", Quoted(location));
  Key(file, "Comment", Quoted(comment));
  if (geoLat != 0) Key(file, "GEOlat", F(geoLat, 16));
  if (geoLong != 0) Key(file, "GEOlong", F(geoLong, 16));
  Key(file, "Link", link);
  Key(file, "Date", Quoted(I(year, 4) + ":" + I(month, 2) + ":" + I(day, 2)));
  Key(file, "Time", Quoted(I(hour, 2) + ":" + I(minute, 2) + ":" + I(second, 2)));
  Key(file, "North", F(north));
  Key(file, "Height", I(height));
  Key(file, "Ground", F(ground));
  Key(file, "LMultiply", F(lightMultiply));
  Key(file, "LGamma", F(lightGamma));
  Key(file, "LSaturation", F(lightSaturation));
  Key(file, "Version", F(version));
  file.AddLine(kSeparator);
}

void sIBLClass::WriteImageSections(wxTextFile& file) const {
  for (const auto& image : images) {
    const sIBLImage& im = *image;
    file.AddLine("[Image]");
    if (!im.comment.empty()) file.AddLine("; " + im.comment);
    Key(file, "IMGfile", Quoted(im.file));
    Key(file, "IMGthumb", Quoted(im.thumbFile));
    Key(file, "IMGpreview", Quoted(im.previewFile));
    Key(file, "IMGground", F(im.ground));
    Key(file, "IMGu", F(im.u));
    Key(file, "IMGv", F(im.v));
    Key(file, "IMGw", F(im.w));
    Key(file, "IMGroll", F(im.roll));
    Key(file, "IMGhfov", F(im.hfov));
    Key(file, "IMGrealhfov", F(im.realHfov));
    Key(file, "IMGmulti", F(im.multi));
    Key(file, "IMGgamma", F(im.gamma));
    Key(file, "IMGwidth", I(im.width));
    Key(file, "IMGheight", I(im.height));
    Key(file, "IMGmap", I(im.map));
    if (im.isBackground == 1) file.AddLine("IMGbg = 1");
    if (im.isEnvironment == 1) file.AddLine("IMGenv = 1");
    if (im.isReflection == 1) file.AddLine("IMGref = 1");
  }
  file.AddLine(kSeparator);
}

void sIBLClass::WriteFixtureSections(wxTextFile& file) const {
  for (const auto& light : lights) WriteFixture(file, *light);
  file.AddLine(kSeparator);
}

bool sIBLClass::WriteFile(const wxString& filePath, double newVersion) {
  path = filePath;
  return WriteFileAtomically(filePath, FileBytes(newVersion));
}

std::string sIBLClass::FileBytes(double newVersion) {
  version = newVersion;

  // Only the line list is used; the caller writes the bytes in one step.
  wxTextFile file;
  WriteHeaderSection(file);
  WriteImageSections(file);
  WriteFixtureSections(file);
  file.AddLine(kSeparator);

  std::string bytes;
  for (size_t i = 0; i < file.GetLineCount(); ++i) {
    const wxScopedCharBuffer utf8 = file.GetLine(i).utf8_str();
    bytes.append(utf8.data(), utf8.length());
    bytes.append("\r\n");
  }
  return bytes;
}

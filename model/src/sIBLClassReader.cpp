#include <cstring>
#include <string>
#include <string_view>

#include "model/Number.h"
#include "model/SetFileValues.h"
#include "model/TextLines.h"
#include "model/sIBLClass.h"

// One line of a set file as UTF-8 bytes, looked at once for what every section reader
// asks: its key and whether it may be a section header.
struct SetFileLine {
  explicit SetFileLine(std::string_view line) : text(line) {
    size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
    // Only a line that begins with "[" is a header, so a name or comment holding
    // "[Light" does not start a bogus entry.
    header = first < line.size() && line[first] == '[';

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    fromEquals = line.substr(eq);
    size_t end = eq;
    while (end > first && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    key = line.substr(first, end - first);
  }

  bool HasHeader(std::string_view name) const {
    return header && text.find(name) != std::string_view::npos;
  }

  std::string_view text;
  // The line from its first "=" on: the number parsers find their "=" at once.
  std::string_view fromEquals;
  std::string_view key;  // empty when the line has no "="; keys are ASCII, so bytes compare
  bool header = false;
};

namespace {

wxString Text(std::string_view utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

void ReadText(const SetFileLine& line, wxString& field) { field = Text(ParseStringValue(line.text)); }

void ReadReal(const SetFileLine& line, double& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = value;
}

void ReadSingle(const SetFileLine& line, double& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = RoundToSingle(value);
}

void ReadInteger(const SetFileLine& line, int& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = SaturateToInt(value);
}

void ReadIntegerViaSingle(const SetFileLine& line, int& field) {
  double value;
  if (ParseNumberValue(line.fromEquals, value)) field = SaturateToInt(RoundToSingle(value));
}

void ReadColour(const SetFileLine& line, double (&colour)[3], double divisor) {
  double parts[3];
  const unsigned found = ParseTripleValue(line.fromEquals, parts[0], parts[1], parts[2]);
  for (int i = 0; i < 3; ++i)
    if (found & (1u << i)) colour[i] = parts[i] / divisor;
}

void ReadPair(const SetFileLine& line, double& first, double& second) {
  ParsePairValue(line.fromEquals, first, second);
}

void ReadLeadingInt(std::string_view text, int& field) {
  double value;
  if (ParseLeadingNumber(text, value)) field = SaturateToInt(value);
}

// "2019:05:12" or "13:45:00": three numbers split at colons. Nothing is set
// without a first colon after at least one character; the second and third need
// another colon after at least one more.
void ReadColonTriple(const SetFileLine& line, int& first, int& second, int& third) {
  const std::string_view text = ParseStringValue(line.text);
  const size_t colon1 = text.find(':');
  if (colon1 == std::string_view::npos || colon1 == 0) return;
  ReadLeadingInt(text.substr(0, colon1), first);
  const std::string_view rest = text.substr(colon1 + 1);
  const size_t colon2 = rest.find(':');
  if (colon2 == std::string_view::npos || colon2 == 0) return;
  ReadLeadingInt(rest.substr(0, colon2), second);
  ReadLeadingInt(rest.substr(colon2 + 1), third);
}

// Key tests run a dozen times per line: compare lengths before bytes.
template <size_t N>
bool Is(std::string_view key, const char (&name)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

template <size_t N>
bool StartsWith(std::string_view key, const char (&prefix)[N]) {
  return key.size() >= N - 1 && std::memcmp(key.data(), prefix, N - 1) == 0;
}

// "square" in any case, anywhere but at the very first character. Letters outside ASCII
// never lower-case to these, so a byte compare finds what a lower-cased text would.
bool ContainsSquareAfterStart(std::string_view text) {
  static const char kWord[] = "square";
  for (size_t i = 1; i + 6 <= text.size(); ++i) {
    size_t k = 0;
    while (k < 6 && (text[i + k] | 0x20) == kWord[k]) ++k;
    if (k == 6) return true;
  }
  return false;
}

wxString FolderOf(const wxString& path) {
  size_t cut = path.rfind('/');
  if (cut == wxString::npos) cut = path.rfind('\\');
  return cut == wxString::npos ? path : path.Left(cut);
}

}  // namespace

sIBLImage* sIBLClass::CurrentImageEntry() {
  if (currentImage < 0 || static_cast<size_t>(currentImage) >= images.size()) return nullptr;
  return images[static_cast<size_t>(currentImage)].get();
}

sIBLLamp* sIBLClass::CurrentLightEntry() {
  if (currentLight < 0 || static_cast<size_t>(currentLight) >= lights.size()) return nullptr;
  return lights[static_cast<size_t>(currentLight)].get();
}

bool sIBLClass::ReadFile(const wxString& filePath) {
  path = filePath;
  folder = FolderOf(filePath);

  TextLines file;
  if (!file.Open(filePath)) return false;

  Clear();
  int state = 0;
  currentImage = -1;
  currentLight = -1;
  std::string_view text;
  while (file.Next(text)) {
    if (text.empty()) continue;
    const SetFileLine line(text);
    ReadSectionHeader(line, state);
    ReadComment(line, state);
    ReadHeaderKeys(line);
    ReadBackgroundKeys(line);
    ReadEnvironmentKeys(line);
    ReadReflectionKeys(line);
    ReadSunKeys(line);
    ReadLightKeys(line);
    ReadFixtureKeys(line);
    ReadMeasurementKeys(line);
    ReadWhitepointKeys(line);
    ReadPlateKeys(line);
    ReadImageKeys(line);
  }
  return true;
}

void sIBLClass::ReadSectionHeader(const SetFileLine& line, int& state) {
  if (!line.header) return;
  auto newImage = [this, &state](int background, int reflection, int environment) {
    auto image = std::make_unique<sIBLImage>();
    image->isBackground = background;
    image->isReflection = reflection;
    image->isEnvironment = environment;
    images.push_back(std::move(image));
    currentImage = static_cast<int>(images.size()) - 1;
    state = 2;
    return images.back().get();
  };
  auto newLight = [this, &state]() {
    AddLight();
    currentLight = static_cast<int>(lights.size()) - 1;
    state = 3;
    return lights.back().get();
  };

  if (line.HasHeader("[Header]")) state = 1;
  if (line.HasHeader("[Background]")) newImage(1, 0, 0);
  if (line.HasHeader("[Enviroment]")) newImage(0, 0, 1);
  if (line.HasHeader("[Reflection]")) newImage(0, 1, 0);
  if (line.HasHeader("[Plate")) newImage(1, 0, 0)->map = 4;
  if (line.HasHeader("[Image")) newImage(0, 0, 0);
  if (line.HasHeader("[Light") || line.HasHeader("[Beamwright]")) newLight();
  if (line.HasHeader("[Sun")) newLight()->name = "Sun";
}

void sIBLClass::ReadComment(const SetFileLine& line, int state) {
  const std::string_view text = line.text;
  const char first = text[0];  // the reader skips empty lines
  const bool isComment =
      first == '#' || first == ';' || (first == '-' && text.size() > 1 && text[1] == '-');
  if (!isComment) return;
  // Without its first two characters; the second may take more than one byte.
  size_t cut = 1;
  if (cut < text.size()) {
    ++cut;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  const wxString comment = Text(text.substr(cut));
  if (state == 1) {
    this->comment = comment;
  } else if (state == 2) {
    if (sIBLImage* image = CurrentImageEntry()) image->comment = comment;
  } else if (state == 3) {
    if (sIBLLamp* light = CurrentLightEntry()) light->comment = comment;
  }
}

void sIBLClass::ReadHeaderKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (k.empty()) return;
  if (Is(k, "PREVIEWfile")) ReadText(line, previewFile);
  else if (Is(k, "ICOfile")) ReadText(line, iconFile);
  else if (Is(k, "Name")) ReadText(line, name);
  else if (Is(k, "Author")) ReadText(line, author);
  else if (Is(k, "Location")) ReadText(line, location);
  else if (Is(k, "Comment")) ReadText(line, comment);
  else if (Is(k, "Link")) ReadText(line, link);
  else if (Is(k, "Date")) ReadColonTriple(line, year, month, day);
  else if (Is(k, "Time")) ReadColonTriple(line, hour, minute, second);
  else if (Is(k, "GEOlat")) ReadReal(line, geoLat);
  else if (Is(k, "GEOlong")) ReadReal(line, geoLong);
  else if (Is(k, "Height")) ReadIntegerViaSingle(line, height);
  else if (Is(k, "North")) ReadSingle(line, north);
  else if (Is(k, "Ground")) ReadSingle(line, ground);
  else if (Is(k, "Version")) ReadSingle(line, version);
  else if (Is(k, "LGamma")) ReadSingle(line, lightGamma);
  else if (Is(k, "LMultiply")) ReadSingle(line, lightMultiply);
  else if (Is(k, "LSaturation")) ReadSingle(line, lightSaturation);
}

void sIBLClass::ReadBackgroundKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "BG")) return;
  sIBLImage* image = CurrentImageEntry();
  if (!image) return;
  if (Is(k, "BGfile")) {
    ReadText(line, image->file);
    image->isBackground = 1;
    image->isReflection = 0;
    image->isEnvironment = 0;
  } else if (Is(k, "BGmap")) ReadInteger(line, image->map);
  else if (Is(k, "BGu")) ReadSingle(line, image->u);
  else if (Is(k, "BGv")) ReadSingle(line, image->v);
  else if (Is(k, "BGheight")) ReadInteger(line, image->height);
}

void sIBLClass::ReadEnvironmentKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "EV")) return;
  sIBLImage* image = CurrentImageEntry();
  if (!image) return;
  if (Is(k, "EVfile")) {
    ReadText(line, image->file);
    image->isBackground = 0;
    image->isReflection = 0;
    image->isEnvironment = 1;
  } else if (Is(k, "EVmap")) ReadInteger(line, image->map);
  else if (Is(k, "EVu")) ReadSingle(line, image->u);
  else if (Is(k, "EVv")) ReadSingle(line, image->v);
  else if (Is(k, "EVheight")) ReadInteger(line, image->height);
  else if (Is(k, "EVmulti")) ReadSingle(line, image->multi);
  else if (Is(k, "EVgamma")) ReadSingle(line, image->gamma);
  else if (Is(k, "EVground")) ReadSingle(line, image->ground);
}

void sIBLClass::ReadReflectionKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "REF")) return;
  sIBLImage* image = CurrentImageEntry();
  if (!image) return;
  if (Is(k, "REFfile")) {
    ReadText(line, image->file);
    image->isBackground = 0;
    image->isReflection = 1;
    image->isEnvironment = 0;
  } else if (Is(k, "REFmap")) ReadInteger(line, image->map);
  else if (Is(k, "REFu")) ReadSingle(line, image->u);
  else if (Is(k, "REFv")) ReadSingle(line, image->v);
  else if (Is(k, "REFheight")) ReadInteger(line, image->height);
  else if (Is(k, "REFmulti")) ReadSingle(line, image->multi);
  else if (Is(k, "REFgamma")) ReadSingle(line, image->gamma);
  else if (Is(k, "REFground")) ReadSingle(line, image->ground);
}

void sIBLClass::ReadSunKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "SUN")) return;
  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  if (Is(k, "SUNname")) ReadText(line, light->name);
  else if (Is(k, "SUNcolor")) ReadColour(line, light->color, 1.0);  // the sun's colour is kept as given
  else if (Is(k, "SUNmulti")) ReadReal(line, light->multi);
  else if (Is(k, "SUNu")) ReadReal(line, light->u);
  else if (Is(k, "SUNv")) ReadReal(line, light->v);
}

void sIBLClass::ReadLightKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "LIGHT")) return;
  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  if (Is(k, "LIGHTname")) ReadText(line, light->name);
  else if (Is(k, "LIGHTcolor")) ReadColour(line, light->color, 255.0);
  else if (Is(k, "LIGHTmulti")) ReadReal(line, light->multi);
  else if (Is(k, "LIGHTgamma")) ReadReal(line, light->gamma);
  else if (Is(k, "LIGHTdistance")) ReadReal(line, light->distance);
  else if (Is(k, "LIGHTkelvin")) ReadReal(line, light->kelvin);
  else if (Is(k, "LIGHTu")) ReadReal(line, light->u);
  else if (Is(k, "LIGHTv")) ReadReal(line, light->v);
  else if (Is(k, "LIGHTsaturation")) ReadReal(line, light->saturation);
}

void sIBLClass::ReadFixtureKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "BW")) return;
  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  // Old files give fixture colours as 0..255.
  const double colourDivisor = version <= 2.0 ? 255.0 : 1.0;
  if (Is(k, "BWname")) ReadText(line, light->name);
  else if (Is(k, "BWfile")) ReadText(line, light->imageFile);
  else if (Is(k, "BWmaskfile")) ReadText(line, light->maskFile);
  else if (Is(k, "BWwidth")) ReadSingle(line, light->width);
  else if (Is(k, "BWheight")) ReadSingle(line, light->height);
  else if (Is(k, "BWareawidth")) ReadSingle(line, light->areaWidth);
  else if (Is(k, "BWareaheight")) ReadSingle(line, light->areaHeight);
  else if (Is(k, "BWcolor")) ReadColour(line, light->color, colourDivisor);
  else if (Is(k, "BWmulti")) ReadSingle(line, light->multi);
  else if (Is(k, "BWgamma")) ReadSingle(line, light->gamma);
  else if (Is(k, "BWobjectfile")) ReadText(line, light->objectFile);
  else if (Is(k, "BWframefile")) ReadText(line, light->frameFile);
  else if (Is(k, "BWframecolor")) ReadColour(line, light->frameColor, colourDivisor);
  else if (Is(k, "BWscale")) ReadSingle(line, light->scale);
  else if (Is(k, "BWtype")) ReadIntegerViaSingle(line, light->type);
  else if (Is(k, "BWmesdist")) ReadSingle(line, light->measureDistance);
  else if (Is(k, "BWburntime")) ReadSingle(line, light->burnTime);
  else if (Is(k, "BWdmxbase")) ReadIntegerViaSingle(line, light->dmxBase);
  else if (Is(k, "BWdmxmultiply")) ReadSingle(line, light->dmxMultiply);
  else if (Is(k, "BWcamkelvin")) ReadSingle(line, light->camKelvin);
  else if (Is(k, "BWdmxoffset")) ReadIntegerViaSingle(line, light->dmxOffset);
  else if (Is(k, "BWkelvin")) ReadSingle(line, light->kelvin);
  else if (Is(k, "BWwpselect")) ReadIntegerViaSingle(line, light->wpSelect);
  else if (Is(k, "BWshape")) {
    // "Square" anywhere in the line but at its very start; anything else is circular.
    light->shape = ContainsSquareAfterStart(line.text) ? 0 : 1;
  } else if (Is(k, "BWu")) ReadReal(line, light->u);
  else if (Is(k, "BWv")) ReadReal(line, light->v);
  else if (Is(k, "BWw")) ReadReal(line, light->w);
  else if (Is(k, "BWdistance")) ReadReal(line, light->distance);
  else if (Is(k, "BWsaturation")) ReadReal(line, light->saturation);
}

void sIBLClass::ReadMeasurementKeys(const SetFileLine& line) {
  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  if (line.HasHeader("[Measurement]")) {
    auto channel = std::make_unique<ChannellArray>();
    channel->distance = 1.0;
    light->channels.push_back(std::move(channel));
  }
  const std::string_view k = line.key;
  if (!StartsWith(k, "MS") || light->channels.empty()) return;
  ChannellArray& channel = *light->channels.back();
  if (Is(k, "MSname")) ReadText(line, channel.name);
  else if (Is(k, "MSdmxcorrection")) ReadReal(line, channel.dmxCorrection);
  else if (Is(k, "MSdmxChannel")) ReadInteger(line, channel.dmxChannel);
  else if (Is(k, "MStype")) ReadInteger(line, channel.type);
  else if (Is(k, "MSColor")) ReadPair(line, channel.colorValue, channel.hue);
  else if (Is(k, "MSSaturation")) ReadPair(line, channel.saturationValue, channel.saturation);
  else if (Is(k, "MSIntensity")) ReadPair(line, channel.intensity, channel.radiance);
  else if (Is(k, "MSLux")) ReadReal(line, channel.lux);
  else if (Is(k, "MSDist")) ReadReal(line, channel.distance);
  else if (Is(k, "MSspectrum")) {
    // A sample without both numbers has no place in the spectrum: skip it.
    double wavelength = 0, value = 0;
    if (ParsePairValue(line.fromEquals, wavelength, value) == (kFirstPart | kSecondPart)) {
      channel.spectrumWavelengths.push_back(wavelength);
      channel.spectrumValues.push_back(value);
    }
  }
}

void sIBLClass::ReadWhitepointKeys(const SetFileLine& line) {
  sIBLLamp* light = CurrentLightEntry();
  if (!light) return;
  if (line.HasHeader("[WP]")) {
    auto whitepoint = std::make_unique<WPArray>();
    whitepoint->kelvin = kDefaultWhitepointKelvin;
    light->whitepoints.push_back(std::move(whitepoint));
  }
  const std::string_view k = line.key;
  if (!StartsWith(k, "WP") || light->whitepoints.empty()) return;
  WPArray& whitepoint = *light->whitepoints.back();
  if (Is(k, "WPKelvin")) ReadReal(line, whitepoint.kelvin);
  else if (Is(k, "WPname")) ReadText(line, whitepoint.name);
  else if (Is(k, "WPCamera")) ReadText(line, whitepoint.camera);
  else if (Is(k, "WPLUT")) ReadText(line, whitepoint.lut);
  else if (Is(k, "WPChannel")) {
    // Position k belongs to channel k, so a malformed pair still takes its place (as 0).
    double index = 0, level = 0;
    ParsePairValue(line.fromEquals, index, level);
    whitepoint.channelIndices.push_back(SaturateToInt(index));
    whitepoint.levels.push_back(level);
  }
}

void sIBLClass::ReadPlateKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "PLATE")) return;
  sIBLImage* image = CurrentImageEntry();
  if (!image) return;
  if (Is(k, "PLATEfile")) ReadText(line, image->file);
  else if (Is(k, "PLATEthumb")) ReadText(line, image->thumbFile);
  else if (Is(k, "PLATEpreview")) ReadText(line, image->previewFile);
  else if (Is(k, "PLATEu")) ReadReal(line, image->u);
  else if (Is(k, "PLATEv")) ReadReal(line, image->v);
  else if (Is(k, "PLATEroll")) ReadReal(line, image->roll);
  else if (Is(k, "PLATEhfov")) ReadReal(line, image->hfov);
  else if (Is(k, "PLATErealhfov")) ReadReal(line, image->realHfov);
  else if (Is(k, "PLATEmulti")) ReadReal(line, image->multi);
  else if (Is(k, "PLATEgamma")) ReadReal(line, image->gamma);
  else if (Is(k, "PLATEwidth")) ReadInteger(line, image->width);
  else if (Is(k, "PLATEdistance")) ReadReal(line, image->w);
  else if (Is(k, "PLATEmap")) ReadInteger(line, image->map);
  else if (Is(k, "PLATEground")) ReadReal(line, image->ground);
  else if (Is(k, "PLATEheight")) ReadInteger(line, image->height);
}

void sIBLClass::ReadImageKeys(const SetFileLine& line) {
  const std::string_view k = line.key;
  if (!StartsWith(k, "IMG")) return;
  sIBLImage* image = CurrentImageEntry();
  if (!image) return;
  if (Is(k, "IMGfile")) ReadText(line, image->file);
  else if (Is(k, "IMGthumb")) ReadText(line, image->thumbFile);
  else if (Is(k, "IMGpreview")) ReadText(line, image->previewFile);
  else if (Is(k, "IMGu")) ReadReal(line, image->u);
  else if (Is(k, "IMGv")) ReadReal(line, image->v);
  else if (Is(k, "IMGw")) ReadReal(line, image->w);
  else if (Is(k, "IMGroll")) ReadReal(line, image->roll);
  else if (Is(k, "IMGhfov")) ReadReal(line, image->hfov);
  else if (Is(k, "IMGrealhfov")) ReadReal(line, image->realHfov);
  else if (Is(k, "IMGmulti")) ReadReal(line, image->multi);
  else if (Is(k, "IMGgamma")) ReadReal(line, image->gamma);
  else if (Is(k, "IMGwidth")) ReadInteger(line, image->width);
  else if (Is(k, "IMGdistance")) ReadReal(line, image->w);
  else if (Is(k, "IMGmap")) ReadInteger(line, image->map);
  else if (Is(k, "IMGground")) ReadReal(line, image->ground);
  else if (Is(k, "IMGheight")) ReadInteger(line, image->height);
  else if (Is(k, "IMGbg")) ReadInteger(line, image->isBackground);
  else if (Is(k, "IMGenv")) ReadInteger(line, image->isEnvironment);
  else if (Is(k, "IMGref")) ReadInteger(line, image->isReflection);
}

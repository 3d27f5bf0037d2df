/*
 * Builds the text list of a channel block and reads it back as label and number pairs.
 * ChannelBlockTexts chooses labels by channel type, and ChannelBlockValues pairs each entry with
 * the one after it by position alone, so the screen-reader text follows any change to the painted
 * layout.
 */
#include <wx/wx.h>
#include "channels/ChannelBlockTexts.h"

#include <wx/intl.h>

#include "model/ChannellArray.h"
#include "model/Number.h"

wxString ChannelValueLabel(int type) {
  switch (type) {
    case kChannelKelvin: return "Kelvin";
    case kChannelColor: return "Color";
    case kChannelHue: return "Hue";
    case kChannelIntensity: return _("Max Intensity");
    case kChannelControl: return _("Default Value");
    default: return wxString();
  }
}

wxString ValueSliderName(int type) {
  const wxString label = ChannelValueLabel(type);
  if (!label.empty()) return label;
  // Saturation and unknown types paint no value label, but the slider still needs a spoken name.
  return type == kChannelSaturation ? wxString("Saturation") : wxString("Channel Value");
}

std::vector<PageText> ChannelBlockTexts(const ChannellArray& channel, int top) {
  std::vector<PageText> texts;
  texts.push_back({_("Channel"), 20, top + 2});
  texts.push_back({"Name", 120, top + 21});
  texts.push_back({"Type", 120, top + 38});
  texts.push_back({"DMX Channel", 120, top + 55});

  const int type = channel.type;
  const wxString valueLabel = ChannelValueLabel(type);
  // A type with a label but no number here, such as Intensity's "Max Intensity", leaves the label
  // unpaired in ChannelBlockValues.
  if (!valueLabel.empty()) texts.push_back({valueLabel, 120, top + 72});
  if (type >= kChannelKelvin && type <= kChannelHue) texts.push_back({FormatFixedWx(channel.colorValue), 200, top + 72});
  if (type == kChannelColor || type == kChannelHue) {
    texts.push_back({"Saturation", 120, top + 89});
    texts.push_back({FormatFixedWx(channel.saturationValue), 200, top + 89});
  }
  texts.push_back({"Intensity", 120, top + 106});
  texts.push_back({FormatFixedWx(channel.intensity), 200, top + 106});
  texts.push_back({"Lux", 120, top + 123});
  texts.push_back({FormatFixedWx(channel.lux), 200, top + 123});
  texts.push_back({"Radiance", 300, top + 123});
  texts.push_back({FormatFixedWx(channel.radiance), 360, top + 123});
  texts.push_back({_("Spectrum"), 20, top + 142});
  return texts;
}

wxString ChannelBlockValues(const ChannellArray& channel) {
  // A top of 0 is enough because only equal lines and the left-to-right order are compared.
  const std::vector<PageText> texts = ChannelBlockTexts(channel, 0);
  wxString values;
  // A number stands right of its label on the label's line.
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    const PageText& label = texts[i];
    const PageText& number = texts[i + 1];
    // For example, a Kelvin channel gives "Kelvin: …, Intensity: …, Lux: …, Radiance: …". The
    // header labels each sit on their own line and are skipped, and on line top+123 Lux and
    // Radiance pair separately.
    if (number.y != label.y || number.x <= label.x) continue;
    if (!values.empty()) values << ", ";
    values << label.text << ": " << number.text;
    ++i;
  }
  return values;
}

#include "model/DmxChannelNumber.h"

#include <climits>
#include <cmath>

#include "model/DmxFrame.h"
#include "model/Number.h"

std::optional<int> TypedDmxChannel(const wxString& text, int dmxBase) {
  double number = 0;
  if (!ParseLeadingNumber(text, number)) return std::nullopt;
  // "12.9" is a slip, not slot 12.
  const double whole = std::trunc(number);
  if (whole != number) return std::nullopt;
  if (whole < INT_MIN || whole > INT_MAX) return std::nullopt;
  const int channel = static_cast<int>(whole);
  if (channel < 0) return channel;
  // In 64 bits: a base read from a file may be anything.
  const long long slot = static_cast<long long>(channel) + dmxBase;
  if (slot < 1 || slot > kDmxSlotCount) return std::nullopt;
  return channel;
}

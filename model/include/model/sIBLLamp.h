#pragma once
#include <wx/string.h>
#include "model/ChannellArray.h"
#include "model/OwnedList.h"
#include "model/WPArray.h"

/// One light entry: an sIBL light, the sun, or one of our fixtures.
class sIBLLamp {
 public:
  sIBLLamp() = default;
  // Copied field by field by the compiler, so a new field is copied too; the two lists
  // copy every record, so a copy shares nothing with its source.
  sIBLLamp(const sIBLLamp&) = default;
  sIBLLamp& operator=(const sIBLLamp&) = default;
  sIBLLamp(sIBLLamp&&) = default;
  sIBLLamp& operator=(sIBLLamp&&) = default;

  /// Deletes every channel and whitepoint and empties both lists.
  void ClearLists();

  /// Appends channel and gives every whitepoint the pair (the channel's index, level 0).
  /// Returns the appended channel.
  ChannellArray& AppendChannel(std::unique_ptr<ChannellArray> channel);
  /// AppendChannel with a channel as the user adds it: unnamed, a colour channel of
  /// intensity and radiance 1 at distance 1, without a DMX slot (-1), the rest 0.
  ChannellArray& AppendNewChannel();
  /// Deletes channel index and removes the pair at that position from every whitepoint;
  /// a whitepoint with fewer pairs (as a file may give it) loses only what it has there,
  /// and the channel indices of the pairs that stay are kept as stored. False, nothing
  /// changed, when there is no such channel.
  bool RemoveChannel(int index);

  wxString name;
  wxString comment;
  double color[3] = {0, 0, 0};  // 0..1
  double multi = 0;
  double gamma = 0;
  double saturation = 0;
  double distance = 0;
  double kelvin = 0;
  double u = 0;
  double v = 0;
  double w = 0;
  double camKelvin = 0;
  wxString imageFile;
  wxString maskFile;
  wxString objectFile;
  wxString frameFile;
  wxString imageSourceFolder;
  wxString maskSourceFolder;
  wxString objectSourceFolder;
  wxString frameSourceFolder;
  double frameColor[3] = {0, 0, 0};
  double width = 0;
  double height = 0;
  double areaWidth = 0;
  double areaHeight = 0;
  double scale = 0;
  int shape = 0;  // 0 Square, 1 Circular
  int type = 0;   // 0 None, 1 Mono, 2 BiColor, 3 RGB, 4 HSV
  int dmxBase = 0;
  int dmxOffset = 0;
  double dmxMultiply = 0;
  int wpSelect = 0;  // -1 for none once made by AddLight
  double burnTime = 0;
  double measureDistance = 0;
  OwnedList<ChannellArray> channels;
  OwnedList<WPArray> whitepoints;
};

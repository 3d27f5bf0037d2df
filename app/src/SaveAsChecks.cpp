/*
 * Checks a set before Save As and gathers the messages to show. Warnings about the first light's
 * DMX channels let the save go on, while a missing or unusable name sets stop. IsUnsafeSetName
 * judges a name only when it is to become a file name.
 */
#include "app/SaveAsChecks.h"

#include <set>

#include "model/sIBLClass.h"

const SaveAsMessage kNoWhitepointWarning = {
    "Your Light has DMX Channel defintions but no whitepoint\n"
    "Please add at least 1 whitepoint\n"
    "before using the light in your DMX software",
    "warning"};
const SaveAsMessage kDuplicateDmxWarning = {
    "Your Light has multiple Channels\n"
    "with the same DMX channel value Please change this\n"
    "before using the light in your DMX software",
    "warning"};
const SaveAsMessage kNameMissingWarning = {"Please enter a name first", "Warning"};
const SaveAsMessage kUnsafeNameWarning = {
    "The name cannot be used as a file name\n"
    "Please remove \"/\" and \"\\\" from it",
    "Warning"};

bool IsUnsafeSetName(const wxString& name) {
  return name == "." || name == ".." || name.find('/') != wxString::npos ||
         name.find('\\') != wxString::npos;
}

SaveAsCheck CheckBeforeSaveAs(const sIBLClass& set, bool nameBecomesFileName) {
  SaveAsCheck check;
  if (!set.lights.empty()) {
    const sIBLLamp& light = *set.lights.front();
    bool usesDmx = false;
    bool duplicate = false;
    std::set<int> seen;
    for (const auto& channel : light.channels) {
      // A negative dmxChannel means the channel has no DMX value, so it neither makes the light
      // use DMX nor counts toward duplicates.
      if (channel->dmxChannel < 0) continue;
      usesDmx = true;
      // insert reports false for a value already seen: channels 1, 2, 1 give one duplicate
      // warning, however many values repeat.
      if (!seen.insert(channel->dmxChannel).second) duplicate = true;
    }
    if (usesDmx && light.whitepoints.empty()) check.messages.push_back(kNoWhitepointWarning);
    if (duplicate) check.messages.push_back(kDuplicateDmxWarning);
  }
  // Names shorter than three characters, the empty one included, stop the save: "ab" stops, while
  // "abc" goes on to the file-name check.
  if (set.name.length() < 3) {
    check.messages.push_back(kNameMissingWarning);
    check.stop = true;
  } else if (nameBecomesFileName && IsUnsafeSetName(set.name)) {
    check.messages.push_back(kUnsafeNameWarning);
    check.stop = true;
  }
  return check;
}

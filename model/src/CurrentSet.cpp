/*
 * Holds the shared light set, the selected light's index and a separate working copy of one light.
 */
#include "model/CurrentSet.h"

sIBLClass g_currentSet;
int g_currentLightIndex = 0;
sIBLLamp g_workingLight;

sIBLLamp& CurrentLight() {
  // Appends lights until the index exists rather than failing.
  while (g_currentSet.lights.size() <= static_cast<size_t>(g_currentLightIndex))
    g_currentSet.AddLight();
  return *g_currentSet.lights[g_currentLightIndex];
}

void CopyLightToWorkingLight(const OwnedList<sIBLLamp>& lights, int index) {
  g_workingLight = *lights.at(static_cast<size_t>(index));
}

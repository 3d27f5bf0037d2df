#pragma once
#include "model/sIBLClass.h"

/// The one open set, edited in place by every editor.
extern sIBLClass g_currentSet;
/// Index of the edited fixture in g_currentSet; always 0.
extern int g_currentLightIndex;
/// The fixture every editor works on: lights[g_currentLightIndex] of g_currentSet. A set
/// read from a file may hold no fixture; a default one is added then, as Open does.
sIBLLamp& CurrentLight();

/// The whitepoint dialog's working copy of the edited fixture.
extern sIBLLamp g_workingLight;

/// Makes g_workingLight an independent deep copy of lights[index].
void CopyLightToWorkingLight(const OwnedList<sIBLLamp>& lights, int index);

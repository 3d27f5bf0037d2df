#pragma once
#include "model/sIBLClass.h"

/// What New leaves: the set's header texts emptied (the preview's source folder and the
/// header numbers stay) and fixture back to an empty one of unit size, white, square,
/// type None, DMX base 0, without comment, files, channels or whitepoints. The fixture's
/// Kelvin, gamma, saturation, distance, position, camera Kelvin, burn time and measuring
/// distance stay.
void ResetToNewDocument(sIBLClass& set, sIBLLamp& fixture);

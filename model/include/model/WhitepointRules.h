#pragma once
#include "model/sIBLLamp.h"

/// Appends a whitepoint at kDefaultWhitepointKelvin with one pair (channel index, level 0)
/// per channel of light, in channel order. Returns it.
WPArray& AppendNewWhitepoint(sIBLLamp& light);
/// Deletes whitepoint index; wpSelect is left as it is. False, nothing changed, when
/// there is no such whitepoint.
bool DeleteWhitepoint(sIBLLamp& light, int index);
/// Replaces target's whitepoints by copies of source's; nothing else of target changes.
void CopyWhitepoints(const sIBLLamp& source, sIBLLamp& target);

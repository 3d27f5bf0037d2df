/*
 * Empties a light's channel and whitepoint lists together.
 */
#include "model/sIBLLamp.h"

void sIBLLamp::ClearLists() {
  channels.clear();
  whitepoints.clear();
}

#include "widgets/FontSetUp.h"

#include <pango/pangocairo.h>

// The default font map is the calling thread's: called on the GUI thread, it is the one
// the toolkit measures and draws with.
void StartFontSetUp() { pango_cairo_font_map_get_default(); }

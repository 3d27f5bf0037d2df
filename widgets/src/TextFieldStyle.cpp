#include <wx/wx.h>

#include "widgets/TextFieldStyle.h"

#include <gtk/gtk.h>

namespace {
// 8-point text needs 14 pixel rows; a 15-pixel field has no room for a top and a
// bottom border as well, so those go (the field's own background colour frames it).
// The theme slides a field's padding and border to new values over a fifth of a second;
// a number fitted to its field meanwhile would be measured against the wrong room.
const char kCompactEntryCss[] =
    "entry {"
    "  min-height: 0;"
    "  padding-top: 0;"
    "  padding-bottom: 0;"
    "  border-top-width: 0;"
    "  border-bottom-width: 0;"
    "  padding-left: 2px;"
    "  padding-right: 2px;"
    "  transition: none;"
    "}";
}  // namespace

void ApplyTextFieldStyle() {
  static bool applied = false;
  if (applied) return;
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return;  // no display yet; a later call installs it
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactEntryCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);  // the screen keeps its own reference
  applied = true;
}

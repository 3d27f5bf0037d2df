/*
 * Makes a GTK container take the Tab focus itself before its children going forward, and after
 * them going back. FocusSelfThenChildren makes the window focusable and hooks OnFocus to its
 * "focus" signal. OnFocus uses FocusChildren to run GTK's usual walk over the children only, and
 * Handled to end each emission.
 */
#include "widgets/FocusSelfThenChildren.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// GTK's own walk through the children, with the window itself out of the chain.
gboolean FocusChildren(GtkWidget* self, GtkDirectionType direction) {
  // With can-focus off, the class handler only moves among the children. It is turned back on
  // afterwards so the next Tab can land on the window again.
  gtk_widget_set_can_focus(self, FALSE);
  const gboolean moved = GTK_WIDGET_GET_CLASS(self)->focus(self, direction);
  gtk_widget_set_can_focus(self, TRUE);
  return moved;
}

gboolean Handled(GtkWidget* self, gboolean moved) {
  // Stopped here so the class's own focus handler never runs after this one, even when FALSE is
  // returned.
  g_signal_stop_emission_by_name(self, "focus");
  return moved;
}

gboolean OnFocus(GtkWidget* self, GtkDirectionType direction, gpointer) {
  if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD) return FALSE;
  const bool onSelf = gtk_widget_is_focus(self);
  const bool inChild =
      !onSelf && gtk_container_get_focus_child(GTK_CONTAINER(self)) != nullptr;
  if (direction == GTK_DIR_TAB_FORWARD) {
    if (onSelf || inChild) return Handled(self, FocusChildren(self, direction));
    // Coming from outside, the window is the first stop.
    gtk_widget_grab_focus(self);
    return Handled(self, TRUE);
  }
  // Its children were passed before reaching it, so FALSE lets the focus leave to whatever
  // precedes it.
  if (onSelf) return Handled(self, FALSE);
  // Coming back, the children come before the window itself.
  if (!FocusChildren(self, direction)) gtk_widget_grab_focus(self);
  return Handled(self, TRUE);
}

}  // namespace

void FocusSelfThenChildren(wxWindow* window) {
  GtkWidget* self = window ? window->m_wxwindow : nullptr;
  if (!self || !GTK_IS_CONTAINER(self)) return;
  gtk_widget_set_can_focus(self, TRUE);
  g_signal_connect(self, "focus", G_CALLBACK(OnFocus), nullptr);
}

#include "widgets/ListFocus.h"

#include <gtk/gtk.h>

namespace {

void GrabListItself(GtkWidget* list) {
  gtk_widget_set_can_focus(list, TRUE);
  gtk_widget_grab_focus(list);
}

// GTK's own walk through the list's controls, from the one that has the focus (the
// first or last with none): the container's walk, with the list itself out of it.
gboolean WalkControls(GtkWidget* list, GtkDirectionType direction) {
  const gboolean could = gtk_widget_get_can_focus(list);
  gtk_widget_set_can_focus(list, FALSE);
  const gboolean moved = GTK_WIDGET_GET_CLASS(list)->focus(list, direction);
  gtk_widget_set_can_focus(list, could);
  return moved;
}

gboolean Focus(GtkWidget* list, GtkDirectionType direction) {
  const bool forward = direction == GTK_DIR_TAB_FORWARD;
  const bool backward = direction == GTK_DIR_TAB_BACKWARD;
  if (gtk_widget_is_focus(list)) {
    if (!forward) return FALSE;
    // A control that had the focus before must not make the walk start after it.
    gtk_container_set_focus_child(GTK_CONTAINER(list), nullptr);
    return WalkControls(list, direction);
  }
  if (gtk_container_get_focus_child(GTK_CONTAINER(list))) {
    if (WalkControls(list, direction)) return TRUE;
    if (!backward) return FALSE;
    GrabListItself(list);
    return TRUE;
  }
  if (forward) {
    GrabListItself(list);
    return TRUE;
  }
  if (!backward) return FALSE;
  if (WalkControls(list, direction)) return TRUE;
  GrabListItself(list);
  return TRUE;
}

gboolean OnFocus(GtkWidget* list, GtkDirectionType direction, gpointer) {
  // The list's own walk decides: the container's, which runs after, would take the focus
  // for the list whenever the focus is to leave it.
  g_signal_stop_emission_by_name(list, "focus");
  return Focus(list, direction);
}

}  // namespace

void RepaintWithTheFocus(wxWindow* list) {
  const auto repaint = [list](wxFocusEvent& event) {
    list->Refresh(false);
    event.Skip();
  };
  list->Bind(wxEVT_SET_FOCUS, repaint);
  list->Bind(wxEVT_KILL_FOCUS, repaint);
}

void ScrollIntoView(wxScrolledWindow& window, int top, int bottom) {
  int unitX = 0;
  int unitY = 0;
  window.GetScrollPixelsPerUnit(&unitX, &unitY);
  if (unitY <= 0) return;
  int x = 0;
  int y = 0;
  window.GetViewStart(&x, &y);
  const int height = window.GetClientSize().y;
  if (top < y * unitY)
    window.Scroll(x, top / unitY);
  else if (bottom > y * unitY + height)
    window.Scroll(x, (bottom - height + unitY - 1) / unitY);
}

void FocusListBeforeItsControls(wxWindow* list) {
  GtkWidget* widget = list->GetConnectWidget();
  if (!widget || !GTK_IS_CONTAINER(widget)) return;
  g_signal_connect(widget, "focus", G_CALLBACK(OnFocus), nullptr);
}

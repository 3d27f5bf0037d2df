/*
 * Sets the window's virtual size to its rows plus margins, and does so only when that size
 * changed.
 */
#include "whitepoint/FitRowsVirtualSize.h"

#include <wx/scrolwin.h>

void FitRowsVirtualSize(wxScrolledWindow& window, int rows, int rowHeight, wxSize& fitted) {
  const wxSize wanted(window.GetSize().x - 20, rowHeight * rows + 20);
  if (wanted == fitted) return;
  fitted = wanted;
  window.SetVirtualSize(wanted);
}

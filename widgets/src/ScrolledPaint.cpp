/*
 * Paints a scrolled window through an off-screen bitmap the size of its client area, which is then
 * copied to the given DC in one call.
 */
#include "widgets/ScrolledPaint.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/scrolwin.h>

void PaintScrolledView(wxScrolledWindow& window, wxDC& dc,
                       const std::function<void(wxDC&)>& render, const wxColour& background) {
  const wxSize client = window.GetClientSize();
  if (client.x <= 0 || client.y <= 0) return;
  wxBitmap bitmap(client);
  {
    // The inner block ends the memory DC before the bitmap is drawn.
    wxMemoryDC memory(bitmap);
    if (background.IsOk()) {
      memory.SetBackground(wxBrush(background));
      memory.Clear();
    }
    const wxPoint view = window.CalcUnscrolledPosition(wxPoint(0, 0));
    // Shifting the origin by the scroll position lets render draw in unscrolled coordinates.
    memory.SetDeviceOrigin(-view.x, -view.y);
    render(memory);
  }
  dc.DrawBitmap(bitmap, 0, 0, false);
}

/*
 * Moves the Edit Whitepoint and Add Channel buttons to spots set by the scroll origin.
 */
#include <wx/wx.h>
#include "channels/MyMeasureCanvas.h"

#include "channels/MeasurePageLayout.h"
#include "widgets/ApplyButton.h"

void MyMeasureCanvas::LayoutRows() {
  // Widgets scroll with the painted blocks.
  const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
  m_editWhitepointButton->Move(EditWhitepointButtonPosition(origin));
  m_editWhitepointButton->Show();
  // Its place takes the row count, so it has to be laid out again whenever m_rows changes size.
  m_addChannelButton->Move(AddChannelButtonPosition(origin, static_cast<int>(m_rows.size())));
  m_addChannelButton->Show();
}

/*
 * Paints the calibration dialog's background: rounded panels at fixed pixel positions, the working
 * spectrum's graph and colour, and the sampled grey patch as a swatch with its three components in
 * captions. OnPaint renders the whole client area into a memory bitmap and blits it in one step,
 * so the screen never shows a half-drawn frame. Render sets the captions through SetCaptionText on
 * every paint.
 */
#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

#include <algorithm>
#include <cmath>
#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "calibration/MyCalibview.h"
#include "channels/SpectrumPainter.h"
#include "model/Number.h"
#include "widgets/MyColorButton.h"
#include "widgets/ProgramFont.h"

namespace {
wxColour Swatch(double red, double green, double blue) {
  return wxColour(MyColorButton::PaintedByte(red), MyColorButton::PaintedByte(green),
                  MyColorButton::PaintedByte(blue));
}

void Panel(wxDC& dc, const wxColour& colour, int x, int y, int w, int h, double radius) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.DrawRoundedRectangle(x, y, w, h, radius);
}

const char* const kRgbPrefixes[3] = {"Red   : ", "Green : ", "Blue  : "};
}  // namespace

// Render calls this on each paint, so an unchanged text returns early rather than setting and
// refitting the label every time.
void MyCalibDialog::SetCaptionText(wxStaticText* caption, const wxString& text) {
  if (!caption || caption->GetLabel() == text) return;
  caption->SetLabel(text);
  FitLabelToText(caption);
}

void MyCalibDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PrepareDC(dc);
  const wxSize client = GetClientSize();
  // A collapsed client area paints nothing rather than making an empty bitmap.
  if (client.x <= 0 || client.y <= 0) return;
  wxBitmap bitmap(client);
  wxMemoryDC memory(bitmap);
  Render(memory);
  dc.Blit(0, 0, client.x, client.y, &memory, 0, 0);
}

void MyCalibDialog::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.Clear();

  // Without a working channel only the right-hand panel and the button band are drawn.
  if (!m_workChannels.empty()) {
    const ChannellArray& channel = *m_workChannels.front();
    Panel(dc, g_colourElement1Bg, 5, 5, 520, 820, 5);
    Panel(dc, g_colourElement1Bg, 530, 50, 200, 300, 5);
    DrawSpectrumGraph(channel, m_graph, dc, wxPoint(10, 390), wxSize(512, 100),
                      g_colourInputBg);

    double spectrum[3] = {0, 0, 0};
    channel.SpectrumToColor(spectrum[0], spectrum[1], spectrum[2]);
    Panel(dc, Swatch(spectrum[0], spectrum[1], spectrum[2]), 10, 520, 50, 25, 5);
    for (int c = 0; c < 3; ++c)
      SetCaptionText(m_spectrumRgbLabels[c], kRgbPrefixes[c] + FormatFixedWx(spectrum[c], 5));

    // The grey patch, brought to a largest component of 1, then to linear light.
    double patch[3] = {0, 0, 0};
    if (m_view) std::copy(m_view->m_patchColors[21], m_view->m_patchColors[21] + 3, patch);
    const double largest = std::max({patch[0], patch[1], patch[2]});
    for (double& c : patch) {
      // A largest component of zero leaves every component at 0. Example: (0.5, 0.25, 0) becomes
      // (1, 0.5, 0), then about (1, 0.218, 0) after the power 2.2.
      if (largest != 0) c /= largest;
      c = std::pow(c, 2.2);
    }
    Panel(dc, Swatch(patch[0], patch[1], patch[2]), 10, 590, 50, 25, 5);
    for (int c = 0; c < 3; ++c)
      SetCaptionText(m_patchRgbLabels[c], kRgbPrefixes[c] + FormatFixedWx(patch[c], 5));
  }

  Panel(dc, g_colourElement1Bg, 780, 10, 400, 400, 5);

  const wxSize size = dc.GetSize();
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.SetTextForeground(g_colourWindowFg);
  // The band behind OK and Cancel runs off the bottom-right corner.
  Panel(dc, g_colourTitleBar, size.x - 100, size.y - 30, 120, 60, 10);
}

/*
 * Drives the calibration dialog through the CalibDialogTest fixture and checks what it shows: its
 * start values, control ids, places and sizes, which output rows each channel type shows, how OK,
 * Cancel and the close box end a modal run, how the spectrum graph and the swatches paint, and
 * that a shown dialog stops repainting. Most tests work on the fixture's `m_dialog`, set its
 * members directly and then read labels, or read pixels of `Rendered()`; the row and paint tests
 * call `ShowDialog()` first.
 */
#include <cmath>
#include <vector>

#include "CalibDialogFixture.h"
#include "channels/SpectrumPainter.h"
#include "model/Number.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"

namespace {
using guitest::PixelAt;
using guitest::PumpEvents;
using guitest::WaitUntil;

TEST_F(CalibDialogTest, ConstructionShowsItsStartValues) {
  MyCalibDialog& d = *m_dialog;
  // Box texts after construction, in creation order.
  const std::pair<wxTextCtrl*, const char*> boxes[] = {
      {d.m_exposureText, "1.0"},           {d.m_fNumberText, "1.0"},
      {d.m_isoText, "1.0"},                {d.m_luxText, "0.000000"},
      {d.m_meterDistanceText, "1.000000"}, {d.m_lightWidthText, "0.1000"},  // rounded to fit 40 pixels
      {d.m_lightHeightText, "0.1000"},   {d.m_checkerDistanceText, "1.000000"},
      {d.m_cameraDistanceText, "1.000000"}, {d.m_checkerSizeText, "0.012000"},
      {d.m_colorValueText, "3200"},        {d.m_realIntensityText, "1.0"},
  };
  // The expected text is streamed as the failure message, so a failing row names itself.
  for (const auto& [box, text] : boxes) EXPECT_EQ(box->GetValue(), text) << text;
  EXPECT_EQ(d.m_bitsPerPixelLabel->GetLabel(), "32");
  EXPECT_EQ(d.m_patchIntensityLabel->GetLabel(), "0.0");
  EXPECT_EQ(d.m_outputLabel->GetLabel(), "OUTPUT");
  EXPECT_EQ(d.m_spectrumRgbLabels[1]->GetLabel(), "Green : 0.0");
  EXPECT_EQ(d.m_patchRgbLabels[2]->GetLabel(), "Blue  : 0.0");
  EXPECT_EQ(d.m_loadReferenceButton->m_label, "Load Reference");
  EXPECT_EQ(d.m_intensityFromPatchButton->m_label, "Gen Intensity from Patch");

  // The figures the dialog starts from.
  EXPECT_EQ(d.m_accepted, 0);
  // The type starts at popup row 0, matching `m_channelTypePopup->m_selection` below.
  EXPECT_EQ(d.m_channelType, 0);
  EXPECT_EQ(d.m_bitsPerPixel, 32);
  EXPECT_EQ(d.m_exposureTime, 1.0);
  EXPECT_EQ(d.m_fNumber, 1.0);
  EXPECT_EQ(d.m_iso, 1.0);
  EXPECT_EQ(d.m_ndStops, 0.0);
  EXPECT_EQ(d.m_patchIntensity, 0.0);
  EXPECT_EQ(d.m_lux, 0.0);
  EXPECT_EQ(d.m_meterDistance, 1.0);
  EXPECT_EQ(d.m_lightWidth, 0.1);
  EXPECT_EQ(d.m_lightHeight, 0.1);
  // Every patch, all three channels, is zero both in the view's samples and in the checker's
  // measured colours.
  for (int k = 0; k < 24; ++k)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(d.m_view->m_patchColors[k][c], 0.0);
      EXPECT_EQ(d.m_checker->m_measuredColors[k][c], 0.0);
    }
  // Exactly one working channel exists, and its spectrum starts empty.
  ASSERT_EQ(d.m_workChannels.size(), 1u);
  EXPECT_TRUE(d.m_workChannels[0]->spectrumValues.empty());

  // The two lists.
  ASSERT_EQ(d.m_ndFilterPopup->m_count, 15);
  // Row 10 reads ND 3.0 and F 10.0 and the last row ND 6.5 and F 20.0, so the F figure is not a
  // fixed multiple of the ND figure.
  EXPECT_EQ(d.m_ndFilterPopup->ItemText(0), "ND 0.0 F 0.0");
  EXPECT_EQ(d.m_ndFilterPopup->ItemText(10), "ND 3.0 F 10.0");
  EXPECT_EQ(d.m_ndFilterPopup->ItemText(14), "ND 6.5 F 20.0");
  // Each shows whole in the field's text box.
  for (int i = 0; i < 15; ++i)
    EXPECT_LE(d.m_ndFilterPopup->m_text->GetTextExtent(d.m_ndFilterPopup->ItemText(i)).x,
              d.m_ndFilterPopup->GetSize().x - 24)
        << i;
  // The ND list takes typed input, while the channel type list only takes a chosen row.
  EXPECT_EQ(d.m_ndFilterPopup->m_editable, 1);
  // The ND list's selection colour is compared as exact RGB.
  EXPECT_EQ(d.m_ndFilterPopup->m_selColour, wxColour(240, 150, 20));
  ASSERT_EQ(d.m_channelTypePopup->m_count, 6);
  EXPECT_EQ(d.m_channelTypePopup->ItemText(4), "Intensity Channel");
  EXPECT_EQ(d.m_channelTypePopup->m_editable, 0);
  EXPECT_EQ(d.m_channelTypePopup->m_selection, 0);

  // Ids, places and sizes.
  struct Placed {
    wxWindow* window;
    int id;
    wxPoint pos;
    wxSize size;
  };
  // Expected place and size of each control; an id of -1 means the id is not checked.
  const Placed placed[] = {
      {d.m_view, 100, {10, 10}, {512, 350}},
      {d.m_checker, -1, {222, 500}, {300, 100}},
      {d.m_loadReferenceButton, 102, {530, 10}, {200, 15}},
      {d.m_pseudoSpectrumButton, 103, {530, 27}, {200, 15}},
      {d.m_ndFilterPopup, 118, {600, 143}, {120, 15}},
      {d.m_loadSpectrumButton, 101, {10, 370}, {230, 15}},
      {d.m_colorFromPatchButton, 105, {350, 627}, {170, 15}},
      {d.m_lightHeightText, 110, {260, 721}, {40, 15}},
      {d.m_intensityFromMeterButton, 120, {350, 710}, {170, 15}},
      {d.m_checkerSizeText, -1, {210, 791}, {90, 15}},
      {d.m_channelTypePopup, 152, {920, 50}, {240, 15}},
      {d.m_colorButton, 106, {920, 67}, {40, 15}},
      {d.m_colorValueText, 154, {970, 67}, {100, 15}},
      {d.m_realIntensityText, 150, {920, 84}, {90, 15}},
      {d.m_dmxOffsetSlider, 156, {920, 152}, {200, 15}},
  };
  for (const Placed& p : placed) {
    EXPECT_EQ(p.window->GetPosition(), p.pos) << p.id;
    EXPECT_EQ(p.window->GetSize(), p.size) << p.id;
    // Only positive ids are compared, so entries marked -1 are checked for geometry alone.
    if (p.id > 0) {
      EXPECT_EQ(p.window->GetId(), p.id);
    }
  }
  // The meter figure uses a 16 point font, larger than the other labels.
  EXPECT_EQ(d.m_meterIntensityLabel->GetFont().GetPointSize(), 16);
  EXPECT_EQ(d.m_meterIntensityLabel->GetPosition(), wxPoint(10, 687));
  // All four sliders start at 1 on a 0 to 1 scale (min 0, range 1).
  for (MySliderNew* slider : {d.m_dialIntensitySlider, d.m_realSaturationSlider,
                              d.m_dialSaturationSlider, d.m_dmxOffsetSlider}) {
    EXPECT_EQ(slider->m_value, 1.0);
    EXPECT_EQ(slider->m_min, 0.0);
    EXPECT_EQ(slider->m_range, 1.0);
    EXPECT_EQ(slider->m_barGreen, 110);
  }

  // OK and Cancel sit on the client area's bottom right, whatever the caption's height.
  const wxSize client = d.GetClientSize();
  // OK is 50 pixels from the right edge and Cancel is 40 pixels left of it, both 38 pixels above
  // the bottom.
  EXPECT_EQ(d.m_okButton->GetPosition(), wxPoint(client.x - 50, client.y - 38));
  EXPECT_EQ(d.m_cancelButton->GetPosition(), wxPoint(client.x - 90, client.y - 38));
  EXPECT_EQ(d.m_okButton->GetId(), 304);
  EXPECT_EQ(d.m_cancelButton->GetId(), 305);
  // OK takes its size from its skin image, not from a fixed figure.
  EXPECT_EQ(d.m_okButton->GetSize(), SkinImageSize(g_skinButOk));
}

TEST_F(CalibDialogTest, OutputRowsByChannelType) {
  MyCalibDialog& d = *m_dialog;
  ShowDialog();
  // Columns: colour (label, button, box), intensity (label, box), dial intensity
  // (label, slider), saturation (label, slider), dial saturation (label, slider).
  struct Row {
    int type;
    bool colour, intensity, saturation;
  };
  // Types 0 and 1 show every group, type 4 shows only intensity, and types 2, 3 and 5 show none of
  // the three.
  const Row rows[] = {{0, true, true, true},   {1, true, true, true},  {2, false, false, false},
                      {3, false, false, false}, {4, false, true, false}, {5, false, false, false}};
  // Whatever the type, the DMX offset, the output label and the channel type controls stay shown.
  const auto check = [&](const Row& r, const char* what) {
    for (wxWindow* w : {(wxWindow*)d.m_channelColorLabel, (wxWindow*)d.m_colorButton,
                        (wxWindow*)d.m_colorValueText})
      EXPECT_EQ(w->IsShown(), r.colour) << what << " type " << r.type;
    for (wxWindow* w : {(wxWindow*)d.m_realIntensityLabel, (wxWindow*)d.m_realIntensityText,
                        (wxWindow*)d.m_dialIntensityLabel, (wxWindow*)d.m_dialIntensitySlider})
      EXPECT_EQ(w->IsShown(), r.intensity) << what << " type " << r.type;
    for (wxWindow* w : {(wxWindow*)d.m_realSaturationLabel, (wxWindow*)d.m_realSaturationSlider,
                        (wxWindow*)d.m_dialSaturationLabel, (wxWindow*)d.m_dialSaturationSlider})
      EXPECT_EQ(w->IsShown(), r.saturation) << what << " type " << r.type;
    for (wxWindow* w : {(wxWindow*)d.m_dmxOffsetLabel, (wxWindow*)d.m_dmxOffsetSlider,
                        (wxWindow*)d.m_outputLabel, (wxWindow*)d.m_channelTypeLabel,
                        (wxWindow*)d.m_channelTypePopup})
      EXPECT_TRUE(w->IsShown()) << what << " type " << r.type;
  };
  for (const Row& r : rows) {
    // The member is set directly and the update called by hand, bypassing the popup's handler.
    d.m_channelType = r.type;
    d.UpdateOutputControls();
    check(r, "known");
  }
  // An unknown type keeps what the last known one showed.
  for (int unknown : {-1, 6, 99}) {
    // Each unknown type follows type 4, so an unchanged display must match row 4.
    d.m_channelType = 4;
    d.UpdateOutputControls();
    d.m_channelType = unknown;
    d.UpdateOutputControls();
    check(rows[4], "unknown");
  }
}

TEST_F(CalibDialogTest, OkCancelAndTheCloseBoxEndTheModalRun) {
  struct Case {
    const char* name;
    std::function<void(MyCalibDialog&)> act;
    int result, accepted;
  };
  const Case cases[] = {
      {"OK", [](MyCalibDialog& d) { guitest::Click(d.m_okButton, wxPoint(3, 3)); }, wxID_OK, 1},
      {"Cancel", [](MyCalibDialog& d) { guitest::Click(d.m_cancelButton, wxPoint(3, 3)); },
       wxID_CANCEL, 0},
      // What the window manager's close box does: a close request the dialog may refuse.
      {"close box", [](MyCalibDialog& d) { d.Close(); }, wxID_CANCEL, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh dialog because it is destroyed at the end of its run.
    MyCalibDialog* d = new MyCalibDialog(m_frame.get(), wxID_ANY, "Calibrate Channel",
                                         wxDefaultPosition, wxSize(1200, 880));
    bool acted = false;
    // CallAfter queues the action, so it runs inside ShowModal's event loop after the run has
    // begun.
    d->CallAfter([&] {
      acted = true;
      c.act(*d);
    });
    // A run the action failed to end must not hang the test.
    wxTimer guard;
    // After 10 s the guard ends the run with -1, which fails the result check instead of hanging.
    guard.Bind(wxEVT_TIMER, [d](wxTimerEvent&) { d->EndModal(-1); });
    guard.StartOnce(10000);
    const int result = d->ShowModal();
    guard.Stop();
    EXPECT_TRUE(acted) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    // Only OK sets `m_accepted` to 1; Cancel and the close request leave it at 0.
    EXPECT_EQ(d->m_accepted, c.accepted) << c.name;
    EXPECT_FALSE(d->IsShown()) << c.name;
    // A top-level window's Destroy is deferred to idle time, so events are pumped before the next
    // case builds its dialog.
    d->Destroy();
    PumpEvents();
  }
}

// The graph: an empty spectrum is a plain box, values at or below 0 show the band only,
// a sample at the maximum is a full-height column in its own hue.
TEST_F(CalibDialogTest, SpectrumGraph) {
  ChannellArray& work = *m_dialog->m_workChannels[0];
  wxImage empty = Rendered();
  // The graph area's corners and middle, columns 10 to 521 and rows 390 to 489, are all input
  // background while the spectrum is empty.
  for (int x : {10, 100, 266, 521})
    for (int y : {390, 440, 489}) EXPECT_EQ(PixelAt(empty, x, y), g_colourInputBg) << x << "," << y;
  EXPECT_NE(PixelAt(empty, 100, 389), g_colourInputBg);  // the panel around it

  work.spectrumWavelengths = {550, 600};
  work.spectrumValues = {-1, 0};
  const wxImage flat = Rendered();
  EXPECT_NE(PixelAt(flat, 100, 440), g_colourInputBg);  // the band
  EXPECT_EQ(PixelAt(flat, 100, 390), g_colourInputBg);  // above the band's two-pixel margin

  // `elsewhere` has one sample at 700 nm, away from column 266, so that column shows only the band
  // and serves as a baseline.
  work.spectrumWavelengths = {700};
  work.spectrumValues = {0.5};
  const wxImage elsewhere = Rendered();
  work.spectrumWavelengths = {550, 700};
  work.spectrumValues = {0.5, 1.0};
  // 550 nm at 1.0 is the sample at the maximum, drawn in its own hue.
  const wxImage single = Rendered();
  // Column 266 holds 550 nm: the samples at or below 0 drew nothing there.
  for (int y : {395, 440, 485}) EXPECT_EQ(PixelAt(flat, 266, y), PixelAt(elsewhere, 266, y));
  const wxColour bar = PixelAt(single, 266, 485), above = PixelAt(single, 266, 395);
  const wxColour band = PixelAt(flat, 266, 440);
  EXPECT_GT(bar.Green(), band.Green());     // 550 nm is green, brighter in the bar
  EXPECT_GT(bar.Green(), above.Green());    // and dimmer above the sample's level
  // Columns 265 and 268 match the empty band, while 266 and 267 match each other: the sample fills
  // exactly two columns.
  EXPECT_EQ(PixelAt(single, 265, 440), PixelAt(flat, 265, 440));  // two columns wide
  EXPECT_EQ(PixelAt(single, 267, 440), PixelAt(single, 266, 440));
  EXPECT_EQ(PixelAt(single, 268, 440), PixelAt(flat, 268, 440));
}

TEST_F(CalibDialogTest, SwatchesAndReadouts) {
  MyCalibDialog& d = *m_dialog;
  wxImage image = Rendered();
  // No chart sampled: a black patch swatch and zero readouts.
  EXPECT_EQ(PixelAt(image, 35, 602), wxColour(0, 0, 0));
  EXPECT_EQ(d.m_patchRgbLabels[0]->GetLabel(), "Red   : 0.00000");
  EXPECT_EQ(d.m_patchRgbLabels[2]->GetLabel(), "Blue  : 0.00000");
  EXPECT_EQ(PixelAt(image, 35, 532), wxColour(0, 0, 0));  // an empty spectrum is black
  EXPECT_EQ(d.m_spectrumRgbLabels[1]->GetLabel(), "Green : 0.00000");

  // The grey patch is brought to a largest component of 1, then to the power 2.2.
  d.m_view->m_patchColors[21][0] = 0.5;
  d.m_view->m_patchColors[21][1] = 0.25;
  // 0.5, 0.25, 0.25 scales to 1, 0.5, 0.5, and 0.5 to the power 2.2 is 0.21764, which the swatch
  // paints as 55.
  d.m_view->m_patchColors[21][2] = 0.25;
  ChannellArray& work = *d.m_workChannels[0];
  work.spectrumWavelengths = {450, 600};
  work.spectrumValues = {0.2, 1.0};
  image = Rendered();
  EXPECT_EQ(PixelAt(image, 35, 602), wxColour(255, 55, 55));
  EXPECT_EQ(d.m_patchRgbLabels[0]->GetLabel(), "Red   : 1.00000");
  EXPECT_EQ(d.m_patchRgbLabels[1]->GetLabel(), "Green : 0.21764");
  EXPECT_EQ(d.m_patchRgbLabels[2]->GetLabel(), "Blue  : 0.21764");

  double r = 0, g = 0, b = 0;
  // The spectrum swatch is checked against the channel's own colour, passed through the colour
  // button's byte conversion.
  work.SpectrumToColor(r, g, b);
  EXPECT_EQ(PixelAt(image, 35, 532), wxColour(MyColorButton::PaintedByte(r),
                                               MyColorButton::PaintedByte(g),
                                               MyColorButton::PaintedByte(b)));
  // The readouts give five decimals of the same colour the swatch paints.
  EXPECT_EQ(d.m_spectrumRgbLabels[0]->GetLabel(), "Red   : " + FormatFixedWx(r, 5));
  EXPECT_EQ(d.m_spectrumRgbLabels[2]->GetLabel(), "Blue  : " + FormatFixedWx(b, 5));

  // Panels and the band behind OK and Cancel.
  const wxSize client = d.GetClientSize();
  // These probes are panel backgrounds; x 760 falls in the gap between panels.
  EXPECT_EQ(PixelAt(image, 300, 365), g_colourElement1Bg);
  EXPECT_EQ(PixelAt(image, 600, 300), g_colourElement1Bg);
  EXPECT_EQ(PixelAt(image, 790, 300), g_colourElement1Bg);
  EXPECT_EQ(PixelAt(image, 760, 300), g_colourWindowBg);
  // The title-bar band behind OK and Cancel spans at least 98 pixels from the right edge but not
  // 105.
  EXPECT_EQ(PixelAt(image, client.x - 98, client.y - 3), g_colourTitleBar);
  EXPECT_EQ(PixelAt(image, client.x - 105, client.y - 3), g_colourWindowBg);
}

// Shown, the dialog settles: writing the readouts during a paint does not ask for
// another paint.
TEST_F(CalibDialogTest, NoPaintLoop) {
  // A non-zero grey patch makes the readouts change their text during a paint.
  m_dialog->m_view->m_patchColors[21][0] = 0.4;
  m_dialog->m_view->m_patchColors[21][1] = 0.3;
  m_dialog->m_view->m_patchColors[21][2] = 0.2;
  int paints = 0;
  m_dialog->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
    ++paints;
    // Skip lets the dialog's own paint handler still run after the count.
    event.Skip();
  });
  ShowDialog();
  ASSERT_TRUE(WaitUntil([&] { return paints > 0; }));
  // Sleeping and pumping lets any repaints queued by the first paint happen before counting
  // starts.
  wxMilliSleep(300);
  PumpEvents();
  // 0.3 over 0.4 is 0.75, and 0.75 to the power 2.2 is 0.53105.
  EXPECT_EQ(m_dialog->m_patchRgbLabels[1]->GetLabel(), "Green : 0.53105");
  paints = 0;
  const wxLongLong start = wxGetLocalTimeMillis();
  // Events are pumped for a second; a handler that asked for a repaint on each paint would push
  // the count far above one.
  while (wxGetLocalTimeMillis() - start < 1000) {
    PumpEvents();
    wxMilliSleep(20);
  }
  EXPECT_LE(paints, 1);
}

}  // namespace

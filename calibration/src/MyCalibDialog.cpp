/*
 * Builds the channel calibration dialog at fixed pixel positions: the photo view and checker with
 * exposure fields on the left, spectrum and patch colour readouts, intensity by lux meter and by
 * patch below, and the output panel on the right. The event table routes each button, box, slider
 * and popup to its handler; because SetValue on a text box raises its text event, seeding a box
 * also runs its handler. AddCaption, AddBox, AddIconButton and AddSlider give every control the
 * shared fonts and colours. OK and Cancel set m_accepted and close the dialog, and OnClose ends
 * the modal run with a code that follows m_accepted.
 */
#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

#include "settings/Settings.h"
#include "calibration/MyCalibview.h"
#include "calibration/MyChecker.h"
#include "model/Number.h"
#include "widgets/FocusRing.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"
#include "widgets/NumberBoxText.h"
#include "widgets/ProgramFont.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"

// Density and stops; the factor (2 to the stops) did not fit the box.
const wxString MyCalibDialog::kNdFilterItems[kNdFilterCount] = {
    "ND 0.0 F 0.0", "ND 0.3 F 1.0",  "ND 0.6 F 2.0",  "ND 0.9 F 3.0",  "ND 1.2 F 4.0",
    "ND 1.5 F 5.0", "ND 1.8 F 6.0",  "ND 2.1 F 7.0",  "ND 2.4 F 8.0",  "ND 2.7 F 9.0",
    "ND 3.0 F 10.0", "ND 3.3 F 11.0", "ND 3.6 F 12.0", "ND 4.5 F 15.0", "ND 6.5 F 20.0",
};

// FillDialog selects an item by the channel's type value, so each item's position is the type it
// stands for.
const wxString MyCalibDialog::kChannelTypeItems[kChannelTypeCount] = {
    "Kelvin",          "Color Channel",     "Hue Channel",
    "Saturation Channel", "Intensity Channel", "Control",
};

// Text entries fire on every change of their box, including SetValue calls from the constructor
// and FillDialog.
wxBEGIN_EVENT_TABLE(MyCalibDialog, wxDialog)
  EVT_PAINT(MyCalibDialog::OnPaint)
  EVT_BUTTON(MyCalibDialog::kLoadSpectrumId, MyCalibDialog::OnLoadSpectrum)
  EVT_BUTTON(MyCalibDialog::kCancelId, MyCalibDialog::OnCancel)
  EVT_BUTTON(MyCalibDialog::kOkId, MyCalibDialog::OnOK)
  EVT_BUTTON(MyCalibDialog::kLoadReferenceId, MyCalibDialog::OnLoadReference)
  EVT_BUTTON(MyCalibDialog::kPseudoSpectrumId, MyCalibDialog::OnGenPseudoSpectrum)
  EVT_BUTTON(MyCalibDialog::kColorFromSpectrumId, MyCalibDialog::OnColorFromSpectrum)
  EVT_BUTTON(MyCalibDialog::kColorFromPatchId, MyCalibDialog::OnColorFromPatch)
  EVT_BUTTON(MyCalibDialog::kIntensityFromMeterId, MyCalibDialog::OnIntensityFromMeter)
  EVT_BUTTON(MyCalibDialog::kColorButtonId, MyCalibDialog::OnColorButton)
  EVT_COMMAND(MyCalibDialog::kViewId, EVT_CALIBVIEW_CHANGED, MyCalibDialog::OnCheckerChanged)
  EVT_TEXT(MyCalibDialog::kLuxId, MyCalibDialog::OnLuxText)
  EVT_TEXT(MyCalibDialog::kMeterDistanceId, MyCalibDialog::OnMeterDistanceText)
  EVT_TEXT(MyCalibDialog::kLightWidthId, MyCalibDialog::OnLightWidthText)
  EVT_TEXT(MyCalibDialog::kLightHeightId, MyCalibDialog::OnLightHeightText)
  EVT_BUTTON(MyCalibDialog::kIntensityFromPatchId, MyCalibDialog::OnIntensityFromPatch)
  EVT_TEXT(MyCalibDialog::kExposureId, MyCalibDialog::OnExposureText)
  EVT_TEXT(MyCalibDialog::kFNumberId, MyCalibDialog::OnApertureText)
  EVT_TEXT(MyCalibDialog::kIsoId, MyCalibDialog::OnIsoText)
  EVT_TEXT(MyCalibDialog::kRealIntensityId, MyCalibDialog::OnRealIntensityText)
  EVT_COMBOBOX(MyCalibDialog::kChannelTypeId, MyCalibDialog::OnChannelType)
  EVT_TEXT(MyCalibDialog::kColorValueId, MyCalibDialog::OnOutputChanged)
  EVT_COMMAND(MyCalibDialog::kRealSaturationId, EVT_SLIDER_CHANGED, MyCalibDialog::OnOutputChanged)
  EVT_COMMAND(MyCalibDialog::kDmxOffsetId, EVT_SLIDER_CHANGED, MyCalibDialog::OnOutputChanged)
  EVT_COMBOBOX(MyCalibDialog::kNdFilterId, MyCalibDialog::OnNdFilter)
  // The close box ends the run like Cancel; OK's own close keeps its m_accepted.
  EVT_CLOSE(MyCalibDialog::OnClose)
wxEND_EVENT_TABLE()

MyCalibDialog::MyCalibDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {
  // Set before the boxes below are created, because those boxes are filled from these members.
  m_lux = 0;
  m_meterDistance = 1.0;
  m_lightWidth = 0.1;
  m_lightHeight = 0.1;
  m_accepted = 0;
  // Seed values for the Checker Distance, Camera Distance and Checker Size boxes, in that order.
  const double patchSeeds[3] = {1.0, 1.0, 0.012};

  ApplyTextFieldStyle();  // the boxes are 15 pixels high
  // Painted through one memory bitmap; an erase first would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);

  // Left column: photograph, checker, the buttons above the exposure data.
  m_view = new MyCalibview(this, kViewId, wxPoint(10, 10), wxSize(512, 350));
  m_view->SetBackgroundColour(wxColour(0, 0, 0));
  m_checker = new MyChecker(this, wxID_ANY, wxNullBitmap, wxPoint(222, 500), wxSize(300, 100),
                            wxBORDER_NONE);
  m_loadReferenceButton = AddIconButton(kLoadReferenceId, g_skinImportMo, "Load Reference",
                                        wxPoint(530, 10), wxSize(200, 15));
  m_pseudoSpectrumButton = AddIconButton(kPseudoSpectrumId, g_skinApplyMo,
                                         "Gen Pseudo Spectrum", wxPoint(530, 27), wxSize(200, 15));
  AddCaption(wxID_ANY, "Image Properties", wxPoint(540, 50));
  AddCaption(wxID_ANY, "BPP:", wxPoint(540, 75));
  // Starts at 32 until something writes the loaded photo's depth into it.
  m_bitsPerPixelLabel = new wxStaticText(this, wxID_ANY, "32", wxPoint(600, 75), wxSize(120, 15),
                                         wxBORDER_NONE | wxST_NO_AUTORESIZE, "staticText");
  m_bitsPerPixelLabel->SetFont(ProgramFont(8));
  m_bitsPerPixelLabel->SetForegroundColour(g_colourInputFg);
  m_bitsPerPixelLabel->SetBackgroundColour(g_colourInputBg);
  wxStaticText* const exposureCaption = AddCaption(wxID_ANY, "Exposure:", wxPoint(540, 92));
  m_exposureText = AddBox(kExposureId, "1.0", wxPoint(600, 92), wxSize(120, 15));
  wxStaticText* const fNumberCaption = AddCaption(wxID_ANY, "F-Stop:", wxPoint(540, 109));
  m_fNumberText = AddBox(kFNumberId, "1.0", wxPoint(600, 109), wxSize(120, 15));
  wxStaticText* const isoCaption = AddCaption(wxID_ANY, "ISO:", wxPoint(540, 126));
  m_isoText = AddBox(kIsoId, "1.0", wxPoint(600, 126), wxSize(120, 15));
  wxStaticText* const filterCaption = AddCaption(wxID_ANY, "Filter:", wxPoint(540, 143));
  m_ndFilterPopup = new MyPopup(this, kNdFilterId, Skin(g_skinPopupButton), 1, 8, kNdFilterCount,
                                kNdFilterItems, wxPoint(600, 143), wxSize(120, 15),
                                wxBORDER_NONE);
  m_ndFilterPopup->SetForegroundColour(g_colourInputFg);
  m_ndFilterPopup->SetBackgroundColour(g_colourInputBg);
  m_ndFilterPopup->SetFgColour(g_colourInputFg);
  m_ndFilterPopup->SetBgColour(g_colourInputBg);
  m_ndFilterPopup->SetSelColour(wxColour(240, 150, 20));

  m_loadSpectrumButton = AddIconButton(kLoadSpectrumId, g_skinFileButton, "Load Spectrum",
                                       wxPoint(10, 370), wxSize(230, 15));
  // Placeholder text for both the spectrum and patch readouts.
  const char* const rgbTexts[3] = {"Red   : 0.0", "Green : 0.0", "Blue  : 0.0"};
  m_spectrumColorLabel = AddCaption(wxID_ANY, "Spectrum Color", wxPoint(10, 500));
  for (int c = 0; c < 3; ++c)
    m_spectrumRgbLabels[c] = AddCaption(wxID_ANY, rgbTexts[c], wxPoint(70, 520 + 15 * c));
  m_patchColorLabel = AddCaption(wxID_ANY, "Patch Color", wxPoint(10, 570));
  for (int c = 0; c < 3; ++c)
    m_patchRgbLabels[c] = AddCaption(wxID_ANY, rgbTexts[c], wxPoint(70, 590 + 15 * c));
  m_colorFromSpectrumButton = AddIconButton(kColorFromSpectrumId, g_skinFileButton,
                                            "Gen Color from Spectrum", wxPoint(350, 610),
                                            wxSize(170, 15));
  m_colorFromPatchButton = AddIconButton(kColorFromPatchId, g_skinFileButton,
                                         "Gen Color from Patch", wxPoint(350, 627),
                                         wxSize(170, 15));

  // Intensity by lux meter.
  AddCaption(kMeterCaptionId, "Intensity by Luxmeter", wxPoint(10, 670));
  m_meterIntensityLabel = AddCaption(wxID_ANY, "0.0", wxPoint(10, 687), 16);
  // One column with the patch captions below, so one size for all six.
  wxStaticText* const meterCaptions[] = {AddCaption(wxID_ANY, "Lux", wxPoint(120, 687)),
                                         AddCaption(wxID_ANY, "Meter Distance", wxPoint(120, 704)),
                                         AddCaption(wxID_ANY, "Light Size", wxPoint(120, 721))};
  m_luxText = AddBox(kLuxId, "1.0", wxPoint(210, 687), wxSize(90, 15));
  m_meterDistanceText = AddBox(kMeterDistanceId, "1.0", wxPoint(210, 704), wxSize(90, 15));
  m_lightWidthText = AddBox(kLightWidthId, "1.0", wxPoint(210, 721), wxSize(40, 15));
  m_lightHeightText = AddBox(kLightHeightId, "1.0", wxPoint(260, 721), wxSize(40, 15));
  // Each raises its text event, so the meter figure is computed from these values (the
  // shown digits: what the boxes show is what is computed with).
  m_luxText->SetValue(FitNumberText(*m_luxText, m_lux));
  m_meterDistanceText->SetValue(FitNumberText(*m_meterDistanceText, m_meterDistance));
  m_lightWidthText->SetValue(FitNumberText(*m_lightWidthText, m_lightWidth));
  m_lightHeightText->SetValue(FitNumberText(*m_lightHeightText, m_lightHeight));

  m_intensityFromMeterButton = AddIconButton(kIntensityFromMeterId, g_skinFileButton,
                                             "Gen Intensity from Meter", wxPoint(350, 710),
                                             wxSize(170, 15));
  // Intensity by patch.
  AddCaption(wxID_ANY, "Intensity by Patch", wxPoint(10, 740));
  m_patchIntensityLabel = AddCaption(wxID_ANY, "0.0", wxPoint(10, 757), 16);
  wxStaticText* const patchCaptions[] = {
      AddCaption(kCheckerDistanceCaptionId, "Checker Distance", wxPoint(120, 757)),
      AddCaption(kCameraDistanceCaptionId, "Camera Distance", wxPoint(120, 774)),
      AddCaption(kCheckerSizeCaptionId, "Checker Size", wxPoint(120, 791))};
  // Width 88 keeps each caption clear of the boxes that start 90 pixels to its right.
  FitCaptionsWidth({meterCaptions[0], meterCaptions[1], meterCaptions[2], patchCaptions[0],
                    patchCaptions[1], patchCaptions[2]},
                   88);
  m_checkerDistanceText = AddBox(wxID_ANY, "1.0", wxPoint(210, 757), wxSize(90, 15));
  m_cameraDistanceText = AddBox(wxID_ANY, "1.0", wxPoint(210, 774), wxSize(90, 15));
  m_checkerSizeText = AddBox(wxID_ANY, "1.0", wxPoint(210, 791), wxSize(90, 15));
  m_checkerDistanceText->SetValue(FitNumberText(*m_checkerDistanceText, patchSeeds[0]));
  m_cameraDistanceText->SetValue(FitNumberText(*m_cameraDistanceText, patchSeeds[1]));
  m_checkerSizeText->SetValue(FitNumberText(*m_checkerSizeText, patchSeeds[2]));
  m_intensityFromPatchButton = AddIconButton(kIntensityFromPatchId, g_skinFileButtonMo,
                                             "Gen Intensity from Patch", wxPoint(350, 780),
                                             wxSize(170, 15));

  // The output panel.
  m_outputLabel = AddCaption(wxID_ANY, "OUTPUT", wxPoint(800, 10), 16, wxFONTFAMILY_DEFAULT);
  m_channelTypeLabel = AddCaption(wxID_ANY, "Channel Type", wxPoint(800, 50));
  m_channelTypePopup = new MyPopupNew(this, kChannelTypeId, Skin(g_skinPopupButton), 0, 8,
                                      kChannelTypeCount, kChannelTypeItems, wxPoint(920, 50),
                                      wxSize(240, 15), wxBORDER_NONE);
  m_channelTypePopup->SetForegroundColour(g_colourInputFg);
  m_channelTypePopup->SetBackgroundColour(g_colourInputBg);
  m_channelTypePopup->SetFgColour(g_colourInputFg);
  m_channelTypePopup->SetBgColour(g_colourInputBg);
  m_channelTypePopup->SetSelection(m_channelType);

  m_colorButton = new MyColorButton(this, kColorButtonId, 0, 0, 0, 0, wxPoint(920, 67),
                                    wxSize(40, 15));
  m_colorButton->SetForegroundColour(g_colourInputFg);
  m_colorButton->SetBackgroundColour(g_colourInputBg);
  // Starts at 3200 until FillDialog writes the channel's colour value.
  m_colorValueText = AddBox(kColorValueId, "3200", wxPoint(970, 67), wxSize(100, 15));
  m_channelColorLabel = AddCaption(wxID_ANY, "Channel Color", wxPoint(800, 67));
  m_realIntensityLabel = AddCaption(wxID_ANY, "Real Intensity", wxPoint(800, 84));
  m_realIntensityText = AddBox(kRealIntensityId, "1.0", wxPoint(920, 84), wxSize(90, 15));
  m_dialIntensityLabel = AddCaption(wxID_ANY, "Dial Intensity", wxPoint(800, 101));
  m_dialIntensitySlider = AddSlider(kDialIntensityId, wxPoint(920, 101));
  m_realSaturationLabel = AddCaption(wxID_ANY, "Real Saturation", wxPoint(800, 118));
  m_realSaturationSlider = AddSlider(kRealSaturationId, wxPoint(920, 118));
  m_dialSaturationLabel = AddCaption(wxID_ANY, "Dial Saturation", wxPoint(800, 135));
  m_dialSaturationSlider = AddSlider(kDialSaturationId, wxPoint(920, 135));
  m_dmxOffsetLabel = AddCaption(wxID_ANY, "DMX Offset", wxPoint(800, 152));
  m_dmxOffsetSlider = AddSlider(kDmxOffsetId, wxPoint(920, 152));

  // The one work channel that FillDialog fills with the channel's spectrum and that ResultsOf
  // reads back.
  m_workChannels.push_back(std::make_unique<ChannellArray>());

  m_okButton = new ApplyButton(this, kOkId, Skin(g_skinButOk), Skin(g_skinButOkMo),
                               wxDefaultPosition, SkinButtonSize(g_skinButOk));
  m_okButton->SetBackgroundColour(g_colourTitleBar);
  m_cancelButton =
      new ApplyButton(this, kCancelId, Skin(g_skinButCancel), Skin(g_skinButCancelMo),
                      wxDefaultPosition, SkinButtonSize(g_skinButCancel));
  m_cancelButton->SetBackgroundColour(g_colourTitleBar);
  m_placement = std::make_unique<DialogPlacement>(this);
  // OK and Cancel are placed by anchors instead of wxDefaultPosition.
  m_placement->Anchor(m_okButton, 50, 38);
  m_placement->Anchor(m_cancelButton, 90, 38);
  TakeDialogKeys(*this, m_okButton, m_cancelButton);
  m_cancelButton->MoveBeforeInTabOrder(m_okButton);  // Cancel stands left of OK

  // The captions are made before the boxes they name, a group at a time.
  LabelFields(this, {{m_exposureText, exposureCaption},
                     {m_fNumberText, fNumberCaption},
                     {m_isoText, isoCaption},
                     {m_ndFilterPopup, filterCaption},
                     {m_luxText, meterCaptions[0]},
                     {m_meterDistanceText, meterCaptions[1]},
                     {m_lightWidthText, meterCaptions[2], " Width"},
                     {m_lightHeightText, meterCaptions[2], " Height"},
                     {m_checkerDistanceText, patchCaptions[0]},
                     {m_cameraDistanceText, patchCaptions[1]},
                     {m_checkerSizeText, patchCaptions[2]},
                     {m_channelTypePopup, m_channelTypeLabel},
                     {m_colorButton, m_channelColorLabel},
                     {m_colorValueText, m_channelColorLabel},
                     {m_realIntensityText, m_realIntensityLabel},
                     {m_dialIntensitySlider, m_dialIntensityLabel},
                     {m_realSaturationSlider, m_realSaturationLabel},
                     {m_dialSaturationSlider, m_dialSaturationLabel},
                     {m_dmxOffsetSlider, m_dmxOffsetLabel}});
}

// The controls made with new are children of the dialog, and wxWidgets destroys them with it.
MyCalibDialog::~MyCalibDialog() = default;

wxStaticText* MyCalibDialog::AddCaption(wxWindowID id, const wxString& text, wxPoint pos,
                                        int points, wxFontFamily family) {
  auto* caption =
      new wxStaticText(this, id, text, pos, wxDefaultSize, wxBORDER_NONE, "staticText");
  // The Swiss family takes ProgramFont as it is; any other family keeps that font's point size in
  // the requested family, as the OUTPUT heading does.
  if (family == wxFONTFAMILY_SWISS)
    caption->SetFont(ProgramFont(points));
  else
    caption->SetFont(wxFont(
        wxFontInfo(static_cast<float>(ProgramFont(points).GetFractionalPointSize())).Family(family)));
  // Sized after the font is set, so the label fits its final font.
  FitLabelToText(caption);
  caption->SetForegroundColour(g_colourInputFg);
  caption->SetBackgroundColour(g_colourElement1Bg);
  return caption;
}

void MyCalibDialog::FitCaptionsWidth(const std::vector<wxStaticText*>& captions, int width) {
  // The boxes beside these captions start 90 pixels to the right; a theme font wider
  // than the layout expects would run the text under them.
  std::vector<wxString> texts;
  for (const wxStaticText* caption : captions) texts.push_back(caption->GetLabel());
  // One font that fits every text in the given width, so all the captions share a size.
  const wxFont font =
      FitFontToRoom(*captions.front(), captions.front()->GetFont(), texts, wxSize(width, 0));
  for (wxStaticText* caption : captions) {
    // The font is set only where it differs, but each label is resized again.
    if (font != caption->GetFont()) caption->SetFont(font);
    FitLabelToText(caption);
  }
}

wxTextCtrl* MyCalibDialog::AddBox(wxWindowID id, const wxString& text, wxPoint pos, wxSize size) {
  auto* box = new wxTextCtrl(this, id, text, pos, size, wxBORDER_NONE | wxTE_PROCESS_ENTER,
                             wxDefaultValidator, "text");
  box->SetFont(ProgramFont(8));
  box->SetForegroundColour(g_colourInputFg);
  box->SetBackgroundColour(g_colourInputBg);
  // Shows keyboard focus on a box drawn in the input background colour.
  ShowTextBoxFocus(box, g_colourInputBg);
  return box;
}

MyXIcns* MyCalibDialog::AddIconButton(wxWindowID id, const wxBitmap* icon, const wxString& label,
                                      wxPoint pos, wxSize size) {
  auto* button = new MyXIcns(this, id, Skin(icon), label, pos, size, wxBORDER_NONE,
                             wxDefaultValidator, "button");
  button->SetForegroundColour(g_colourInputFg);
  button->SetBackgroundColour(g_colourInputBg);
  return button;
}

MySliderNew* MyCalibDialog::AddSlider(wxWindowID id, wxPoint pos) {
  auto* slider = new MySliderNew(this, id, wxNullBitmap, 1.0, 50, pos, wxSize(200, 15),
                                 wxBORDER_NONE, wxDefaultValidator, "button");
  slider->SetBackgroundColour(g_colourInputBg);
  // The slider's bar is drawn in a green of 60, 110, 60.
  slider->FitBoxText(true);  // "%f" does not fit the 50-pixel box
  slider->m_min = 0;
  slider->m_range = 1;
  slider->m_style = 0;
  slider->m_barRed = 60;
  slider->m_barGreen = 110;
  slider->m_barBlue = 60;
  return slider;
}

void MyCalibDialog::UpdateOutputControls() {
  // Types outside Kelvin to Control leave every row as it is.
  if (m_channelType < kChannelKelvin || m_channelType > kChannelControl) return;
  // Kelvin and Color show the colour and saturation rows and the intensity rows; Intensity shows
  // only the intensity rows; the other types show neither. The DMX offset and channel type rows
  // always show.
  const bool colour = m_channelType == kChannelKelvin || m_channelType == kChannelColor;
  const bool intensity = colour || m_channelType == kChannelIntensity;
  for (wxWindow* window : {static_cast<wxWindow*>(m_channelColorLabel),
                           static_cast<wxWindow*>(m_colorButton),
                           static_cast<wxWindow*>(m_colorValueText),
                           static_cast<wxWindow*>(m_realSaturationLabel),
                           static_cast<wxWindow*>(m_realSaturationSlider),
                           static_cast<wxWindow*>(m_dialSaturationLabel),
                           static_cast<wxWindow*>(m_dialSaturationSlider)})
    window->Show(colour);
  for (wxWindow* window : {static_cast<wxWindow*>(m_realIntensityLabel),
                           static_cast<wxWindow*>(m_realIntensityText),
                           static_cast<wxWindow*>(m_dialIntensityLabel),
                           static_cast<wxWindow*>(m_dialIntensitySlider)})
    window->Show(intensity);
  m_dmxOffsetLabel->Show();
  m_dmxOffsetSlider->Show();
  m_outputLabel->Show();
  m_channelTypeLabel->Show();
  m_channelTypePopup->Show();
}

void MyCalibDialog::OnOK(wxCommandEvent&) {
  // Set before Close so that OnClose ends the run as accepted.
  m_accepted = 1;
  Close(true);
}

void MyCalibDialog::OnCancel(wxCommandEvent&) {
  m_accepted = 0;
  Close(true);
}

// Every close, including the close box, goes through EndRun; a close box press before OK finds
// m_accepted at 0 and ends as Cancel.
void MyCalibDialog::OnClose(wxCloseEvent&) { EndRun(); }

void MyCalibDialog::EndRun() {
  // The caller reads m_accepted rather than this code, and both agree.
  const int result = m_accepted == 1 ? wxID_OK : wxID_CANCEL;
  // A dialog not run modally is hidden instead of ended.
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

#pragma once
#include <wx/wx.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

#include "channels/SpectrumPainter.h"
#include "model/ChannellArray.h"
#include "model/OwnedList.h"

class ApplyButton;
class DialogPlacement;
class MyCalibview;
class MyChecker;
class MyColorButton;
class MyPopup;
class MyPopupNew;
class MySliderNew;
class MyXIcns;

/// The modal "Calibrate Channel" dialog. It derives one channel's spectrum, colour,
/// intensity and DMX offset from a colour-checker photograph, a spectrum file or a
/// lux-meter reading. It works on values its launcher copies in and, after OK, reads
/// back; it writes nothing to the set itself.
class MyCalibDialog : public wxDialog {
 public:
  /// Window ids of the dialog's controls.
  enum {
    kViewId = 100,
    kLoadSpectrumId = 101,
    kLoadReferenceId = 102,
    kPseudoSpectrumId = 103,
    kColorFromSpectrumId = 104,
    kColorFromPatchId = 105,
    kColorButtonId = 106,
    kLuxId = 107,
    kMeterDistanceId = 108,
    kLightWidthId = 109,
    kLightHeightId = 110,
    kCheckerDistanceCaptionId = 111,
    kCameraDistanceCaptionId = 112,
    kCheckerSizeCaptionId = 113,
    kExposureId = 115,
    kFNumberId = 116,
    kIsoId = 117,
    kNdFilterId = 118,
    kMeterCaptionId = 119,
    kIntensityFromMeterId = 120,
    kIntensityFromPatchId = 121,
    kRealIntensityId = 150,
    kDialIntensityId = 151,
    kChannelTypeId = 152,
    kDialSaturationId = 153,
    kColorValueId = 154,
    kRealSaturationId = 155,
    kDmxOffsetId = 156,
    kOkId = 304,
    kCancelId = 305,
  };

  /// Entries of the ND filter list and of the channel-type list.
  static constexpr int kNdFilterCount = 15;
  static constexpr int kChannelTypeCount = 6;
  static const wxString kNdFilterItems[kNdFilterCount];
  static const wxString kChannelTypeItems[kChannelTypeCount];

  MyCalibDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
                const wxString& name = "Calin");
  ~MyCalibDialog() override;

  /// Shows the output rows that fit m_channelType; a type outside 0..5 changes nothing.
  void UpdateOutputControls();
  /// Output controls into the output members; recolours the channel-colour button.
  void UpdateOutputValues();
  /// The lux block's result from m_lux, m_meterDistance and the light's area.
  void UpdateMeterIntensity();
  /// The patch block's result from the sampled grey patch and the exposure.
  void UpdatePatchIntensity();

  /// Paints the whole client area: panels, spectrum graph, swatches, the OK band.
  void Render(wxDC& dc);

  // Handlers, public so tests can drive them with their own events.
  void OnPaint(wxPaintEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnCheckerChanged(wxCommandEvent& event);
  void OnLoadReference(wxCommandEvent& event);
  void OnLoadSpectrum(wxCommandEvent& event);
  void OnGenPseudoSpectrum(wxCommandEvent& event);
  void OnColorFromSpectrum(wxCommandEvent& event);
  void OnColorFromPatch(wxCommandEvent& event);
  void OnColorButton(wxCommandEvent& event);
  void OnIntensityFromMeter(wxCommandEvent& event);
  void OnIntensityFromPatch(wxCommandEvent& event);
  void OnLuxText(wxCommandEvent& event);
  void OnMeterDistanceText(wxCommandEvent& event);
  void OnLightWidthText(wxCommandEvent& event);
  void OnLightHeightText(wxCommandEvent& event);
  void OnExposureText(wxCommandEvent& event);
  void OnApertureText(wxCommandEvent& event);
  void OnIsoText(wxCommandEvent& event);
  void OnRealIntensityText(wxCommandEvent& event);
  void OnChannelType(wxCommandEvent& event);
  /// Keeps a colour source's linear colour for the type switch, with the box's text.
  void RememberColourSource(const double linear[3]);
  void OnOutputChanged(wxCommandEvent& event);
  void OnNdFilter(wxCommandEvent& event);

  /// To be called after the working channel's spectrum was edited in place: the graph
  /// keeps the spectrum's pixel columns from paint to paint.
  void SpectrumEdited() { m_graph.Forget(); }

  int m_accepted = 0;  ///< 1 after OK; the close box and Cancel leave 0
  int m_channelIndex = 0;
  double m_channelColor[3] = {0, 0, 0};  ///< R, G, B 0..1, the colour derived last
  double m_sourceLinear[3] = {0, 0, 0};  ///< linear Rec. 709 colour of the last colour source
  wxString m_sourceValueText;  ///< the colour value box's text that source gave; "" for none
  MyCalibview* m_view = nullptr;
  MyChecker* m_checker = nullptr;
  MyXIcns* m_loadSpectrumButton = nullptr;
  MyXIcns* m_colorFromSpectrumButton = nullptr;
  MyXIcns* m_colorFromPatchButton = nullptr;
  double m_meterIntensity = 0;
  MyXIcns* m_intensityFromMeterButton = nullptr;
  wxTextCtrl* m_checkerDistanceText = nullptr;
  wxTextCtrl* m_cameraDistanceText = nullptr;
  wxTextCtrl* m_checkerSizeText = nullptr;
  MyXIcns* m_intensityFromPatchButton = nullptr;
  wxStaticText* m_patchIntensityLabel = nullptr;
  wxTextCtrl* m_lightHeightText = nullptr;
  wxTextCtrl* m_lightWidthText = nullptr;
  wxTextCtrl* m_meterDistanceText = nullptr;
  wxTextCtrl* m_luxText = nullptr;
  wxStaticText* m_meterIntensityLabel = nullptr;
  wxStaticText* m_spectrumColorLabel = nullptr;
  wxStaticText* m_patchColorLabel = nullptr;
  wxStaticText* m_spectrumRgbLabels[3] = {nullptr, nullptr, nullptr};
  wxStaticText* m_patchRgbLabels[3] = {nullptr, nullptr, nullptr};
  MyXIcns* m_pseudoSpectrumButton = nullptr;
  MyXIcns* m_loadReferenceButton = nullptr;
  ApplyButton* m_okButton = nullptr;
  ApplyButton* m_cancelButton = nullptr;
  wxStaticText* m_outputLabel = nullptr;
  wxStaticText* m_channelTypeLabel = nullptr;
  MyPopupNew* m_channelTypePopup = nullptr;
  MySliderNew* m_dialSaturationSlider = nullptr;  ///< shown, read by nothing
  MySliderNew* m_realSaturationSlider = nullptr;
  wxStaticText* m_channelColorLabel = nullptr;
  wxTextCtrl* m_colorValueText = nullptr;  ///< Kelvin for type 0, else the hue 0..1
  MyColorButton* m_colorButton = nullptr;
  wxTextCtrl* m_realIntensityText = nullptr;
  wxStaticText* m_bitsPerPixelLabel = nullptr;
  wxTextCtrl* m_exposureText = nullptr;
  wxTextCtrl* m_fNumberText = nullptr;
  wxTextCtrl* m_isoText = nullptr;
  MyPopup* m_ndFilterPopup = nullptr;
  int m_bitsPerPixel = 32;  ///< up to 32: an 8-bit-per-channel photograph
  OwnedList<ChannellArray> m_workChannels;  ///< always exactly one: the working channel
  SpectrumPlot m_graph;  ///< the working spectrum's graph, kept between paints
  double m_exposureTime = 1.0;  ///< seconds
  double m_fNumber = 1.0;
  double m_iso = 1.0;
  double m_ndStops = 0.0;
  double m_lux = 0.0;
  double m_patchIntensity = 0.0;
  double m_meterDistance = 1.0;
  double m_lightWidth = 0.1;
  double m_lightHeight = 0.1;
  int m_channelType = 0;
  double m_dmxCorrection = 0.0;
  double m_realIntensity = 0.0;
  double m_saturation = 0.0;
  double m_colorValue = 0.0;
  MySliderNew* m_dialIntensitySlider = nullptr;  ///< shown, read by nothing
  MySliderNew* m_dmxOffsetSlider = nullptr;
  wxStaticText* m_realIntensityLabel = nullptr;
  wxStaticText* m_dialIntensityLabel = nullptr;
  wxStaticText* m_realSaturationLabel = nullptr;
  wxStaticText* m_dialSaturationLabel = nullptr;
  wxStaticText* m_dmxOffsetLabel = nullptr;

 private:
  wxStaticText* AddCaption(wxWindowID id, const wxString& text, wxPoint pos, int points = 8,
                           wxFontFamily family = wxFONTFAMILY_SWISS);
  /// Narrows the font of a column of captions until each text fits width pixels; the
  /// column keeps one size.
  static void FitCaptionsWidth(const std::vector<wxStaticText*>& captions, int width);
  wxTextCtrl* AddBox(wxWindowID id, const wxString& text, wxPoint pos, wxSize size);
  MyXIcns* AddIconButton(wxWindowID id, const wxBitmap* icon, const wxString& label,
                         wxPoint pos, wxSize size);
  MySliderNew* AddSlider(wxWindowID id, wxPoint pos);
  /// Sets a caption's text only when it changes: setting it repaints the dialog.
  static void SetCaptionText(wxStaticText* caption, const wxString& text);
  void EndRun();
  /// The photograph's exposure values, ND stops and bit depth into their boxes.
  void ShowPhotoValues();

  std::unique_ptr<DialogPlacement> m_placement;  // OK and Cancel follow the client size

  wxDECLARE_EVENT_TABLE();
};

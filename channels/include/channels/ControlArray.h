#pragma once

class ApplyButton;
class MyChannelDisplay;
class MyColorButton;
class MyPopup;
class MySliderNew;
class MYSpectrumDisplay;
class wxTextCtrl;

/// The widgets of one channel row of the Measurement page. The page owns the record; the
/// widgets are its child windows. A record whose row had no channel stays empty (all null).
struct ControlArray {
  MyChannelDisplay* m_channelDisplay = nullptr;
  MYSpectrumDisplay* m_spectrumDisplay = nullptr;
  MyPopup* m_namePopup = nullptr;        ///< id 4001, the channel's name, with presets
  MyPopup* m_typePopup = nullptr;        ///< id 4000, the channel's type
  MySliderNew* m_valueSlider = nullptr;  ///< id 4017, radiance or DMX correction
  wxTextCtrl* m_dmxChannelText = nullptr;  ///< id 4019, the DMX channel
  ApplyButton* m_calibrateButton = nullptr;  ///< id 4023
  ApplyButton* m_deleteButton = nullptr;     ///< id 4024
  MyColorButton* m_colorButton = nullptr;    ///< id 4027, the channel's preview colour
};

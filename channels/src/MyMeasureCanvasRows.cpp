/*
 * Builds, places and removes the per-channel rows of widgets, and ties each row to the channel at
 * the same index in CurrentLight(). Rows and channels are matched by index alone, so adding or
 * deleting changes both. Where the two counts can differ, the code checks with IsRow and
 * IsRowAndChannel or loops to the smaller size. Widgets share one id per kind, and handlers find
 * their row with RowOfSender. PlaceChildren moves every widget relative to the scroll origin; it
 * is called from LayoutRows, ScrollWindow and AdjustScrollbars. A removed row's widgets are hidden
 * at once and destroyed later, through CallAfter.
 */
#include <wx/wx.h>
#include "channels/MyMeasureCanvas.h"

#include <algorithm>

#include "settings/Settings.h"
#include "channels/ChannelBlockTexts.h"
#include "channels/MYSpectrumDisplay.h"
#include "channels/MeasurePageLayout.h"
#include "channels/MyChannelDisplay.h"
#include "model/ChannelColour.h"
#include "model/ChannelSliderValue.h"
#include "model/CurrentSet.h"
#include "model/DmxChannelNumber.h"
#include "model/Number.h"
#include "widgets/FocusRing.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"
#include "widgets/SkinImages.h"
#include "widgets/ProgramFont.h"
#include "widgets/TextCommit.h"

namespace {

// Seven presets, matching the count of 7 in AddChannelRow; the name popup is editable, so other
// names can also be typed.
const wxString kNamePresets[] = {"red", "green", "blue", "white", "amber", "lime", "uv"};
// A channel's type is an index into this list; the six items match the count of 6 in
// AddChannelRow.
const wxString kChannelTypes[] = {"Kelvin",
                                  "Color Channel",
                                  "Hue Channel",
                                  "Saturation Channel",
                                  "Intensity Channel",
                                  "Control"};
const wxColour kHoverText(240, 150, 20);
// Widgets made here stay out of sight until PlaceChildren moves them.
const wxPoint kOffScreen(-200, -200);

void InputColours(wxWindow* window) {
  window->SetForegroundColour(g_colourInputFg);
  window->SetBackgroundColour(g_colourInputBg);
}

// An editable value of 1 lets the popup take typed text; each popup starts at x -500, off the
// page.
MyPopup* MakeRowPopup(wxWindow* page, wxWindowID id, int editable, int count,
                      const wxString items[]) {
  auto* popup = new MyPopup(page, id, wxNullBitmap, editable, 8, count, items, wxPoint(-500, 0),
                            wxSize(240, 15), wxBORDER_NONE | wxBU_LEFT);
  popup->SetFgColour(g_colourInputFg);
  popup->SetBgColour(g_colourInputBg);
  popup->SetSelColour(kHoverText);
  popup->SetWindowStyle(wxBU_LEFT);
  return popup;
}

}  // namespace

// A row counts only once its widgets exist. AddChannelRow leaves the row empty, with a null name
// popup, when no channel backs it.
bool MyMeasureCanvas::IsRow(int index) const {
  return index >= 0 && index < static_cast<int>(m_rows.size()) && m_rows[index]->m_namePopup;
}

// m_rows can hold more entries than there are channels, so both ranges are checked before a
// channel is read.
bool MyMeasureCanvas::IsRowAndChannel(int index) const {
  return IsRow(index) && index < static_cast<int>(CurrentLight().channels.size());
}

// Returns -1 when no row owns the sender. Searching by widget keeps the answer right after
// deletions renumber the rows.
int MyMeasureCanvas::RowOfSender(const wxCommandEvent& event) const {
  const wxObject* sender = event.GetEventObject();
  if (!sender) return -1;
  if (sender == this) {
    // An editable popup reports typing as its owner's event: the row is the one being
    // typed into, else the one under the pointer.
    const wxWindow* focus = wxWindow::FindFocus();
    // Focus is on the popup's inner text field, not on the popup itself.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
      if (IsRow(i) && focus && focus == m_rows[i]->m_namePopup->m_text) return i;
    return IsRow(m_currentRow) ? m_currentRow : -1;
  }
  // The widget itself, not the pointer, says which row changed: the pointer may have
  // moved onto another row before a typed value is committed or a drag reports.
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (!IsRow(i)) continue;
    const ControlArray& row = *m_rows[i];
    const wxObject* widgets[] = {row.m_calibrateButton, row.m_deleteButton,   row.m_namePopup,
                                 row.m_typePopup,       row.m_dmxChannelText, row.m_colorButton,
                                 row.m_valueSlider};
    // Checks seven widgets per row; the channel and spectrum displays send no events.
    if (std::find(std::begin(widgets), std::end(widgets), sender) != std::end(widgets)) return i;
  }
  return -1;
}

// Must run after the channel at index m_rows.size() exists. For example, with 3 channels and 3
// rows already present, t is 3, no channel backs the new row, and an empty row is left that IsRow
// rejects.
void MyMeasureCanvas::AddChannelRow() {
  m_rows.push_back(std::make_unique<ControlArray>());
  const int t = static_cast<int>(m_rows.size()) - 1;
  const sIBLLamp& light = CurrentLight();
  if (t >= static_cast<int>(light.channels.size())) return;
  const ChannellArray& channel = *light.channels[t];
  ControlArray& row = *m_rows[t];

  row.m_calibrateButton = new ApplyButton(this, kCalibrateChannelId, Skin(g_skinEditValue),
                                          Skin(g_skinEditValueMo), 0, kOffScreen,
                                          wxSize(15, 15), wxBORDER_NONE);
  InputColours(row.m_calibrateButton);

  row.m_channelDisplay = new MyChannelDisplay(this, wxID_ANY, wxNullBitmap, kOffScreen,
                                              wxSize(320, 18), wxBORDER_NONE,
                                              wxDefaultValidator, "button");
  row.m_channelDisplay->SetForegroundColour(g_colourInputFg);
  row.m_channelDisplay->SetBackgroundColour(g_colourInputBg);
  // The display keeps copies of these fields; RefreshRow copies them again after the channel
  // changes.
  row.m_channelDisplay->m_colorValue = channel.colorValue;
  row.m_channelDisplay->m_hue = channel.hue;
  row.m_channelDisplay->m_mode = channel.type;

  row.m_deleteButton =
      new ApplyButton(this, kDeleteChannelId, Skin(g_skinMinus), Skin(g_skinMinusMo), 0,
                      kOffScreen, wxSize(15, 15), wxBORDER_NONE);
  InputColours(row.m_deleteButton);
  // The row's buttons stand on its painted block.
  row.m_calibrateButton->SetRingSurround(g_colourElement1Bg);
  row.m_deleteButton->SetRingSurround(g_colourElement1Bg);

  // Mode 1: a click reports at once, without the colour chooser. UpdateRows colours it.
  row.m_colorButton = new MyColorButton(this, kColorButtonId, 255, 255, 255, 1,
                                        wxPoint(-200, 200), wxSize(50, 30), wxBORDER_NONE);
  InputColours(row.m_colorButton);
  row.m_colorButton->SetRingSurround(g_colourElement1Bg);

  row.m_namePopup = MakeRowPopup(this, kChannelNameId, 1, 7, kNamePresets);
  // No text event: the page is only showing the channel, not editing it.
  row.m_namePopup->m_text->ChangeValue(channel.name);

  row.m_typePopup = MakeRowPopup(this, kChannelTypeId, 0, 6, kChannelTypes);
  row.m_typePopup->m_text->ChangeValue(wxEmptyString);
  // Kept as stored, also a type the list has no item for.
  row.m_typePopup->m_selection = channel.type;

  row.m_valueSlider = new MySliderNew(this, kChannelValueId, wxNullBitmap, 1.0, 30,
                                      wxPoint(-500, 0), wxSize(240, 15), wxBORDER_NONE | 0x40,
                                      wxDefaultValidator, "button");
  InputColours(row.m_valueSlider);
  row.m_valueSlider->FitBoxText(true);  // "%f" does not fit the 30-pixel box
  row.m_valueSlider->m_min = 0;
  row.m_valueSlider->m_range = 50;
  row.m_valueSlider->m_style = 0;
  row.m_valueSlider->m_barRed = 60;
  row.m_valueSlider->m_barGreen = 110;
  row.m_valueSlider->m_barBlue = 60;
  // SliderValue maps the channel's stored value onto the slider's scale; OnChannelValue maps it
  // back with SetSliderValue.
  row.m_valueSlider->SetValue(SliderValue(channel));

  row.m_dmxChannelText = new wxTextCtrl(this, kDmxChannelId, wxEmptyString, wxPoint(-500, 800),
                                        wxSize(50, 15), wxBORDER_NONE, wxDefaultValidator,
                                        "text");
  row.m_dmxChannelText->SetFont(
      ProgramFont());
  InputColours(row.m_dmxChannelText);
  ShowTextBoxFocus(row.m_dmxChannelText, g_colourInputBg);
  // ChangeValue sends no text event, so showing the stored number does not count as an edit.
  row.m_dmxChannelText->ChangeValue(FormatIntWx(channel.dmxChannel));
  // Nothing is stored while typing: "513" would pass through 5 and 51, other fixtures'
  // slots the output drives at once.
  wxTextCtrl* dmxField = row.m_dmxChannelText;
  // The callback holds the field, not the row index, so a commit after a deletion has renumbered
  // the rows still finds the right channel.
  OnTextCommit(dmxField, [this, dmxField] { CommitDmxChannelText(dmxField); });

  row.m_spectrumDisplay = new MYSpectrumDisplay(this, wxID_ANY, wxNullBitmap, kOffScreen,
                                                wxSize(320, 45), wxBORDER_NONE,
                                                wxDefaultValidator, "button");
  // Both arrays are cut to the shorter length, so the display gets pairs of equal count.
  const size_t samples =
      std::min(channel.spectrumWavelengths.size(), channel.spectrumValues.size());
  row.m_spectrumDisplay->m_wavelengths.assign(channel.spectrumWavelengths.begin(),
                                              channel.spectrumWavelengths.begin() + samples);
  row.m_spectrumDisplay->m_values.assign(channel.spectrumValues.begin(),
                                         channel.spectrumValues.begin() + samples);

  // Named as their labels painted in the block.
  NameField(row.m_namePopup, "Name");
  NameField(row.m_typePopup, "Type");
  NameField(row.m_dmxChannelText, "DMX Channel");
  NameField(row.m_valueSlider, ValueSliderName(channel.type));
  // Read as the eye does: the slider stands below the DMX channel.
  row.m_valueSlider->MoveAfterInTabOrder(row.m_dmxChannelText);

  // Names the new row's widgets and colours its swatch before it is shown.
  RenumberRows();
  UpdateRows();
  row.m_channelDisplay->Refresh();
  // Add Channel stands below the last row, so Tab reaches it after the rows.
  m_addChannelButton->MoveAfterInTabOrder(row.m_spectrumDisplay);
}

// The channel must exist before AddChannelRow reads it at the new index.
void MyMeasureCanvas::AddNewChannel() {
  CurrentLight().AppendNewChannel();
  AddChannelRow();
  LayoutRows();
}

// Out-of-range indices change nothing. RemoveRow recolours and lays out while the deleted channel
// is still stored. For example, when channel 1 of 3 is deleted, row 1 then holds the old row 2 but
// is coloured from channel 1. The UpdateRows after RemoveChannel recolours it from the right
// channel.
void MyMeasureCanvas::DeleteChannel(int index) {
  sIBLLamp& light = CurrentLight();
  if (index < 0 || index >= static_cast<int>(light.channels.size())) return;
  RemoveRow(index);
  light.RemoveChannel(index);
  UpdateRows();
  LayoutRows();
}

// An index out of range still re-renders names, colours and layout.
void MyMeasureCanvas::RemoveRow(int index) {
  if (index >= 0 && index < static_cast<int>(m_rows.size())) {
    const ControlArray& row = *m_rows[index];
    // Closes both popups' lists so that none stays open for a row that is going away.
    for (MyPopup* popup : {row.m_namePopup, row.m_typePopup})
      if (popup) popup->m_list->Close();
    wxWindow* widgets[] = {row.m_calibrateButton, row.m_channelDisplay, row.m_deleteButton,
                           row.m_spectrumDisplay, row.m_namePopup,      row.m_typePopup,
                           row.m_dmxChannelText,  row.m_colorButton,    row.m_valueSlider};
    // The row may be removed from one of its own widgets' handlers, which must not see
    // that widget freed under it.
    for (wxWindow* widget : widgets) {
      if (!widget) continue;
      widget->Hide();
      m_removedWidgets.emplace_back(widget);
    }
    m_rows.erase(m_rows.begin() + index);
    // If several rows are removed before this call runs, the first call destroys them all and the
    // later calls find an empty list.
    CallAfter(&MyMeasureCanvas::DestroyRemovedWidgets);
  }
  UpdateRows();
  RenumberRows();
  LayoutRows();
}

void MyMeasureCanvas::DestroyRemovedWidgets() {
  // Swapped out first, so the list is empty before any Destroy runs. The weak references skip
  // widgets that were already destroyed elsewhere.
  std::vector<wxWeakRef<wxWindow>> removed;
  removed.swap(m_removedWidgets);
  for (wxWeakRef<wxWindow>& widget : removed)
    if (widget) widget->Destroy();
}

// Gives each row's widgets its index as their window name, "0", "1" and so on, so names shift down
// after a deletion.
void MyMeasureCanvas::RenumberRows() {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const ControlArray& row = *m_rows[i];
    const wxString name = FormatIntWx(static_cast<long long>(i));
    wxWindow* named[] = {row.m_calibrateButton, row.m_deleteButton,   row.m_namePopup,
                         row.m_typePopup,       row.m_dmxChannelText, row.m_colorButton};
    for (wxWindow* widget : named)
      if (widget) widget->SetName(name);
  }
  TellRows();
}

// A row without a typed name is named by its 1-based place: row index 0 gives "Calibrate Channel
// 1".
void MyMeasureCanvas::TellRows() {
  const sIBLLamp& light = CurrentLight();
  const size_t count = std::min(m_rows.size(), light.channels.size());
  for (size_t i = 0; i < count; ++i) {
    const ControlArray& row = *m_rows[i];
    if (!row.m_namePopup) continue;
    const ChannellArray& channel = *light.channels[i];
    // The name typed so far; without one, the row's place tells the rows apart.
    wxString name = row.m_namePopup->m_text->GetValue();
    if (name.empty()) name = FormatIntWx(static_cast<long long>(i + 1));
    SetAccessibleName(row.m_calibrateButton, "Calibrate Channel " + name);
    SetAccessibleName(row.m_deleteButton, "Delete Channel " + name);
    SetAccessibleName(row.m_colorButton, "Channel Color " + name);  // a click calibrates it too
    SetAccessibleRole(row.m_channelDisplay, AccessibleRole::Label, ChannelBlockValues(channel));
  }
}

// Sets each swatch's colour from its channel; only indices that have both a row and a channel are
// coloured.
void MyMeasureCanvas::UpdateRows() {
  const sIBLLamp& light = CurrentLight();
  const size_t count = std::min(m_rows.size(), light.channels.size());
  for (size_t k = 0; k < count; ++k) {
    MyColorButton* swatch = m_rows[k]->m_colorButton;
    if (!swatch) continue;
    ChannelSwatchColour(*light.channels[k], swatch->m_red, swatch->m_green, swatch->m_blue);
    swatch->Refresh();
  }
}

// The origin is where the page's (0, 0) now appears: after scrolling down 30 pixels it is (0,
// -30).
void MyMeasureCanvas::LayoutRows() { PlaceChildren(CalcScrolledPosition(wxPoint(0, 0))); }

// The origin is recorded so that ScrollWindow and AdjustScrollbars can work from the current
// placement.
void MyMeasureCanvas::PlaceChildren(wxPoint origin) {
  // Widgets scroll with the painted blocks.
  m_placedOrigin = origin;
  const HeaderWidgetPositions header = MeasureHeaderPositions(origin);
  m_commentText->Move(header.commentText);
  m_measureDistanceSlider->Move(header.measureDistanceSlider);
  m_burnTimeSlider->Move(header.burnTimeSlider);
  m_lightTypePopup->Move(header.lightTypePopup);
  m_editWhitepointButton->Move(EditWhitepointButtonPosition(origin));
  m_editWhitepointButton->Show();

  const sIBLLamp& light = CurrentLight();
  const int channelCount = static_cast<int>(light.channels.size());
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (!IsRow(i)) continue;
    const ControlArray& row = *m_rows[i];
    const RowWidgetPositions at = MeasureRowPositions(origin, i);
    row.m_calibrateButton->Move(at.calibrateButton);
    row.m_channelDisplay->Move(at.channelDisplay);
    row.m_channelDisplay->Show();
    row.m_deleteButton->Move(at.deleteButton);
    row.m_deleteButton->Show();
    row.m_colorButton->Move(at.colorButton);
    row.m_colorButton->Show();
    row.m_namePopup->Move(at.namePopup);
    row.m_namePopup->Show();
    row.m_typePopup->Move(at.typePopup);
    row.m_typePopup->Show();
    row.m_dmxChannelText->Move(at.dmxChannelText);
    row.m_dmxChannelText->Show();
    // A row without a channel leaves its value slider where it was.
    if (i < channelCount) {
      row.m_valueSlider->Move(at.valueSlider);
      row.m_valueSlider->Show(HasSliderValue(light.channels[i]->type));
    }
    row.m_spectrumDisplay->Move(at.spectrumDisplay);
  }

  // The button goes below as many rows as m_rows holds, empty rows included.
  m_addChannelButton->Move(AddChannelButtonPosition(origin, static_cast<int>(m_rows.size())));
  m_addChannelButton->Show();
}

void MyMeasureCanvas::ScrollWindow(int dx, int dy, const wxRect*) {
  // Rows hide the value sliders of most channel types; moving a hidden child is fine,
  // giving it a new allocation as GTK's scroll would is not. The framework calls this
  // before or after it stores the new position, so the move is taken from where the
  // children are, not from the stored position.
  PlaceChildren(m_placedOrigin + wxPoint(dx, dy));
  Refresh();
}

void MyMeasureCanvas::AdjustScrollbars() {
  wxScrolledWindow::AdjustScrollbars();
  if (!m_editWhitepointButton) return;  // the factory's page has no children
  const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
  // Already placed for this origin, so no relayout or repaint is needed.
  if (origin == m_placedOrigin) return;
  PlaceChildren(origin);
  Refresh();
}

// The slider shows only for types that have a value, and its accessible name follows the type.
void MyMeasureCanvas::ShowValueSlider(int type, int index) {
  if (!IsRow(index)) return;
  m_rows[index]->m_valueSlider->Show(HasSliderValue(type));
  NameField(m_rows[index]->m_valueSlider, ValueSliderName(type));  // its label follows the type
}

// Copies a changed channel back into its row. The name and DMX fields are not touched here.
void MyMeasureCanvas::RefreshRow(int index) {
  if (!IsRowAndChannel(index)) return;
  const ChannellArray& channel = *CurrentLight().channels[index];
  const ControlArray& row = *m_rows[index];
  row.m_typePopup->m_selection = channel.type;
  row.m_typePopup->Refresh();
  row.m_channelDisplay->m_hue = channel.hue;
  row.m_channelDisplay->m_colorValue = channel.colorValue;
  row.m_channelDisplay->m_mode = channel.type;
  row.m_channelDisplay->Refresh();
  // A changed type may show or hide the slider; it shows what it edits.
  ShowValueSlider(channel.type, index);
  // The value is set only when the type has one, so hidden sliders keep their value.
  if (HasSliderValue(channel.type)) row.m_valueSlider->SetValue(SliderValue(channel));
  row.m_spectrumDisplay->m_wavelengths = channel.spectrumWavelengths;
  row.m_spectrumDisplay->m_values = channel.spectrumValues;
  row.m_spectrumDisplay->Refresh();
  UpdateRows();
}

// Only the name and type are read from the widgets: the value and the DMX channel are stored by
// their own handlers.
void MyMeasureCanvas::StoreRow(int index) {
  if (!IsRowAndChannel(index)) return;
  ChannellArray& channel = *CurrentLight().channels[index];
  channel.name = m_rows[index]->m_namePopup->m_text->GetValue();
  channel.type = m_rows[index]->m_typePopup->m_selection;
}

// --- Row handlers ------------------------------------------------------------

void MyMeasureCanvas::OnAddChannel(wxCommandEvent&) {
  AddNewChannel();
  // Forgetting the row makes the next row under the pointer count as new in OnMouse.
  m_currentRow = -1;
  LayoutRows();
  Refresh();
}

void MyMeasureCanvas::OnDeleteChannel(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (index >= 0) DeleteChannel(index);
  // The deletion shifted the row indices, so the row under the pointer is forgotten.
  m_currentRow = -1;
  LayoutRows();
  Refresh();
}

void MyMeasureCanvas::OnCalibrateChannel(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (!IsRowAndChannel(index)) return;
  // The launcher then sees the name and type as they stand in the row.
  StoreRow(index);
  CalibrateChannel(index);
}

// A click on the swatch calibrates the same way as the calibrate button does.
void MyMeasureCanvas::OnColorButton(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (!IsRowAndChannel(index)) return;
  StoreRow(index);
  CalibrateChannel(index);
}

void MyMeasureCanvas::OnChannelName(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (!IsRowAndChannel(index)) return;
  CurrentLight().channels[index]->name = m_rows[index]->m_namePopup->m_text->GetValue();
  TellRows();
}

void MyMeasureCanvas::OnChannelType(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (IsRowAndChannel(index)) {
    ChannellArray& channel = *CurrentLight().channels[index];
    const ControlArray& row = *m_rows[index];
    const int selection = row.m_typePopup->m_selection;
    // Nothing happens when the same type is picked again.
    if (selection != channel.type) {
      channel.type = selection;
      ShowValueSlider(selection, index);
      row.m_channelDisplay->m_mode = selection;
      row.m_channelDisplay->Refresh();
    }
  }
  // Runs even when no row matched the sender.
  UpdateRows();
  Refresh();
}

void MyMeasureCanvas::OnChannelValue(wxCommandEvent& event) {
  const int index = RowOfSender(event);
  if (!IsRowAndChannel(index)) return;
  SetSliderValue(*CurrentLight().channels[index], m_rows[index]->m_valueSlider->m_value);
}

// Returns early when the page or the field is being torn down, because the commit can fire as the
// field is destroyed. A rejected entry keeps the stored channel: with 12 stored, a rejected entry
// is rewritten to "12".
void MyMeasureCanvas::CommitDmxChannelText(wxTextCtrl* field) {
  if (IsBeingDeleted() || field->IsBeingDeleted()) return;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (m_rows[i]->m_dmxChannelText != field || !IsRowAndChannel(i)) continue;
    sIBLLamp& light = CurrentLight();
    ChannellArray& channel = *light.channels[i];
    if (const auto typed = TypedDmxChannel(field->GetValue(), light.dmxBase))
      channel.dmxChannel = *typed;
    const wxString held = FormatIntWx(channel.dmxChannel);
    // Rewritten only when the text differs; ChangeValue sends no new text event.
    if (field->GetValue() != held) field->ChangeValue(held);
  }
  Refresh();
}

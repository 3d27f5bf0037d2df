/*
 * A dialog for the sIBL folders, the plugin folder, the Art-Net address, universe and subnet, and
 * the interface colours. Values travel from the settings file through ConfigDialogValues into the
 * members (TakeSettings), and from the members and the globals into the controls
 * (TransferSettingsToControls). While the user types, the Art-Net members follow the fields. OK
 * copies the members, the swatches and the folder list into the globals and sets m_accepted to 1,
 * and the caller then stores the plugin folder and writes the file with SaveSettings. Cancel and
 * the close box leave the globals as they were and m_accepted at 0, which every caller checks. The
 * folder list reads and writes g_sIBLDirs directly and never passes through ConfigDialogValues.
 */
#include <wx/wx.h>

#include "app/MyConfigDialog.h"

#include <algorithm>
#include <cmath>

#include "app/MyColorButCanvas.h"
#include "app/MyTxtCanvas.h"
#include "settings/Settings.h"
#include "app/SettingsFile.h"
#include "model/Number.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalDialogs.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"
#include "widgets/ReadableColour.h"

namespace {

/// The integer part of the number text starts with. Empty text, text that starts with
/// no number and numbers beyond the 32-bit range leave value as it was.
void TakeLeadingInteger(const wxString& text, int& value) {
  // Empty text keeps the previous number, so clearing a field keeps the last value: deleting "5"
  // leaves 5.
  if (text.empty()) return;
  double number = 0;
  if (!ParseLeadingNumber(text, number)) return;
  // Rounds toward zero: 7.9 gives 7 and -7.9 gives -7, not -8.
  const double whole = std::trunc(number);
  // The range is checked before the cast, because a double outside int's range cannot be
  // converted. The bounds are INT_MIN and INT_MAX exactly, so 3000000000 leaves value unchanged.
  if (whole < -2147483648.0 || whole > 2147483647.0) return;
  value = static_cast<int>(whole);
}
}  // namespace

// Only the three Art-Net fields have text handlers; OnOK reads the plugin folder field itself.
wxBEGIN_EVENT_TABLE(MyConfigDialog, wxDialog)
  EVT_BUTTON(MyConfigDialog::kFolderButtonId, MyConfigDialog::OnFolderButton)
  EVT_BUTTON(MyConfigDialog::kCancelId, MyConfigDialog::OnCancel)
  EVT_BUTTON(MyConfigDialog::kOkId, MyConfigDialog::OnOK)
  EVT_BUTTON(MyConfigDialog::kOptionButtonId, MyConfigDialog::OnOptionButton)
  EVT_TEXT(MyConfigDialog::kArtnetIpFieldId, MyConfigDialog::OnArtnetIpText)
  EVT_TEXT(MyConfigDialog::kUniverseFieldId, MyConfigDialog::OnArtnetUniverseText)
  EVT_TEXT(MyConfigDialog::kSubnetFieldId, MyConfigDialog::OnArtnetSubnetText)
  EVT_PAINT(MyConfigDialog::OnPaint)
  EVT_CLOSE(MyConfigDialog::OnClose)
wxEND_EVENT_TABLE()

MyConfigDialog::MyConfigDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {
  // Blank until TakeSettings or LoadSettings replaces them; the plugin folder starts from the
  // global.
  m_artnetIp = wxEmptyString;
  m_artnetUniverse = 0;
  m_artnetSubnet = 0;
  m_pluginDir = g_pluginDir;

  ApplyTextFieldStyle();  // the fields are 15 pixels high

  m_titleLabel = AddLabel("Configuration", wxPoint(10, 5), ProgramFont(14));
  // The labels share one size: the one at which "Universe" and "Subnet" end 5 pixels
  // before the fields beside them.
  const wxFont labelFont =
      FitFontToRoom(*this, ProgramFont(8), {"Universe", "Subnet"}, wxSize(100 - 50 - 5, 15));

  // Clicking it only shows the option controls again.
  m_optionButton = new ApplySwitchButton(this, kOptionButtonId, Skin(g_skinNo1),
                                         Skin(g_skinNo1Mo), wxPoint(140, 9), wxSize(15, 15));
  m_optionButton->SetForegroundColour(g_colourWindowFg);
  m_optionButton->SetBackgroundColour(g_colourWindowBg);
  m_optionButton->Show();

  // labelFont is shared by every row label. It is fitted so that "Universe" fits the 45 pixels
  // between x 50 and 5 pixels before the field at x 100.
  m_folderListLabel = AddLabel("sIBL Directory:", wxPoint(20, 40), labelFont);

  // Vertical scrolling in 20-pixel units, starting one unit high, with no horizontal scrolling.
  m_folderList = new MyTxtCanvas(this, wxID_ANY, wxPoint(50, 60), wxSize(350, 100));
  m_folderList->SetForegroundColour(g_colourWindowFg);
  m_folderList->SetBackgroundColour(g_colourWindowBg);
  m_folderList->SetScrollbars(0, 20, 0, 1);

  m_pluginDirLabel = AddLabel("Plugin Dir", wxPoint(20, 177), labelFont);
  m_pluginDirField = AddField(kPluginDirFieldId, m_pluginDir, wxPoint(50, 197), wxSize(335, 15));

  m_folderButton = new ApplyButton(this, kFolderButtonId, Skin(g_skinFileButtonMo),
                                   Skin(g_skinFileButtonMo), wxPoint(385, 197), wxSize(15, 15));
  m_folderButton->SetBackgroundColour(g_colourInputBg);
  m_folderButton->SetRingSurround(g_colourWindowBg);  // it ends its field on the window

  m_artnetIpLabel = AddLabel("PC IP", wxPoint(20, 227), labelFont);
  m_artnetIpField = AddField(kArtnetIpFieldId, m_artnetIp, wxPoint(50, 247), wxSize(335, 15));
  m_universeLabel = AddLabel("Universe", wxPoint(50, 264), labelFont);
  m_universeField = AddField(kUniverseFieldId, "0", wxPoint(100, 264), wxSize(50, 15));
  m_subnetLabel = AddLabel("Subnet", wxPoint(160, 264), labelFont);
  m_subnetField = AddField(kSubnetFieldId, "0", wxPoint(210, 264), wxSize(50, 15));

  // Its swatches are what OK copies into the global colours.
  m_colourEditor = new MyColorButCanvas(this, wxID_ANY, wxPoint(20, 328), wxSize(400, 70),
                                        wxBORDER_NONE);
  m_colourEditor->SetForegroundColour(g_colourWindowFg);
  m_colourEditor->SetBackgroundColour(g_colourWindowBg);

  const wxSize okSize = SkinButtonSize(g_skinButOk);
  m_okButton = new ApplyButton(this, kOkId, Skin(g_skinButOk), Skin(g_skinButOkMo),
                               wxDefaultPosition, okSize);
  m_okButton->SetBackgroundColour(g_colourTitleBar);
  m_cancelButton =
      new ApplyButton(this, kCancelId, Skin(g_skinButCancel), Skin(g_skinButCancelMo),
                      wxDefaultPosition, SkinButtonSize(g_skinButCancel));
  m_cancelButton->SetBackgroundColour(g_colourTitleBar);
  m_placement = std::make_unique<DialogPlacement>(this);
  m_placement->Anchor(m_okButton, 40, okSize.y + 9);
  m_placement->Anchor(m_cancelButton, 80, okSize.y + 9);
  TakeDialogKeys(*this, m_okButton, m_cancelButton);
  m_cancelButton->MoveBeforeInTabOrder(m_okButton);  // Cancel stands left of OK

  // Fills the controls from the members and the globals, then recolours them.
  TransferSettingsToControls();
  ShowOptionControls();
  // The folder list is named with the box a folder is edited in.
  LabelFields(this, {{m_folderList, m_folderListLabel},
                     {m_pluginDirField, m_pluginDirLabel},
                     {m_artnetIpField, m_artnetIpLabel},
                     {m_universeField, m_universeLabel},
                     {m_subnetField, m_subnetLabel}});
  // The lines themselves, where the keyboard selects one, are the list of that label.
  NameList(m_folderList, m_folderListLabel->GetLabel());
  NamePicker(m_folderButton, m_pluginDirLabel);
  SetAccessibleName(m_optionButton, "Show Options");  // it shows "1"
}

MyConfigDialog::~MyConfigDialog() = default;

// Unlike the colour canvas's labels, the font comes from the caller.
ProgramLabel* MyConfigDialog::AddLabel(const wxString& text, wxPoint pos, const wxFont& font) {
  return new ProgramLabel(this, text, pos, font, g_colourWindowFg, g_colourWindowBg);
}

// A field keeps the colours it was made with until ApplyColours gives it new ones.
wxTextCtrl* MyConfigDialog::AddField(int id, const wxString& text, wxPoint pos, wxSize size) {
  return NewStyledTextField(this, id, text, pos, size, ProgramFont(8), g_colourInputFg,
                            g_colourInputBg);
}

// The values start from the current members, so whatever ReadSettingsFile leaves untouched keeps
// the dialog's value. A missing file returns false and changes nothing.
bool MyConfigDialog::LoadSettings(const wxString& path) {
  ConfigDialogValues values;
  values.pluginDir = m_pluginDir;
  values.artnetIp = m_artnetIp;
  values.artnetUniverse = m_artnetUniverse;
  values.artnetSubnet = m_artnetSubnet;
  if (!ReadSettings(path, values)) return false;
  TakeSettings(values);
  return true;
}

// Any result except NotThere counts as read, an unreadable file included; the caller then does not
// run the dialog.
bool MyConfigDialog::ReadSettings(const wxString& path, ConfigDialogValues& values) {
  std::string refusal;
  if (ReadSettingsFile(path, values, &refusal) == SettingsReadResult::NotThere) return false;
  // Read as a file without lines, as any unreadable one is, but a refusal for its size
  // is said.
  if (!refusal.empty())
    ShowMessageBox(path + "\ncould not be read (" + wxString::FromUTF8(refusal) + ").", "Warning",
                   wxOK | wxCENTRE | wxICON_WARNING);
  return true;
}

// The defaults of ConfigDialogValues, except that the plugin folder is the current global.
ConfigDialogValues MyConfigDialog::NewValues() {
  ConfigDialogValues values;
  values.pluginDir = g_pluginDir;
  return values;
}

// Refilling the controls also resets m_accepted and recolours them.
void MyConfigDialog::TakeSettings(const ConfigDialogValues& values) {
  m_pluginDir = values.pluginDir;
  m_artnetIp = values.artnetIp;
  m_artnetUniverse = values.artnetUniverse;
  m_artnetSubnet = values.artnetSubnet;
  TransferSettingsToControls();
}

// Writes the members, not the fields; OnOK has already copied the plugin folder field into
// m_pluginDir.
bool MyConfigDialog::SaveSettings(const wxString& path) {
  ConfigDialogValues values;
  values.pluginDir = m_pluginDir;
  values.artnetIp = m_artnetIp;
  values.artnetUniverse = m_artnetUniverse;
  values.artnetSubnet = m_artnetSubnet;
  return WriteSettingsFile(path, values);
}

bool MyConfigDialog::ShowAndSave(const wxString& path) {
  m_accepted = 0;  // a run that OK did not end must not count as the last OK
  GetModalDialogs().RunModal(*this);
  if (IsShown()) Hide();
  // Only an OK goes on: Cancel and the close box leave m_accepted at 0.
  if (m_accepted != 1) return false;
  // The first sIBL folder becomes the file dialogs' start folder; an empty list keeps the old one.
  if (!g_sIBLDirs.empty()) g_fileDialogDir = g_sIBLDirs[0];
  g_pluginDir = m_pluginDir;
  SaveSettings(path);
  return true;
}

// The folder list comes from g_sIBLDirs, not from a member, so it shows the globals as they are
// when this runs.
void MyConfigDialog::TransferSettingsToControls() {
  m_accepted = 0;
  m_folderList->m_lines.Clear();
  for (const wxString& folder : g_sIBLDirs) m_folderList->m_lines.Add(folder);
  m_pluginDirField->SetValue(m_pluginDir);
  // SetValue sends a text event, so the Art-Net handlers run here and read each field back into
  // the member it came from.
  m_artnetIpField->SetValue(m_artnetIp);
  m_universeField->SetValue(FormatIntWx(m_artnetUniverse));
  m_subnetField->SetValue(FormatIntWx(m_artnetSubnet));
  for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i) {
    const wxColour& colour = MyColorButCanvas::SwatchColour(i);
    // A global that is not yet valid leaves its swatch as it was.
    if (colour.IsOk()) m_colourEditor->m_swatches[i]->SetColour(colour);
  }
  ApplyColours();
  Refresh(true);
}

// Recolours everything from the current globals, for controls made under other colours.
void MyConfigDialog::ApplyColours() {
  const auto windowColours = [](wxWindow* window) {
    window->SetForegroundColour(g_colourWindowFg);
    window->SetBackgroundColour(g_colourWindowBg);
  };
  windowColours(m_optionButton);
  windowColours(m_titleLabel);
  windowColours(m_folderListLabel);
  windowColours(m_folderList);
  windowColours(m_pluginDirLabel);
  m_pluginDirField->SetForegroundColour(g_colourInputFg);
  m_pluginDirField->SetBackgroundColour(g_colourInputBg);
  m_folderButton->SetBackgroundColour(g_colourInputBg);
  MyColorButCanvas& editor = *m_colourEditor;
  for (ProgramLabel* label :
       {editor.m_labelHeading, editor.m_labelWindow, editor.m_labelInput, editor.m_labelSelect,
        editor.m_labelElement1, editor.m_labelElement2, editor.m_labelTitleBar,
        editor.m_labelImageBg, editor.m_themeNote, m_artnetIpLabel, m_universeLabel,
        m_subnetLabel})
    windowColours(label);
  // Made before the settings file is read: without this they would keep the default
  // theme's colours on another theme's panel.
  for (wxTextCtrl* field : {m_artnetIpField, m_universeField, m_subnetField}) {
    field->SetForegroundColour(g_colourInputFg);
    field->SetBackgroundColour(g_colourInputBg);
  }
  // The edited line shows in the selection colour, with whichever text colour ReadableOn picks as
  // readable on it.
  m_folderList->m_editField->SetForegroundColour(ReadableOn(g_colourInputSel, g_colourInputFg));
  m_folderList->m_editField->SetBackgroundColour(g_colourInputSel);
  editor.m_themePopup->SetForegroundColour(g_colourInputFg);
  editor.m_themePopup->SetBackgroundColour(g_colourInputBg);
  editor.m_themePopup->SetFgColour(g_colourInputFg);
  editor.m_themePopup->SetBgColour(g_colourInputBg);
  m_okButton->SetBackgroundColour(g_colourTitleBar);
  m_cancelButton->SetBackgroundColour(g_colourTitleBar);
}

void MyConfigDialog::ShowOptionControls() {
  m_folderListLabel->Show();
  m_folderList->Show();
  m_pluginDirLabel->Show();
  m_pluginDirField->Show();
  m_folderButton->Show();
}

void MyConfigDialog::OnOptionButton(wxCommandEvent&) { ShowOptionControls(); }

void MyConfigDialog::OnFolderButton(wxCommandEvent&) {}

// The plugin folder field has no text handler, so it is read here. The Art-Net members were kept
// current while the user typed. The swatches go straight into the global colours through the
// references SwatchColour returns.
void MyConfigDialog::OnOK(wxCommandEvent&) {
  m_accepted = 1;
  m_pluginDir = m_pluginDirField->GetValue();
  g_artnetUniverse = m_artnetUniverse;
  g_artnetSubnet = m_artnetSubnet;
  g_artnetIp = m_artnetIp;
  for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
    MyColorButCanvas::SwatchColour(i) = m_colourEditor->m_swatches[i]->m_colour;
  g_sIBLDirs.Clear();
  for (const wxString& line : m_folderList->m_lines) g_sIBLDirs.Add(line);
  // Dismissed last, so a caller returning from the modal run finds the globals set.
  Dismiss(wxID_OK);
}

// Typed Art-Net values stay in the members, because the text handlers already stored them; only
// the globals are left alone.
void MyConfigDialog::OnCancel(wxCommandEvent&) {
  m_accepted = 0;
  Dismiss(wxID_CANCEL);
}

void MyConfigDialog::OnClose(wxCloseEvent&) {
  // The close box is a Cancel: a caller must not store what the user did not accept.
  m_accepted = 0;
  Dismiss(wxID_CANCEL);
}

// EndModal is only for a modal run, so a dialog shown any other way is hidden.
void MyConfigDialog::Dismiss(int result) {
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

// Copied on every keystroke, unchecked.
void MyConfigDialog::OnArtnetIpText(wxCommandEvent&) { m_artnetIp = m_artnetIpField->GetValue(); }

void MyConfigDialog::OnArtnetUniverseText(wxCommandEvent&) {
  TakeLeadingInteger(m_universeField->GetValue(), m_artnetUniverse);
}

void MyConfigDialog::OnArtnetSubnetText(wxCommandEvent&) {
  TakeLeadingInteger(m_subnetField->GetValue(), m_artnetSubnet);
}

// The rounded rectangle starts 100 pixels from the right edge and 30 from the bottom, and it runs
// past the DC. Only its rounded top-left corner shows: on a 450-wide dialog it covers x 350 to the
// edge, behind the buttons in the same title-bar colour.
void MyConfigDialog::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  const int w = size.x;
  const int h = size.y;
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.SetTextForeground(g_colourWindowFg);
  dc.Clear();
  dc.SetBrush(wxBrush(g_colourTitleBar, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(g_colourTitleBar, 1, wxPENSTYLE_SOLID));
  dc.DrawRoundedRectangle(w - 100, h - 30, w + 20, h + 20, 10);
}

// Drawn straight onto the dialog, without a buffer.
void MyConfigDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

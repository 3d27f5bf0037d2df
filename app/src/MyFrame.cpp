#include "app/MyFrame.h"

#include "editor/BWGLCanvas.h"
#include "editor/FixtureImages.h"
#include "editor/MyBWCanvas.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "executable_folder/ExecutableFolder.h"
#include "app/MyConfigDialog.h"
#include "settings/Settings.h"
#include "channels/MyMeasureCanvas.h"
#include "model/CurrentSet.h"
#include "model/FileNameBytes.h"
#include "model/NewDocument.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ApplyButton.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyXIcns.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"


wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
  EVT_PAINT(MyFrame::OnPaint)
  EVT_SIZE(MyFrame::OnSize)
  EVT_MENU(kIdAbout, MyFrame::OnAbout)
  EVT_MENU(kIdOpen, MyFrame::OnOpen)
  EVT_MENU(kIdSaveAs, MyFrame::OnSaveAs)
  EVT_MENU(kIdNew, MyFrame::OnNew)
  EVT_MENU(kIdConfiguration, MyFrame::OnConfiguration)
  EVT_MENU(kIdBrowse, MyFrame::OnBrowse)
  EVT_TEXT(kIdNameText, MyFrame::OnNameText)
  EVT_TEXT(kIdAuthorText, MyFrame::OnAuthorText)
  EVT_TEXT(kIdLocationText, MyFrame::OnLocationText)
  EVT_TEXT(kIdCommentText, MyFrame::OnCommentText)
  EVT_TEXT(kIdLinkText, MyFrame::OnLinkText)
  EVT_BUTTON(kIdPreviewFileButton, MyFrame::OnLoadPreviewFile)
  EVT_BUTTON(kIdIconFileButton, MyFrame::OnLoadIconFile)
  EVT_BUTTON(kIdGenerateIcon, MyFrame::OnGenerateIcon)
  EVT_BUTTON(kIdSetTab, MyFrame::OnShowEditorPage)
  EVT_BUTTON(kIdMeasureTab, MyFrame::OnShowMeasurementPage)
wxEND_EVENT_TABLE()

namespace {

constexpr int kMinWidth = 1280;
constexpr int kMinHeight = 800;
constexpr int kIconSide = 128;
// "Measure" stands this far right of "Set", and the header column puts it 70 pixels
// right of the column: "Set" is as wide as leaves the gap.
constexpr int kTabGap = 10;
constexpr int kSetTabWidth = 70 - kTabGap;

}  // namespace

MyFrame::MyFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(20, 20), wxSize(kMinWidth, kMinHeight),
              wxDEFAULT_FRAME_STYLE, "frame") {
  wxFont font = ProgramFont(8);
  font.SetUnderlined(true);
  SetFont(font);

  LoadSettingsOrConfigure();

  m_glView = new BWGLCanvas(this, wxID_ANY, nullptr, wxPoint(20, 20), wxSize(700, 700),
                            wxFULL_REPAINT_ON_RESIZE, "3DView");

  CreateHeaderControls();

  m_editorPage = new MyBWCanvas(this, m_glView, kIdEditorPage, wxPoint(740, 400),
                                wxSize(520, 300), wxBORDER_NONE);
  m_editorPage->SetBackgroundColour(g_colourWindowBg);
  m_editorPage->SetForegroundColour(g_colourWindowFg);
  m_editorPage->SetVirtualSize(480, 1000);
  // Bound on the buttons themselves, so a click is handled there and goes no further.
  m_editorPage->m_imageFileButton->Bind(wxEVT_BUTTON, &MyFrame::OnLoadImageFile, this);
  m_editorPage->m_maskFileButton->Bind(wxEVT_BUTTON, &MyFrame::OnLoadMaskFile, this);
  m_editorPage->m_generateMaskButton->Bind(wxEVT_BUTTON, &MyFrame::OnGenerateMask, this);
  // The Measurement page waits until the window shows: building it cost start-up about 4 %.
  m_coloursOfChildren = CurrentColours();
  m_childrenBuilt = true;

  ResetDocument();
  RefreshFromDocument();
  CreateMenus();

  m_glView->SetBlackIconWhenAsked();
  UpdateIconButton();
}

void MyFrame::CreateHeaderControls() {
  ApplyTextFieldStyle();  // 15-pixel text fields

  auto label = [this](const wxString& text, int x, int y, const wxFont& font) {
    return new ProgramLabel(this, text, wxPoint(x, y), font, g_colourWindowFg, g_colourWindowBg);
  };
  // The row labels share one size, the one the longest fits in 5 pixels before the fields.
  const wxFont rowFont = FitFontToRoom(
      *this, ProgramFont(8),
      {"Name", "Icon File", "Preview File", "Author", "Location", "Comment", "Link"},
      wxSize(820 - 740 - 5, 15));
  auto field = [this](int id, int y, int width) {
    wxTextCtrl* text = NewStyledTextField(this, id, wxEmptyString, wxPoint(820, y),
                                          wxSize(width, 15), ProgramFont(8), g_colourInputFg,
                                          g_colourInputBg);
    return text;
  };
  auto fileButton = [this](int id, int y) {
    auto* button = new ApplyButton(this, id, Skin(g_skinFileButton), Skin(g_skinFileButtonMo),
                                   wxPoint(1055, y), wxSize(15, 15));
    button->SetForegroundColour(g_colourInputFg);
    button->SetBackgroundColour(g_colourInputBg);
    return button;
  };

  m_headerTitle = label("sIBLHeader", 740, 20, ProgramFont(12));
  m_iconButton = new wxBitmapButton(this, wxID_ANY, m_iconBitmap, wxPoint(820, 40),
                                    wxSize(kIconSide, kIconSide), wxBORDER_NONE,
                                    wxDefaultValidator, "button");
  // It only shows the icon: no stop, and not where the focus starts either.
  m_iconButton->DisableFocusFromKeyboard();
  m_iconButton->SetCanFocus(false);
  m_generateIconButton =
      new MyXIcns(this, kIdGenerateIcon, Skin(g_skinGenerateIconMo), "Generate Icon",
                  wxPoint(1072, 64), wxSize(130, 15), wxBORDER_NONE | 0x40, wxDefaultValidator,
                  "button");
  m_generateIconButton->SetForegroundColour(g_colourInputFg);
  m_generateIconButton->SetBackgroundColour(g_colourInputBg);

  // Rows 17 pixels apart from the Name row down.
  m_nameLabel = label("Name", 740, 200, rowFont);
  m_nameText = field(kIdNameText, 200, 250);
  m_iconFileLabel = label("Icon File", 740, 217, rowFont);
  m_iconFileText = field(kIdIconFileText, 217, 233);
  m_iconFileButton = fileButton(kIdIconFileButton, 217);
  m_previewFileLabel = label("Preview File", 740, 234, rowFont);
  m_previewFileText = field(kIdPreviewFileText, 234, 233);
  m_previewFileButton = fileButton(kIdPreviewFileButton, 234);
  m_authorLabel = label("Author", 740, 251, rowFont);
  m_authorText = field(kIdAuthorText, 251, 250);
  m_locationLabel = label("Location", 740, 268, rowFont);
  m_locationText = field(kIdLocationText, 268, 250);
  m_commentLabel = label("Comment", 740, 285, rowFont);
  m_commentText = field(kIdCommentText, 285, 250);
  m_linkLabel = label("Link", 740, 302, rowFont);
  m_linkText = field(kIdLinkText, 302, 250);

  // The tabs keep the frame's font. Their colours are given before they are made, so GTK
  // styles each once.
  // The framework's default button is wider than "Set" may be.
  auto tab = [this](int id, const wxString& text, wxPoint pos, int width,
                    const wxColour& background) {
    auto* button = new wxButton();
    button->wxWindowBase::SetForegroundColour(g_colourInputFg);
    button->wxWindowBase::SetBackgroundColour(background);
    button->Create(this, id, text, pos, wxSize(width, -1), wxBORDER_NONE, wxDefaultValidator,
                   "button");
    return button;
  };
  m_setTabButton = tab(kIdSetTab, "Set", wxPoint(740, 332), kSetTabWidth, g_colourInputBg);
  const wxSize setSize = m_setTabButton->GetSize();
  m_measureTabButton = tab(kIdMeasureTab, "Measure", wxPoint(740 + setSize.x + kTabGap, 332),
                           -1, InactiveTabColour());

  m_pageTitle = label("Beamwrigth", 740, 332 + setSize.y + 10, ProgramFont(12));
  FitRingsToBackground();

  LabelFields(this, {{m_nameText, m_nameLabel},
                     {m_iconFileText, m_iconFileLabel},
                     {m_previewFileText, m_previewFileLabel},
                     {m_authorText, m_authorLabel},
                     {m_locationText, m_locationLabel},
                     {m_commentText, m_commentLabel},
                     {m_linkText, m_linkLabel}});
  NamePicker(m_iconFileButton, m_iconFileLabel);
  NamePicker(m_previewFileButton, m_previewFileLabel);
  SetAccessibleRole(m_iconButton, AccessibleRole::Image, "Icon");  // it shows the set's icon
}

void MyFrame::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(kIdNew, " &New Beamwright\tAlt-N", "New BW for editing");
  file->AppendSeparator();
  file->Append(kIdBrowse, " &Browse Beamwright\tAlt-B", "Opens Browser");
  file->Append(kIdOpen, " &Open Beamwright\tAlt-O", "Opens BW for editing");
  file->Append(kIdSaveAs, " &Save As Beamwright\tAlt-S", "Save BW for editing");

  auto* options = new wxMenu;
  options->Append(kIdConfiguration, " &Configuration\tAlt-C", "Opens Configuration");

  auto* help = new wxMenu;
  help->Append(kIdAbout, "&About...\tF1", "Show about dialog");
  help->AppendSeparator();

  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(options, "O&ptions");  // Alt-O is Open's accelerator
  bar->Append(help, "&Help");
  bar->SetOwnBackgroundColour(g_colourInputBg);
  // The labels in the input text colour: the theme's own dark grey hardly shows on it.
  bar->SetOwnForegroundColour(g_colourInputFg);
  SetMenuBar(bar);
}

wxColour MyFrame::InactiveTabColour() {
  auto mean = [](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>((a + b) * 0.5);
  };
  return wxColour(mean(g_colourWindowBg.Red(), g_colourInputBg.Red()),
                  mean(g_colourWindowBg.Green(), g_colourInputBg.Green()),
                  mean(g_colourWindowBg.Blue(), g_colourInputBg.Blue()), 255);
}

wxString MyFrame::LightTypeName(int type) {
  static const char* const kNames[] = {"None", "Mono", "BiColor", "RGB", "HSV"};
  if (type < 0 || type >= static_cast<int>(std::size(kNames))) return wxString();
  return kNames[type];
}

void MyFrame::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.SetTextForeground(g_colourElement1Fg);
  dc.Clear();
  // The hidden page is built once the window shows, unless something asks for it first.
  if (!m_measurePage.built() && !m_measurePageQueued) {
    m_measurePageQueued = true;
    CallAfter([this] { m_measurePage.get(); });
  }
}

void MyFrame::OnSize(wxSizeEvent& event) {
  if (!m_childrenBuilt) return;

  // Springs back per dimension; the resize sends another size event.
  const wxSize size = event.GetSize();
  if (size.y < kMinHeight)
    SetSize(std::max(size.x, kMinWidth), kMinHeight);
  else if (size.x < kMinWidth)
    SetSize(kMinWidth, size.y);

  const wxSize client = GetClientSize();
  LayoutHeader(client.x - 520);
  m_glView->SetSize(20, 20, client.x - 560, client.y - 40);
  // Both pages, the hidden one too; the Measurement page is refreshed with the frame.
  m_editorPage->SetSize(client.x - 520, 400, 520, client.y - 400);
  if (m_measurePage.built()) m_measurePage->SetSize(client.x - 520, 400, 520, client.y - 400);
  m_pagesLaidOut = true;
  Refresh(true);
  m_glView->Refresh();
}

void MyFrame::LayoutHeader(int x) {
  auto moveX = [](wxWindow* window, int newX) {
    window->Move(newX, window->GetPosition().y);
  };
  for (wxWindow* window : {static_cast<wxWindow*>(m_headerTitle),
                           static_cast<wxWindow*>(m_pageTitle),
                           static_cast<wxWindow*>(m_setTabButton)})
    moveX(window, x);
  moveX(m_measureTabButton, x + m_setTabButton->GetSize().x + kTabGap);
  for (wxWindow* label : {m_nameLabel, m_iconFileLabel, m_previewFileLabel, m_authorLabel,
                          m_locationLabel, m_commentLabel, m_linkLabel})
    moveX(label, x - 5);
  for (wxWindow* field : {m_nameText, m_iconFileText, m_previewFileText, m_authorText,
                          m_locationText, m_commentText, m_linkText})
    moveX(field, x + 80);
  moveX(m_iconButton, x + 80);
  moveX(m_generateIconButton, x + 220);
  moveX(m_iconFileButton, x + 80 + m_iconFileText->GetSize().x);
  moveX(m_previewFileButton, x + 80 + m_previewFileText->GetSize().x);
}

bool MyFrame::SetBackgroundColour(const wxColour& colour) {
  if (!wxFrame::SetBackgroundColour(colour)) return false;
  FitRingsToBackground();
  return true;
}

void MyFrame::FitRingsToBackground() {
  // The header's controls stand on the window's own colour, which the program gives once
  // they exist: their rings stand out from it as well as from themselves.
  const wxColour ground = GetBackgroundColour();
  for (wxTextCtrl* field : {m_nameText, m_iconFileText, m_previewFileText, m_authorText,
                            m_locationText, m_commentText, m_linkText})
    if (field) ShowTextBoxFocus(field, g_colourInputBg, ground);
  // A file button ends its field; above and below it lies the window's colour.
  for (ApplyButton* button : {m_iconFileButton, m_previewFileButton})
    if (button) button->SetRingSurround(ground);
  if (m_generateIconButton) m_generateIconButton->SetRingSurround(ground);
  for (wxButton* tab : {m_setTabButton, m_measureTabButton})
    if (tab) ShowTextBoxFocus(tab, tab->GetBackgroundColour(), ground);
}

void MyFrame::OnNameText(wxCommandEvent&) { g_currentSet.name = m_nameText->GetValue(); }
void MyFrame::OnAuthorText(wxCommandEvent&) { g_currentSet.author = m_authorText->GetValue(); }
void MyFrame::OnLocationText(wxCommandEvent&) {
  g_currentSet.location = m_locationText->GetValue();
}
void MyFrame::OnCommentText(wxCommandEvent&) { g_currentSet.comment = m_commentText->GetValue(); }
void MyFrame::OnLinkText(wxCommandEvent&) { g_currentSet.link = m_linkText->GetValue(); }

void MyFrame::OnShowEditorPage(wxCommandEvent&) {
  m_setTabButton->SetForegroundColour(g_colourInputFg);
  m_setTabButton->SetBackgroundColour(g_colourInputBg);
  m_measureTabButton->SetBackgroundColour(InactiveTabColour());
  m_measureTabButton->SetForegroundColour(g_colourInputFg);
  ShowTextBoxFocus(m_setTabButton, g_colourInputBg, GetBackgroundColour());
  ShowTextBoxFocus(m_measureTabButton, InactiveTabColour(), GetBackgroundColour());
  if (m_measurePage.built()) m_measurePage->Hide();
  m_editorPage->Show();
  m_pageTitle->SetLabel("Beamwrigth");
}

void MyFrame::OnShowMeasurementPage(wxCommandEvent&) {
  m_measureTabButton->SetForegroundColour(g_colourInputFg);
  m_measureTabButton->SetBackgroundColour(g_colourInputBg);
  m_setTabButton->SetBackgroundColour(InactiveTabColour());
  m_setTabButton->SetForegroundColour(g_colourInputFg);
  ShowTextBoxFocus(m_measureTabButton, g_colourInputBg, GetBackgroundColour());
  ShowTextBoxFocus(m_setTabButton, InactiveTabColour(), GetBackgroundColour());
  m_editorPage->Hide();
  m_measurePage->Show();
  m_pageTitle->SetLabel("Measurement");
}

void MyFrame::ResetDocument() {
  m_glView->ClearObjectMesh();
  m_glView->ClearFrameMesh();
  ResetToNewDocument(g_currentSet, CurrentLight());
  m_currentPath.clear();
  m_currentDir.clear();

  // Releasing the image and mask drops their textures too, so the next set never
  // shows this one's picture.
  m_glView->SetImage(nullptr);
  m_glView->SetIcon(nullptr);
  m_glView->SetMask(nullptr);

  if (m_measurePage.built()) m_measurePage->RemoveAllRows();
}

void MyFrame::AddMeasurementRows() {
  const size_t count = CurrentLight().channels.size();
  for (size_t i = 0; i < count; ++i) m_measurePage->AddChannelRow();
  m_measurePage->LayoutRows();
  m_measurePage->Refresh();
}

void MyFrame::RefreshFromDocument() {
  m_nameText->SetValue(g_currentSet.name);
  m_authorText->SetValue(g_currentSet.author);
  m_locationText->SetValue(g_currentSet.location);
  m_commentText->SetValue(g_currentSet.comment);
  m_linkText->SetValue(g_currentSet.link);
  m_editorPage->FillFromLight();
  m_iconFileText->SetValue(FileNameText(g_currentSet.iconFile));
  m_previewFileText->SetValue(FileNameText(g_currentSet.previewFile));
  if (m_measurePage.built()) m_measurePage->RefreshHeader(CurrentLight());
  m_glView->Refresh();
}

MyFrame::InterfaceColours MyFrame::CurrentColours() {
  InterfaceColours colours;
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = MyColorButCanvas::SwatchColour(static_cast<int>(i));
  return colours;
}

void MyFrame::BuildUnderColours(const InterfaceColours& colours,
                                const std::function<void()>& build) {
  const InterfaceColours now = CurrentColours();
  for (size_t i = 0; i < colours.size(); ++i)
    MyColorButCanvas::SwatchColour(static_cast<int>(i)) = colours[i];
  build();
  for (size_t i = 0; i < now.size(); ++i) MyColorButCanvas::SwatchColour(static_cast<int>(i)) = now[i];
}

MyConfigDialog* MyFrame::BuildConfigDialog() {
  // Under the colours the settings found, then given what they read: the dialog that
  // building it before reading them gave. Native controls keep the colours they are made
  // with, and some of its controls are not recoloured.
  MyConfigDialog* dialog = nullptr;
  BuildUnderColours(m_coloursBeforeSettings, [&] {
    // No wxBORDER_NONE: on GTK it would take the caption and close box away.
    dialog = new MyConfigDialog(this, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                                wxSize(450, 580), MyConfigDialog::kStyle, "ConfigDialog");
    dialog->SetBackgroundColour(g_colourWindowBg);
    dialog->SetForegroundColour(g_colourWindowFg);
  });
  if (m_settingsWereRead) dialog->TakeSettings(m_settingsRead);
  return dialog;
}

MyMeasureCanvas* MyFrame::BuildMeasurePage() {
  // The page start-up built with the other children: under their colours (a changed
  // configuration recolours only some of its controls), showing the fixture, laid out.
  // Hidden before it is made: shown for a moment over the editor page, it had that page
  // drawn again, and its sliders' corners came out darker than at start-up.
  auto* page = new MyMeasureCanvas();
  page->Hide();
  BuildUnderColours(m_coloursOfChildren, [&] {
    page->Create(this, wxID_ANY, wxPoint(740, 400), wxSize(520, 300), wxBORDER_NONE);
    page->SetForegroundColour(g_colourWindowFg);
    page->SetBackgroundColour(g_colourWindowBg);
  });
  page->SetVirtualSize(480, 1000);
  page->RefreshHeader(CurrentLight());
  if (m_pagesLaidOut) {
    const wxSize client = GetClientSize();
    page->SetSize(client.x - 520, 400, 520, client.y - 400);
  }
  return page;
}

void MyFrame::LoadSettingsOrConfigure() {
  m_exeDir = GetExecutableFolder();
  const wxString path = m_exeDir + g_settingsPathSeparator + "bwE.ini";
  m_coloursBeforeSettings = CurrentColours();
  m_settingsRead = MyConfigDialog::NewValues();
  // The dialog waits until it is first shown: building it took start-up about 6 %.
  m_settingsWereRead = MyConfigDialog::ReadSettings(path, m_settingsRead);
  if (m_settingsWereRead) return;
  GetModalDialogs().RunModal(*m_configDialog);
  if (m_configDialog->m_accepted == 1) SaveAcceptedSettings(path);
  m_configDialog->Hide();
}

void MyFrame::OnConfiguration(wxCommandEvent&) {
  m_exeDir = GetExecutableFolder();
  const wxString path = m_exeDir + g_settingsPathSeparator + "bwE.ini";
  // Not refilled: the dialog shows what it showed when it was last closed.
  GetModalDialogs().RunModal(*m_configDialog);
  if (m_configDialog->m_accepted == 1) SaveAcceptedSettings(path);
  m_configDialog->Hide();
}

void MyFrame::SaveAcceptedSettings(const wxString& path) {
  if (!g_sIBLDirs.empty()) g_fileDialogDir = g_sIBLDirs[0];
  g_pluginDir = m_configDialog->m_pluginDir;
  if (!m_configDialog->SaveSettings(path))
    ShowMessageBox("The settings could not be written to\n" + path +
                       "\nThe file stays as it was.",
                   "Message", wxOK, this);
  Refresh(true);
}

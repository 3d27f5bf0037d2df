/*
 * Builds and runs the set browser: a scrolling list of sets on the left, a search box and folder
 * choice on top, and on the right the chosen set's thumbnail, details, an element strip and a
 * preview with image controls. Picking a set fires OnSetSelected, which clears the details and
 * rebuilds the strip and texts from that set. Picking an element then fires OnElementSelected,
 * which fills the preview and remembers the element in m_elementIndex for the view buttons.
 * Choosing a folder rescans the list and drops the selection, and OK or Cancel records m_accepted
 * before the dialog closes.
 */
#include "browser/MyBrowseDialog.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "browser/BrowseBitmaps.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyElmentCanvas.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ApplyButton.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/MyPopup.h"
#include "widgets/ProgramFont.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"

namespace {

// The box the preview and image elements are rendered into by MakePreviewBitmap; the thumbnail is
// a square of kThumbnailSize.
constexpr int kPreviewWidth = 256;
constexpr int kPreviewHeight = 128;
constexpr int kThumbnailSize = 128;

// Window colours go on the lists, labels and read-only comment box; input colours go on the search
// box.
void WindowColours(wxWindow* window) {
  window->SetForegroundColour(g_colourWindowFg);
  window->SetBackgroundColour(g_colourWindowBg);
}

void InputColours(wxWindow* window) {
  window->SetForegroundColour(g_colourInputFg);
  window->SetBackgroundColour(g_colourInputBg);
}

// A button that shows only a bitmap keeps showing the last one it was given when it is
// given none, so a blank of its background goes first; the button then holds no bitmap.
void SetButtonPicture(wxBitmapButton* button, const wxBitmap& bitmap) {
  // The blank is drawn only when an empty bitmap replaces a real one. Changing one picture for
  // another, or empty for empty, skips it; clearing a 128x128 thumbnail first gets a 128x128
  // blank.
  if (!bitmap.IsOk() && button->GetBitmapLabel().IsOk()) {
    wxBitmap blank(button->GetBitmapLabel().GetSize());
    {
      // The inner scope ends the memory DC before the blank goes to the button, because a bitmap
      // still selected into a wxMemoryDC should not be used elsewhere.
      wxMemoryDC dc(blank);
      dc.SetBackground(wxBrush(button->GetBackgroundColour()));
      dc.Clear();
    }
    button->SetBitmapLabel(blank);
  }
  button->SetBitmapLabel(bitmap);
}


}  // namespace

// Routes child commands by id: the list canvas and element strip report picks as button events,
// and the folder popup as a combo box event.
wxBEGIN_EVENT_TABLE(MyBrowseDialog, wxDialog)
  EVT_BUTTON(kIdBrowseCancel, MyBrowseDialog::OnCancel)
  EVT_BUTTON(kIdBrowseOk, MyBrowseDialog::OnOK)
  EVT_BUTTON(kIdBrowseSetList, MyBrowseDialog::OnSetSelected)
  EVT_BUTTON(kIdBrowseElements, MyBrowseDialog::OnElementSelected)
  EVT_COMBOBOX(kIdBrowseFolder, MyBrowseDialog::OnFolderSelect)
  EVT_TEXT(kIdBrowseSearch, MyBrowseDialog::OnSearchText)
  EVT_BUTTON(kIdBrowseSphereView, MyBrowseDialog::OnViewSphere)
  EVT_BUTTON(kIdBrowseFlatView, MyBrowseDialog::OnViewFlat)
  EVT_PAINT(MyBrowseDialog::OnPaint)
wxEND_EVENT_TABLE()

MyBrowseDialog::MyBrowseDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {
  // Every control sits at a fixed pixel position; the 8-point font goes on the labels and both
  // text boxes, and only the set name gets 14.
  const wxFont font = ProgramFont(8);
  ApplyTextFieldStyle();

  m_setList = new MyBrowseCanvas(this, kIdBrowseSetList, wxPoint(10, 30), wxSize(500, 600),
                                 wxBORDER_NONE);
  WindowColours(m_setList);
  // A virtual height of 1000 is more than the 600-pixel window, so the set list can scroll.
  m_setList->SetVirtualSize(480, 1000);

  m_folderPopup = new MyPopup(this, kIdBrowseFolder, wxNullBitmap, 0, 8, 0, nullptr,
                              wxPoint(580, 5), wxSize(240, 15), wxBORDER_NONE | wxBU_LEFT);
  m_folderPopup->SetWindowStyle(wxBU_LEFT);
  m_folderPopup->SetFgColour(g_colourInputFg);
  m_folderPopup->SetBgColour(g_colourInputBg);
  m_folderPopup->SetSelColour(wxColour(240, 150, 20));
  // The popup starts with no font size and empty text; ShowFolders later sets the size to 8 and
  // fills its list.
  m_folderPopup->m_fontSize = 0;
  m_folderPopup->m_text->ChangeValue(wxEmptyString);

  m_searchBox = new wxTextCtrl(this, kIdBrowseSearch, wxEmptyString, wxPoint(60, 5),
                               wxSize(200, 15), wxBORDER_NONE | wxTE_PROCESS_ENTER);
  m_searchBox->SetFont(font);
  InputColours(m_searchBox);


  // The thumbnail and preview are bitmap buttons used only to show pictures; they start empty and
  // SetButtonPicture fills or blanks them.
  m_thumbnailButton = new wxBitmapButton(this, kIdBrowseThumbnail, wxNullBitmap, wxPoint(640, 30),
                                         wxSize(kThumbnailSize, kThumbnailSize),
                                         wxBORDER_NONE | wxBU_LEFT);
  m_thumbnailButton->SetForegroundColour(g_colourTitleBar);
  m_thumbnailButton->SetBackgroundColour(g_colourTitleBar);

  m_previewButton = new wxBitmapButton(this, kIdBrowsePreview, wxNullBitmap, wxPoint(520, 502),
                                       wxSize(250, kPreviewHeight), wxBORDER_NONE | wxBU_LEFT);
  m_previewButton->SetForegroundColour(g_colourTitleBar);
  m_previewButton->SetBackgroundColour(g_colourTitleBar);

  m_elementStrip = new MyElmentCanvas(this, kIdBrowseElements, wxPoint(520, 440),
                                      wxSize(350, 55), wxBORDER_NONE);
  WindowColours(m_elementStrip);
  // A virtual width of 500 is more than the strip's 350 pixels, so its elements can scroll
  // sideways.
  m_elementStrip->SetVirtualSize(500, 50);

  // Makes a label in the 8-point font and window colours, sized to its text; the empty ones are
  // value slots that OnSetSelected fills.
  auto label = [&](const wxString& text, wxPoint at) {
    auto* l = new wxStaticText(this, wxID_ANY, text, at, wxDefaultSize, wxBORDER_NONE);
    l->SetFont(font);
    WindowColours(l);
    FitLabelToText(l);
    return l;
  };
  wxStaticText* const searchLabel = label("Search:", wxPoint(5, 5));
  wxStaticText* const folderLabel = label("Folder:", wxPoint(520, 5));
  m_nameLabel = label(wxEmptyString, wxPoint(520, 160));
  m_nameLabel->SetFont(ProgramFont(14));
  m_commentLabel = label("Comment", wxPoint(520, 200));
  m_authorLabel = label("Author", wxPoint(520, 265));
  m_authorValue = label(wxEmptyString, wxPoint(600, 265));
  m_locationLabel = label("Location", wxPoint(520, 280));
  m_locationValue = label(wxEmptyString, wxPoint(600, 280));
  m_dateLabel = label("Date", wxPoint(520, 295));
  m_dateValue = label(wxEmptyString, wxPoint(600, 295));
  m_siteLabel = label("Site:", wxPoint(520, 310));
  // Built outside the label helper so it has its own id and is not fitted to its empty text.
  m_siteValue = new wxStaticText(this, kIdBrowseSite, wxEmptyString, wxPoint(600, 310),
                                 wxDefaultSize, wxBORDER_NONE);
  m_siteValue->SetFont(font);
  WindowColours(m_siteValue);

  m_commentBox = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(550, 215), wxSize(320, 40),
                                wxBORDER_NONE | wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL);
  m_commentBox->SetFont(font);
  WindowColours(m_commentBox);
  // Read only, it shows no text cursor to tell where the focus is: the ring does.
  FitRingsToBackground();

  // The size labels sit on the title-bar panel that OnPaint draws, and stay hidden until
  // ShowImageControls shows them for an image element.
  auto sizeLabel = [&](const wxString& text, wxPoint at) {
    auto* l = new wxStaticText(this, wxID_ANY, text, at, wxDefaultSize, wxBORDER_NONE);
    l->SetFont(font);
    l->SetForegroundColour(g_colourWindowFg);
    l->SetBackgroundColour(g_colourTitleBar);
    FitLabelToText(l);
    l->Hide();
    return l;
  };
  m_xSizeLabel = sizeLabel("X Size: 0", wxPoint(800, 510));
  m_ySizeLabel = sizeLabel("Y Size: 0", wxPoint(800, 527));
  m_bppLabel = sizeLabel("BPP   : 0", wxPoint(800, 544));

  // The two view buttons share that visibility and open the viewer through OnViewSphere and
  // OnViewFlat.
  m_sphereViewButton = new ApplyButton(this, kIdBrowseSphereView, Skin(g_skinMapSphere),
                                       Skin(g_skinMapSphereMo), 0, wxPoint(800, 590));
  m_sphereViewButton->SetBackgroundColour(g_colourTitleBar);
  m_sphereViewButton->Hide();
  m_flatViewButton = new ApplyButton(this, kIdBrowseFlatView, Skin(g_skinMapRect),
                                     Skin(g_skinMapRectMo), 0, wxPoint(830, 590));
  m_flatViewButton->SetBackgroundColour(g_colourTitleBar);
  m_flatViewButton->Hide();

  m_okButton = new ApplyButton(this, kIdBrowseOk, Skin(g_skinButOk), Skin(g_skinButOkMo), 0);
  m_okButton->SetBackgroundColour(g_colourTitleBar);
  m_cancelButton =
      new ApplyButton(this, kIdBrowseCancel, Skin(g_skinButCancel), Skin(g_skinButCancelMo), 0);
  m_cancelButton->SetBackgroundColour(g_colourTitleBar);
  // OK and Cancel are created without a position and are placed by the placement helper at the
  // given offsets.
  m_placement = std::make_unique<DialogPlacement>(this);
  m_placement->Anchor(m_okButton, 40, 22);
  m_placement->Anchor(m_cancelButton, 80, 22);
  TakeDialogKeys(*this, m_okButton, m_cancelButton);
  // The keyboard reads it as the eye does: the search box left of the folder choice, the
  // sets below them, the details, the view buttons, then Cancel and OK. The pictures only
  // show.
  m_searchBox->MoveBeforeInTabOrder(m_folderPopup);
  m_setList->MoveAfterInTabOrder(m_folderPopup);
  m_thumbnailButton->DisableFocusFromKeyboard();
  m_previewButton->DisableFocusFromKeyboard();
  m_elementStrip->MoveAfterInTabOrder(m_commentBox);
  m_cancelButton->MoveBeforeInTabOrder(m_okButton);

  // Ties each field to its visible label, so the search box, folder choice and comment box are
  // named by them.
  LabelFields(this, {{m_searchBox, searchLabel},
                     {m_folderPopup, folderLabel},
                     {m_commentBox, m_commentLabel}});
  // The pictures do nothing when clicked; the view buttons show a letter.
  SetAccessibleName(m_setList, "Sets");
  NameList(m_elementStrip, "Elements");
  SetAccessibleRole(m_thumbnailButton, AccessibleRole::Image, "Thumbnail");
  SetAccessibleRole(m_previewButton, AccessibleRole::Image, "Preview");
  SetAccessibleName(m_sphereViewButton, "View on Sphere");
  SetAccessibleName(m_flatViewButton, "View Flat");
}

MyBrowseDialog::~MyBrowseDialog() = default;

// Marks the latitude and longitude on the Earth map; when no image comes back the result is an
// empty bitmap, which ShowPreview turns into a blank.
wxBitmap MyBrowseDialog::MakeLocationMap(float latitude, float longitude) {
  const wxImage image = MakeLocationImage(EarthMap(), latitude, longitude);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

// Every preview change goes through here, so an empty bitmap blanks the old picture and the button
// repaints at once.
void MyBrowseDialog::ShowPreview(const wxBitmap& bitmap) {
  SetButtonPicture(m_previewButton, bitmap);
  m_previewButton->Refresh();
}

// The three size labels and both view buttons only mean something for an image element, so they
// are shown or hidden together.
void MyBrowseDialog::ShowImageControls(bool show) {
  m_xSizeLabel->Show(show);
  m_ySizeLabel->Show(show);
  m_bppLabel->Show(show);
  m_sphereViewButton->Show(show);
  m_flatViewButton->Show(show);
}

// Blanks both pictures and every detail text but leaves the element strip and image controls
// alone; each caller resets those itself.
void MyBrowseDialog::ClearDetails() {
  SetButtonPicture(m_thumbnailButton, wxNullBitmap);
  ShowPreview(wxNullBitmap);
  m_nameLabel->SetLabel(wxEmptyString);
  m_commentBox->ChangeValue(wxEmptyString);
  m_authorValue->SetLabel(wxEmptyString);
  m_locationValue->SetLabel(wxEmptyString);
  m_dateValue->SetLabel(wxEmptyString);
  m_siteValue->SetLabel(wxEmptyString);
}

// Runs when the list reports a click, after the list has stored its pick in m_selection. A pick
// outside the list, such as -1 after a folder change, leaves the details cleared and only repaints
// the thumbnail.
void MyBrowseDialog::OnSetSelected(wxCommandEvent&) {
  ClearDetails();
  const int selection = m_setList->m_selection;
  if (selection < 0 || selection >= static_cast<int>(m_setList->m_sets.size())) {
    m_thumbnailButton->Refresh();
    return;
  }
  const sIBLClass& set = *m_setList->m_sets[selection];
  const wxString iconPath = set.browseFolder + g_pathSeparator + set.iconFile;

  // Rebuilt in a fixed order: a preview entry if the set names a preview file, a location entry if
  // either coordinate is nonzero, then one entry per image holding its index into set.images. A
  // set with a preview, coordinates 0,0 and two images gives preview, image 0, image 1.
  m_elementStrip->ClearElements();
  if (!set.previewFile.empty()) m_elementStrip->AddElement(MyElmentCanvas::kPreview, 0, 0, 0, 0, 0);
  if (set.geoLat != 0 || set.geoLong != 0)
    m_elementStrip->AddElement(MyElmentCanvas::kLocation, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < set.images.size(); ++i) {
    const sIBLImage& image = *set.images[i];
    m_elementStrip->AddElement(MyElmentCanvas::kImage, image.map, image.isBackground,
                               image.isEnvironment, image.isReflection, static_cast<int>(i));
  }

  // A text the set leaves empty stays blank, as ClearDetails left it.
  if (!set.comment.empty()) m_commentBox->ChangeValue(set.comment);
  if (!set.author.empty()) m_authorValue->SetLabel(set.author);
  if (!set.location.empty()) m_locationValue->SetLabel(set.location);
  // A month of 0 means no date; otherwise the fields are printed unpadded as month/day/year, then
  // hour:minute:second.
  if (set.month != 0)
    m_dateValue->SetLabel(wxString::Format("%i/%i/%i   %i:%i:%i", set.month, set.day, set.year,
                                           set.hour, set.minute, set.second));
  if (!set.link.empty()) m_siteValue->SetLabel(set.link);
  m_elementStrip->Refresh();

  // The thumbnail comes from the set's icon file in its folder, scaled to 128; an empty result
  // blanks the button.
  SetButtonPicture(m_thumbnailButton, MakeThumbnailBitmapIfExists(iconPath, kThumbnailSize));
  // The new strip has no element picked yet, so the image controls go away.
  ShowImageControls(false);
  m_nameLabel->SetLabel(set.name);
  m_nameLabel->Refresh();
  m_setList->Refresh();
  m_thumbnailButton->Refresh();
  m_previewButton->Refresh();
}

// The strip reports a click without saying where, so m_hover, the element under the pointer, is
// taken as the one clicked. m_elementIndex changes only once an element is shown, so the view
// buttons keep pointing at the last one previewed.
void MyBrowseDialog::OnElementSelected(wxCommandEvent&) {
  const int element = m_elementStrip->m_hover;
  if (element < 0 || element >= static_cast<int>(m_elementStrip->m_kinds.size())) return;
  const int selection = m_setList->m_selection;
  if (selection < 0 || selection >= static_cast<int>(m_setList->m_sets.size())) return;
  const sIBLClass& set = *m_setList->m_sets[selection];
  int width = 0, height = 0, bits = 0;
  switch (m_elementStrip->m_kinds[element]) {
    case MyElmentCanvas::kPreview:
      m_elementIndex = element;
      ShowImageControls(false);
      // The preview file is rendered into the 256x128 box with a multiplier and gamma of 1.
      ShowPreview(MakePreviewBitmap(set.browseFolder + g_pathSeparator + set.previewFile,
                                    kPreviewWidth, kPreviewHeight, 1.0f, 1.0f, width, height,
                                    bits, 1));
      break;
    case MyElmentCanvas::kLocation:
      m_elementIndex = element;
      ShowImageControls(false);
      ShowPreview(MakeLocationMap(static_cast<float>(set.geoLat), static_cast<float>(set.geoLong)));
      break;
    case MyElmentCanvas::kImage: {
      // The entry holds an index into set.images, not into the strip: with a preview and a
      // location first, element 2 maps to image 0.
      const int index = m_elementStrip->m_imageIndices[element];
      // The strip belongs to the selected set only while nothing else changed.
      if (index < 0 || index >= static_cast<int>(set.images.size())) return;
      m_elementIndex = element;
      const sIBLImage& image = *set.images[index];
      // Images render with their own multiplier and gamma, not the 1.0 used for the preview file.
      const wxBitmap bitmap = MakePreviewBitmap(
          set.browseFolder + g_pathSeparator + image.file, kPreviewWidth, kPreviewHeight,
          static_cast<float>(image.multi), static_cast<float>(image.gamma), width, height, bits, 1);
      // The labels show width, height and bits as they stand after the render.
      m_xSizeLabel->SetLabel(wxString::Format("X Size : %i", width));
      m_ySizeLabel->SetLabel(wxString::Format("Y Size : %i", height));
      m_bppLabel->SetLabel(wxString::Format("BPP    : %i", bits));
      ShowImageControls(true);
      ShowPreview(bitmap);
      break;
    }
    default:
      break;
  }
}

// The popup's pick is used as an index into g_sIBLDirs, not into the popup's own items; a pick
// outside g_sIBLDirs does nothing.
void MyBrowseDialog::OnFolderSelect(wxCommandEvent&) {
  const int choice = m_folderPopup->m_selection;
  if (choice < 0 || choice >= static_cast<int>(g_sIBLDirs.size())) return;
  m_setList->m_rootFolder = g_sIBLDirs[choice];
  m_setList->ScanFolder();
  // The old selection would name another set of the new list: start afresh.
  m_setList->m_selection = -1;
  // Details, strip and image controls all belonged to the old list, so each one is reset.
  ClearDetails();
  m_elementStrip->ClearElements();
  m_elementStrip->Refresh();
  ShowImageControls(false);
  m_setList->Refresh();
}

// Each edit copies the whole text into the list and repaints it; the selection and details are
// left as they are.
void MyBrowseDialog::OnSearchText(wxCommandEvent&) {
  m_setList->m_searchText = m_searchBox->GetValue();
  m_setList->Refresh();
}

void MyBrowseDialog::ReleaseThumbnails() { m_setList->m_thumbnails.clear(); }

// m_accepted is what ChosenSetPath checks, 1 for OK and 0 for Cancel, and it is set before the
// dialog closes.
void MyBrowseDialog::Finish(int accepted) {
  m_accepted = accepted;
  ReleaseThumbnails();
  Close(true);
}

void MyBrowseDialog::OnOK(wxCommandEvent&) { Finish(1); }

void MyBrowseDialog::OnCancel(wxCommandEvent&) { Finish(0); }

// Overridden so the focus rings follow a new dialog colour; when the base call returns false, the
// rings are left as they were.
bool MyBrowseDialog::SetBackgroundColour(const wxColour& colour) {
  if (!wxDialog::SetBackgroundColour(colour)) return false;
  FitRingsToBackground();
  return true;
}

// A box that does not exist yet is skipped.
void MyBrowseDialog::FitRingsToBackground() {
  // The boxes stand on the dialog's colour, the toolkit's until the owner gives one. The
  // lists read it as they paint.
  if (m_searchBox) ShowTextBoxFocus(m_searchBox, g_colourInputBg, ColourAround(*m_searchBox));
  if (m_commentBox) ShowTextBoxFocus(m_commentBox, g_colourWindowBg, ColourAround(*m_commentBox));
}

// Paints the title-bar coloured panels: a rounded one near the bottom right of the client area,
// and two 128-pixel bands starting at x 505, behind the thumbnail row at y 30 and the preview row
// at y 502.
void MyBrowseDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize client = dc.GetSize();
  dc.SetPen(wxPen(g_colourTitleBar, 1));
  dc.SetBrush(wxBrush(g_colourTitleBar));
  dc.DrawRoundedRectangle(client.x - 100, client.y - 30, client.x + 20, client.y + 20, 10);
  dc.DrawRectangle(505, 30, 800, 128);
  dc.DrawRectangle(505, 502, 800, 128);
}

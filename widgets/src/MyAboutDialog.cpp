/*
 * Shows the about box: a picture, which is img/about.png beside the executable or else a plain
 * light panel, centred vertically, with four licence notices painted over it at fixed offsets from
 * its top. The same notices, joined together, become the accessible description. A left click
 * closes the box, and the close cannot be vetoed.
 */
#include "widgets/MyAboutDialog.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ProgramFont.h"

namespace {
// The size of the fallback panel only; a picture loaded from the file keeps its own size.
const int kPictureWidth = 350;
const int kPictureHeight = 450;
}  // namespace

// Each notice holds an offset in pixels below the picture's top edge and UTF-8 text whose lines
// are split on newlines when drawn.
const MyAboutDialog::Notice MyAboutDialog::kNotices[4] = {
    {110,
     "This software uses wxWidgets, released under the\n"
     "wxWindows Library Licence 3.0."},
    {140,
     "This software uses the FreeImage open source image\n"
     "library (details: http://freeimage.sourceforge.net), used\n"
     "under the FreeImage Public License (FIPL), version 1.0."},
    {185,
     "This software uses the Open Source Computer Vision Library.\n"
     "Copyright (C) 2000-2020 Intel Corporation, Willow Garage,\n"
     "NVIDIA Corporation, Itseez Inc. and the OpenCV contributors.\n"
     "OpenCV is released under the BSD licence."},
    {245,
     "This software uses the ftd2xx driver and D2XX SDK.\n"
     "Copyright (C) Future Technology Devices International Ltd."},
};

wxBEGIN_EVENT_TABLE(MyAboutDialog, wxDialog)
  EVT_LEFT_DOWN(MyAboutDialog::OnLeftDown)
  EVT_PAINT(MyAboutDialog::OnPaint)
wxEND_EVENT_TABLE()

MyAboutDialog::MyAboutDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name),
      m_picture(LoadPicture()),
      m_placement(std::make_unique<DialogPlacement>(this)) {
  // Escape closes it as a click does; it has nothing to focus.
  TakeDialogKeys(*this, nullptr, nullptr);
  // The notices are painted: read out as the box's description.
  wxString notices;
  // A newline goes between notices but not before the first one.
  for (const Notice& notice : kNotices)
    notices += (notices.empty() ? "" : "\n") + wxString::FromUTF8(notice.text);
  SetAccessibleDescription(this, notices);
}

MyAboutDialog::~MyAboutDialog() = default;

wxBitmap MyAboutDialog::LoadPicture() {
  const wxString path = GetExecutableFolder() + g_pathSeparator + "img" + g_pathSeparator +
                        "about.png";
  if (wxFileExists(path)) {
    // Silences the framework's error logging while loading, so an unreadable file falls back to
    // the panel without a message.
    wxLogNull quiet;
    wxBitmap picture(path, wxBITMAP_TYPE_PNG);
    if (picture.IsOk()) return picture;
  }
  // Without the file the notices still need a light ground to be read on.
  wxBitmap panel(kPictureWidth, kPictureHeight, 24);
  {
    // Scoped so the DC lets go of the bitmap before the bitmap is returned.
    wxMemoryDC dc(panel);
    dc.SetBackground(wxBrush(wxColour(232, 232, 228)));
    dc.Clear();
  }
  return panel;
}

void MyAboutDialog::Draw(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg, wxBRUSHSTYLE_SOLID));
  dc.Clear();

  const int areaHeight = dc.GetSize().y;
  const int pictureHeight = m_picture.IsOk() ? m_picture.GetHeight() : 0;
  // For example, a 500-pixel-high area and a 450-pixel picture give y0 = 25, so the notice at
  // offset 110 starts at y = 135. An area shorter than the picture gives a negative y0 and cuts
  // off its top.
  const int y0 = (areaHeight - pictureHeight) / 2;
  if (m_picture.IsOk()) dc.DrawBitmap(m_picture, 0, y0, false);

  dc.SetFont(ProgramFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxColour(20, 20, 20));
  const int lineHeight = dc.GetCharHeight();
  for (const Notice& notice : kNotices) {
    int y = y0 + notice.offset;
    // wxTOKEN_RET_EMPTY_ALL keeps empty lines, so a blank line still moves the next one down by
    // lineHeight.
    wxStringTokenizer lines(wxString::FromUTF8(notice.text), "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
      dc.DrawText(lines.GetNextToken(), 10, y);
      y += lineHeight;
    }
  }
}

void MyAboutDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MyAboutDialog::OnLeftDown(wxMouseEvent&) { Close(true); }

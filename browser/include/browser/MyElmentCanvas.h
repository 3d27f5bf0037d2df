#pragma once
#include <vector>

#include <wx/wx.h>
#include <wx/scrolwin.h>

/// The strip of element tabs under the selected set's details: "PRV" for the set's
/// preview, "GEO" for its location and one tab per image, coloured by the image's
/// roles and marked with its projection. Cell i is 25 x 35 pixels at (28 i, 0). A left
/// press on a cell sends wxEVT_BUTTON with the strip's id; the owner reads m_hover.
/// From the keyboard the strip is one Tab stop while it has elements: the arrow keys,
/// Home and End put m_hover on an element and Space or Return send what a press does.
class MyElmentCanvas : public wxScrolledWindow {
 public:
  bool AcceptsFocus() const override { return true; }
  MyElmentCanvas() = default;
  MyElmentCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);
  ~MyElmentCanvas() override;

  /// Element kinds.
  enum { kPreview = 0, kLocation = 1, kImage = 2 };

  /// What a screen reader is told of element index: "Preview", "Location" or the image's
  /// number and roles; empty for none.
  wxString DescribeElement(int index) const;

  /// Appends one element; neither repaints.
  void AddElement(int kind, int map, int background, int environment, int reflection,
                  int imageIndex);
  void ClearElements();

  /// The whole strip in virtual coordinates; the paint handler calls it.
  void Render(wxDC& dc);
  static void DrawPreviewTab(wxDC& dc, int x, int y, int w, int h, int background,
                             int environment, int reflection, int map, int hovered);
  static void DrawGeoTab(wxDC& dc, int x, int y, int w, int h, int background, int environment,
                         int reflection, int map, int hovered);
  static void DrawImageTab(wxDC& dc, int x, int y, int w, int h, int background,
                           int environment, int reflection, int map, int hovered);

  int m_hover = -1;  ///< cell under the pointer; -1 none
  std::vector<int> m_maps;
  std::vector<int> m_backgroundFlags;
  std::vector<int> m_environmentFlags;
  std::vector<int> m_reflectionFlags;
  std::vector<int> m_kinds;
  std::vector<int> m_imageIndices;

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnKey(wxKeyEvent& event);
  /// Sends what a left press on the element under m_hover sends.
  void SendChosen();
  /// Scrolls the least that shows element index.
  void ShowElement(int index);
  /// The colour the ring around element index lies on.
  wxColour CellEdgeColour(int index) const;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MyElmentCanvas);
  wxDECLARE_EVENT_TABLE();
};

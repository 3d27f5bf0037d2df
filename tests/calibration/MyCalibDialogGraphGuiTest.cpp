#include "CalibDialogHandlersFixture.h"

#include <cstring>
#include <vector>

#include "settings/Settings.h"
#include "calibration/CheckerTables.h"
#include "channels/SpectrumPainter.h"
#include "support/TempDir.h"

namespace {

const wxRect kGraph(10, 390, 512, 100);

// The dialog keeps its spectrum's pixel columns from paint to paint: every way the working
// spectrum changes has to reach the graph, or it goes on showing the spectrum before.
class CalibGraph : public CalibDialogHandlers {
 protected:
  static void SetUpTestSuite() { SetDefaultInterfaceColours(); }
  // The graph as the dialog renders it, or as a plot of the working channel made afresh.
  wxImage Graph(bool fresh) {
    const wxSize size = d().GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      if (fresh)
        DrawSpectrumGraph(work(), dc, kGraph.GetPosition(), kGraph.GetSize(), g_colourInputBg);
      else
        d().Render(dc);
    }
    return bitmap.ConvertToImage().GetSubImage(kGraph);
  }
  static bool Same(const wxImage& a, const wxImage& b) {
    return std::memcmp(a.GetData(), b.GetData(), size_t(kGraph.width) * kGraph.height * 3) == 0;
  }
  void ExpectGraphFollows(const char* what) {
    const wxImage shown = Graph(false);
    EXPECT_TRUE(Same(shown, Graph(true))) << what;
    EXPECT_FALSE(Same(shown, m_before)) << what << ": the change shows";
    m_before = shown;
  }

  TempDir m_dir;
  wxImage m_before;
};

TEST_F(CalibGraph, EveryChangeOfTheWorkingSpectrumReachesTheGraph) {
  g_fileDialogDir = wxString::FromUTF8(m_dir.str());
  work().spectrumWavelengths = {450, 550};
  work().spectrumValues = {0.25, 1.0};
  m_before = Graph(false);
  ASSERT_TRUE(Same(m_before, Graph(true)));

  // In place: the same lists, sizes and storage.
  work().spectrumValues[0] = 1.0;
  work().spectrumValues[1] = 0.25;
  d().SpectrumEdited();
  ExpectGraphFollows("edited in place");

  m_dialogs.fileAnswers = {
      wxString::FromUTF8(m_dir.Write("lamp.csv", "nm;value\n\n600;1\n500;0.5\n"))};
  Press(d().m_loadSpectrumButton);
  ASSERT_EQ(work().spectrumWavelengths, (std::vector<double>{500, 600}));
  ExpectGraphFollows("loaded");

  for (int k = 0; k < 24; ++k)
    SetPatch(k, g_checkerReferenceRgb[k][0], g_checkerReferenceRgb[k][1],
             g_checkerReferenceRgb[k][2]);
  Press(d().m_pseudoSpectrumButton);
  ASSERT_EQ(work().spectrumWavelengths.size(), 36u);
  ExpectGraphFollows("estimated from the chart");
}

}  // namespace

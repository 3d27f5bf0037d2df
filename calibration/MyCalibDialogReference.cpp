#include <wx/wx.h>
#include "calibration/MyCalibDialog.h"

#include "calibration/MyCalibview.h"
#include "calibration/MyChecker.h"

void MyCalibDialog::OnCheckerChanged(wxCommandEvent&) {
  // A zero grey patch means no chart has been sampled since the dialog opened.
  const double* grey = m_view->m_patchColors[21];
  if (grey[0] == 0 || grey[1] == 0) return;
  for (int k = 0; k < kCheckerPatches; ++k)
    for (int c = 0; c < 3; ++c) m_checker->m_measuredColors[k][c] = m_view->m_patchColors[k][c];
  m_checker->Refresh();
  Refresh();
  UpdatePatchIntensity();
}

void MyCalibDialog::OnLoadReference(wxCommandEvent&) {}

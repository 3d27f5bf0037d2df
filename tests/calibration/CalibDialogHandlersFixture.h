#pragma once
// A shown "Calibrate Channel" dialog for handler tests, driven through its own
// controls: boxes are typed into, buttons pressed, list rows chosen.
#include "support/GuiTest.h"

#include "calibration/MyCalibDialog.h"
#include "calibration/MyCalibview.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MyPopupDialog.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"

class CalibDialogHandlers : public testing::Test {
 protected:
  void SetUp() override {
    m_dialog = new MyCalibDialog(m_frame.get(), wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                                 wxSize(1200, 880));
    m_dialog->Show();
    guitest::PumpEvents();
  }
  void TearDown() override {
    m_dialog->Destroy();
    guitest::PumpEvents();
  }

  MyCalibDialog& d() { return *m_dialog; }
  ChannellArray& work() { return *m_dialog->m_workChannels[0]; }

  /// Writing a box raises its text event as typing does.
  static void Type(wxTextCtrl* box, const wxString& text) { box->SetValue(text); }

  static void Press(wxWindow* button) { guitest::Click(button, wxPoint(3, 3)); }

  /// Opens a drop-down field with a press and releases on one of its list rows.
  static void ChooseRow(MyPopupBase* field, int row) {
    guitest::SendMouse(field, wxEVT_LEFT_DOWN, wxPoint(field->GetSize().x - 5, 5));
    MyPopupDialog* list = field->m_list;
    const int y = kPopupHeaderHeight + row * (list->m_fontSize + 8) + 3;
    guitest::SendMouse(list, wxEVT_LEFT_UP, wxPoint(10, y));
    guitest::PumpEvents();
  }

  void SetPatch(int k, double r, double g, double b) {
    m_dialog->m_view->m_patchColors[k][0] = r;
    m_dialog->m_view->m_patchColors[k][1] = g;
    m_dialog->m_view->m_patchColors[k][2] = b;
  }

  guitest::TestFrame m_frame{wxSize(1250, 950)};
  guitest::ScriptedDialogs m_dialogs;
  MyCalibDialog* m_dialog = nullptr;
};

#include "browser/MyBrowseDialog.h"

// The two view buttons open the image viewers, which have a change of their own;
// until it lands they do nothing.

void MyBrowseDialog::OnViewSphere(wxCommandEvent&) {}

void MyBrowseDialog::OnViewFlat(wxCommandEvent&) {}

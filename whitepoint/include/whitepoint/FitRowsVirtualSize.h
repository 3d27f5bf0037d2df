#pragma once
#include <wx/gdicmn.h>

class wxScrolledWindow;

/// Gives a list window the virtual size of rows rows of rowHeight, 20 narrower than the
/// window and 20 taller than the rows. fitted holds the size last set: GetVirtualSize
/// answers at least the client size, so it cannot tell whether the size is still right.
void FitRowsVirtualSize(wxScrolledWindow& window, int rows, int rowHeight, wxSize& fitted);

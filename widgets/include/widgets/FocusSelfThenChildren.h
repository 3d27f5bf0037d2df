#pragma once

class wxWindow;

/// Makes window one Tab stop of its own followed by its shown children that take the
/// focus, in their Tab order; Shift+Tab walks them back to window. Without it GTK never
/// hands the focus on from a window that takes it to the controls inside it. For a
/// window whose children stand on its own painting (a list's marks).
void FocusSelfThenChildren(wxWindow* window);

#pragma once

class wxWindow;

/// Every mouse event of from goes to owner instead, at owner's position of the pointer and
/// as owner's own, so a control standing over what owner paints leaves the pointer to
/// owner: a press acts as on the painting below. from then takes only the keyboard.
void HandPointerOn(wxWindow* from, wxWindow* owner);

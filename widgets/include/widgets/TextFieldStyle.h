#pragma once

// GTK's theme gives every single-line text field a minimum height of about 34 pixels,
// so a field created 15 pixels high would grow past its neighbours. This installs, once
// per process, a style that drops that minimum and the vertical padding. Every window
// that creates 15-pixel text fields calls it before creating them; further calls do
// nothing. Fields created larger keep their size.
void ApplyTextFieldStyle();

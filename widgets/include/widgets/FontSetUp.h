#pragma once

// The text library reads the system's font configuration on a thread of its own once its
// font map exists, and the first text measured waits for it. Called as start-up begins,
// that reading overlaps building the main window instead of holding up its first label.
void StartFontSetUp();

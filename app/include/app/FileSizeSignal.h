#pragma once

/// Writing past the size a file may have (ulimit -f) then fails with EFBIG, as on a full
/// disk, instead of ending the process with SIGXFSZ: every writer reports it and keeps
/// the files already there, and the user's unsaved work stays open.
void IgnoreFileSizeSignal();

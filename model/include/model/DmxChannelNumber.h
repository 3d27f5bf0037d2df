#pragma once
#include <optional>

#include <wx/string.h>

/// What a typed DMX channel number stores, the same in every window that edits one: the
/// decimal number the text begins with, when it is whole and the DMX frame can take it.
/// A negative number means no slot and stores as typed; any other must put the channel
/// on a slot of the frame, dmxBase + channel in 1..512 (model/DmxFrame). Nothing, so the
/// channel keeps what it had, for a text that begins with no number, for a number with a
/// fraction, for a number off the frame and for one beyond the range of a channel number.
std::optional<int> TypedDmxChannel(const wxString& text, int dmxBase);

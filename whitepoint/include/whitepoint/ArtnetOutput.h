#pragma once
#include <cstdint>

#include <wx/string.h>

#include "platform/ArtNet.h"

/// 1 after the last CreateArtnetNode succeeded, else 0.
extern int g_artnetActive;

/// A started node on ip whose port 0 sends universe and subnet, or null after a message
/// saying why. Also starts a second node on the same address, handed back through
/// secondNode for its owner to free; a failure with it frees both and returns null.
artnet_node CreateArtnetNode(const wxString& ip, uint16_t universe, unsigned subnet,
                             artnet_node* secondNode);

/*
 * Creates and starts the Art-Net nodes for output and reports failures. The first node gets a
 * broadcast limit of 100, its port 0 as an input port on the universe's low byte, and the subnet's
 * low byte. A second node on the same address is either handed back through secondNode or
 * destroyed. Any failure destroys every node made so far and returns null. g_artnetActive is 1
 * only after a call that succeeded.
 */
#include "whitepoint/ArtnetOutput.h"

#include <wx/wx.h>

#include <cmath>
#include <cstdio>

#include "widgets/ModalDialogs.h"

int g_artnetActive = 0;

namespace {

// format has one %s, filled with libartnet's text for its last error.
void ShowNodeError(const char* format) {
  const wxString text =
      wxString::Format(wxString::FromUTF8(format), wxString::FromUTF8(artnet_strerror()));
  ShowMessageBox(text, "Message", wxOK | wxCENTRE);
}

}  // namespace

artnet_node CreateArtnetNode(const wxString& ip, uint16_t universe, unsigned subnet,
                             artnet_node* secondNode) {
  // Reset first, so every early return leaves the flag at 0 and secondNode null.
  g_artnetActive = 0;
  if (secondNode) *secondNode = nullptr;
  // Text the locale's 8-bit form cannot hold becomes empty, which no interface has.
  const wxCharBuffer ipBytes = ip.mb_str();
  const char* address = ipBytes.data() ? ipBytes.data() : "";

  artnet_node node = artnet_new(address, 0);
  if (node == nullptr) {
    ShowNodeError("Failed to create Art\u2011Net node: %s\n");
    return nullptr;
  }
  if (artnet_start(node) != ARTNET_EOK) {
    ShowNodeError("Failed to start Art\u2011Net node: %s\n");
    artnet_destroy(node);
    return nullptr;
  }
  artnet_set_bcast_limit(node, 100);
  // Only the low byte counts: universe 0x123 gives port address 0x23.
  artnet_set_port_addr(node, 0, ARTNET_INPUT_PORT, static_cast<uint8_t>(universe & 0xff));
  artnet_set_subnet_addr(node, static_cast<uint8_t>(subnet & 0xff));

  artnet_node second = artnet_new(address, universe);
  if (second == nullptr) {
    std::fputs("Failed to create Art-Net node\n", stderr);
    artnet_destroy(node);  // nobody would ever free it
    return nullptr;
  }
  if (artnet_start(second) != ARTNET_EOK) {
    std::fputs("Failed to start Art-Net node\n", stderr);
    artnet_destroy(second);
    artnet_destroy(node);
    return nullptr;
  }
  if (secondNode) {
    *secondNode = second;
  } else {
    artnet_destroy(second);
  }
  g_artnetActive = 1;
  return node;
}

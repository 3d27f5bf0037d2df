#pragma once
// This test process's windows as assistive technology reads them: over the accessibility
// bus (AT_SPI_BUS_ADDRESS, which tests/support/run-with-a11y-bus.sh starts), from GTK's
// bridge, while the event loop keeps answering.
#include <string>
#include <vector>

namespace guitest {

struct AccessibleNode {
  std::string role;  ///< the bus's role name: "label", "text", "push button", ...
  std::string name;
  std::string description;
  bool showing = false;  ///< shown on the screen, as assistive technology reads it
  bool focusable = false;  ///< can take the keyboard focus
  std::vector<int> labelledBy;  ///< nodes this one names itself by
  std::vector<int> children;
};

struct AccessibleTree {
  std::vector<AccessibleNode> nodes;  ///< nodes[0] is the application
  std::string error;                  ///< why nothing could be read

  /// The top-level window of the role and name; -1 when there is none.
  int TopLevel(const std::string& role, const std::string& name) const;
  /// The node and everything below it.
  std::vector<int> Subtree(int node) const;
};

/// Reads the whole tree; runs the event loop meanwhile, since the bridge answers from it.
AccessibleTree ReadAccessibleTree();

}  // namespace guitest

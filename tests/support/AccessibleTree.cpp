/*
 * Reads this process's own accessibility tree from the AT-SPI bus. ReadAccessibleTree runs a
 * Reader on a second thread: it connects to the address in AT_SPI_BUS_ADDRESS, finds the bus
 * connection whose process ID is this process's, then walks its accessibles breadth-first from the
 * root. For each node it records the role, name, description, the showing and focusable states,
 * the children and the labelled-by targets, the last two as indices into nodes. Meanwhile the
 * calling thread runs the default GLib main context, from which the toolkit's bridge answers those
 * calls. Any failure leaves a message in error.
 */
#include "support/AccessibleTree.h"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

namespace guitest {
namespace {

constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr unsigned kRelationLabelledBy = 2;  // the bus's number, not ATK's
constexpr unsigned kStateFocusable = 11;     // the bus's numbers, not ATK's
constexpr unsigned kStateShowing = 25;
// Each bus call waits at most ten seconds; a call that fails or times out yields a null reply,
// which the callers treat as no data.
constexpr int kCallTimeoutMs = 10000;

class Reader {
 public:
  // Holds a reference to the tree it fills, so the tree must outlive Run.
  explicit Reader(AccessibleTree& tree) : m_tree(tree) {}
  ~Reader() {
    if (m_bus) g_object_unref(m_bus);
  }

  void Run() {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    // A null address and an empty one both count as no bus.
    if (!address || !*address) {
      m_tree.error = "no accessibility bus: run under tests/support/run-with-a11y-bus.sh";
      return;
    }
    GError* error = nullptr;
    // Connects straight to the accessibility bus as a message-bus client, so the connection gets
    // the unique name that FindApplication compares against.
    m_bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!m_bus) {
      // A null connection comes with error set, so error->message can be read here.
      m_tree.error = std::string("cannot reach the accessibility bus: ") + error->message;
      g_error_free(error);
      return;
    }
    if (!FindApplication()) {
      m_tree.error = "GTK's bridge of this process never joined the accessibility bus";
      return;
    }
    Walk();
  }

 private:
  // Makes a blocking call whose reply must match replyType; an error, a timeout or a wrong type
  // all give nullptr, with the error dropped. The caller owns a non-null reply and must unref it.
  GVariant* Call(const char* destination, const char* path, const char* interface,
                 const char* method, GVariant* parameters, const char* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, destination, path, interface, method, parameters, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (error) g_error_free(error);
    return reply;
  }

  // The bridge's connection is the one of this process that is not the reader's own.
  bool FindApplication() {
    const std::string own = g_dbus_connection_get_unique_name(m_bus);
    // Polls for up to 20 seconds, every 100 ms, because the bridge may join the bus after the
    // reader starts.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      GVariant* names = Call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "ListNames", nullptr, "(as)");
      if (names) {
        GVariantIter* iter = nullptr;
        const char* name = nullptr;
        g_variant_get(names, "(as)", &iter);
        // Testing m_app first stops the scan at the first match.
        while (m_app.empty() && g_variant_iter_loop(iter, "&s", &name)) {
          // Only unique names, which start with ':', belong to connections; well-known names are
          // skipped, and so is the reader's own connection.
          if (name[0] != ':' || own == name) continue;
          GVariant* pid = Call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                               g_variant_new("(s)", name), "(u)");
          // A connection that has gone away or gives no answer is skipped.
          if (!pid) continue;
          guint32 value = 0;
          g_variant_get(pid, "(u)", &value);
          g_variant_unref(pid);
          if (value == static_cast<guint32>(getpid())) m_app = name;
        }
        g_variant_iter_free(iter);
        g_variant_unref(names);
      }
      if (!m_app.empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // Returns the single string of a method such as GetRoleName, or an empty string on failure; text
  // is borrowed from the reply, so it is copied before the unref.
  std::string String(const std::string& path, const char* method) {
    GVariant* reply = Call(m_app.c_str(), path.c_str(), kAccessible, method, nullptr, "(s)");
    if (!reply) return std::string();
    const char* text = nullptr;
    g_variant_get(reply, "(&s)", &text);
    std::string value = text ? text : "";
    g_variant_unref(reply);
    return value;
  }

  // Reads an Accessible property through Properties.Get and unwraps its variant; a failed call or
  // a value that is not a string gives an empty string.
  std::string Property(const std::string& path, const char* property) {
    GVariant* reply = Call(m_app.c_str(), path.c_str(), "org.freedesktop.DBus.Properties",
                           "Get", g_variant_new("(ss)", kAccessible, property), "(v)");
    if (!reply) return std::string();
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::string name = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
                           ? g_variant_get_string(value, nullptr)
                           : "";
    g_variant_unref(value);
    g_variant_unref(reply);
    return name;
  }

  // Children and relation targets that live in this process, as paths.
  std::vector<std::string> Children(const std::string& path) {
    std::vector<std::string> paths;
    GVariant* reply =
        Call(m_app.c_str(), path.c_str(), kAccessible, "GetChildren", nullptr, "(a(so))");
    if (!reply) return paths;
    GVariantIter* iter = nullptr;
    const char* bus = nullptr;
    const char* child = nullptr;
    g_variant_get(reply, "(a(so))", &iter);
    // Entries on another bus name are dropped, since their paths have no meaning on m_app.
    while (g_variant_iter_loop(iter, "(&s&o)", &bus, &child))
      if (m_app == bus) paths.push_back(child);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return paths;
  }

  // The node's states, one bit each.
  std::vector<guint32> States(const std::string& path) {
    GVariant* reply = Call(m_app.c_str(), path.c_str(), kAccessible, "GetState", nullptr, "(au)");
    if (!reply) return {};
    GVariantIter* iter = nullptr;
    guint32 word = 0;
    std::vector<guint32> words;
    g_variant_get(reply, "(au)", &iter);
    while (g_variant_iter_loop(iter, "u", &word)) words.push_back(word);
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return words;
  }

  // State n is bit n % 32 of word n / 32; for example kStateShowing, 25, is bit 25 of word 0. A
  // state beyond the array counts as absent.
  static bool Has(const std::vector<guint32>& states, unsigned state) {
    return states.size() > state / 32 && (states[state / 32] >> (state % 32) & 1u) != 0;
  }

  // The relation set is an array of (type, targets); this keeps only the labelled-by targets that
  // live in this application.
  std::vector<std::string> LabelledBy(const std::string& path) {
    std::vector<std::string> paths;
    GVariant* reply = Call(m_app.c_str(), path.c_str(), kAccessible, "GetRelationSet",
                           nullptr, "(a(ua(so)))");
    if (!reply) return paths;
    // g_variant_get_child_value returns a new reference, released at the end.
    GVariant* relations = g_variant_get_child_value(reply, 0);
    const gsize count = g_variant_n_children(relations);
    for (gsize i = 0; i < count; ++i) {
      guint32 type = 0;
      GVariantIter* targets = nullptr;
      g_variant_get_child(relations, i, "(ua(so))", &type, &targets);
      const char* bus = nullptr;
      const char* target = nullptr;
      while (g_variant_iter_loop(targets, "(&s&o)", &bus, &target))
        if (type == kRelationLabelledBy && m_app == bus) paths.push_back(target);
      g_variant_iter_free(targets);
    }
    g_variant_unref(relations);
    g_variant_unref(reply);
    return paths;
  }

  // Positions in paths, labelPaths and m_tree.nodes match, because each node is pushed in the
  // order it is visited; index maps a path to that position. A child gets its number when it is
  // found, before its own node exists.
  void Walk() {
    std::map<std::string, int> index;
    std::vector<std::string> paths{kRootPath};
    std::vector<std::vector<std::string>> labelPaths;
    index[kRootPath] = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
      AccessibleNode node;
      node.role = String(paths[i], "GetRoleName");
      node.name = Property(paths[i], "Name");
      node.description = Property(paths[i], "Description");
      const std::vector<guint32> states = States(paths[i]);
      node.showing = Has(states, kStateShowing);
      node.focusable = Has(states, kStateFocusable);
      labelPaths.push_back(LabelledBy(paths[i]));
      for (const std::string& child : Children(paths[i])) {
        // Also keeps cycles from making the walk run forever.
        if (index.count(child)) continue;  // a node reached twice is listed once
        index[child] = static_cast<int>(paths.size());
        node.children.push_back(static_cast<int>(paths.size()));
        paths.push_back(child);
      }
      m_tree.nodes.push_back(node);
    }
    // Labels are resolved only after the walk, since a label may be found later than the node it
    // labels; a label outside the tree becomes -1.
    for (size_t i = 0; i < labelPaths.size(); ++i)
      for (const std::string& label : labelPaths[i]) {
        const auto found = index.find(label);
        m_tree.nodes[i].labelledBy.push_back(found == index.end() ? -1 : found->second);
      }
  }

  AccessibleTree& m_tree;
  GDBusConnection* m_bus = nullptr;
  std::string m_app;
};

}  // namespace

// Looks only at the root's direct children and returns the first match on both role and name, or
// -1 if none matches or the tree is empty.
int AccessibleTree::TopLevel(const std::string& role, const std::string& name) const {
  if (nodes.empty()) return -1;
  for (int child : nodes[0].children)
    if (nodes[child].role == role && nodes[child].name == name) return child;
  return -1;
}

// Breadth-first list that starts with node itself; an index out of range gives an empty list. Walk
// gives each node to a single parent, so no node is listed twice and the loop ends.
std::vector<int> AccessibleTree::Subtree(int node) const {
  std::vector<int> found;
  if (node < 0 || node >= static_cast<int>(nodes.size())) return found;
  found.push_back(node);
  for (size_t i = 0; i < found.size(); ++i)
    for (int child : nodes[found[i]].children) found.push_back(child);
  return found;
}

AccessibleTree ReadAccessibleTree() {
  AccessibleTree tree;
  // Atomic because the reader thread sets it while this thread reads it.
  std::atomic<bool> done{false};
  std::thread reader([&] {
    Reader(tree).Run();
    done = true;
    // Wakes the blocking iteration so the loop sees done; without it the loop could wait for some
    // unrelated event.
    g_main_context_wakeup(nullptr);
  });
  // The bridge answers each call from this thread's main loop.
  while (!done) g_main_context_iteration(nullptr, TRUE);
  // The reader has finished writing tree by now, so it can be returned.
  reader.join();
  return tree;
}

}  // namespace guitest

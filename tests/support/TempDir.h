/*
 * Makes a folder with a random unused name under the system temp directory and deletes it with all
 * its contents when the scope ends. The helpers build paths inside it and write or read whole
 * files byte for byte.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A temporary folder removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name already exists, so another random number is
    // drawn until a new folder is made.
    for (;;) {
      m_path = base / ("lumavar-test-" + std::to_string(rd()));
      if (std::filesystem::create_directory(m_path)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    // Gives the owner full rights on the folder first, so a test that took them away cannot block
    // remove_all; the error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::string str() const { return m_path.string(); }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

  /// Writes bytes exactly as given and returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string full = File(name);
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
  }

  static std::string Read(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    // The extra parentheses keep this from parsing as a function declaration; a missing file reads
    // as an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path m_path;
};

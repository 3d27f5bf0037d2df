#include "model/SetFileValues.h"

#include "model/Number.h"

namespace {

// Everything after the first "=", or the whole line without one.
std::string_view ValueText(std::string_view line) {
  const size_t eq = line.find('=');
  return eq == std::string_view::npos ? line : line.substr(eq + 1);
}

bool ParsePart(std::string_view text, size_t from, double& value) {
  return ParseLeadingNumber(text.substr(from), value);
}

// Numbers and the characters that split them are ASCII, so the bytes of the line's UTF-8
// form serve every parser.
struct Utf8 {
  explicit Utf8(const wxString& text) : buffer(text.utf8_str()) {}
  std::string_view view() const { return std::string_view(buffer.data(), buffer.length()); }
  wxScopedCharBuffer buffer;
};

}  // namespace

std::string_view ParseStringValue(std::string_view line) {
  if (line.empty()) return line;
  size_t start = line.find('=');
  start = start == std::string_view::npos ? 0 : start + 1;
  while (start < line.size() && line[start] == ' ') ++start;
  // A quote that is the line's very first character opens no value.
  if (start > 0 && start < line.size() && line[start] == '"') {
    const size_t close = line.rfind('"');
    if (close == start) return line.substr(start + 1);
    return line.substr(start + 1, close - start - 1);
  }
  const size_t quote = line.find('"');
  if (quote != std::string_view::npos && quote != 0) {
    const size_t close = line.find('"', quote + 1);
    if (close == std::string_view::npos) return line.substr(quote + 1);
    return line.substr(quote + 1, close - quote - 1);
  }
  return line.substr(start);
}

wxString ParseStringValue(const wxString& line) {
  const Utf8 utf8(line);
  const std::string_view value = ParseStringValue(utf8.view());
  return wxString::FromUTF8(value.data(), value.size());
}

bool ParseNumberValue(std::string_view line, double& value) {
  return ParsePart(ValueText(line), 0, value);
}

bool ParseNumberValue(const wxString& line, double& value) {
  return ParseNumberValue(Utf8(line).view(), value);
}

unsigned ParseTripleValue(std::string_view line, double& first, double& second, double& third) {
  const std::string_view text = ValueText(line);
  // Each part is read from its start; a number never runs past a comma, so the
  // parts need not be cut out.
  const size_t comma1 = text.find(',');
  const size_t start2 = comma1 == std::string_view::npos ? 0 : comma1 + 1;
  const size_t comma2 = comma1 == std::string_view::npos ? std::string_view::npos : text.find(',', start2);
  const size_t start3 = comma2 == std::string_view::npos ? start2 : comma2 + 1;
  unsigned found = 0;
  if (ParsePart(text, 0, first)) found |= kFirstPart;
  if (ParsePart(text, start2, second)) found |= kSecondPart;
  if (ParsePart(text, start3, third)) found |= kThirdPart;
  return found;
}

unsigned ParseTripleValue(const wxString& line, double& first, double& second, double& third) {
  return ParseTripleValue(Utf8(line).view(), first, second, third);
}

unsigned ParsePairValue(std::string_view line, double& first, double& second) {
  const std::string_view text = ValueText(line);
  unsigned found = 0;
  // A number holds no comma, so the comma is searched for only after the first one.
  size_t used = 0;
  if (ParseLeadingNumber(text, first, &used)) found |= kFirstPart;
  const size_t comma = text.find(',', used);
  const size_t start2 = comma == std::string_view::npos ? 0 : comma + 1;
  if (ParsePart(text, start2, second)) found |= kSecondPart;
  return found;
}

unsigned ParsePairValue(const wxString& line, double& first, double& second) {
  return ParsePairValue(Utf8(line).view(), first, second);
}

#include "model/SetFileValues.h"

#include <string>

#include "model/Number.h"

namespace {

// The value text of a key line, everything after the first "=", for the number
// reader. Numbers are ASCII, so any other character may stand in for the rest.
// The buffer is reused: a large set has a million number lines.
const std::string& ValueText(const wxString& line) {
  static thread_local std::string value;
  value.clear();
  const size_t eq = line.find('=');
  for (auto it = eq == wxString::npos ? line.begin() : line.begin() + eq + 1; it != line.end(); ++it) {
    const wxUniChar c = *it;
    value.push_back(c.IsAscii() && c != 0 ? static_cast<char>(c.GetValue()) : '\x7f');
  }
  return value;
}

bool ParsePart(const std::string& text, size_t from, double& value) {
  return ParseLeadingNumber(text.c_str() + from, value);
}

}  // namespace

wxString ParseStringValue(const wxString& line) {
  if (line.empty()) return wxString();
  const size_t quote = line.find('"');
  if (quote != wxString::npos && quote != 0) {
    const size_t close = line.find('"', quote + 1);
    if (close == wxString::npos) return line.Mid(quote + 1);
    return line.Mid(quote + 1, close - quote - 1);
  }
  const size_t eq = line.find('=');
  size_t start = eq == wxString::npos ? 0 : eq + 1;
  while (start < line.length() && line[start] == ' ') ++start;
  return line.Mid(start);
}

bool ParseNumberValue(const wxString& line, double& value) {
  const std::string& text = ValueText(line);
  return ParsePart(text, 0, value);
}

unsigned ParseTripleValue(const wxString& line, double& first, double& second, double& third) {
  const std::string& text = ValueText(line);
  // Each part is read from its start; a number never runs past a comma, so the
  // parts need not be cut out.
  const size_t comma1 = text.find(',');
  const size_t start2 = comma1 == std::string::npos ? 0 : comma1 + 1;
  const size_t comma2 = comma1 == std::string::npos ? std::string::npos : text.find(',', start2);
  const size_t start3 = comma2 == std::string::npos ? start2 : comma2 + 1;
  unsigned found = 0;
  if (ParsePart(text, 0, first)) found |= kFirstPart;
  if (ParsePart(text, start2, second)) found |= kSecondPart;
  if (ParsePart(text, start3, third)) found |= kThirdPart;
  return found;
}

unsigned ParsePairValue(const wxString& line, double& first, double& second) {
  const std::string& text = ValueText(line);
  const size_t comma = text.find(',');
  const size_t start2 = comma == std::string::npos ? 0 : comma + 1;
  unsigned found = 0;
  if (ParsePart(text, 0, first)) found |= kFirstPart;
  if (ParsePart(text, start2, second)) found |= kSecondPart;
  return found;
}


#pragma once
// The search report's text read as a designer reads it: its lines, its sections, a line with the lines
// that go on it (indented two spaces), and the lines too long for the dialog.

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace quorvil::testing {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `line` goes on the line before it: indented two spaces.
inline bool GoesOn(const std::string& line) { return line.rfind("  ", 0) == 0; }

// The lines of `text` after the one that begins with `heading`, up to the next empty line; a line run
// on is one again.
inline std::vector<std::string> Section(const std::string& text, const std::string& heading) {
  std::vector<std::string> section;
  bool in = false;
  for (const std::string& line : Lines(text)) {
    if (in && line.empty()) break;
    if (in && GoesOn(line) && !section.empty()) {
      section.back() += line.substr(1);
    } else if (in) {
      section.push_back(line);
    }
    if (line.rfind(heading, 0) == 0) in = true;
  }
  return section;
}

// The line of `text` that begins with `start`, with the lines that go on it, as the text has them;
// empty if there is none.
inline std::string Block(const std::string& text, const std::string& start) {
  std::string block;
  for (const std::string& line : Lines(text)) {
    if (!block.empty() && !GoesOn(line)) break;
    if (!block.empty()) block += "\n" + line;
    if (block.empty() && line.rfind(start, 0) == 0) block = line;
  }
  return block;
}

// `lines` as one line again: each line that goes on the one before, after a space.
inline std::string OnOneLine(std::string lines) {
  for (std::size_t at; (at = lines.find("\n  ")) != std::string::npos;) lines.replace(at, 3, " ");
  return lines;
}

// The characters of UTF-8 `line`.
inline std::size_t Characters(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(
      line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Every line of `text` longer than 100 characters.
inline std::vector<std::string> LongLines(const std::string& text) {
  std::vector<std::string> long_lines;
  for (const std::string& line : Lines(text)) {
    if (Characters(line) > 100) long_lines.push_back(line);
  }
  return long_lines;
}

}  // namespace quorvil::testing

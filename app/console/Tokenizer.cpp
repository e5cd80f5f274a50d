/*
 * Splits a line in one pass, taking a quoted or a bare token at each non-blank character and
 * keeping its offsets in the line.
 */
#include "app/console/Tokenizer.h"

namespace ish::console {

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& err) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (Blank(line[i])) {
      ++i;
      continue;
    }
    Token t;
    t.begin = i;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Before any other character a backslash stands for itself, so "C:\dir" keeps it. The size
        // test stops a trailing backslash from reading past the end.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        t.text += c;
      }
      if (!closed) {
        err = "unterminated quote starting at column " + std::to_string(t.begin + 1);
        return false;
      }
    } else {
      while (i < line.size() && !Blank(line[i])) t.text += line[i++];
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return true;
}

}  // namespace ish::console

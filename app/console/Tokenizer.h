#pragma once
// Splits a console line into tokens: blanks separate them; a token holding blanks is written
// in double quotes, inside which \" and \\ stand for " and \.
#include <string>
#include <vector>

namespace ish::console {

struct Token {
  std::string text;   ///< unquoted
  bool quoted = false;
  size_t begin = 0;   ///< offsets of the raw token in the line, quotes included
  size_t end = 0;
};

// False with `err` set when a quote is left open.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& err);

}  // namespace ish::console

// PortableDocument puts a PDF file together from numbered objects: it hands
// out object numbers, takes each object's body (a dictionary, an array, a
// stream) in any order, and writes the file: the header, the objects in
// number order, the cross-reference table of their byte offsets and the
// trailer. What the objects say is the caller's; this unit knows only the
// file's frame and the way PDF writes numbers and strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vortell {

class PortableDocument {
 public:
  // A new object number; its body follows by set().
  int reserve();
  // REQUIRES: number came from reserve() and has no body yet.
  void set(int number, std::string body);
  // A new object with its body; returns its number.
  int add(std::string body);

  // The file, with the object root as the document's catalogue. Throws
  // std::runtime_error when an object has no body or the file is too large
  // for the cross-reference table.
  std::string finish(int root, int info = 0) const;

 private:
  std::vector<std::string> bodies_;  // object number n at n - 1
  std::vector<bool> given_;
};

// A stream object's body: the dictionary's entries (without "<<", ">>" and
// the length, which this adds) and the data.
std::string pdfStream(std::string_view entries, std::string_view data);

// Appends value as a PDF number: plain decimal, rounded to places decimals,
// without trailing zeros. Returns false, appending nothing, when value is not
// finite or too large for a PDF reader (beyond a billion).
bool appendPdfNumber(std::string& out, double value, int places = 3);

// Appends text as a PDF literal string, "(" and ")" around it, with "(",
// ")" and "\" escaped.
void appendPdfString(std::string& out, std::string_view text);

}  // namespace vortell

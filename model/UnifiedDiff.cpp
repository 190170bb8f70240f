/*
 * Builds a unified diff of two texts. SplitLines cuts each text into lines that record whether a
 * line end followed, and Make collects the changed line ranges. It then joins changes whose
 * three-line contexts meet into hunks and writes each hunk under a Range header. A missing final
 * line end counts in the comparison and is shown with diff's marker line.
 */
#include "model/UnifiedDiff.h"

#include <algorithm>

namespace {

constexpr std::size_t kContext = 3;

// "start,count" of a hunk side; a count of 1 is left out, as diff does.
std::string Range(std::size_t first, std::size_t count) {
  std::string s = std::to_string(count == 0 ? first : first + 1);
  if (count != 1) s += "," + std::to_string(count);
  return s;
}

}  // namespace

std::vector<UnifiedDiff::Line> UnifiedDiff::SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      lines.push_back({text.substr(i), false});
      break;
    }
    lines.push_back({text.substr(i, end - i), true});
    // CR LF counts as one line end, and a lone CR or LF as one each. Text that ends in a line end
    // yields no empty last line, and empty text yields no lines.
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string UnifiedDiff::Make(const std::string& oldLabel, const std::string& newLabel, std::string_view before,
                              std::string_view after) {
  const std::vector<Line> a = SplitLines(before), b = SplitLines(after);
  auto same = [](const Line& x, const Line& y) { return x.text == y.text && x.ended == y.ended; };

  // Changes as [first, end) line ranges of a and b, in order.
  struct Change {
    std::size_t aFirst, aEnd, bFirst, bEnd;
  };
  std::vector<Change> changes;
  if (a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (same(a[i], b[i])) continue;
      if (!changes.empty() && changes.back().aEnd == i) {
        changes.back().aEnd = changes.back().bEnd = i + 1;
      } else {
        changes.push_back({i, i + 1, i, i + 1});
      }
    }
  } else {
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same(a[head], b[head])) ++head;
    std::size_t tail = 0;
    // The tail stops where the head ended, so the common start and end never overlap. Both sides
    // keep the same head and tail, which is why the hunk's context below can use a's counts for b
    // too.
    while (tail < a.size() - head && tail < b.size() - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
      ++tail;
    changes.push_back({head, a.size() - tail, head, b.size() - tail});
  }
  if (changes.empty()) return {};

  std::string out = "--- " + oldLabel + "\n+++ " + newLabel + "\n";
  auto emit = [&out](char sign, const Line& line) {
    out += sign;
    out += line.text;
    out += '\n';
    if (!line.ended) out += "\\ No newline at end of file\n";
  };
  // Changes whose contexts touch share a hunk.
  for (std::size_t c = 0; c < changes.size();) {
    std::size_t last = c;
    while (last + 1 < changes.size() && changes[last + 1].aFirst - changes[last].aEnd <= 2 * kContext) ++last;
    const std::size_t lead = std::min(kContext, changes[c].aFirst);
    const std::size_t trail = std::min(kContext, a.size() - changes[last].aEnd);
    const std::size_t aFirst = changes[c].aFirst - lead, bFirst = changes[c].bFirst - lead;
    const std::size_t aEnd = changes[last].aEnd + trail, bEnd = changes[last].bEnd + trail;
    out += "@@ -" + Range(aFirst, aEnd - aFirst) + " +" + Range(bFirst, bEnd - bFirst) + " @@\n";
    std::size_t i = aFirst;
    for (std::size_t k = c; k <= last; ++k) {
      for (; i < changes[k].aFirst; ++i) emit(' ', a[i]);
      for (std::size_t j = changes[k].aFirst; j < changes[k].aEnd; ++j) emit('-', a[j]);
      for (std::size_t j = changes[k].bFirst; j < changes[k].bEnd; ++j) emit('+', b[j]);
      i = changes[k].aEnd;
    }
    for (; i < aEnd; ++i) emit(' ', a[i]);
    c = last + 1;
  }
  return out;
}

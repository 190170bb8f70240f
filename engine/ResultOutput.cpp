#include "engine/ResultOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "engine/ResultCode.h"
#include "platform/LeadByte.h"

namespace {

// Copies at most limit bytes, never half a character, and terminates.
void CopyCut(char* out, const unsigned char* from, std::uint32_t n, std::uint32_t limit) {
  n = static_cast<std::uint32_t>(platform::CountedCutLength(from, n, limit));
  std::memcpy(out, from, n);
  out[n] = '\0';
}

std::uint32_t FunctionLineCount(const FunctionRecord& f) {
  std::uint32_t n = f.endLine - f.startLine + 1;
  return n == 0 ? 1 : n;
}

// Writes the text with every double quote doubled.
void WriteQuoted(std::FILE* out, const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p == '"') std::fputc('"', out);
    std::fputc(*p, out);
  }
}

}  // namespace

std::uint32_t WindowIndexForOutputWord(std::uint32_t outputWord) {
  static constexpr std::uint32_t kIndex[5] = {2, 1, 3, 0, 4};
  return outputWord < 5 ? kIndex[outputWord] : 2;
}

WordWindow BuildWordWindow(ScanState& state, std::uint32_t matchStart, std::uint32_t matchEnd) {
  WordWindow window{};
  WordWindowEntry* e = window.entries;
  const std::uint32_t lineStart = state.LineStart();
  const std::uint32_t lineEnd = state.lineEnd;
  LineWords& words = state.lineWords;
  words.Index(state.text, lineStart, lineEnd, state.wordDelimiters);
  const std::int64_t count = words.Count();
  auto word = [&words, count](std::int64_t i) -> WordWindowEntry {
    if (i < 0 || i >= count) return {false, 0, 0};
    const auto k = static_cast<std::uint32_t>(i);
    return {true, words.Start(k), words.End(k)};
  };
  if (matchStart < lineStart || matchStart >= lineEnd) {  // no found word: the line's last two
    e[3] = word(count - 1);
    e[4] = word(count - 2);
    return window;
  }
  // The found word holds the match start; a match that starts on a delimiter
  // takes that delimiter as its word.
  const std::int64_t k = words.WordAtOrBefore(matchStart);
  std::uint32_t start = matchStart, end = matchStart;
  std::int64_t before = k;
  if (k >= 0 && matchStart <= words.End(static_cast<std::uint32_t>(k))) {
    start = words.Start(static_cast<std::uint32_t>(k));
    end = words.End(static_cast<std::uint32_t>(k));
    before = k - 1;
  }
  // It extends over the following delimiters and words up to the match end.
  if (end < matchEnd && end + 1 < lineEnd) {
    const std::uint32_t target = matchEnd < lineEnd ? matchEnd : lineEnd - 1;
    const std::int64_t j = words.WordAtOrBefore(target);
    end = (j >= 0 && target <= words.End(static_cast<std::uint32_t>(j))) ? words.End(static_cast<std::uint32_t>(j))
                                                                          : target;
  }
  const std::int64_t after = words.WordAtOrBefore(end) + 1;
  e[0] = word(after + 1);
  e[1] = word(after);
  e[2] = {true, start, end};
  e[3] = word(before);
  e[4] = word(before - 1);
  return window;
}

int RecordHit(ScanState& state, ConditionItem& item, std::uint32_t index) {
  // The word window indexes the whole line: a bare hit, wanted one at a time
  // along a long line, must not pay for that on every call.
  WordWindow window{};
  if (!state.bareHits) {
    try {
      window = BuildWordWindow(state, item.matchStart, item.matchEnd);
    } catch (const std::bad_alloc&) {
      return kZorbNoMemory;
    }
  }
  HitRecord* hit = state.hits.Append();
  if (!hit) return kZorbNoMemory;
  hit->line = state.lineNumber;
  const std::uint32_t lineStart = state.LineStart();
  const std::uint32_t lineLength = state.lineEnd > lineStart ? state.lineEnd - lineStart : 0;
  CopyCut(hit->lineText, state.text + lineStart, lineLength, kWordBytes);
  const WordWindowEntry& chosen = window.entries[WindowIndexForOutputWord(item.OutputWord())];
  if (chosen.valid) {
    CopyCut(hit->word, state.text + chosen.start, chosen.end - chosen.start + 1, kWordBytes);
    hit->wordStart = chosen.start;
    hit->wordEnd = chosen.end;
  }
  const WordWindowEntry& foundWord = window.entries[2];
  hit->hitWordStart = foundWord.valid ? foundWord.start : 0;
  hit->matchStart = item.matchStart;
  hit->matchEnd = item.matchEnd;
  hit->lineStart = lineStart;
  hit->condition = index;
  item.matched = 0;
  return kZorbOk;
}

int AttributeHits(ScanState& state, std::uint32_t firstHit, std::uint32_t before) {
  const std::uint32_t count = state.functions.Count();
  if (count == 0) return kZorbOk;
  // The first function whose body holds a hit is the first whose end is at
  // or past it, if it starts at or before it: functions are recorded in the
  // order of their starts, and the running largest end before that one is
  // short of the hit. Hits come in text order, so one cursor walks both
  // lists once; a hit before the one before it looks its place up.
  std::vector<std::uint32_t> reach;  // reach[i]: the largest end of functions 0..i
  try {
    reach.resize(count);
  } catch (const std::bad_alloc&) {
    return kZorbNoMemory;
  }
  std::uint32_t largest = 0;
  bool sorted = true;
  for (std::uint32_t i = 0; i < count; ++i) {
    reach[i] = largest = std::max(largest, state.functions[i].endPosition);
    if (i > 0 && state.functions[i].startPosition < state.functions[i - 1].startPosition) sorted = false;
  }
  std::uint32_t at = 0;
  std::uint32_t previous = 0;
  for (std::uint32_t h = firstHit; h < state.hits.Count(); ++h) {
    HitRecord& hit = state.hits[h];
    const std::uint32_t position = hit.hitWordStart;
    if (position >= before) continue;
    if (position < previous) at = 0;
    previous = position;
    if (at < count && reach[at] < position)
      at = static_cast<std::uint32_t>(
          std::partition_point(reach.begin() + at, reach.end(), [&](std::uint32_t end) { return end < position; }) -
          reach.begin());
    std::uint32_t found = at;
    // Starts out of order (no parser records them so): the first that holds it.
    if (!sorted)
      for (found = 0; found < count; ++found)
        if (state.functions[found].startPosition <= position && position <= state.functions[found].endPosition) break;
    if (found == count) continue;
    const FunctionRecord& f = state.functions[found];
    if (f.startPosition > position) continue;
    std::strcpy(hit.className, f.className);
    std::strcpy(hit.function, f.name);
    hit.lineCount = FunctionLineCount(f);
    hit.stepCount = f.stepCount;
  }
  return kZorbOk;
}

std::string QuoteField(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  return out;
}

int CompleteResults(ScanState& state, const std::vector<std::string>* startLines) {
  if (state.mode[1] == '0') {
    if (int rc = AttributeHits(state)) return rc;
  } else {
    for (std::uint32_t i = 0; i < state.functions.Count(); ++i) {
      const FunctionRecord& f = state.functions[i];
      HitRecord* hit = state.hits.Append();
      if (!hit) return kZorbNoMemory;
      hit->line = f.startLine;
      std::strcpy(hit->word, f.name);
      std::strcpy(hit->className, f.className);
      std::strcpy(hit->function, f.name);
      hit->lineCount = FunctionLineCount(f);
      hit->stepCount = f.stepCount;
      std::uint32_t first = f.startLine <= 1 ? 0 : f.startLineMarker + 1;
      if (startLines) {
        const std::string& line = (*startLines)[i];
        std::memcpy(hit->lineText, line.c_str(), line.size() + 1);
      } else {
        std::uint32_t n = f.startLineEnd + 1 > first ? f.startLineEnd + 1 - first : 0;
        CopyCut(hit->lineText, state.text + first, n, kWordBytes);
      }
      hit->lineStart = first;
    }
  }
  return kZorbOk;
}

int WriteOutputFile(const char* outputPath, const HitRecord* records, std::uint32_t count) {
  // Overwritten without truncating first and cut to length afterwards: a
  // truncation to zero of a file that held data makes some file systems
  // flush it, which costs more than a whole small search.
  int fd = outputPath && *outputPath ? ::open(outputPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0666) : -1;
  if (fd < 0) return kZorbOutputFailed;
  std::FILE* out = ::fdopen(fd, "w");
  if (!out) {
    ::close(fd);
    return kZorbOutputFailed;
  }
  bool ok = true;
  for (const HitRecord* h = records; h != records + count; ++h) {
    const HitRecord& hit = *h;
    std::fprintf(out, "\"%u\",\"", hit.line);
    WriteQuoted(out, hit.word);
    std::fputs("\",\"", out);
    WriteQuoted(out, hit.className);
    std::fputs("\",\"", out);
    WriteQuoted(out, hit.function);
    std::fprintf(out, "\",\"%u\",\"%u\",\"", hit.stepCount, hit.lineCount);
    WriteQuoted(out, hit.lineText);
    if (std::fputs("\"\n", out) < 0) {
      ok = false;
      break;
    }
  }
  // A full disk must not pass for a complete result.
  if (std::fflush(out) != 0) ok = false;
  long written = std::ftell(out);
  if (written < 0 || ::ftruncate(fd, written) != 0) ok = false;
  if (std::fclose(out) != 0) ok = false;
  return ok ? kZorbOk : kZorbOutputFailed;
}

#include "engine/ResultOutput.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/ResultCode.h"

namespace {

// Copies at most limit bytes and terminates.
void CopyCut(char* out, const unsigned char* from, std::uint32_t n, std::uint32_t limit) {
  if (n > limit) n = limit;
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

WordWindow BuildWordWindow(const ScanState& state, std::uint32_t matchStart, std::uint32_t matchEnd) {
  WordWindow window{};
  WordWindowEntry* e = window.entries;
  auto put = [e](bool valid, std::uint32_t start, std::uint32_t end) {
    e[4] = e[3];
    e[3] = e[2];
    e[2] = e[1];
    e[1] = e[0];
    e[0] = {valid, start, end};
  };
  const std::uint32_t lineEnd = state.lineEnd;
  const DelimiterTable& delims = state.wordDelimiters;
  int remaining = 3;  // the found word and the two after it
  bool found = false;
  std::uint32_t b = state.LineStart();
  while (b < lineEnd && remaining > 0) {
    std::uint32_t span = static_cast<std::uint32_t>(delims.Span(state.text + b, lineEnd - b));
    std::uint32_t wordEnd;
    if (span == 0) {
      if (matchStart != b) {
        ++b;
        continue;
      }
      wordEnd = b;  // a match that starts on a delimiter takes it as a word
    } else {
      wordEnd = b + span - 1;
    }
    if (!found && b <= matchStart && matchStart <= wordEnd) {
      found = true;
      // Extend over the following delimiters and words up to the match end.
      while (wordEnd < matchEnd && wordEnd + 1 < lineEnd) {
        std::uint32_t next = wordEnd + 1;
        std::uint32_t s = static_cast<std::uint32_t>(delims.Span(state.text + next, lineEnd - next));
        wordEnd = s == 0 ? next : next + s - 1;
      }
    }
    put(true, b, wordEnd);
    if (found) --remaining;
    b = wordEnd + 1;
  }
  for (; remaining > 0; --remaining) put(false, 0, 0);
  return window;
}

int RecordHit(ScanState& state, ConditionItem& item) {
  WordWindow window = BuildWordWindow(state, item.matchStart, item.matchEnd);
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
  item.matched = 0;
  return kZorbOk;
}

void AttributeHits(ScanState& state) {
  for (HitRecord& hit : state.hits) {
    for (const FunctionRecord& f : state.functions) {
      if (f.startPosition <= hit.hitWordStart && hit.hitWordStart <= f.endPosition) {
        std::strcpy(hit.className, f.className);
        std::strcpy(hit.function, f.name);
        hit.lineCount = FunctionLineCount(f);
        hit.stepCount = f.stepCount;
        break;
      }
    }
  }
}

std::string QuoteField(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  return out;
}

int CompleteResults(ScanState& state) {
  if (state.mode[1] == '0') {
    AttributeHits(state);
  } else {
    for (const FunctionRecord& f : state.functions) {
      HitRecord* hit = state.hits.Append();
      if (!hit) return kZorbNoMemory;
      hit->line = f.startLine;
      std::strcpy(hit->word, f.name);
      std::strcpy(hit->className, f.className);
      std::strcpy(hit->function, f.name);
      hit->lineCount = FunctionLineCount(f);
      hit->stepCount = f.stepCount;
      std::uint32_t first = f.startLine <= 1 ? 0 : f.startLineMarker + 1;
      std::uint32_t n = f.startLineEnd + 1 > first ? f.startLineEnd + 1 - first : 0;
      CopyCut(hit->lineText, state.text + first, n, kWordBytes);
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

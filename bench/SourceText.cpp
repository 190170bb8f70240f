/*
 * Generates benchmark text line by line from a seeded splitmix64 generator, so the output depends
 * only on the seed and the size. GenerateSourceText asks LineWriter for whole lines until the text
 * reaches the requested size. About one line in kRareLineEvery gets a rare word that it must
 * carry. LineWriter picks a line shape from a number below 100 and builds it from fixed word
 * tables. The first name slot the line fills writes the rare word.
 */
#include "bench/SourceText.h"

#include <cstdio>

namespace bench {
namespace {

// splitmix64: tiny, and its sequence does not depend on the standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Plain modulo, so n must be nonzero.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }
  template <typename T, std::size_t N>
  std::string_view Pick(const T (&list)[N]) {
    return list[Below(static_cast<std::uint32_t>(N))];
  }

 private:
  std::uint64_t m_state;
};

constexpr std::string_view kTypes[] = {
    "int", "char", "long", "size_t", "unsigned", "const char*", "struct node*", "uint32_t",
    "double", "bool", "void*", "int64_t",
};
constexpr std::string_view kStems[] = {
    "buffer", "length", "count", "index", "result", "value", "node", "next", "prev", "head",
    "tail", "data", "size", "offset", "flags", "status", "error", "context", "handle", "state",
    "entry", "table", "key", "name", "path", "line", "column", "token", "cursor", "limit",
    "width", "height", "item", "list", "map", "queue", "block", "page", "chunk", "mode",
};
// The four empty entries make a bare stem the most common ending, 4 picks in 12.
constexpr std::string_view kSuffixes[] = {
    "", "", "", "", "_len", "_count", "Ptr", "Size", "_id", "Max", "_end", "Index",
};
constexpr std::string_view kFunctions[] = {
    "memcpy", "strlen", "malloc", "free", "printf", "read_block", "parse_header", "lookup",
    "insert_entry", "update_state", "check_bounds", "hash_key", "copy_line", "flush_queue",
};
constexpr std::string_view kOperators[] = {"<", ">", "==", "!=", "<=", ">=", "&&", "||"};
constexpr std::string_view kArith[] = {"+", "-", "*", "/", "%", "&", "|", "<<", ">>"};
constexpr std::string_view kCommentWords[] = {
    "the", "a", "of", "to", "is", "when", "not", "we", "keep", "this", "for", "before",
    "after", "each", "only", "must", "fits", "overflow", "aligned", "cached", "locked",
    "first", "last", "empty", "full", "once", "again", "here", "caller", "owns",
};
constexpr std::string_view kMacros[] = {
    "MAX_LINE", "BLOCK_SIZE", "FLAG_DIRTY", "HASH_SEED", "PAGE_SHIFT", "ERR_NOMEM", "NODE_RED",
};
// Forms a rare word takes: as it is, inside a longer name, or as a macro.
enum RareForm { kRareBare, kRareLonger, kRareUpper };

class LineWriter {
 public:
  LineWriter(std::string& out, Random& random) : m_out(out), m_random(random) {}

  // One line; `rare` is the rare word it must carry, or empty.
  void Write(std::string_view rare) {
    m_rare = rare;
    const std::uint32_t depth = m_random.Below(5);
    // Rare words need a line with at least one name in it.
    std::uint32_t kind = m_rare.empty() ? m_random.Below(100) : m_random.Below(60);
    // Kinds 78 to 87 give a closing brace, 88 to 95 a comment, 96 to 98 a blank line and 99 a
    // #define. So a plain line carries no name 22 times in 100.
    if (kind >= 78) {
      // Closing braces, comments and blank lines carry no names.
      if (kind < 88) {
        Indent(depth);
        // One brace in four is an else.
        Put(m_random.Below(4) == 0 ? "} else {" : "}");
      } else if (kind < 96) {
        Indent(depth);
        const bool block = m_random.Below(2) != 0;
        Put(block ? "/* " : "// ");
        const std::uint32_t words = 2 + m_random.Below(6);
        for (std::uint32_t i = 0; i < words; ++i) {
          if (i) Put(" ");
          Put(m_random.Pick(kCommentWords));
        }
        if (block) Put(" */");
      } else if (kind < 99) {
        // blank line
      } else {
        // #define lines take no indent.
        Put("#define ");
        Put(m_random.Pick(kMacros));
        Put(" ");
        Number();
      }
      Put("\n");
      return;
    }
    Indent(depth);
    // Kinds 0 to 21 declare, 22 to 33 open an if, 34 to 43 return, 44 to 57 call a function, 58 to
    // 63 open a for loop, 64 to 71 assign a member, and 72 to 77 write a case.
    if (kind < 22) {
      Put(m_random.Pick(kTypes));
      Put(" ");
      Name();
      Put(" = ");
      Expression();
      Put(";");
    } else if (kind < 34) {
      Put("if (");
      Name();
      Put(" ");
      Put(m_random.Pick(kOperators));
      Put(" ");
      Operand();
      Put(") {");
    } else if (kind < 44) {
      Put("return ");
      Expression();
      Put(";");
    } else if (kind < 58) {
      Put(m_random.Pick(kFunctions));
      Put("(");
      Name();
      Put(", ");
      Operand();
      Put(");");
    } else if (kind < 64) {
      Put("for (");
      std::string_view loop = m_random.Below(2) ? "i" : "j";
      Put(loop);
      Put(" = 0; ");
      Put(loop);
      Put(" < ");
      Name();
      Put("; ++");
      Put(loop);
      Put(") {");
    } else if (kind < 72) {
      Name();
      Put("->");
      Name();
      Put(" = ");
      Name();
      Put("[");
      Number();
      Put("];");
    } else {
      Put("case ");
      Put(m_random.Pick(kMacros));
      Put(": ");
      Name();
      Put(" |= ");
      Operand();
      Put("; break;");
    }
    if (!m_rare.empty()) {  // the line had no name slot left: add a trailing note
      Put(" // ");
      Name();
    }
    Put("\n");
  }

 private:
  void Put(std::string_view s) { m_out.append(s); }
  void Indent(std::uint32_t depth) {
    // One indent in eight uses tabs, one per level; the rest use four spaces per level. Depth 3
    // gives three tabs or twelve spaces.
    if (m_random.Below(8) == 0) {
      m_out.append(depth, '\t');
    } else {
      m_out.append(depth * 4, ' ');
    }
  }
  // Two numbers in three are below 64, the rest below 100000.
  void Number() { Put(std::to_string(m_random.Below(m_random.Below(3) ? 64 : 100000))); }
  void Name() {
    if (!m_rare.empty()) {
      // Seven rare words in ten stand bare. Half of the rest get a _max or Limit suffix, and the
      // other half are written in capitals.
      const std::uint32_t form = m_random.Below(10) < 7 ? kRareBare
                                 : m_random.Below(2)    ? kRareLonger
                                                        : kRareUpper;
      if (form == kRareUpper) {
        // Lower-case ASCII becomes upper case by subtracting 32; other bytes pass through
        // unchanged.
        for (char c : m_rare) m_out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
      } else {
        Put(m_rare);
        if (form == kRareLonger) Put(m_random.Below(2) ? "_max" : "Limit");
      }
      // Cleared so the word appears once per line and later names on the line are ordinary.
      m_rare = {};
      return;
    }
    // Shape 0 puts p before the stem, shape 1 joins two stems with an underscore, and shape 2
    // joins them camel-case. Shapes 3 to 5 keep one stem, and every shape then takes a suffix. For
    // example, shape 2 with node, next and Size gives nodeNextSize.
    const std::uint32_t shape = m_random.Below(6);
    if (shape == 0) Put("p");
    Put(m_random.Pick(kStems));
    if (shape == 1) {
      Put("_");
      Put(m_random.Pick(kStems));
    } else if (shape == 2) {
      std::string_view second = m_random.Pick(kStems);
      m_out.push_back(static_cast<char>(second[0] - 32));
      Put(second.substr(1));
    }
    Put(m_random.Pick(kSuffixes));
  }
  void Operand() {
    // While a rare word is pending, the operand is always a name, so the word is placed in the
    // first slot.
    if (m_rare.empty() && m_random.Below(3) == 0) {
      Number();
    } else {
      Name();
    }
  }
  void Expression() {
    Operand();
    // One to four operands in all, joined by arithmetic operators.
    for (std::uint32_t terms = m_random.Below(4); terms > 0; --terms) {
      Put(" ");
      Put(m_random.Pick(kArith));
      Put(" ");
      Operand();
    }
  }

  std::string& m_out;
  Random& m_random;
  std::string_view m_rare;
};

}  // namespace

std::string GenerateSourceText(std::size_t bytes, std::uint64_t seed) {
  std::string out;
  // Room for the final line, which can end past the requested size.
  out.reserve(bytes + 256);
  Random random(seed);
  LineWriter writer(out, random);
  while (out.size() < bytes) {
    std::string_view rare;
    // When a line is chosen, its rare word is drawn evenly from all kRareWordCount entries.
    if (random.Below(kRareLineEvery) == 0)
      rare = kRareWords[random.Below(static_cast<std::uint32_t>(kRareWordCount))];
    writer.Write(rare);
  }
  return out;
}

bool WriteSourceFile(const std::string& path, std::size_t bytes) {
  // Uses the default seed, so files of the same size hold the same bytes.
  const std::string text = GenerateSourceText(bytes);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed even after a short write, and both the write and the close must succeed.
  return std::fclose(f) == 0 && written;
}

}  // namespace bench

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/CFuncCallMap.h"
#include "model/CFuncMap.h"
#include "model/CMapStringToOb.h"

namespace {

using Strings = std::vector<std::string>;

Strings Keys(const CMapStringToOb& map) {
  Strings out;
  for (const auto& entry : map) out.push_back(entry.key);
  return out;
}

std::unique_ptr<CSearchResult> Result(std::string cls, std::string function, std::string name,
                                      std::string line = "1") {
  auto r = std::make_unique<CSearchResult>();
  r->m_strClass = std::move(cls);
  r->m_strFunction = std::move(function);
  r->m_strName = std::move(name);
  r->m_strLine = std::move(line);
  return r;
}

Strings FuncEntries(const CFuncMap& map) {
  Strings out;
  map.ForEach([&](const std::string& cls, const std::string& name, const CSearchResult* r) {
    out.push_back(cls + ":" + name + "@" + r->m_strLine);
  });
  return out;
}

Strings CallEntries(const CFuncCallMap& map) {
  Strings out;
  map.ForEach([&](const std::string& cls, const std::string& caller, const std::string& callee,
                  const CSearchResult* r) { out.push_back(cls + ":" + caller + ">" + callee + "@" + r->m_strLine); });
  return out;
}

}  // namespace

// Buckets by h = h * 33 + c over signed bytes, modulo 2^32, then mod 17:
//   ""  0 -> 0       "g"  103 -> 1     "x"  120 -> 1    "ab" 97*33+98 = 3299 -> 1
//   "b" 98 -> 13     "Q"  81 -> 13     "ba" 98*33+97 = 3331 -> 16
//   "\x95\x5C": -107*33 + 92 = -3439, i.e. 2^32 - 3439; 2^32 = 1 (mod 17), so
//   1 - 3439 = -3438 -> 13. Taken unsigned, 149*33 + 92 = 5009 -> 11 instead.
TEST(MapStringToObTest, IteratesBucketsAscendingAndNewestFirstWithinABucket) {
  EXPECT_EQ(CMapStringToOb::HashKey("\x95\x5C"), 4294963857u);
  EXPECT_EQ(CMapStringToOb::BucketOf("\x95\x5C"), 13u);

  CMapStringToOb map;
  for (const char* key : {"b", "\x95\x5C", "g", "ab", "", "x", "ba", "Q"})
    map.SetAt(key, std::make_unique<CSearchResult>());
  EXPECT_EQ(Keys(map), (Strings{"", "x", "ab", "g", "Q", "\x95\x5C", "b", "ba"}));
  EXPECT_EQ(map.GetCount(), 8u);

  // A removed key leaves the others in place; entered again it is the newest.
  EXPECT_TRUE(map.RemoveKey("ab"));
  EXPECT_FALSE(map.RemoveKey("ab"));
  EXPECT_EQ(Keys(map), (Strings{"", "x", "g", "Q", "\x95\x5C", "b", "ba"}));
  map.SetAt("ab", std::make_unique<CSearchResult>());
  EXPECT_EQ(Keys(map), (Strings{"", "ab", "x", "g", "Q", "\x95\x5C", "b", "ba"}));

  // A new value for a present key keeps the key's place.
  CObject* replaced = map.SetAt("g", std::make_unique<CSearchResult>());
  EXPECT_EQ(map.Lookup("g"), replaced);
  EXPECT_EQ(Keys(map), (Strings{"", "ab", "x", "g", "Q", "\x95\x5C", "b", "ba"}));

  // Keys are bytes: case and a second byte 0x5C matter.
  EXPECT_EQ(map.Lookup("G"), nullptr);
  EXPECT_EQ(map.Lookup("\x95"), nullptr);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.begin(), map.end());
}

TEST(FuncMapTest, FilesRowsByClassAndNameOnce) {
  CFuncMap map;
  EXPECT_TRUE(map.Add(Result("A", "f", "f", "10")));
  EXPECT_TRUE(map.Add(Result("A", "g", "g", "20")));
  EXPECT_TRUE(map.Add(Result("", "main", "main", "1")));
  EXPECT_FALSE(map.Add(Result("A", "f", "f", "99")));  // the first row stays
  EXPECT_TRUE(map.Add(Result("B", "f", "f", "30")));

  EXPECT_EQ(map.Lookup("A", "f")->m_strLine, "10");
  EXPECT_EQ(map.Lookup("B", "g"), nullptr);
  EXPECT_TRUE(map.Contains("", "main"));
  EXPECT_FALSE(map.Contains("A", "main"));
  EXPECT_TRUE(map.ContainsModule(""));
  EXPECT_TRUE(map.ContainsModule("B"));
  EXPECT_FALSE(map.ContainsModule("f"));
  // "" bucket 0, "main" 10, "A" 14, "B" 15; "f" 0 before "g" 1.
  EXPECT_EQ(FuncEntries(map), (Strings{":main@1", "A:f@10", "A:g@20", "B:f@30"}));

  map.DeleteAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Contains("A", "f"));
}

TEST(FuncMapTest, ShareTopLevelMovesEveryClassInTheOtherMapsOrder) {
  CFuncMap source;
  // "b", "Q" and "s" share bucket 13; in source "s" is the newest.
  for (const char* cls : {"b", "Q", "s"}) source.Add(Result(cls, "f", "f"));
  CSearchResult* kept = source.Lookup("Q", "f");
  CFuncMap target;
  target.Add(Result("s", "old", "old"));
  target.ShareTopLevel(source);

  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(target.Lookup("Q", "f"), kept);  // the same row, now owned here
  // "s" was present: it keeps its place and takes source's functions. "Q"
  // and then "b" were entered after it, so "b" is now the newest.
  EXPECT_FALSE(target.Contains("s", "old"));
  EXPECT_EQ(Keys(target.Modules()), (Strings{"b", "Q", "s"}));
}

TEST(FuncCallMapTest, AddLookupRemoveAndCount) {
  CFuncCallMap map;
  EXPECT_TRUE(map.Add(Result("A", "f", "g", "2")));
  EXPECT_FALSE(map.Add(Result("A", "f", "g", "5")));  // the first call stays
  EXPECT_TRUE(map.Add(Result("A", "f", "k", "3")));
  EXPECT_TRUE(map.Add(Result("A", "", "f", "1")));
  EXPECT_TRUE(map.Add(Result("B", "k", "g", "7")));
  EXPECT_EQ(map.GetCount(), 4u);
  EXPECT_EQ(map.Lookup("A", "f", "g")->m_strLine, "2");
  EXPECT_EQ(map.Lookup("A", "g", "f"), nullptr);
  // "" and "f" share bucket 0: the top entry came last and comes first.
  EXPECT_EQ(CallEntries(map), (Strings{"A:>f@1", "A:f>g@2", "A:f>k@3", "B:k>g@7"}));

  // Any caller of the class counts, the top-function caller too; other classes do not.
  EXPECT_TRUE(map.IsCalled("A", "g"));
  EXPECT_TRUE(map.IsCalled("A", "f"));
  EXPECT_FALSE(map.IsCalled("A", "k2"));
  EXPECT_FALSE(map.IsCalled("C", "g"));
  EXPECT_TRUE(map.IsCalled("B", "g"));

  EXPECT_TRUE(map.Remove("A", "f", "g"));
  EXPECT_FALSE(map.Remove("A", "f", "g"));
  EXPECT_TRUE(map.Remove("A", "f", "k"));
  EXPECT_EQ(map.GetCount(), 2u);
  const CMapStringToOb* callers = map.CallerMap("A");
  ASSERT_NE(callers, nullptr);
  const CMapStringToOb* callees = CFuncCallMap::CalleeMap(*callers, "f");
  ASSERT_NE(callees, nullptr);  // an emptied map stays
  EXPECT_TRUE(callees->IsEmpty());
  EXPECT_FALSE(map.IsCalled("A", "g"));

  EXPECT_TRUE(map.RemoveModule("A"));
  EXPECT_FALSE(map.RemoveModule("A"));
  EXPECT_EQ(map.CallerMap("A"), nullptr);
  EXPECT_EQ(map.GetCount(), 1u);
  EXPECT_EQ(CallEntries(map), (Strings{"B:k>g@7"}));
  map.DeleteAll();
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_TRUE(map.Modules().IsEmpty());
}

/*
 * These tests cover the serialization archive: string length and count prefixes, an object stream
 * in which class records and objects draw indices from one shared counter, back references, and
 * the typed errors a reader raises. Two small CObject classes with schemas 1 and 3 serve as
 * payloads. Hand-built byte strings pin the exact wire format. A class record is the FFFF tag, the
 * schema word, the name length word and the name. Readers call ReadObject, and the isNew flag
 * tells the caller whether it owns the returned pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/CArchive.h"
#include "framework/StringTable.h"

namespace {

// CItem writes its string and then a 32-bit integer: a length byte, the text, and four
// little-endian bytes, which ItemData rebuilds.
class CItem : public CObject {
  DECLARE_SERIAL(CItem)
 public:
  std::string m_text;
  std::int32_t m_n = 0;
  void Assign(const CItem& o) { m_text = o.m_text, m_n = o.m_n; }
  void Serialize(CArchive& ar) override {
    ar.Exchange(m_text);
    ar.Exchange(m_n);
  }
};

class COther : public CObject {
  DECLARE_SERIAL(COther)
 public:
  std::int32_t m_n = 0;
  void Serialize(CArchive& ar) override { ar.Exchange(m_n); }
};

}  // namespace

// Schemas 1 and 3 appear as the second word of kItemClass and kOtherClass, and a record whose
// schema differs is rejected as badSchema.
IMPLEMENT_SERIAL(CItem, CObject, 1)
IMPLEMENT_SERIAL(COther, CObject, 3)

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }
// ItemData only fits text under 255 bytes, which keeps the one-byte length prefix, and n is held
// in the low byte of the integer.
Bytes ItemData(std::string_view text, unsigned char n) {
  return Cat({{static_cast<unsigned char>(text.size())}, Text(text), {n, 0, 0, 0}});
}
const Bytes kItemClass = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("CItem")});
const Bytes kOtherClass = Cat({{0xFF, 0xFF, 0x03, 0x00, 0x06, 0x00}, Text("COther")});

CItem MakeItem(std::string text, int n) {
  CItem item;
  item.m_text = std::move(text);
  item.m_n = n;
  return item;
}

// CauseOf returns the cause of the CArchiveException that read throws; if read returns normally,
// it records a test failure and returns generic so the caller's comparison still runs.
CArchiveException::Cause CauseOf(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  try {
    CArchive ar(bytes.data(), bytes.size());
    read(ar);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  ADD_FAILURE() << "no exception";
  return CArchiveException::generic;
}

// The loop ends only when the archive throws, so ReadItems is used only through CauseOf; an object
// is freed only when isNew is set, because a back reference returns a pointer that is already
// owned.
void ReadItems(CArchive& ar) {
  for (;;) {
    bool isNew;
    std::unique_ptr<CObject> owned;
    CObject* obj = ar.ReadObject(CItem::GetThisClass(), &isNew);
    if (isNew) owned.reset(obj);
  }
}

}  // namespace

// Lengths under 255 take one byte; lengths from 255 to 65533 take 0xFF and a 16-bit length; from
// 65534 on, 0xFF 0xFFFF is followed by a 32-bit length, so 70000 (0x11170) becomes 70 11 01 00
// after the marker.
TEST(Archive, StringLengthPrefixes) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    std::string text(c.length, 'k');
    Bytes out;
    CArchive store(out);
    store.WriteString(text);
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.prefix.size()), c.prefix) << c.length;
    CArchive load(out.data(), out.size());
    EXPECT_EQ(load.ReadString(), text) << c.length;
  }
}

// Counts below 0xFFFF are a single 16-bit word, and from 0xFFFF the word FFFF is followed by a
// 32-bit count, so 70000 becomes FF FF 70 11 01 00.
TEST(Archive, CountPrefixes) {
  struct Case {
    std::size_t count;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {65534, {0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    Bytes out;
    CArchive store(out);
    store.WriteCount(c.count);
    EXPECT_EQ(out, c.bytes) << c.count;
    CArchive load(out.data(), out.size());
    EXPECT_EQ(load.ReadCount(), c.count);
  }
}

// A repeated class writes its index with bit 0x8000 set (01 80 for CItem, 04 80 for COther), an
// object already seen writes its plain index (02 00 for a1), and nullptr writes 00 00.
TEST(Archive, ClassesAndObjectsShareOneIndexCounter) {
  CItem a1 = MakeItem("a", 1), a2 = MakeItem("b", 2), a3 = MakeItem("c", 3);
  COther b1, b2;
  b1.m_n = 4;
  b2.m_n = 5;
  Bytes out;
  CArchive store(out);
  for (const CObject* obj : std::initializer_list<const CObject*>{&a1, &a2, &b1, &a3, &b2, &a1, nullptr})
    store.WriteObject(obj);

  // CItem 1, a1 2, a2 3, COther 4, b1 5, a3 6, b2 7; a1 again is a back reference.
  Bytes expected = Cat({kItemClass, ItemData("a", 1), {0x01, 0x80}, ItemData("b", 2), kOtherClass, {4, 0, 0, 0},
                        {0x01, 0x80}, ItemData("c", 3), {0x04, 0x80}, {5, 0, 0, 0}, {0x02, 0x00}, {0x00, 0x00}});
  EXPECT_EQ(out, expected);

  CArchive load(out.data(), out.size());
  std::vector<std::unique_ptr<CObject>> owned;
  std::vector<CObject*> seen;
  // Seven reads match the seven writes; five of them are new objects, while the back reference and
  // the null are not, so owned ends with 5 entries.
  for (int i = 0; i < 7; ++i) {
    bool isNew;
    CObject* obj = load.ReadObject(CObject::GetThisClass(), &isNew);
    if (isNew) owned.emplace_back(obj);
    seen.push_back(obj);
  }
  ASSERT_EQ(owned.size(), 5u);
  EXPECT_EQ(static_cast<CItem*>(seen[3])->m_text, "c");
  ASSERT_TRUE(seen[4]->IsKindOf(COther::GetThisClass()));
  EXPECT_EQ(static_cast<COther*>(seen[4])->m_n, 5);
  EXPECT_EQ(seen[5], seen[0]);  // the back reference names the first object
  EXPECT_EQ(seen[6], nullptr);
}

// Once indices pass 0x7FFF, a tag is FF 7F followed by a 32-bit value, and class tags set its top
// bit, so class 0x8000 is 00 80 00 80 and object 0x8001 is 01 80 00 00.
TEST(Archive, IndicesFrom7FFFUseTheLongTag) {
  // CItem is index 1 and its objects 2..32767, so COther becomes 0x8000.
  std::vector<CItem> items(32766);
  COther b1, b2;
  Bytes out;
  CArchive store(out);
  for (const CItem& item : items) store.WriteObject(&item);
  store.WriteObject(&b1);  // new class record 0x8000, object 0x8001
  store.WriteObject(&b2);  // class tag in the long form
  store.WriteObject(&b1);  // back reference in the long form
  Bytes expected = Cat({kOtherClass, {0, 0, 0, 0}, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}, {0, 0, 0, 0},
                        {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}});
  // Only the tail is compared; the 32766 CItem objects written before it are not rebuilt byte by
  // byte.
  EXPECT_EQ(Bytes(out.end() - static_cast<long>(expected.size()), out.end()), expected);

  CArchive load(out.data(), out.size());
  std::vector<std::unique_ptr<CObject>> owned;
  // Every CItem plus b1 and b2 must come back as new objects, and the final read must return b1's
  // existing pointer with isNew false.
  for (std::size_t i = 0; i < items.size() + 2; ++i) {
    bool isNew;
    owned.emplace_back(load.ReadObject(CObject::GetThisClass(), &isNew));
    ASSERT_TRUE(isNew) << i;
  }
  EXPECT_TRUE(owned.back()->IsKindOf(COther::GetThisClass()));
  bool isNew;
  EXPECT_EQ(load.ReadObject(COther::GetThisClass(), &isNew), owned[owned.size() - 2].get());
  EXPECT_FALSE(isNew);
}

// ReadOwnedObject hands the caller sole ownership even for a back reference, so the second read
// must be a distinct object with equal contents; both the short and the long back-reference tags
// are tried.
TEST(Archive, BackReferencesGiveTheOwnerItsOwnCopy) {
  for (const Bytes& ref : {Bytes{0x02, 0x00}, Bytes{0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00}}) {
    Bytes bytes = Cat({kItemClass, ItemData("x", 7), ref});
    CArchive ar(bytes.data(), bytes.size());
    std::unique_ptr<CItem> first = ReadOwnedObject<CItem>(ar);
    std::unique_ptr<CItem> second = ReadOwnedObject<CItem>(ar);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->m_text, "x");
    EXPECT_EQ(second->m_n, 7);
  }
}

TEST(Archive, ReadingErrorsAreTyped) {
  using C = CArchiveException;
  Bytes longName = Cat({{0xFF, 0xFF, 0x01, 0x00, 64, 0x00}, Bytes(64, 'N')});
  struct Case {
    const char* what;
    Bytes bytes;
    C::Cause cause;
  } cases[] = {
      {"no data", {}, C::endOfFile},
      {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Text("CNothing")}), C::badClass},
      {"other schema", Cat({{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}, Text("CItem"), ItemData("x", 1)}), C::badSchema},
      {"class not asked for", Cat({kOtherClass, {1, 0, 0, 0}}), C::badClass},
      {"class name too long", longName, C::badClass},
      {"class index 0", {0x00, 0x80}, C::badIndex},
      {"class index not read", {0x05, 0x80}, C::badIndex},
      {"object index not read", {0x03, 0x00}, C::badIndex},
      {"object index naming a class", Cat({kItemClass, ItemData("x", 1), {0x01, 0x00}}), C::badIndex},
      {"class index naming an object", Cat({kItemClass, ItemData("x", 1), {0x02, 0x80}}), C::badIndex},
      {"long class index not read", {0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}, C::badIndex},
  };
  for (const Case& c : cases) EXPECT_EQ(CauseOf(c.bytes, ReadItems), c.cause) << c.what;

  auto readString = [](CArchive& ar) { ar.ReadString(); };
  EXPECT_EQ(CauseOf({0x05, 'a'}, readString), C::endOfFile);
  EXPECT_EQ(CauseOf({0xFF, 0xFE, 0xFF, 0x01, 'a', 0}, readString), C::generic);  // wide-string marker

  // Every early end of a valid stream is an end-of-file error.
  Bytes valid = Cat({kItemClass, ItemData("abc", 1), {0x01, 0x80}, ItemData("d", 2)});
  // Every prefix of a valid two-object stream, from empty to one byte short, must fail with
  // endOfFile and not with any other cause.
  for (std::size_t n = 0; n < valid.size(); ++n)
    EXPECT_EQ(CauseOf(Bytes(valid.begin(), valid.begin() + static_cast<long>(n)), ReadItems), C::endOfFile) << n;
}

// MessageId maps generic to the failed-to-open text and the four format causes to the bad-format
// text, a split that the document open errors rely on.
TEST(Archive, OnlyTheGenericErrorIsNotAFormatError) {
  EXPECT_EQ(CArchiveException(CArchiveException::generic).MessageId(), unsigned(ids::FailedToOpenDoc));
  for (auto cause : {CArchiveException::endOfFile, CArchiveException::badIndex, CArchiveException::badClass,
                     CArchiveException::badSchema})
    EXPECT_EQ(CArchiveException(cause).MessageId(), unsigned(ids::ArchiveBadFormat));
}

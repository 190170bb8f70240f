/*
 * Writes and reads a little-endian binary archive of words, length-prefixed strings, counts and
 * object graphs. When a class or object is stored for the first time, it gets the next index from
 * one shared counter, and any later occurrence writes only an index tag. The reader rebuilds the
 * same table in m_loaded, one entry per class or object in the same order, with entry 0 standing
 * for null. Objects are created through their runtime class factory and filled by Serialize, which
 * serves both directions.
 */
#include "framework/CArchive.h"

namespace {

constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
// The class flag in the 32-bit form of an index tag.
constexpr std::uint32_t kBigClassTag = 0x80000000;
constexpr std::size_t kMaxClassNameLength = 63;

}  // namespace

CArchive::CArchive(std::vector<unsigned char>& out) : m_out(&out) {}

CArchive::CArchive(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {
  // Entry 0 stands for the null tag, so loaded indices start at 1.
  m_loaded.push_back({nullptr, nullptr, 0});
}

void CArchive::WriteByte(std::uint8_t v) { m_out->push_back(v); }

void CArchive::WriteWord(std::uint16_t v) {
  m_out->push_back(static_cast<unsigned char>(v));
  m_out->push_back(static_cast<unsigned char>(v >> 8));
}

void CArchive::WriteDWord(std::uint32_t v) {
  WriteWord(static_cast<std::uint16_t>(v));
  WriteWord(static_cast<std::uint16_t>(v >> 16));
}

void CArchive::WriteString(std::string_view s) {
  if (s.size() >= 0xFFFFFFFFu) throw CArchiveException(CArchiveException::generic);
  // A string of 300 bytes is written as FF 2C 01 followed by the bytes. A two-byte length of
  // 0xFFFE is never written, because the reader takes it as a wide-character string.
  if (s.size() < 0xFF) {
    WriteByte(static_cast<std::uint8_t>(s.size()));
  } else if (s.size() < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<std::uint16_t>(s.size()));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDWord(static_cast<std::uint32_t>(s.size()));
  }
  m_out->insert(m_out->end(), s.begin(), s.end());
}

void CArchive::WriteCount(std::size_t n) {
  if (n >= 0xFFFFFFFFu) throw CArchiveException(CArchiveException::generic);
  // For example, 70000 is written as FF FF 70 11 01 00.
  if (n < 0xFFFF) {
    WriteWord(static_cast<std::uint16_t>(n));
  } else {
    WriteWord(0xFFFF);
    WriteDWord(static_cast<std::uint32_t>(n));
  }
}

void CArchive::WriteIndexTag(std::uint32_t index, bool isClass) {
  // Indices below 0x7FFF fit in one word, with 0x8000 marking a class. 0x7FFF is the escape that
  // says a dword follows, with the class flag in its top bit.
  if (index < kBigObjectTag) {
    WriteWord(static_cast<std::uint16_t>(index | (isClass ? kClassTag : 0)));
  } else {
    WriteWord(kBigObjectTag);
    WriteDWord(index | (isClass ? kBigClassTag : 0));
  }
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
  auto it = m_stored.find(cls);
  if (it != m_stored.end()) {
    WriteIndexTag(it->second, true);
    return;
  }
  std::string_view name = cls->m_lpszClassName;
  WriteWord(kNewClassTag);
  WriteWord(static_cast<std::uint16_t>(cls->m_wSchema));
  WriteWord(static_cast<std::uint16_t>(name.size()));
  m_out->insert(m_out->end(), name.begin(), name.end());
  // Classes and objects draw on the same counter, matching the reader, which pushes an entry for
  // each.
  m_stored.emplace(cls, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* obj) {
  if (!obj) {
    WriteWord(kNullTag);
    return;
  }
  auto it = m_stored.find(obj);
  if (it != m_stored.end()) {
    WriteIndexTag(it->second, false);
    return;
  }
  WriteClass(obj->GetRuntimeClass());
  // The index is recorded before Serialize, so an object reached again through its own members is
  // written as an index tag instead of being stored again.
  m_stored.emplace(obj, m_nMapCount++);
  // Storing does not change the object; Serialize serves both directions.
  const_cast<CObject*>(obj)->Serialize(*this);
}

void CArchive::Need(std::size_t n) const {
  // Written as a subtraction so a large n cannot overflow m_pos + n.
  if (m_size - m_pos < n) throw CArchiveException(CArchiveException::endOfFile);
}

std::uint8_t CArchive::ReadByte() {
  Need(1);
  return m_data[m_pos++];
}

std::uint16_t CArchive::ReadWord() {
  Need(2);
  std::uint16_t v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
  m_pos += 2;
  return v;
}

std::uint32_t CArchive::ReadDWord() {
  std::uint32_t lo = ReadWord();
  std::uint32_t hi = ReadWord();
  return lo | (hi << 16);
}

std::string CArchive::ReadString() {
  std::uint32_t length = ReadByte();
  if (length == 0xFF) {
    length = ReadWord();
    // FFFE marks a wide-character string, which this program never writes.
    if (length == 0xFFFE) throw CArchiveException(CArchiveException::generic);
    if (length == 0xFFFF) {
      length = ReadDWord();
      if (length == 0xFFFFFFFFu) throw CArchiveException(CArchiveException::generic);
    }
  }
  Need(length);
  std::string s(reinterpret_cast<const char*>(m_data + m_pos), length);
  m_pos += length;
  return s;
}

std::uint32_t CArchive::ReadCount() {
  std::uint16_t n = ReadWord();
  return n != 0xFFFF ? n : ReadDWord();
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested, bool* isNew) {
  *isNew = false;
  std::uint16_t tag = ReadWord();
  const CRuntimeClass* cls = nullptr;

  if (tag == kNewClassTag) {
    unsigned schema = ReadWord();
    std::size_t length = ReadWord();
    // The name length is checked before Need, so a class record's name is capped at 63 bytes.
    if (length > kMaxClassNameLength) throw CArchiveException(CArchiveException::badClass);
    Need(length);
    std::string_view name(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length;
    cls = FindRuntimeClass(name);
    if (!cls || !cls->m_pfnCreateObject) throw CArchiveException(CArchiveException::badClass);
    if (cls->m_wSchema != schema) throw CArchiveException(CArchiveException::badSchema);
    m_loaded.push_back({cls, nullptr, 0});
  } else {
    // A one-word tag moves its 0x8000 flag up to bit 31. For example, 0x8003 becomes 0x80000003, a
    // reference to class entry 3.
    std::uint32_t objTag = tag == kBigObjectTag
                               ? ReadDWord()
                               : (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    if (objTag & kBigClassTag) {
      std::uint32_t index = objTag & ~kBigClassTag;
      // A class reference must name a class entry that holds no object. Index 0 is the null entry.
      if (index == 0 || index >= m_loaded.size() || m_loaded[index].obj)
        throw CArchiveException(CArchiveException::badIndex);
      cls = m_loaded[index].cls;
    } else {
      if (objTag == 0) return nullptr;
      if (objTag >= m_loaded.size() || !m_loaded[objTag].obj)
        throw CArchiveException(CArchiveException::badIndex);
      if (!m_loaded[objTag].obj->IsKindOf(requested))
        throw CArchiveException(CArchiveException::badClass);
      // Each back-reference adds the byte count its object took when it was first read. Once that
      // total passes the archive's size, reading stops, which bounds how often one large object
      // can be reused by reference.
      m_referenced += m_loaded[objTag].bytes;
      if (m_referenced > m_size) throw CArchiveException(CArchiveException::badIndex);
      return m_loaded[objTag].obj;
    }
  }

  // A class of another kind than the caller holds would be misread as that kind.
  if (requested && !cls->IsDerivedFrom(requested)) throw CArchiveException(CArchiveException::badClass);
  // The unique_ptr frees the new object if its Serialize throws.
  std::unique_ptr<CObject> obj(cls->m_pfnCreateObject());
  const std::size_t index = m_loaded.size();
  const std::size_t start = m_pos;
  // The entry is pushed before Serialize, so references inside the object's own data can resolve
  // to it. Its byte count is filled in afterwards.
  m_loaded.push_back({cls, obj.get(), 0});
  obj->Serialize(*this);
  m_loaded[index].bytes = m_pos - start;
  *isNew = true;
  return obj.release();
}

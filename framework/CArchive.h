#pragma once
// Binary archive in the layout of the MFC archive: little-endian integers,
// strings with 1/3/7-byte length prefixes, counts with the FFFF escape, and
// objects as tags with class records (schema, name). One index counter,
// starting at 1, numbers classes and objects in the order they are written.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/CArchiveException.h"
#include "framework/CObject.h"

class CArchive {
 public:
  // Storing: bytes are appended to out.
  explicit CArchive(std::vector<unsigned char>& out);
  // Loading from size bytes at data, which must outlive the archive.
  CArchive(const unsigned char* data, std::size_t size);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_out != nullptr; }
  bool IsLoading() const { return m_out == nullptr; }

  void WriteByte(std::uint8_t v);
  void WriteWord(std::uint16_t v);
  void WriteDWord(std::uint32_t v);
  void WriteInt32(std::int32_t v) { WriteDWord(static_cast<std::uint32_t>(v)); }
  void WriteString(std::string_view s);
  void WriteCount(std::size_t n);
  // nullptr writes the no-object tag; an object written before, a back reference.
  void WriteObject(const CObject* obj);

  // Reading throws CArchiveException on malformed or short data.
  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::uint32_t ReadDWord();
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadDWord()); }
  std::string ReadString();
  std::uint32_t ReadCount();
  // Reads one object of class `requested` (or derived). A newly created object
  // belongs to the caller (*isNew = true). A back reference returns the object
  // read earlier, still owned by whoever took it (*isNew = false). The
  // no-object tag gives nullptr. Back references, which the reader copies, may
  // together name no more bytes than the archive holds, so a small file
  // cannot unfold into gigabytes.
  CObject* ReadObject(const CRuntimeClass* requested, bool* isNew);

  // Serialize helpers for members that are read and written alike.
  void Exchange(std::string& s) { if (IsStoring()) WriteString(s); else s = ReadString(); }
  void Exchange(std::int32_t& v) { if (IsStoring()) WriteInt32(v); else v = ReadInt32(); }

 private:
  void Need(std::size_t n) const;
  void WriteClass(const CRuntimeClass* cls);
  void WriteIndexTag(std::uint32_t index, bool isClass);

  struct Loaded {
    const CRuntimeClass* cls;
    CObject* obj;       // nullptr for a class entry
    std::size_t bytes;  // the object's length in the archive
  };

  std::vector<unsigned char>* m_out = nullptr;
  const unsigned char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_pos = 0;
  std::uint32_t m_nMapCount = 1;                        // next index when storing
  std::unordered_map<const void*, std::uint32_t> m_stored;  // class or object -> index
  std::vector<Loaded> m_loaded;                         // index -> entry; [0] = no object
  std::size_t m_referenced = 0;                         // bytes of the objects named again
};

// Reads an object of class T that the caller owns. A back reference (never
// written by this program, accepted on reading) gives the caller its own copy
// so that no object ends up with two owners.
template <class T>
std::unique_ptr<T> ReadOwnedObject(CArchive& ar) {
  bool isNew = false;
  CObject* obj = ar.ReadObject(T::GetThisClass(), &isNew);
  if (!obj) return nullptr;
  if (isNew) return std::unique_ptr<T>(static_cast<T*>(obj));
  auto copy = std::make_unique<T>();
  copy->Assign(static_cast<const T&>(*obj));
  return copy;
}

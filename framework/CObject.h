/*
 * Each serializable class has one static CRuntimeClass, built on first use by GetThisClass, that
 * holds its name, schema number, factory and base class's record. DECLARE_SERIAL declares these
 * members and IMPLEMENT_SERIAL defines them. IMPLEMENT_SERIAL also defines a static
 * RuntimeClassRegistration whose constructor registers the record at start-up, so that
 * FindRuntimeClass can map a stored name back to a factory.
 */
#pragma once
// Serializable objects: a run-time class record (name, schema, factory, base)
// per class, and a registry through which an archive finds a class by name.
#include <string_view>

class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  unsigned m_wSchema;                // 0xFFFF: not serializable
  CObject* (*m_pfnCreateObject)();   // nullptr: not creatable
  const CRuntimeClass* m_pBaseClass;

  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const { return GetThisClass(); }
  virtual void Serialize(CArchive& ar);
  // Uses the dynamic class from GetRuntimeClass, so the test sees the most derived class and walks
  // up its base chain.
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

 protected:
  // Protected construction and copying let only subclasses create or copy a CObject.
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Registered classes can be read from an archive.
void RegisterRuntimeClass(const CRuntimeClass* cls);
const CRuntimeClass* FindRuntimeClass(std::string_view name);

struct RuntimeClassRegistration {
  explicit RuntimeClassRegistration(const CRuntimeClass* cls) { RegisterRuntimeClass(cls); }
};

#define DECLARE_SERIAL(class_name)                                 \
 public:                                                           \
  static const CRuntimeClass* GetThisClass();                      \
  const CRuntimeClass* GetRuntimeClass() const override;           \
  static CObject* CreateObject();

// The stored name is the class token turned into a string, exactly as written in the macro call.
// CreateObject needs a default constructor for the class.
#define IMPLEMENT_SERIAL(class_name, base_name, schema)                                      \
  CObject* class_name::CreateObject() { return new class_name; }                             \
  const CRuntimeClass* class_name::GetThisClass() {                                          \
    static const CRuntimeClass cls{#class_name, schema, &class_name::CreateObject,           \
                                   base_name::GetThisClass()};                               \
    return &cls;                                                                             \
  }                                                                                          \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return GetThisClass(); }        \
  static const RuntimeClassRegistration s_registration_##class_name(class_name::GetThisClass());

#pragma once

// The root of the framework's class tree with its run-time class information:
// each class that declares itself dynamic has one CRuntimeClass naming it and
// its base, so code can ask IsKindOf at run time, and classes declared
// creatable can be made from their CRuntimeClass (the document template makes
// documents, frames and views this way).
//
// Kept: class names, IsKindOf along single inheritance, CreateObject, the
// DECLARE_/IMPLEMENT_ declaration macros, RUNTIME_CLASS and the virtual
// Serialize that archived classes override.
// Left out: serialization schemas and class factories by name.

#include "platform/base/wintypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or nullptr when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    // Stores or loads the object's data by the archive's direction; the
    // root stores nothing.
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                  \
public:                                                                                              \
    static const CRuntimeClass class##class_name;                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                \
    DECLARE_DYNAMIC(class_name)                                                                      \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, schema, create)                        \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),        \
                                                         schema, create, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                               \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                             \
    CObject* class_name::CreateObject() { return new class_name; }                                   \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                        \
    CObject* class_name::CreateObject() { return new class_name; }                                   \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, schema, class_name::CreateObject)

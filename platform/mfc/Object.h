// The class-library object root: run-time class records, the kind test that
// guards every downcast, and dynamic creation by class record.
#pragma once

#include "platform/win32/Types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be made dynamically.
    CObject* CreateObject() const;
    // True when this class is the given one or derives from it. Inline: every
    // checked downcast asks it, often once for each object of the map.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const
    {
        if (!base)
            return FALSE;
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
            if (c == base)
                return TRUE;
        return FALSE;
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                          \
public:                                                      \
    static const CRuntimeClass class##class_name;            \
    static const CRuntimeClass* GetThisClass() { return &class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, create)                                              \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, \
                                                         create, RUNTIME_CLASS(base_name)};                      \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_name)                        \
    CObject* class_name::CreateObject() { return new class_name; }        \
    VORN_IMPLEMENT_RUNTIMECLASS(class_name, base_name, class_name::CreateObject)

class CObject {
public:
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Objects of this program are never stored through archives; the hook stays
    // for the classes that declare it.
    virtual void Serialize(CArchive&) {}

    BOOL IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The checked downcast: the object when it is of the class (or derived), else null.
template <class T>
T* DynamicDowncast(CObject* object)
{
    return object && object->IsKindOf(T::GetThisClass()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* DynamicDowncast(const CObject* object)
{
    return object && object->IsKindOf(T::GetThisClass()) ? static_cast<const T*>(object) : nullptr;
}

#pragma once

#include <objbase.h>
#include <windows.h>

#include <memory>

// COM objects held for as long as a scope needs them.
namespace makimakin::win32 {

struct Releaser
{
    void operator()(IUnknown *object) const { object->Release(); }
};
template<typename T> using Com = std::unique_ptr<T, Releaser>;

// Takes over the reference a COM call handed out.
template<typename T> Com<T> Owned(T *object)
{
    return Com<T>(object);
}

// A new in-process object of the class; null where it cannot be made.
template<typename T> Com<T> Created(const CLSID &objectClass, const IID &iid)
{
    T *object = nullptr;
    if (FAILED(CoCreateInstance(objectClass, nullptr, CLSCTX_INPROC_SERVER, iid,
                                reinterpret_cast<void **>(&object))))
        return nullptr;
    return Owned(object);
}

} // namespace makimakin::win32

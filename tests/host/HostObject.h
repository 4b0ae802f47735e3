// Every object the test host hands to a plug-in as a handle derives from HostObject.
// Live objects are registered with their kind, so a handle the plug-in passes back can be
// checked before it is used: a stale, foreign or mistyped handle is refused, never followed.
#pragma once

namespace testhost {

enum class ObjectKind { PropertySet, Effect, Clip, Param, ParamSet, ImageMemory, Mutex };

class HostObject {
public:
    explicit HostObject(ObjectKind kind);
    virtual ~HostObject();
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    ObjectKind kind() const { return kind_; }

private:
    ObjectKind kind_;
};

// The live object of that kind behind handle, or null.
HostObject* findObject(const void* handle, ObjectKind kind);

template <class T>
T* lookup(const void* handle)
{
    return static_cast<T*>(findObject(handle, T::Kind));
}

}  // namespace testhost

/*
 * Keeps a process-wide map from each live HostObject's address to itself. The constructor adds
 * each object and the destructor removes it, so findObject accepts a handle only while its object
 * lives and has the kind asked for.
 */
#include "tests/host/HostObject.h"

#include <mutex>
#include <unordered_map>

namespace testhost {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, HostObject*> objects;
};

Registry& registry()
{
    static Registry* r = new Registry;  // outlives every static object that may unregister
    return *r;
}

}  // namespace

HostObject::HostObject(ObjectKind kind) : kind_(kind)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.objects[this] = this;
}

HostObject::~HostObject()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.objects.erase(this);
}

HostObject* findObject(const void* handle, ObjectKind kind)
{
    if (!handle)
        return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.objects.find(handle);
    // A live object of another kind is refused just like an unknown address.
    if (it == r.objects.end() || it->second->kind() != kind)
        return nullptr;
    return it->second;
}

}  // namespace testhost

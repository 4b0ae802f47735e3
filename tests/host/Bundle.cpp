/*
 * Loads an OFX plug-in binary with dlopen, or wraps two entry points already linked into the
 * process, and hands out a Plugin wrapper per index that is cached for the bundle's life. Plugin
 * sends each action that precedes an instance through the raw main entry and records it in the
 * current TestHost's journal, so a TestHost must exist before any action runs. describe keeps a
 * descriptor whose properties each describeInContext copies into a fresh per-context descriptor.
 * createInstance requires that context descriptor, and the bundle destroys its Plugin wrappers
 * before dlclose.
 */
#include "tests/host/Bundle.h"

#include "tests/host/Instance.h"
#include "tests/host/TestHost.h"

#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace testhost {
namespace {

// stat follows symbolic links, so a link to a folder counts; a missing or unreadable path gives
// false.
bool isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path that fails stat is simply not a file, so binaryOf skips a missing architecture folder
// instead of failing.
bool isFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The absolute path without "." or ".." parts or a trailing slash; as given when it does not exist.
std::string cleanPath(const std::string& path)
{
    // The error_code overload reports a failed resolution instead of throwing, and the raw path is
    // then used.
    std::error_code error;
    std::string clean = std::filesystem::weakly_canonical(path, error).string();
    if (error || clean.empty())
        clean = path;
    // A lone "/" is kept; "/a/X.ofx.bundle/" becomes "/a/X.ofx.bundle", so the ".bundle" suffix
    // test and the folder name work.
    while (clean.size() > 1 && clean.back() == '/')
        clean.pop_back();
    return clean;
}

// X.ofx.bundle/Contents/<architecture>/X.ofx
std::string binaryOf(const std::string& bundle)
{
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // folder name: "/p/X.ofx.bundle" gives "X.ofx.bundle".
    const std::string folderName = bundle.substr(bundle.find_last_of('/') + 1);
    const std::string suffix = ".bundle";
    // At least one character must precede ".bundle", and compare is nonzero on a mismatch.
    if (folderName.size() <= suffix.size() || folderName.compare(folderName.size() - suffix.size(), suffix.size(), suffix))
        throw BundleError(bundle + " is not an .ofx.bundle folder");
    // "X.ofx.bundle" minus ".bundle" gives the binary name "X.ofx".
    const std::string binary = folderName.substr(0, folderName.size() - suffix.size());
    // Linux-x86-64 is tried before MacOS; the first regular file found is used.
    for (const char* arch : {"Linux-x86-64", "MacOS"}) {
        const std::string path = bundle + "/Contents/" + arch + "/" + binary;
        if (isFile(path))
            return path;
    }
    throw BundleError(bundle + " holds no " + binary);
}

TestHost& host()
{
    TestHost* h = TestHost::current();
    // Actions are only valid while a TestHost is current, since every call is journaled there.
    if (!h)
        throw std::logic_error("no TestHost");
    return *h;
}

}  // namespace

Plugin::Plugin(ofx::Plugin* raw, std::string bundlePath) : raw_(raw), bundlePath_(std::move(bundlePath)) {}

Plugin::~Plugin() = default;

ofx::Status Plugin::callAction(const char* action, const void* handle, PropertySet* inArgs, PropertySet* outArgs,
                               const std::string& target, const std::string& detail)
{
    // A plug-in without a main entry throws instead of being called.
    if (!raw_->mainEntry)
        throw BundleError(identifier() + " has no main entry");
    const ofx::Status st = raw_->mainEntry(action, handle, inArgs ? inArgs->handle() : nullptr,
                                           outArgs ? outArgs->handle() : nullptr);
    // Only calls that return are journaled, whatever their status; a throw from the plug-in skips
    // the record.
    host().journal().action(ActionRecord{action, target, detail, st});
    return st;
}

ofx::Status Plugin::load()
{
    // setHost is optional, and when present it runs before the load action on every load.
    if (raw_->setHost)
        raw_->setHost(host().ofxHost());
    return callAction(ofx::kActionLoad, nullptr, nullptr, nullptr, identifier());
}

ofx::Status Plugin::describe()
{
    // A repeated describe replaces the earlier descriptor; contexts described before keep their
    // own copies.
    descriptor_ = std::make_unique<Effect>(EffectRole::Descriptor, "", identifier() + " descriptor", bundlePath_);
    return callAction(ofx::kActionDescribe, descriptor_->handle(), nullptr, nullptr, identifier());
}

ofx::Status Plugin::describeInContext(const std::string& context)
{
    auto effect = std::make_unique<Effect>(EffectRole::ContextDescriptor, context,
                                           identifier() + " descriptor in " + context, bundlePath_);
    // The context descriptor starts from what describe set.
    if (descriptor_)
        for (const std::string& name : descriptor_->properties().names())
            effect->properties().set(name, descriptor_->properties().values(name));
    // The only argument is the context name, as a single string.
    PropertySet in("describe in context arguments");
    in.declareString(ofx::kImageEffectPropContext, {context});
    // Assigning into the map replaces and destroys an earlier descriptor of the same context; e
    // refers to the stored object, so its handle stays valid through the call.
    Effect& e = *(contexts_[context] = std::move(effect));
    return callAction(ofx::kImageEffectActionDescribeInContext, e.handle(), &in, nullptr, identifier(), context);
}

ofx::Status Plugin::unload()
{
    return callAction(ofx::kActionUnload, nullptr, nullptr, nullptr, identifier());
}

Effect& Plugin::descriptor()
{
    if (!descriptor_)
        throw std::logic_error("describe has not run");
    return *descriptor_;
}

Effect& Plugin::contextDescriptor(const std::string& context)
{
    auto it = contexts_.find(context);
    if (it == contexts_.end())
        throw std::logic_error("not described in " + context);
    return *it->second;
}

bool Plugin::hasContextDescriptor(const std::string& context) const
{
    return contexts_.count(context) != 0;
}

std::unique_ptr<Instance> Plugin::createInstance(const std::string& context, ofx::Status* status,
                                                 const std::function<void(Instance&)>& restore)
{
    // contextDescriptor throws for an undescribed context; the serial number starts at 0 and
    // advances even when creation then fails.
    auto instance = std::unique_ptr<Instance>(new Instance(*this, contextDescriptor(context), instances_++));
    if (restore)
        restore(*instance);
    const ofx::Status st = instance->create();
    if (status)
        *status = st;
    // kStatReplyDefault counts as success; any other status destroys the instance and returns
    // null, after the status was already reported.
    if (st != ofx::kStatOK && st != ofx::kStatReplyDefault)
        return nullptr;
    return instance;
}

std::unique_ptr<Bundle> Bundle::open(const std::string& path, bool unmapOnClose)
{
    const std::string clean = cleanPath(path);
    std::unique_ptr<Bundle> b(new Bundle);
    // A file path is cut at its last "/Contents/", so ".../X.ofx.bundle/Contents/MacOS/X.ofx"
    // gives ".../X.ofx.bundle"; with no such part rfind gives npos and the whole path is kept.
    b->bundlePath_ = isDirectory(clean) ? clean : clean.substr(0, clean.rfind("/Contents/"));
    b->binaryPath_ = isDirectory(clean) ? binaryOf(clean) : clean;
    // Kept mapped after dlclose, as hosts keep plug-ins: their statics and threads may outlive us.
    b->library_ = dlopen(b->binaryPath_.c_str(), RTLD_NOW | RTLD_LOCAL | (unmapOnClose ? 0 : RTLD_NODELETE));
    if (!b->library_)
        throw BundleError(std::string("cannot load ") + b->binaryPath_ + ": " + dlerror());
    // If a symbol is missing, the throw destroys b, whose destructor closes the library already
    // opened.
    b->count_ = reinterpret_cast<ofx::GetNumberOfPluginsFunc*>(dlsym(b->library_, ofx::kGetNumberOfPluginsSymbol));
    b->get_ = reinterpret_cast<ofx::GetPluginFunc*>(dlsym(b->library_, ofx::kGetPluginSymbol));
    if (!b->count_ || !b->get_)
        throw BundleError(b->binaryPath_ + " does not export OfxGetNumberOfPlugins and OfxGetPlugin");
    return b;
}

std::unique_ptr<Bundle> Bundle::fromSymbols(void* count, void* get, const std::string& path)
{
    std::unique_ptr<Bundle> b(new Bundle);
    // No library is opened, so the destructor skips dlclose.
    b->bundlePath_ = b->binaryPath_ = path;
    b->count_ = reinterpret_cast<ofx::GetNumberOfPluginsFunc*>(count);
    b->get_ = reinterpret_cast<ofx::GetPluginFunc*>(get);
    return b;
}

Bundle::~Bundle()
{
    // The Plugin wrappers go first, while the memory their raw pointers refer to is still mapped.
    plugins_.clear();
    if (library_)
        dlclose(library_);
}

int Bundle::pluginCount()
{
    // Not cached: the plug-in is asked on each call.
    return count_();
}

Plugin& Bundle::plugin(int index)
{
    // get_ runs once per index; later calls return the same Plugin, so its descriptors persist
    // between calls.
    auto it = plugins_.find(index);
    if (it != plugins_.end())
        return *it->second;
    ofx::Plugin* raw = get_(index);
    if (!raw)
        throw BundleError("OfxGetPlugin(" + std::to_string(index) + ") returned null");
    return *(plugins_[index] = std::make_unique<Plugin>(raw, bundlePath_));
}

}  // namespace testhost

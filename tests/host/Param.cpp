/*
 * Keeps each parameter's properties and, for an instance, a value curve: a static value plus a
 * time-sorted map of keys, both guarded by the Param's own mutex. A descriptor is built from a
 * type name; an instance is copied from a descriptor and takes its static value from the
 * descriptor's default property at that moment. Key writes and deletions keep
 * kParamPropIsAnimating in step with whether any keys remain. ParamSet holds its parameters in the
 * order they were added, a stack of open edit-block names, and a list of plug-in edits that
 * takePluginEdits drains.
 */
#include "tests/host/Param.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace testhost {

// Kind and dimension come from the type table; an unknown type makes declareParamProperties return
// false, and the constructor throws instead of leaving a half-declared parameter.
Param::Param(std::string name, std::string type)
    : HostObject(Kind),
      name_(std::move(name)),
      type_(std::move(type)),
      instance_(false),
      kind_(valueKindOf(type_)),
      dimension_(valueDimensionOf(type_)),
      props_("param " + name_)
{
    if (!declareParamProperties(props_, type_, name_))
        throw std::invalid_argument("unknown parameter type " + type_);
}

// The bool only picks this overload; the instance shares nothing with the descriptor afterwards,
// so later changes to the descriptor's default do not reach it.
Param::Param(const Param& descriptor, bool)
    : HostObject(Kind),
      name_(descriptor.name_),
      type_(descriptor.type_),
      instance_(true),
      kind_(descriptor.kind_),
      dimension_(descriptor.dimension_),
      props_(descriptor.props_, "param instance " + name_)
{
    // The copied properties still carry the descriptor's type, so the instance overwrites it.
    props_.set(ofx::kPropType, {PropValue(std::string(ofx::kTypeParameterInstance))});
    // Integers are widened to double exactly; a None-kind type (group, page, button) leaves the
    // static value empty.
    if (kind_ == ValueKind::Text) {
        static_.text = props_.getString(ofx::kParamPropDefault);
    } else if (kind_ != ValueKind::None) {
        for (const PropValue& v : props_.values(ofx::kParamPropDefault))
            static_.numbers.push_back(kind_ == ValueKind::Int ? double(std::get<int>(v)) : std::get<double>(v));
    }
}

ParamValue Param::value() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_;
}

// Before the first key the first key's value holds, after the last the last one's. Example: keys
// 0→0.0 and 10→1.0 at time 2.5: lower_bound finds 10, before is 0, f = 0.25, result 0.25. For Int
// kinds the blend is rounded, so keys 0→0 and 10→5 at time 3 give 1.5, rounded to 2.
ParamValue Param::valueAt(double time) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (keys_.empty())
        return static_;
    auto after = keys_.lower_bound(time);
    if (after == keys_.begin())
        return after->second;
    if (after == keys_.end())
        return std::prev(after)->second;
    if (after->first == time)
        return after->second;
    auto before = std::prev(after);
    // Boolean and Choice are stored as Int but must step, not blend, so the type is checked as
    // well as the kind.
    const bool interpolates =
        type_ != ofx::kParamTypeBoolean && type_ != ofx::kParamTypeChoice && kind_ != ValueKind::Text;
    if (!interpolates)
        return before->second;
    const double f = (time - before->first) / (after->first - before->first);
    ParamValue out = before->second;
    for (size_t i = 0; i < out.numbers.size(); ++i) {
        out.numbers[i] += f * (after->second.numbers[i] - before->second.numbers[i]);
        if (kind_ == ValueKind::Int)
            out.numbers[i] = std::round(out.numbers[i]);
    }
    return out;
}

void Param::setValue(const ParamValue& v)
{
    std::lock_guard<std::mutex> lock(mutex_);
    static_ = v;
}

// IsAnimating is set on every key write, including one that replaces an existing key, after the
// value lock is released.
void Param::setValueAtTime(double time, const ParamValue& v)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        keys_[time] = v;
    }
    props_.set(ofx::kParamPropIsAnimating, {PropValue(1)});
}

std::vector<double> Param::keyTimes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<double> times;
    for (const auto& k : keys_)
        times.push_back(k.first);
    return times;
}

// The time must match a key exactly; otherwise nothing changes and false is returned. IsAnimating
// is cleared only once no keys remain.
bool Param::deleteKey(double time)
{
    bool nowStatic;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = keys_.find(time);
        if (it == keys_.end())
            return false;
        // The last key's value stays as the static value, as hosts do.
        if (keys_.size() == 1)
            static_ = it->second;
        keys_.erase(it);
        nowStatic = keys_.empty();
    }
    if (nowStatic)
        props_.set(ofx::kParamPropIsAnimating, {PropValue(0)});
    return true;
}

// The earliest key's value becomes the static value, so a parameter keeps reading the same at that
// time after its keys are gone.
void Param::deleteAllKeys()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!keys_.empty())
            static_ = keys_.begin()->second;
        keys_.clear();
    }
    props_.set(ofx::kParamPropIsAnimating, {PropValue(0)});
}

// The source is read through its own locked accessors before this Param's lock is taken, so the
// two mutexes are never held together; self-copy returns early. Keys are shifted by offset: a key
// at 1.0 copied with offset 2.0 lands at 3.0.
void Param::copyFrom(const Param& other, double offset)
{
    if (&other == this)
        return;
    const ParamValue value = other.value();
    std::map<double, ParamValue> keys;
    for (double t : other.keyTimes())
        keys[t + offset] = other.valueAt(t);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        static_ = value;
        keys_ = keys;
    }
    props_.set(ofx::kParamPropIsAnimating, {PropValue(keys.empty() ? 0 : 1)});
}

// Each distinct text is stored once in a std::set, whose nodes do not move on insert, so the
// returned pointer stays valid for the life of the Param.
const char* Param::stableText(const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_.insert(text).first->c_str();
}

// Text is quoted; numbers are joined with ", ", so {640, 480} gives "640, 480", the form the
// journal records.
std::string Param::valueText(const ParamValue& v) const
{
    if (kind_ == ValueKind::Text)
        return '"' + v.text + '"';
    std::ostringstream out;
    for (size_t i = 0; i < v.numbers.size(); ++i)
        out << (i ? ", " : "") << v.numbers[i];
    return out.str();
}

ParamSet::ParamSet(std::string label, bool forInstance)
    : HostObject(Kind), forInstance_(forInstance), props_(std::move(label))
{
}

// Linear search in definition order; nullptr when no parameter has that name.
Param* ParamSet::find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& p : params_)
        if (p->name() == name)
            return p.get();
    return nullptr;
}

// Setting the owner lets writes reach this set's edit stack and plug-in edit list; the returned
// reference stays valid because the Param lives behind its unique_ptr.
Param& ParamSet::add(std::unique_ptr<Param> param)
{
    std::lock_guard<std::mutex> lock(mutex_);
    param->setOwner(this);
    params_.push_back(std::move(param));
    return *params_.back();
}

void ParamSet::beginEdit(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    edits_.push_back(name);
}

// Closes the innermost block; false when none is open, which the suite reports as a failed call.
bool ParamSet::endEdit()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (edits_.empty())
        return false;
    edits_.pop_back();
    return true;
}

// Empty when no block is open, which is the block name a write outside any block records.
std::string ParamSet::openEdit() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return edits_.empty() ? std::string() : edits_.back();
}

}  // namespace testhost

namespace testhost {

void ParamSet::notePluginEdit(const std::string& param)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pluginEdits_.push_back(param);
}

// Swapping empties the list, so each noted edit is returned by one take only; repeated names stay,
// in the order they were noted.
std::vector<std::string> ParamSet::takePluginEdits()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.swap(pluginEdits_);
    return out;
}

}  // namespace testhost

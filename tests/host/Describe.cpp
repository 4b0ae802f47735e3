/*
 * Writes a plain-text report of a plug-in: an identity line, a fixed set of descriptor labels, and
 * then every property the plug-in set. printContext does the same for each clip and parameter of a
 * context descriptor. Both list only PropertySet::writtenNames, so properties the host declared
 * but the plug-in never wrote are left out.
 */
#include "tests/host/Describe.h"

namespace testhost {
namespace {

std::string valueOr(const PropertySet& p, const char* name)
{
    // An absent property prints as nothing after the colon.
    return p.has(name) ? p.text(name) : std::string();
}

// The properties the plug-in set, in the order it first set them.
void printWritten(std::ostream& out, const PropertySet& p, const std::string& indent)
{
    for (const std::string& name : p.writtenNames())
        out << indent << name << " = " << p.text(name) << "\n";
}

}  // namespace

void printDescription(std::ostream& out, Plugin& plugin)
{
    out << "Plug-in " << plugin.identifier() << " version " << plugin.versionMajor() << "." << plugin.versionMinor()
        << " (API " << plugin.api() << " " << plugin.apiVersion() << ")\n";
    const PropertySet& p = plugin.descriptor().properties();
    out << "  label: " << valueOr(p, ofx::kPropLabel) << "\n";
    out << "  short label: " << valueOr(p, ofx::kPropShortLabel) << "\n";
    out << "  long label: " << valueOr(p, ofx::kPropLongLabel) << "\n";
    out << "  grouping: " << valueOr(p, ofx::kImageEffectPluginPropGrouping) << "\n";
    out << "  contexts: " << valueOr(p, ofx::kImageEffectPropSupportedContexts) << "\n";
    out << "  pixel depths: " << valueOr(p, ofx::kImageEffectPropSupportedPixelDepths) << "\n";
    out << "  described properties:\n";
    printWritten(out, p, "    ");
}

void printContext(std::ostream& out, Effect& e)
{
    out << "Context " << e.context() << "\n";
    // Clips are listed in the order they were added to the effect.
    for (const auto& clip : e.clips()) {
        out << "  clip " << clip->name() << "\n";
        printWritten(out, clip->properties(), "    ");
    }
    for (const auto& param : e.params().params()) {
        out << "  parameter " << param->name() << " (" << param->type() << ")\n";
        printWritten(out, param->properties(), "    ");
    }
}

}  // namespace testhost

/*
 * Maps a suite name and version to the host's static function table, matching each pair exactly;
 * any other name or version, such as the property suite at version 2, yields null. The message and
 * progress suites each come in two versions, the others in one.
 */
#include "tests/host/Suites.h"

namespace testhost {

const void* suiteFor(const std::string& name, int version)
{
    if (name == ofx::kPropertySuite && version == 1)
        return propertySuiteV1();
    if (name == ofx::kImageEffectSuite && version == 1)
        return imageEffectSuiteV1();
    if (name == ofx::kParameterSuite && version == 1)
        return parameterSuiteV1();
    if (name == ofx::kMemorySuite && version == 1)
        return memorySuiteV1();
    if (name == ofx::kMultiThreadSuite && version == 1)
        return multiThreadSuiteV1();
    if (name == ofx::kMessageSuite && version == 1)
        return messageSuiteV1();
    if (name == ofx::kMessageSuite && version == 2)
        return messageSuiteV2();
    if (name == ofx::kProgressSuite && version == 1)
        return progressSuiteV1();
    if (name == ofx::kProgressSuite && version == 2)
        return progressSuiteV2();
    if (name == ofx::kTimeLineSuite && version == 1)
        return timeLineSuiteV1();
    return nullptr;
}

}  // namespace testhost

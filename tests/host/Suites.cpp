#include "tests/host/Suites.h"

namespace testhost {

const void* suiteFor(const std::string& name, int version)
{
    if (name == kOfxPropertySuite && version == 1)
        return propertySuiteV1();
    if (name == kOfxImageEffectSuite && version == 1)
        return imageEffectSuiteV1();
    if (name == kOfxParameterSuite && version == 1)
        return parameterSuiteV1();
    if (name == kOfxMemorySuite && version == 1)
        return memorySuiteV1();
    if (name == kOfxMultiThreadSuite && version == 1)
        return multiThreadSuiteV1();
    if (name == kOfxMessageSuite && version == 1)
        return messageSuiteV1();
    if (name == kOfxMessageSuite && version == 2)
        return messageSuiteV2();
    if (name == kOfxProgressSuite && version == 1)
        return progressSuiteV1();
    if (name == kOfxProgressSuite && version == 2)
        return progressSuiteV2();
    if (name == kOfxTimeLineSuite && version == 1)
        return timeLineSuiteV1();
    return nullptr;
}

}  // namespace testhost

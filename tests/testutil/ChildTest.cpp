/*
 * Reruns a single test of this program in a fresh process, locating the executable through
 * /proc/self/exe and enabling disabled tests so the filter can select one.
 */
#include "tests/testutil/ChildTest.h"

#include <unistd.h>

namespace {

std::string selfPath()
{
    char path[4096];
    // readlink adds no terminating null, so its returned length bounds the string; when it fails
    // the path is empty.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

}  // namespace

huemill::platform::RunResult runTestInChild(const std::string& testName)
{
    return huemill::platform::runAndWait(
        {selfPath(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + testName});
}

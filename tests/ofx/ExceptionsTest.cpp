/*
 * Checks how throwSuiteStatusException turns a host call's status into C++. Every failure status
 * throws an OFX::Exception::Suite that keeps it, some as a narrower subclass, and out of memory
 * throws std::bad_alloc. Success and reply statuses return normally.
 */
#include <new>

#include <gtest/gtest.h>

#include "ofx/Exceptions.h"
#include "ofx/api/OfxApi.h"

namespace {

// What a failed host call becomes: the status a dispatch hands back is kept.
TEST(SuiteStatusException, EachFailureKeepsItsStatus)
{
    // kOfxStatErrMemory is left out because it throws std::bad_alloc, which the Suite handler
    // below would not catch.
    for (OfxStatus status : {kOfxStatFailed, kOfxStatErrFatal, kOfxStatErrUnknown, kOfxStatErrMissingHostFeature,
                             kOfxStatErrUnsupported, kOfxStatErrExists, kOfxStatErrFormat, kOfxStatErrBadHandle,
                             kOfxStatErrBadIndex, kOfxStatErrValue, kOfxStatErrImageFormat}) {
        try {
            OFX::throwSuiteStatusException(status, "what");
            // Reached only when the call returns, which means the failure status was accepted.
            ADD_FAILURE() << "no exception for " << OFX::statusName(status);
        } catch (const OFX::Exception::Suite& e) {
            EXPECT_EQ(e.status(), status) << OFX::statusName(status);
        }
    }
}

TEST(SuiteStatusException, KindsOfFailure)
{
    EXPECT_THROW(OFX::throwSuiteStatusException(kOfxStatErrUnknown, "p"), OFX::Exception::PropertyUnknownToHost);
    EXPECT_THROW(OFX::throwSuiteStatusException(kOfxStatErrValue, "p"), OFX::Exception::PropertyValueIllegalToHost);
    EXPECT_THROW(OFX::throwSuiteStatusException(kOfxStatErrMissingHostFeature, "s"), OFX::Exception::HostInadequate);
    EXPECT_THROW(OFX::throwSuiteStatusException(kOfxStatErrMemory, "m"), std::bad_alloc);
}

TEST(SuiteStatusException, SuccessAndRepliesDoNotThrow)
{
    for (OfxStatus status : {kOfxStatOK, kOfxStatReplyYes, kOfxStatReplyNo, kOfxStatReplyDefault})
        EXPECT_NO_THROW(OFX::throwSuiteStatusException(status)) << OFX::statusName(status);
}

} // namespace

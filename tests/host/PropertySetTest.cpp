// The property suite as a strict host answers it: right values, and the right status for
// each kind of misuse, recorded in the journal.
#include "tests/host/PropertySet.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testhost;

namespace {

// Drives the property suite through a fixture PropertySet that holds one property of each kind,
// then checks the results through the set's own accessors and the host journal. The suite is
// reached only through the table propertySuiteV1 returns, using the set's handle, so each test
// takes the same path a plug-in would. Each misuse case runs against a cleared journal. It must
// leave exactly one refused call carrying the returned status, and no recorded write.
class PropertySuiteTest : public ::testing::Test {
protected:
    // The trailing true marks a property the plug-in may write. readOnlyDouble leaves it out,
    // which the read-only misuse case relies on, and list starts empty, which the append and
    // empty-read cases rely on.
    PropertySuiteTest() : set("sample")
    {
        set.declareInt("fixedInt", {1, 2}, true);
        set.declareDouble("readOnlyDouble", {0.5});
        set.declareString("label", {"a"}, true);
        set.declareStringList("list", {}, true);
        set.declarePointer("data", nullptr, true);
    }
    // Declared before set, so it is constructed first and outlives the set; refusals from suite
    // calls land in this host's journal.
    TestHost host;
    PropertySet set;
    // Refers to the static table the suite file defines, so the reference stays valid for the
    // whole test.
    const ofx::PropertySuiteV1& suite = *propertySuiteV1();
    ofx::PropertySetHandle h() { return set.handle(); }
};

TEST_F(PropertySuiteTest, ReadsAndWritesDeclaredProperties)
{
    int ints[2] = {0, 0};
    // Reads both elements at once; a count of 2 equals the declared dimension, so it is within
    // range.
    EXPECT_EQ(suite.propGetIntN(h(), "fixedInt", 2, ints), ofx::kStatOK);
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 2);
    // Index 1 writes only the second element, leaving fixedInt as {1, 7}.
    EXPECT_EQ(suite.propSetInt(h(), "fixedInt", 1, 7), ofx::kStatOK);
    EXPECT_EQ(set.getInt("fixedInt", 1), 7);

    double d = 0;
    EXPECT_EQ(suite.propGetDouble(h(), "readOnlyDouble", 0, &d), ofx::kStatOK);
    EXPECT_EQ(d, 0.5);

    char* text = nullptr;
    EXPECT_EQ(suite.propSetString(h(), "label", 0, "hello"), ofx::kStatOK);
    // The test StringsStayValidUntilChanged below checks that this pointer stays the same across
    // reads.
    EXPECT_EQ(suite.propGetString(h(), "label", 0, &text), ofx::kStatOK);
    EXPECT_STREQ(text, "hello");

    int dim = -1;
    EXPECT_EQ(suite.propGetDimension(h(), "fixedInt", &dim), ofx::kStatOK);
    EXPECT_EQ(dim, 2);
    // Reset restores the declared default "a", undoing the "hello" written above.
    EXPECT_EQ(suite.propReset(h(), "label"), ofx::kStatOK);
    EXPECT_EQ(set.getString("label"), "a");
    EXPECT_TRUE(host.journal().refusedCalls().empty());
}

TEST_F(PropertySuiteTest, ListGrowsOnlyByAppending)
{
    // Writing at the current size appends: 0 and then 1 succeed, but 3 would skip index 2 on a
    // two-element list, so it is refused.
    EXPECT_EQ(suite.propSetString(h(), "list", 0, "first"), ofx::kStatOK);
    EXPECT_EQ(suite.propSetString(h(), "list", 1, "second"), ofx::kStatOK);
    EXPECT_EQ(suite.propSetString(h(), "list", 3, "gap"), ofx::kStatErrBadIndex);
    const char* three[] = {"x", "y", "z"};
    // propSetStringN replaces the whole list, so the result is exactly three items and not the
    // earlier two with more appended.
    EXPECT_EQ(suite.propSetStringN(h(), "list", 3, three), ofx::kStatOK);
    EXPECT_EQ(set.getStrings("list"), (std::vector<std::string>{"x", "y", "z"}));
    char* back[3];
    EXPECT_EQ(suite.propGetStringN(h(), "list", 3, back), ofx::kStatOK);
    EXPECT_STREQ(back[2], "z");
}

TEST_F(PropertySuiteTest, MisuseGetsTheStatusTheApiPrescribes)
{
    int i = 0;
    double d = 0;
    char* s = nullptr;
    void* p = nullptr;
    int many[3];
    // Holds the handle of a set destroyed at the end of the block below, to check that a dangling
    // handle is rejected.
    ofx::PropertySetHandle stale;
    {
        PropertySet temporary("temporary");
        stale = temporary.handle();
    }
    // An int's address passed off as a handle, which the suite must not take for a property set.
    int notAHandle = 0;
    // Each case names the misuse for failure messages, wraps one suite call that captures the
    // locals by reference, and gives the status it must return.
    const struct Case {
        const char* what;
        std::function<ofx::Status()> call;
        ofx::Status expected;
    } cases[] = {
        {"unknown property", [&] { return suite.propGetInt(h(), "nope", 0, &i); }, ofx::kStatErrUnknown},
        {"unknown property set", [&] { return suite.propSetInt(h(), "nope", 0, 1); }, ofx::kStatErrUnknown},
        {"unknown dimension", [&] { return suite.propGetDimension(h(), "nope", &i); }, ofx::kStatErrUnknown},
        {"int read as double", [&] { return suite.propGetDouble(h(), "fixedInt", 0, &d); }, ofx::kStatErrValue},
        {"string set as int", [&] { return suite.propSetInt(h(), "label", 0, 3); }, ofx::kStatErrValue},
        {"pointer read as string", [&] { return suite.propGetString(h(), "data", 0, &s); }, ofx::kStatErrValue},
        {"read-only written", [&] { return suite.propSetDouble(h(), "readOnlyDouble", 0, 1.0); }, ofx::kStatErrValue},
        {"index past fixed end", [&] { return suite.propSetInt(h(), "fixedInt", 2, 1); }, ofx::kStatErrBadIndex},
        {"negative index", [&] { return suite.propGetInt(h(), "fixedInt", -1, &i); }, ofx::kStatErrBadIndex},
        {"read past end", [&] { return suite.propGetIntN(h(), "fixedInt", 3, many); }, ofx::kStatErrBadIndex},
        {"too many set", [&] { return suite.propSetIntN(h(), "fixedInt", 3, many); }, ofx::kStatErrBadIndex},
        {"read of empty list", [&] { return suite.propGetString(h(), "list", 0, &s); }, ofx::kStatErrBadIndex},
        {"null handle", [&] { return suite.propGetPointer(nullptr, "data", 0, &p); }, ofx::kStatErrBadHandle},
        {"destroyed set", [&] { return suite.propGetInt(stale, "fixedInt", 0, &i); }, ofx::kStatErrBadHandle},
        {"not a handle", [&] { return suite.propGetInt((ofx::PropertySetHandle)&notAHandle, "fixedInt", 0, &i); },
         ofx::kStatErrBadHandle},
    };
    for (const Case& c : cases) {
        // Clearing before each call makes refusedCalls count only this case.
        host.journal().clear();
        EXPECT_EQ(c.call(), c.expected) << c.what;
        const auto refused = host.journal().refusedCalls();
        ASSERT_EQ(refused.size(), 1u) << c.what;
        EXPECT_EQ(refused[0].status, c.expected) << c.what;
    }
    // Two cases tried to write fixedInt; its second element is still the declared 2.
    EXPECT_EQ(set.getInt("fixedInt", 1), 2) << "refused writes change nothing";
    // Refused calls never show up as writes.
    EXPECT_TRUE(set.writes().empty());
}

TEST_F(PropertySuiteTest, KeepsThePluginsWritesInOrder)
{
    suite.propSetString(h(), "label", 0, "one");
    suite.propSetInt(h(), "fixedInt", 0, 5);
    suite.propSetString(h(), "label", 0, "two");
    // writtenNames lists each property once, in order of first write, so label written twice
    // appears once and before fixedInt, while writes keeps all three.
    EXPECT_EQ(set.writtenNames(), (std::vector<std::string>{"label", "fixedInt"}));
    const std::vector<PropertyWrite> writes = set.writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2].property, "label");
    // toText quotes string values, hence the escaped quotes.
    EXPECT_EQ(toText(writes[2].values[0]), "\"two\"");
}

TEST_F(PropertySuiteTest, StringsStayValidUntilChanged)
{
    char* first = nullptr;
    suite.propGetString(h(), "label", 0, &first);
    char* again = nullptr;
    suite.propGetString(h(), "label", 0, &again);
    // Two reads with no write between them return the same pointer.
    EXPECT_EQ(first, again);
    EXPECT_STREQ(first, "a");
}

}  // namespace

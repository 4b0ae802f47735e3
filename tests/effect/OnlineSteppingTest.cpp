// "Previous" and "Next" in an online folder, through the bundle in the test host, against the
// fake service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/StringUtils.h"
#include "tests/effect/LutInstanceFixture.h"
#include "tests/online/OnlineTestSupport.h"

using namespace testhost;
using namespace harness;

namespace {

// The downloads are cached for the whole process, so every test uses ids of its own.
class OnlineStepping : public LutInstanceTest {
protected:
    // A LUT the service serves under id: a body of edge length n.
    Lut serveLut(int id, int n)
    {
        const std::string body = lutBody(n, 1000);
        lutReplies[std::to_string(id)] = {bytesReply(body)};
        return Lut(reinterpret_cast<const unsigned char*>(body.data()), int(body.size()));
    }
    void servePreset(int id, const std::string& bytes) { presetReplies[std::to_string(id)] = {bytesReply(bytes)}; }
    void serveListing(const std::string& folder, const std::string& listing)
    {
        browseReplies[folder] = {textReply(listing)};
    }
    void publish()
    {
        service.setup({{"browse", browseReplies}, {"lut", lutReplies}, {"preset", presetReplies}});
    }

    // Presses button and checks that the LUT named path is current, stored with its preset.
    void expectStep(Instance& instance, const char* button, const std::string& path, const Lut& lut,
                    const std::string& presetText)
    {
        press(instance, button);
        EXPECT_EQ(text(instance, "lutedittext"), path) << button;
        EXPECT_EQ(text(instance, "preset"), presetText) << button;
        const int n = lut.getDimSize();
        EXPECT_EQ(instance.param("dimSize").getInt(), n);
        const std::string table(reinterpret_cast<const char*>(lut.getData()), size_t(n) * n * n * 16);
        EXPECT_TRUE(base64_decode(text(instance, "lut")) == table) << button << " to " << path;
        EXPECT_TRUE(rendersThrough(instance, lut)) << button << " to " << path;
    }

    // The OpenCL runtime keeps its kernel cache under HOME, fixed at its first use. When that
    // falls within this test's HOME, the folder must outlive the test for the rest of the process.
    static std::string kernelCacheFolder()
    {
        if (const char* set = std::getenv("POCL_CACHE_DIR"))
            return set;
        const char* home = std::getenv("HOME");
        const std::string folder = std::string(home ? home : "/tmp") + "/.cache/pocl";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        return folder;
    }
    ScopedEnv openCLCache{"POCL_CACHE_DIR", kernelCacheFolder().c_str()};
    FakeService service;
    TestHome home{serviceSettings(service.baseUrl())};
    nlohmann::json browseReplies = nlohmann::json::object();
    nlohmann::json lutReplies = nlohmann::json::object();
    nlohmann::json presetReplies = nlohmann::json::object();
};

std::string presetTextOf(const std::string& bytes)
{
    return std::to_string(bytes.size()) + " " +
           base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
}

TEST_F(OnlineStepping, NextAndPreviousStepThroughTheLutsOfTheFolder)
{
    const Lut warm = serveLut(107, 5);
    const Lut cold = serveLut(112, 3);
    const Lut teal = serveLut(115, 4);
    servePreset(107, "warm preset");
    servePreset(112, std::string("cold\0preset", 11));
    servePreset(115, "teal");
    serveListing("My LUTs", R"([{"id":"107","lutname":"Warm"},
                               {"id":"-1","lutname":"Sub","folder":"My LUTs/Sub"},
                               {"id":"112","lutname":"Cold","URL":"https://x.org/cold"},
                               {"id":"-2","lutname":"Shop","folder":"Shop","url":"https://x.org"},
                               {"id":"115","lutname":"Teal"}])");
    publish();

    auto instance = createInstance();
    instance->param("lutedittext").setString("My LUTs/Warm");
    press(*instance, "lutedittext");
    expectStep(*instance, "next", "My LUTs/Cold", cold, presetTextOf(std::string("cold\0preset", 11)));
    expectStep(*instance, "next", "My LUTs/Teal", teal, presetTextOf("teal"));
    expectStep(*instance, "next", "My LUTs/Warm", warm, presetTextOf("warm preset"));  // wraps
    expectStep(*instance, "prev", "My LUTs/Teal", teal, presetTextOf("teal"));         // and back
    EXPECT_TRUE(std::regex_match(text(*instance, "presetInfo"),
                                 std::regex(R"(Dim:4 Size:0k \d\d-\d\d-\d{4} \d\d-\d\d-\d\d)")));

    // Each step lists the folder again; each LUT and preset is downloaded once.
    EXPECT_EQ(requestsFor(service, "/lutbrowse.php", "folder", "My LUTs").size(), 4u);
    EXPECT_EQ(requestsFor(service, "/lutload.php", "id", "115").size(), 2u);  // the LUT and its preset
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(OnlineStepping, AfterResetTheTopOfTheServiceIsStepped)
{
    const Lut first = serveLut(201, 2);
    const Lut second = serveLut(202, 3);
    const Lut last = serveLut(203, 4);
    servePreset(202, "p");
    serveListing("", R"([{"id":"201","lutname":"First"},{"id":"202","lutname":"Second"},
                        {"id":"203","lutname":"Last"}])");
    publish();

    auto instance = createInstance();
    press(*instance, "lutbutton");
    // The empty name matches the first LUT.
    expectStep(*instance, "next", "Second", second, presetTextOf("p"));
    press(*instance, "lutbutton");
    // A preset that cannot be downloaded is stored as a count of 0 and nothing after the blank.
    expectStep(*instance, "prev", "Last", last, "0 ");
}

TEST_F(OnlineStepping, NameFoundNowhereChangesNothing)
{
    serveLut(301, 2);
    serveListing("", R"([{"id":"301","lutname":"Neutral"}])");
    serveListing("Gone", "<html>Not found</html>");
    publish();

    auto instance = createInstance();  // "lutedittext" reads "No LUT loaded"
    for (const char* current : {"No LUT loaded", "Gone/Neutral", "Missing/Neutral", "Elsewhere"}) {
        SCOPED_TRACE(current);
        expectStepsChangeNothing(*instance, current);
        EXPECT_TRUE(rendersSource(*instance));
    }
    EXPECT_TRUE(requestsFor(service, "/lutload.php", "id", "301").empty());
}

TEST_F(OnlineStepping, FailedLutDownloadKeepsTheCurrentLut)
{
    const Lut kept = serveLut(401, 3);
    serveListing("F", R"([{"id":"401","lutname":"Kept"},{"id":"402","lutname":"Unserved"}])");
    publish();

    auto instance = createInstance();
    instance->param("lutedittext").setString("F/Unserved");
    expectStep(*instance, "next", "F/Kept", kept, "0 ");
    press(*instance, "next");
    EXPECT_EQ(text(*instance, "lutedittext"), "F/Unserved");
    EXPECT_EQ(text(*instance, "preset"), "0 ");
    EXPECT_EQ(instance->param("dimSize").getInt(), 3);
    EXPECT_TRUE(rendersThrough(*instance, kept));
}

}  // namespace

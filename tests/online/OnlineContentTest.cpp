/*
 * Tests OnlineAPI against the fake service. The areas covered are how listing queries are signed
 * and escaped and which listing replies parse to null, empty, discarded or real JSON. They also
 * cover how LUT, preset and icon downloads are cached, retried, bounded in size, and shared
 * between clients and threads. Each test sets the service's replies, calls the client, and then
 * checks the decoded result and the requests the service logged.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "online/OnlineAPI.h"

// The download caches are shared by the whole process, so every test uses ids and folders of
// its own.

namespace {

std::string bytesOf(const MemoryStruct& buffer)
{
    // Copies exactly size bytes, so NULs inside a download stay in the compared string.
    return std::string(buffer.memory, buffer.size);
}

class OnlineAccountTest : public OnlineTest {
protected:
    void SetUp() override
    {
        // The login reply 1 TOK makes login return 1; the later query checks show TOK as the token
        // that is signed into each session value.
        service.setup({{"login", {{"me@x.org", {textReply("1 TOK")}}}}});
        ASSERT_EQ(api.login("me@x.org", "pw"), 1);
    }
    OnlineAPI api;
};

}  // namespace

TEST_F(OnlineAccountTest, ListingQueryIsSignedOverTheRawFolder)
{
    // Each pair is the raw folder and the form it must take in the query. Space, slash, ampersand,
    // hash and percent are all escaped, so A%20B goes out as A%2520B and cannot be confused with A
    // B. The session is signed over TOK plus the raw folder, not over the escaped one.
    const std::pair<std::string, std::string> folders[] = {
        {"", ""},
        {"My LUTs/Warm", "My%20LUTs%2FWarm"},
        {"R&D #1", "R%26D%20%231"},
        {"A%20B", "A%2520B"},
    };
    for (const auto& folder : folders) {
        SCOPED_TRACE("folder \"" + folder.first + "\"");
        api.lutBrowse(folder.first.c_str());
        // back() is the newest logged request, which is the one this iteration made.
        const nlohmann::json request = service.requests().back();
        EXPECT_EQ(request["path"], "/lutbrowse.php");
        EXPECT_EQ(request["agent"], "HuemillOFX");
        EXPECT_EQ(request["query"], "email=me%40x.org&desktop=1&session=" + api.sign("TOK" + folder.first) +
                                        "&folder=" + folder.second);
        EXPECT_EQ(request["params"]["folder"], folder.first);
        EXPECT_EQ(request["token"], "TOK");
    }
}

TEST_F(OnlineTest, ListingReplyForms)
{
    const char* listing = R"([{"id":"12","lutname":"Warm","URL":"https://x.org/warm"},)"
                          R"({"id":"-1","lutname":"Sub","folder":"Top/Sub"}])";
    service.setup({{"browse",
                    {{"empty", {textReply("")}},
                     {"array", {textReply("[]")}},
                     {"html", {textReply("<html><body>Not found</body></html>")}},
                     {"object", {textReply("{}")}},
                     {"truncated", {textReply("[{\"id\":\"1\"")}},
                     {"listing", {textReply(listing)}}}}});
    OnlineAPI api;
    // An empty body yields null, while HTML and a cut-off array come back as discarded values
    // instead of throwing.
    EXPECT_TRUE(api.lutBrowse("empty").is_null());
    EXPECT_EQ(api.lutBrowse("array"), nlohmann::json::array());
    EXPECT_TRUE(api.lutBrowse("html").is_discarded());
    EXPECT_EQ(api.lutBrowse("object"), nlohmann::json::object());
    EXPECT_TRUE(api.lutBrowse("truncated").is_discarded());
    EXPECT_TRUE(api.lutBrowse(nullptr).is_null());  // the top, which serves nothing here

    const nlohmann::json entries = api.lutBrowse("listing");
    ASSERT_TRUE(entries.is_array());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["id"], "12");
    EXPECT_EQ(entries[0]["URL"], "https://x.org/warm");
    EXPECT_EQ(entries[1]["folder"], "Top/Sub");
    // Listings are never cached.
    api.lutBrowse("listing");
    EXPECT_EQ(requestsFor(service, "/lutbrowse.php", "folder", "listing").size(), 2u);
}

TEST_F(OnlineTest, LutIsDownloadedOnceAndShared)
{
    service.setup({{"lut", {{"101", {bytesReply(lutBody(2, 1000))}}}}});
    OnlineAPI api;
    // lutBody(2, 1000) gives a 2-point cube, which has 8 entries, in a 1000-byte body.
    const Lut first = api.downloadLut(101);
    ASSERT_EQ(first.getDimSize(), 2);
    const float* table = first.getData();
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 8; ++i) {  // entry i holds the bytes (i, 2i, 3i)
        // Each entry expands to four floats: its three bytes divided by 255, then an alpha of 1.
        // For example, entry 3 becomes 3/255, 6/255, 9/255 and 1.
        EXPECT_FLOAT_EQ(table[4 * i], i / 255.0f);
        EXPECT_FLOAT_EQ(table[4 * i + 1], 2 * i / 255.0f);
        EXPECT_FLOAT_EQ(table[4 * i + 2], 3 * i / 255.0f);
        EXPECT_FLOAT_EQ(table[4 * i + 3], 1.0f);
    }

    OnlineAPI other;
    other.loginAsGuest();
    const Lut again = other.downloadLut(101);
    // Equal pointers show that the second client got the same table the first one decoded, and
    // made no new request.
    EXPECT_EQ(again.getData(), table);
    const std::vector<nlohmann::json> requests = requestsFor(service, "/lutload.php", "id", "101");
    ASSERT_EQ(requests.size(), 1u);
    // The guest request carries an empty email and token, and its session is signed over the id
    // alone; a logged-in request signs TOK plus the id.
    EXPECT_EQ(requests[0]["query"], "email=&session=" + api.sign("101") + "&id=101");
    EXPECT_EQ(requests[0]["token"], "");
}

// Each failure kind is handed back empty and asked again at the next call; once a download
// succeeds it is served from the cache.
TEST_F(OnlineTest, FailedDownloadsAreRetriedAndSuccessesCached)
{
    const std::string lut = lutBody(2, 1000);
    const std::string preset("PRESET", 6);
    const std::string icon("\x89PNG", 4);
    const std::pair<std::string, nlohmann::json> failures[] = {
        {"no reply", {{"drop", true}}},
        {"error status", bytesReply(lut + preset + icon, 500)},
        {"empty body", textReply("")},
    };
    // ++id gives 111, 112 and 113 for LUTs and 211 to 213 for presets, so they stay clear of the
    // ids other tests use.
    int id = 110;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.first);
        const std::string number = std::to_string(++id);
        const std::string folder = "Icons " + number;
        // Each key serves the failure first and the good body second. The first call therefore
        // fails, the next succeeds, and the third must come from the cache, giving two requests in
        // all.
        service.setup({{"lut", {{number, {failure.second, bytesReply(lut)}}}},
                       {"preset", {{std::to_string(id + 100), {failure.second, bytesReply(preset)}}}},
                       {"icon", {{folder, {failure.second, bytesReply(icon)}}}}});
        OnlineAPI api;
        EXPECT_EQ(api.downloadLut(id).getDimSize(), 0);
        EXPECT_EQ(api.downloadLutPreset(id + 100).size, 0u);
        EXPECT_EQ(api.donwloadIconFolder(folder.c_str()).size, 0u);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(api.downloadLut(id).getDimSize(), 2);
            EXPECT_EQ(bytesOf(api.downloadLutPreset(id + 100)), preset);
            EXPECT_EQ(bytesOf(api.donwloadIconFolder(folder.c_str())), icon);
        }
        EXPECT_EQ(requestsFor(service, "/lutload.php", "id", number).size(), 2u);
        EXPECT_EQ(requestsFor(service, "/lutload.php", "id", std::to_string(id + 100)).size(), 2u);
        EXPECT_EQ(requestsFor(service, "/luticon.php", "folder", folder).size(), 2u);
    }
}

TEST_F(OnlineAccountTest, PresetBytesKeepANulAfterThem)
{
    const std::string bytes("\0\x01preset\xff", 9);
    service.setup({{"preset", {{"201", {bytesReply(bytes)}}}}});
    const MemoryStruct preset = api.downloadLutPreset(201);
    ASSERT_EQ(preset.size, bytes.size());
    EXPECT_EQ(std::memcmp(preset.memory, bytes.data(), bytes.size()), 0);
    // The block holds one NUL byte past size, so it can also be read as a C string.
    EXPECT_EQ(preset.memory[preset.size], 0);
    EXPECT_EQ(api.downloadLutPreset(201).memory, preset.memory);

    const std::vector<nlohmann::json> requests = requestsFor(service, "/lutload.php", "id", "201");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["query"],
              "email=me%40x.org&session=" + api.sign("TOK201") + "&id=201&preset=1&version=1OFX&os=mac");
    EXPECT_EQ(requests[0]["token"], "TOK");
}

TEST_F(OnlineTest, IconsOfFoldersAAndEscapedAAreCachedApart)
{
    service.setup({{"icon", {{"A B", {bytesReply("icon of A B")}}, {"A%20B", {bytesReply("icon of A%20B")}}}}});
    OnlineAPI api;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(bytesOf(api.donwloadIconFolder("A B")), "icon of A B");
        EXPECT_EQ(bytesOf(api.donwloadIconFolder("A%20B")), "icon of A%20B");
    }
    const std::vector<nlohmann::json> plain = requestsFor(service, "/luticon.php", "folder", "A B");
    const std::vector<nlohmann::json> escaped = requestsFor(service, "/luticon.php", "folder", "A%20B");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(escaped.size(), 1u);
    // The cache keys on the raw folder: the session is signed over it and the query escapes it, so
    // A%20B is sent as A%2520B.
    EXPECT_EQ(plain[0]["query"], "email=&session=" + api.sign("A B") + "&folder=A%20B");
    EXPECT_EQ(escaped[0]["query"], "email=&session=" + api.sign("A%20B") + "&folder=A%2520B");
}

TEST_F(OnlineTest, LutBodiesAtTheDecoderBounds)
{
    struct Case {
        int id, n;
        size_t length;
        int dimSize;
    };
    const Case cases[] = {
        {121, 6, 1000, 6},  // at the 1000-byte minimum
        {122, 2, 999, 0},   // one byte short of it, though the entries would fit
        {123, 6, 736, 0},   // exactly the entries, under the minimum
        {124, 7, 1117, 7},  // exactly the entries of a 7-point cube
        {125, 7, 1116, 0},  // one byte short of them
        {126, 0, 1000, 0},
        {127, -1, 1000, 0},
    };
    nlohmann::json replies;
    for (const Case& c : cases)
        replies[std::to_string(c.id)] = {bytesReply(lutBody(c.n, c.length))};
    service.setup({{"lut", replies}});
    OnlineAPI api;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " bytes, N " + std::to_string(c.n));
        const Lut lut = api.downloadLut(c.id);
        ASSERT_EQ(lut.getDimSize(), c.dimSize);
        // Entry 342 is the last of 343, and its bytes wrap at 256. Red is therefore 342 mod 256 =
        // 86 over 255, and blue is 1026 mod 256 = 2 over 255.
        if (c.n == 7 && c.dimSize == 7) {  // the last entry comes from the last three bytes
            EXPECT_FLOAT_EQ(lut.getData()[4 * 342], (342 % 256) / 255.0f);
            EXPECT_FLOAT_EQ(lut.getData()[4 * 342 + 2], (3 * 342 % 256) / 255.0f);
        }
    }
}

TEST_F(OnlineTest, DownloadsOverTheSizeBoundAreRefused)
{
    // The bound is inclusive: exactly kMaxDownloadBytes comes back whole, while one byte more
    // yields an empty block for both the declared reply and the streamed one.
    nlohmann::json exact = {{"size", kMaxDownloadBytes}, {"stream", true}};
    nlohmann::json declared = {{"size", kMaxDownloadBytes + 1}};
    nlohmann::json streamed = {{"size", kMaxDownloadBytes + 1}, {"stream", true}};
    service.setup({{"preset", {{"131", {exact}}, {"132", {declared}}, {"133", {streamed}}}}});
    OnlineAPI api;
    EXPECT_EQ(api.downloadLutPreset(131).size, kMaxDownloadBytes);
    EXPECT_EQ(api.downloadLutPreset(132).size, 0u);
    EXPECT_EQ(api.downloadLutPreset(133).size, 0u);
}

// Several threads, each with its own client, ask for the same downloads at once.
TEST_F(OnlineTest, CachesServeSeveralThreads)
{
    const int ids[] = {141, 142, 143, 144};
    nlohmann::json luts, presets, icons;
    for (int id : ids) {
        // Body lengths of 1141 to 1144 differ per id, and all of them clear the 1000-byte minimum.
        luts[std::to_string(id)] = {bytesReply(lutBody(2, 1000 + id))};
        presets[std::to_string(id)] = {bytesReply("preset " + std::to_string(id))};
        icons["Folder " + std::to_string(id)] = {bytesReply("icon " + std::to_string(id))};
    }
    service.setup({{"lut", luts}, {"preset", presets}, {"icon", icons}});

    const int threadCount = 4;
    std::vector<OnlineAPI> clients(threadCount);
    std::vector<std::vector<const float*>> tables(threadCount);
    std::vector<std::vector<char*>> blocks(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < 4; ++k) {
                    // Thread 0 starts at 141 and thread 3 at 144, so first requests for every id
                    // overlap across threads.
                    const int id = ids[(k + t) % 4];  // each thread in its own order
                    const Lut lut = clients[t].downloadLut(id);
                    const MemoryStruct preset = clients[t].downloadLutPreset(id);
                    const std::string folder = "Folder " + std::to_string(id);
                    const MemoryStruct icon = clients[t].donwloadIconFolder(folder.c_str());
                    // On the last round each thread records the table and preset pointers for all
                    // four ids, read from its own client.
                    if (round == 2 && k == 0) {
                        for (int j : ids) {
                            tables[t].push_back(clients[t].downloadLut(j).getData());
                            blocks[t].push_back(clients[t].downloadLutPreset(j).memory);
                        }
                    }
                    EXPECT_EQ(lut.getDimSize(), 2);
                    EXPECT_EQ(bytesOf(preset), "preset " + std::to_string(id));
                    EXPECT_EQ(bytesOf(icon), "icon " + std::to_string(id));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < threadCount; ++t) {
        // Matching pointer lists across threads show that one decoded copy per id is shared.
        EXPECT_EQ(tables[t], tables[0]);
        EXPECT_EQ(blocks[t], blocks[0]);
    }
    const size_t requests = service.requests().size();
    for (int id : ids) {
        clients[0].downloadLut(id);
        clients[0].downloadLutPreset(id);
    }
    // No new requests after the threads finish shows that every item was already cached.
    EXPECT_EQ(service.requests().size(), requests);
}

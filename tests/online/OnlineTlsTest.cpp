#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "online/OnlineAPI.h"

// A service whose certificate nobody vouches for is refused by every request, so none of them
// reaches it; the same service answers a client that trusts its certificate (the control
// channel), so the refusal is the client's verification.
TEST(OnlineTls, UntrustedCertificateIsRefused)
{
    FakeService service(FakeService::Scheme::Https);
    service.setup({{"login", {{"me@x.org", {textReply("1 TOK")}}}},
                   {"browse", {{"", {textReply("[]")}}}},
                   {"lut", {{"501", {bytesReply(lutBody(2, 1000))}}}},
                   {"preset", {{"502", {bytesReply("preset")}}}},
                   {"icon", {{"Top", {bytesReply("icon")}}}}});
    TestHome home(serviceSettings(service.baseUrl(), {{"email", "me@x.org"}, {"PersonalAccountPassword", "pw"}}));

    OnlineAPI api;
    EXPECT_FALSE(api.isAuth());
    EXPECT_EQ(api.login("me@x.org", "pw"), -5);
    api.loginAsGuest();
    EXPECT_TRUE(api.lutBrowse("").is_null());
    EXPECT_EQ(api.downloadLut(501).getDimSize(), 0);
    EXPECT_EQ(api.downloadLutPreset(502).size, 0u);
    EXPECT_EQ(api.donwloadIconFolder("Top").size, 0u);
    EXPECT_TRUE(service.requests().empty());
}

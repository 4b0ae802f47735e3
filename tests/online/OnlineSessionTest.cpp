/*
 * Tests how OnlineAPI keeps its session across login replies, guest login, construction from saved
 * settings, and unreachable or missing services, and also checks request signing, the lookup
 * tables and the text helpers. The fixture tests share one FakeService and a temporary HOME that
 * names it; the other tests build their own. The session is observed in two ways: through
 * getLastEmail and isAuth, and through what the service recorded for a later signed browse
 * request, which sessionSeenBy triggers and reads back.
 */
#include <string>

#include <gtest/gtest.h>

#include "OnlineTestSupport.h"
#include "online/OnlineAPI.h"

namespace {

// The token and e-mail a signed request of api carries, as the service saw them.
struct SeenSession {
    std::string email;
    nlohmann::json token;  // null when the signature matched no token
};

// Browsing is signed with whatever session the API holds, so the last request the service recorded
// shows the e-mail sent and the token the signature matched. back() needs that browse to have
// reached the service.
SeenSession sessionSeenBy(FakeService& service, OnlineAPI& api)
{
    api.lutBrowse("probe");
    const nlohmann::json requests = service.requests();
    const nlohmann::json& last = requests.back();
    EXPECT_EQ(last["path"], "/lutbrowse.php");
    return {last["params"]["email"], last["token"]};
}

// Expected effect of the second login reply: the reply's token and e-mail replace the session, the
// session is emptied while the e-mail stays at the first account, or the first session survives.
enum class Session { Taken, Cleared, Unchanged };

struct LoginCase {
    // Raw body the service returns to the second login.
    std::string reply;
    // HTTP status of that reply.
    int status;
    // Value login must return, -5 where the reply does not parse as a number.
    int code;
    Session session;
    std::string token;  // for Taken
};

}  // namespace

// Each reply comes after a successful login as first@..., so the case shows whether the session
// was taken from the reply, cleared, or left as it was.
TEST_F(OnlineTest, LoginReplyFormsSetTheSession)
{
    // The reply is a number, a space and a token, and the token ends only at the next space: "2
    // TOKEN extra" gives TOKEN, and "1 TOKEN\n" keeps the newline. Two spaces give an empty token.
    // The HTTP status is not checked, so "404 Not Found" yields 404 and token Not. A lone number,
    // including 0 or "007", is returned and clears the session. Non-digits, signs or a trailing
    // newline give -5 and clear it. A number above INT_MAX gives -5 and keeps the old session.
    const LoginCase cases[] = {
        {"1 TOKEN", 200, 1, Session::Taken, "TOKEN"},
        {"1 TOKEN\n", 200, 1, Session::Taken, "TOKEN\n"},
        {"2 TOKEN extra", 200, 2, Session::Taken, "TOKEN"},
        {"1  TOKEN", 200, 1, Session::Taken, ""},
        {"404 Not Found", 404, 404, Session::Taken, "Not"},
        {"2147483647 MAX", 200, 2147483647, Session::Taken, "MAX"},
        {"0 TOKEN", 200, 0, Session::Cleared, ""},
        {"7", 200, 7, Session::Cleared, ""},
        {"007", 200, 7, Session::Cleared, ""},
        {"7\n", 200, -5, Session::Cleared, ""},
        {"", 200, -5, Session::Cleared, ""},
        {"-1 TOKEN", 200, -5, Session::Cleared, ""},
        {"-3", 200, -5, Session::Cleared, ""},
        {"<html><body>1 TOKEN</body></html>", 200, -5, Session::Cleared, ""},
        {"2147483648 BIG", 200, -5, Session::Unchanged, ""},
        {"99999999999999999999", 200, -5, Session::Unchanged, ""},
    };
    // One API object serves all cases, so each case first logs in again to start from a known
    // session.
    OnlineAPI api;
    int n = 0;
    for (const LoginCase& c : cases) {
        SCOPED_TRACE("reply \"" + c.reply + "\"");
        // Per-case e-mails and tokens (OLD0, OLD1, ...) keep the replies apart and let a surviving
        // session be told apart from the previous case's.
        const std::string first = "first" + std::to_string(n) + "@x.org";
        const std::string second = "second" + std::to_string(n) + "@x.org";
        const std::string old = "OLD" + std::to_string(n++);
        service.setup({{"login", {{first, {textReply("1 " + old)}}, {second, {textReply(c.reply, c.status)}}}}});
        // The first account's reply "1 OLDn" gives a signed-in session for the second reply to act
        // on.
        ASSERT_EQ(api.login(first.c_str(), "pw"), 1);

        EXPECT_EQ(api.login(second.c_str(), "pw"), c.code);
        const SeenSession seen = sessionSeenBy(service, api);
        switch (c.session) {
        case Session::Taken:
            EXPECT_EQ(api.getLastEmail(), second);
            // A taken session with an empty token, as for "1  TOKEN", still stores the e-mail but
            // leaves the API unauthenticated.
            EXPECT_EQ(api.isAuth(), !c.token.empty());
            EXPECT_EQ(seen.email, second);
            EXPECT_EQ(seen.token, c.token);
            break;
        case Session::Cleared:
            EXPECT_EQ(api.getLastEmail(), first);
            EXPECT_FALSE(api.isAuth());
            EXPECT_EQ(seen.email, first);
            // Cleared means the first login's e-mail is kept while the signature matches the empty
            // token.
            EXPECT_EQ(seen.token, "");
            break;
        case Session::Unchanged:
            EXPECT_EQ(api.getLastEmail(), first);
            EXPECT_TRUE(api.isAuth());
            // The overflowing reply left the first login's token in use.
            EXPECT_EQ(seen.token, old);
            break;
        }
    }
}

TEST_F(OnlineTest, LoginSendsTheFormIntactAndNeverPrintsThePassword)
{
    // Characters that a form body must escape; the test checks that they reach the service intact.
    const std::string password = "&=+ pass%word";
    service.setup({{"login", {{"me+1@x.org", {textReply("1 T")}}}}});
    OnlineAPI api;
    // Both streams are captured around the login, so an echo of the password on either one is
    // caught.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = api.login("me+1@x.org", password.c_str());
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    // No output may contain "pass", which is part of the password.
    EXPECT_EQ(out.find("pass"), std::string::npos);

    const nlohmann::json requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json& login = requests[0];
    EXPECT_EQ(login["method"], "POST");
    EXPECT_EQ(login["path"], "/lutlogin.php");
    EXPECT_EQ(login["agent"], "HuemillOFX");
    // Form encoding turns '+' into %2B, '@' into %40, space into %20 rather than '+', and '%' into
    // %25, so decoding gives back the exact password, as the next lines check.
    EXPECT_EQ(login["body"], "email=me%2B1%40x.org&password=%26%3D%2B%20pass%25word&version=1");
    EXPECT_EQ(login["params"]["email"], "me+1@x.org");
    EXPECT_EQ(login["params"]["password"], password);
    EXPECT_EQ(login["params"]["version"], "1");
}

TEST_F(OnlineTest, GuestLoginSendsNothingAndSignsWithTheGuestToken)
{
    service.setup({{"login", {{"me@x.org", {textReply("1 T")}}}}});
    OnlineAPI api;
    ASSERT_EQ(api.login("me@x.org", "pw"), 1);
    ASSERT_TRUE(api.isAuth());

    // Switching to guest sends no request: the count stays at the single earlier login.
    EXPECT_EQ(api.loginAsGuest(), 1);
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_FALSE(api.isAuth());
    EXPECT_EQ(api.getLastEmail(), "");
    const SeenSession seen = sessionSeenBy(service, api);
    EXPECT_EQ(seen.email, "");
    // Later requests carry an empty e-mail and are signed with the guest token from the settings.
    EXPECT_EQ(seen.token, FakeService::kGuestToken);
}

TEST(OnlineSession, ConstructionLogsInWithTheSavedAccountOnly)
{
    struct Case {
        std::string email, password;
        bool loginExpected;
    };
    const Case cases[] = {
        {"saved@x.org", "&=+ secret", true},
        {"saved@x.org", "", false},
        {"", "secret", false},
        {"", "", false},
    };
    // Construction logs in only when both a saved e-mail and a saved password are present, and the
    // password "&=+ secret" must arrive unaltered.
    for (const Case& c : cases) {
        SCOPED_TRACE("saved \"" + c.email + "\" / \"" + c.password + "\"");
        // Each case gets a fresh service and HOME because the API reads the settings when it is
        // constructed; home is declared before api so the settings exist by then.
        FakeService service;
        service.setup({{"login", {{"saved@x.org", {textReply("1 SAVED")}}}}});
        TestHome home(serviceSettings(service.baseUrl(), {{"email", c.email}, {"PersonalAccountPassword", c.password}}));
        OnlineAPI api;
        const nlohmann::json requests = service.requests();
        ASSERT_EQ(requests.size(), c.loginExpected ? 1u : 0u);
        EXPECT_EQ(api.isAuth(), c.loginExpected);
        EXPECT_EQ(api.getLastEmail(), c.loginExpected ? c.email : "");
        if (c.loginExpected) {
            EXPECT_EQ(requests[0]["params"]["password"], c.password);
        }
    }
}

TEST(OnlineSession, UnreachableServiceGivesEmptyResults)
{
    // A port with no listener makes every connection fail, so even the saved account cannot log in
    // at construction.
    TestHome home(serviceSettings("http://127.0.0.1:" + std::to_string(unusedPort()),
                                  {{"email", "me@x.org"}, {"PersonalAccountPassword", "pw"}}));
    OnlineAPI api;
    EXPECT_FALSE(api.isAuth());
    // Each operation returns its empty value: -5, a null browse result, a LUT with no dimension,
    // and zero-size downloads.
    EXPECT_EQ(api.login("me@x.org", "pw"), -5);
    EXPECT_TRUE(api.lutBrowse("").is_null());
    EXPECT_EQ(api.downloadLut(9001).getDimSize(), 0);
    EXPECT_EQ(api.downloadLutPreset(9001).size, 0u);
    EXPECT_EQ(api.donwloadIconFolder("unreachable").size, 0u);
}

// Without a configured service nothing is sent, and the settings file gains no service values.
TEST(OnlineSession, WithoutAServiceURLEveryOperationIsEmpty)
{
    // No OnlineServiceURL is saved, only an account.
    TestHome home(Settings{{"email", "me@x.org"}, {"PersonalAccountPassword", "pw"}});
    OnlineAPI api;
    EXPECT_FALSE(api.isAuth());
    EXPECT_EQ(api.login("me@x.org", "pw"), -5);
    EXPECT_EQ(api.getLastEmail(), "");
    EXPECT_TRUE(api.lutBrowse("").is_null());
    EXPECT_EQ(api.downloadLut(9002).getDimSize(), 0);
    const MemoryStruct preset = api.downloadLutPreset(9002);
    EXPECT_EQ(preset.size, 0u);
    // Even when empty, the preset buffer is allocated and zero-terminated, so callers can read it
    // as a string.
    ASSERT_NE(preset.memory, nullptr);
    EXPECT_EQ(preset.memory[0], 0);
    EXPECT_EQ(api.donwloadIconFolder("none").size, 0u);
    // Reading the file back shows the API wrote no service values into it.
    const std::string settings = home.settingsText();
    EXPECT_EQ(settings.find("OnlineService"), std::string::npos);
    EXPECT_EQ(settings.find("OnlineGuestToken"), std::string::npos);
}

TEST(OnlineSession, SignIsUpperCaseHmacSha512OfTheKeyBytes)
{
    TestHome home(Settings{{"OnlineServiceKey", "Jefe"}});
    OnlineAPI api;
    // RFC 4231, test case 2.
    EXPECT_EQ(api.sign("what do ya want for nothing?"),
              "164B7A7BFCF819E2E395FBE73B56E0A387BD64222E831FD610270CD7EA2505549758BF75C05A994A6D034F65F8F0E6FDCAEAB1A3"
              "4D4A6B4B636E070A38BCE737");
    // The empty message still signs to 128 upper-case hex digits, the 64 bytes of a SHA-512
    // digest.
    const std::string empty = api.sign("");
    EXPECT_EQ(empty.size(), 128u);
    EXPECT_EQ(empty.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(OnlineSession, MessageAndEndpointTables)
{
    const std::pair<int, const char*> messages[] = {
        {0, "Success!"},
        {1, "Success!"},
        {2, "Success!"},
        {-1, "Error: Incorrect Password!"},
        {-2, "Error: Incorrect email!"},
        {-3, "Too many login attempts. Please try again in 30 minutes."},
        {-4, "Client version is outdated, please update"},
        {-5, "Error message: Incorrect E-Mail or Password"},
        {3, "Error message: Incorrect E-Mail or Password"},
    };
    // Codes 0 to 2 share the success text; an unlisted code such as 3 falls back to the same
    // message as -5.
    for (const auto& m : messages)
        EXPECT_STREQ(OnlineAPI::getLoginError(m.first), m.second) << m.first;

    const std::pair<int, const char*> endpoints[] = {
        {0, "/lutlogin.php"}, {1, "/lutbrowse.php"},   {2, "/lutload.php"}, {3, "/luticon.php"},
        {4, "/mobileimage.php"}, {5, "/lutuse.php"}, {6, ""},              {-1, ""},
    };
    // Indices 0 to 5 name endpoint paths; anything outside that range, such as 6 or -1, gives an
    // empty string.
    for (const auto& e : endpoints)
        EXPECT_STREQ(OnlineAPI::getRequest(e.first), e.second) << e.first;
}

TEST(OnlineSession, TextHelpers)
{
    const std::pair<const char*, bool> numbers[] = {
        {"", false}, {"+1", false}, {"1 ", false}, {"-3", false}, {"1\n", false}, {"007", true}, {"42", true},
    };
    // is_number accepts only non-empty strings of digits, so signs, spaces and newlines fail while
    // leading zeros pass.
    for (const auto& n : numbers)
        EXPECT_EQ(is_number(n.first), n.second) << '"' << n.first << '"';

    EXPECT_EQ(replaceString("a b c", " ", "%20"), "a%20b%20c");
    EXPECT_EQ(replaceString("a  b", " ", "%20"), "a%20%20b");
    // Replacing "a" with "aa" in "aaa" gives six a's, so inserted text is not scanned again; an
    // empty pattern leaves the input unchanged.
    EXPECT_EQ(replaceString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(replaceString("abc", "", "x"), "abc");
}

/*
 * Holds one session with the online LUT service, set up from three settings values read once in
 * the constructor, which then tries the saved account. login posts email, password and client
 * version as a form to the first request path and passes the text reply to takeLoginReply, which
 * sets or clears the token and account email. Later requests carry the email and a session value,
 * the HMAC of the token joined with the request's subject. The file also holds the free helpers
 * is_number, which reads login replies, and replaceString.
 */
#include "online/OnlineAPI.h"

#include <climits>
#include <vector>

#include "online/PercentEncode.h"
#include "online/RequestSignature.h"
#include "online/Transfer.h"
#include "support/Settings.h"
#include "support/StringUtils.h"

namespace {

// getLoginError has no case for it, so it shows the default message.
const int kNoReply = -5;
const char* const kClientVersion = "1";

// A null pointer becomes "" so no std::string is built from null.
std::string textOrEmpty(const char* text)
{
    return text ? text : "";
}

// Reads a text of digits; false when the number does not fit an int.
bool readCode(const std::string& digits, int& code)
{
    // The value is checked after each digit, so it never passes INT_MAX * 10 + 9 and fits long
    // long: "2147483648" fails at its last digit.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return false;
    }
    code = static_cast<int>(value);
    return true;
}

std::string serviceUrl()
{
    std::string url = readValueFromReg("OnlineServiceURL");
    // Trailing slashes go so the base joined with a path starting "/" has one slash between them.
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

}  // namespace

OnlineAPI::OnlineAPI()
    : baseUrl(serviceUrl()),
      hmacKey(readValueFromReg("OnlineServiceKey")),
      guestToken(readValueFromReg("OnlineGuestToken"))
{
    loginWithSavedAccount();
}

bool OnlineAPI::loginWithSavedAccount()
{
    // Only a login with code 1 or more sets accountEmail; loginAsGuest clears it, so a guest
    // session still tries the saved account.
    if (!getLastEmail().empty())
        return false;
    const std::vector<std::string> account = getLoginPassword();
    // The saved account must be exactly an email and a password, both non-empty.
    if (account.size() != 2 || account[0].empty() || account[1].empty())
        return false;
    login(account[0].c_str(), account[1].c_str());
    return true;
}

int OnlineAPI::login(const char* email, const char* password)
{
    const std::string mail = textOrEmpty(email);
    Transfer transfer(baseUrl, getRequest(0));
    // With no URL or no handle the token is dropped but accountEmail is kept.
    if (!transfer.isReady()) {
        loginToken.clear();
        return kNoReply;
    }
    // Values are percent-encoded so a password holding "&", "=" or "+" arrives as typed.
    const std::string body = "email=" + percentEncode(mail) + "&password=" + percentEncode(textOrEmpty(password)) +
                             "&version=" + kClientVersion;
    // The form points into body, which lives until this function returns, after the receive call.
    transfer.postForm(body);
    std::string reply;
    transfer.receiveText(reply);  // whatever arrived is the reply, also from an error page
    return takeLoginReply(reply, mail);
}

// The reply is "code token", or a bare code. A code too large for an int is no usable reply and
// leaves the session as it was.
int OnlineAPI::takeLoginReply(const std::string& reply, const std::string& email)
{
    // For "1 abc", code 1 stores "abc" as the token and email as the account; for "0 abc", the
    // token is cleared and 0 is returned.
    const std::vector<std::string> fields = split(reply, ' ');
    int code = 0;
    if (fields.size() >= 2 && is_number(fields[0])) {
        // An overflowing code returns before the token is touched, so the session stays as it was.
        if (!readCode(fields[0], code))
            return kNoReply;
        if (code >= 1) {
            accountEmail = email;
            loginToken = fields[1];
        } else {
            loginToken.clear();
        }
        return code;
    }
    // A bare "3" clears the token and returns 3; text with a space or a sign fails is_number and
    // falls through to kNoReply.
    if (is_number(reply)) {
        if (!readCode(reply, code))
            return kNoReply;
        loginToken.clear();
        return code;
    }
    loginToken.clear();
    return kNoReply;
}

int OnlineAPI::loginAsGuest()
{
    accountEmail.clear();
    // The guest token becomes the session token; with the email cleared, isAuth is false.
    loginToken = guestToken;
    return 1;
}

const char* OnlineAPI::getLoginError(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 2:
        return "Success!";
    case -1:
        return "Error: Incorrect Password!";
    case -2:
        return "Error: Incorrect email!";
    case -3:
        return "Too many login attempts. Please try again in 30 minutes.";
    case -4:
        return "Client version is outdated, please update";
    default:
        return "Error message: Incorrect E-Mail or Password";
    }
}

const char* OnlineAPI::getRequest(int index)
{
    static const char* const paths[] = {"/lutlogin.php", "/lutbrowse.php", "/lutload.php",
                                        "/luticon.php",  "/mobileimage.php", "/lutuse.php"};
    // Any index out of range gives "", so the target is the base URL alone.
    if (index < 0 || index >= static_cast<int>(sizeof(paths) / sizeof(paths[0])))
        return "";
    return paths[index];
}

std::string OnlineAPI::getLastEmail()
{
    return accountEmail;
}

bool OnlineAPI::isAuth()
{
    // A guest session has a token but no email, so it is not counted.
    return !loginToken.empty() && !accountEmail.empty();
}

std::string OnlineAPI::sign(std::string message)
{
    return hmacSha512Hex(hmacKey, message);
}

std::string OnlineAPI::emailParam() const
{
    // Opens the query with "?", so it must come right after the request path.
    return "?email=" + percentEncode(accountEmail);
}

// The token itself never leaves the object: it only keys the signature of the subject.
std::string OnlineAPI::sessionParam(const std::string& subject)
{
    // For subject "42" the value is the HMAC of the token followed by "42", tying it to that
    // request.
    return "&session=" + sign(loginToken + subject);
}

bool is_number(const std::string& text)
{
    if (text.empty())
        return false;
    // Only '0' to '9' pass, so a sign such as "-" makes the text no number.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string replaceString(std::string subject, const std::string& search, const std::string& replace)
{
    // An empty search would match at every position and never end the loop.
    if (search.empty())
        return subject;
    size_t position = 0;
    while ((position = subject.find(search, position)) != std::string::npos) {
        subject.replace(position, search.size(), replace);
        // Skipping past the replacement keeps it from being searched: replacing "a" with "aa" in
        // "a" gives "aa".
        position += replace.size();
    }
    return subject;
}

#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "lut/Lut.h"
#include "online/ReplyBuffers.h"

// The client of the online LUT service: one session (account, guest or none), signed requests,
// folder listings and downloads. Downloads are cached for the whole process and shared by every
// object; objects themselves are used by one thread at a time.
//
// The service is configured in the settings file: "OnlineServiceURL" (base URL without a
// trailing slash), "OnlineServiceKey" (the signing key) and "OnlineGuestToken". Without a URL no
// request is ever sent and every operation gives its empty result.
class OnlineAPI {
public:
    // Logs in with the saved account, when one is saved.
    OnlineAPI();

    // Logs in with the saved account when this client holds none and one is saved; true when it
    // tried.
    bool loginWithSavedAccount();

    // Returns the service's login code, or -5 when no usable reply came.
    int login(const char* email, const char* password);
    // Switches to the guest session without a request; returns 1.
    int loginAsGuest();
    static const char* getLoginError(int code);
    static const char* getRequest(int index);
    std::string getLastEmail();
    bool isAuth();
    std::string sign(std::string message);

    // The parsed listing of a folder ("" is the top): an array of entries, or a value that is
    // not an array (null, discarded, object) which callers read as an empty folder.
    nlohmann::json lutBrowse(const char* folder);
    // The decoded LUT, or an empty Lut.
    Lut downloadLut(int id);
    // The preset or icon bytes (size 0 when the download failed). Never free the block.
    MemoryStruct downloadLutPreset(int id);
    MemoryStruct donwloadIconFolder(const char* folder);

private:
    int takeLoginReply(const std::string& reply, const std::string& email);
    std::string emailParam() const;
    std::string sessionParam(const std::string& subject);

    std::string baseUrl;
    std::string hmacKey;
    std::string accountEmail;
    std::string loginToken;
    std::string guestToken;
};

// True for a non-empty text of ASCII digits only.
bool is_number(const std::string& text);
// subject with every occurrence of search (not empty) replaced; replacements are not searched again.
std::string replaceString(std::string subject, const std::string& search, const std::string& replace);

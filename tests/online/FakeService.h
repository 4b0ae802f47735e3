#pragma once

#include <string>
#include <sys/types.h>

#include <nlohmann/json.hpp>

// Runs fake_service.py on a free port of 127.0.0.1 for the life of the object.
class FakeService {
public:
    enum class Scheme { Http, Https };

    static const char* const kKey;         // the signing key it checks
    static const char* const kGuestToken;  // the guest token it accepts

    explicit FakeService(Scheme scheme = Scheme::Http);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    std::string baseUrl() const { return baseAddress; }
    // Replies to serve, in the script's setup format.
    void setup(const nlohmann::json& replies);
    // Every endpoint request received so far, oldest first.
    nlohmann::json requests();

private:
    std::string control(const std::string& path, const std::string* postBody);
    void stop();

    std::string folder;
    std::string baseAddress;
    std::string certificate;
    pid_t pid = -1;
    int lifelineFd = -1;
};

// A port on 127.0.0.1 on which nothing listens.
int unusedPort();

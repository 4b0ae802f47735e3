#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FakeService.h"
#include "TestHome.h"

using Settings = std::vector<std::pair<std::string, std::string>>;

// Settings naming service, plus extra values (a saved account, for instance).
Settings serviceSettings(const std::string& url, const Settings& extra = {});

// Replies in the fake service's setup format.
nlohmann::json textReply(const std::string& body, int status = 200);
nlohmann::json bytesReply(const std::string& bytes, int status = 200);

// A downloaded LUT body of length bytes: header with edge length n, then entry i holding the
// bytes (i, 2i, 3i) mod 256, then zero padding.
std::string lutBody(int n, size_t length);

// The recorded requests to path whose parameter name has value.
std::vector<nlohmann::json> requestsFor(FakeService& service, const std::string& path, const std::string& name,
                                        const std::string& value);

// A fake service and a HOME whose settings name it (no saved account).
class OnlineTest : public ::testing::Test {
protected:
    FakeService service;
    TestHome home{serviceSettings(service.baseUrl())};
};

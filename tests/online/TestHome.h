#pragma once

#include <string>
#include <utility>
#include <vector>

// A temporary HOME holding a settings file with the given values, for the life of the object.
class TestHome {
public:
    explicit TestHome(const std::vector<std::pair<std::string, std::string>>& values);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    std::string settingsText() const;

private:
    std::string folder;
    std::string previousHome;
    bool hadHome = false;
};

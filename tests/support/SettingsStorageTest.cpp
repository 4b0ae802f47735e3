// The settings file on storage that fails, and what its users leave in its folder: reads failed
// through fanotify (root only; skipped without), creations seen through inotify.
#include "support/Settings.h"
#include "tests/support/SettingsHome.h"
#include "tests/testutil/HeldReads.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

using namespace settings_test;

// Lines of another value, about `bytes` long in all: they put a value far from the file's end.
std::string padding(std::size_t bytes)
{
    std::string lines;
    for (int i = 0; lines.size() < bytes; ++i)
        lines += valueLine("Padding" + std::to_string(i), std::string(48, 'p'));
    return lines;
}

// Every read of the settings file from the second on fails (as a share's reads fail once its
// server is gone): a value is taken only from a file read to its end, so neither one cut at the
// failure nor one read whole before it is given, and nothing is written.
TEST(SettingsStorage, AFailedReadGivesNoValue)
{
    // Longer than any one read takes: it crosses the failure.
    const std::string longFolder = "/Volumes/" + std::string(1 << 20, 'f') + "/";
    const std::string longProgram = "/Applications/" + std::string(1 << 20, 'a') + "/Huemill";
    const std::string after = padding(1 << 20);
    const struct {
        const char* what;
        std::string body;  // between the key lines
        std::function<std::string()> lookUp;
        std::string whole;  // what it gives when every read succeeds
    } cases[] = {
        {"program path crossing", valueLine("ProgramPath", longProgram) + after, getPresetsPath,
         "/Applications/" + std::string(1 << 20, 'a') + "/Presets"},
        {"program path before", valueLine("ProgramPath", "/Applications/Huemill") + after, getPresetsPath,
         "/Applications/Presets"},
        {"program path read only", valueLine("ProgramPath", "/Applications/Huemill") + after,
         [] { return readValueFromReg("ProgramPath"); }, "/Applications/Huemill"},
        {"favourite crossing", valueLine("FavoriteLUTFolder", longFolder) + after, getMarkerFolder, longFolder},
        {"favourite before", valueLine("FavoriteLUTFolder", "/LUTs/") + after, getMarkerFolder, "/LUTs/"},
        {"account before", valueLine("email", "me@example.com") + valueLine("PersonalAccountPassword", "pw") + after,
         [] {
             const Strings account = getLoginPassword();
             return account[0] + account[1];
         },
         "me@example.compw"},
        {"favourite missing", after, getMarkerFolder, ""},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        const std::string content = templateHead + c.body + templateTail;
        home.write(content);
        const ino_t inode = home.inode();
        {
            FailingReads failing(home.file(), 2);
            if (!failing.available())
                GTEST_SKIP() << "failing reads need fanotify (root)";
            EXPECT_EQ(c.lookUp(), "") << c.what;
            EXPECT_GE(failing.reads(), 2) << c.what << ": the failing read was never reached";
        }
        EXPECT_EQ(home.inode(), inode) << c.what;
        EXPECT_TRUE(home.read() == content) << c.what << ": the file changed";
        EXPECT_EQ(home.leftovers(), Strings{}) << c.what;
        EXPECT_TRUE(c.lookUp() == c.whole) << c.what << ": read whole, it gives another value";
    }
}

// Names created in a folder (made or moved there), seen through inotify: the kernel queues them
// within the call that creates them.
class Creations
{
public:
    explicit Creations(const std::string& folder) : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0 && ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Creations()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Creations(const Creations&) = delete;
    Creations& operator=(const Creations&) = delete;

    bool watching() const { return fd >= 0; }

    // Names created since the last call, but the lock's (taking a turn is no write of the file).
    Strings names()
    {
        Strings created;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len ? event->name : "(overflow)";
                if (name != "reg.xml.lock")
                    created.push_back(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return created;
    }

private:
    int fd = -1;
};

TEST(SettingsStorage, ALookupThatInsertsNothingCreatesNoFile)
{
    const std::string noKeyLine = "<?xml version=\"1.0\"?>\n<XMLReg>\n</XMLReg>\n";
    const struct {
        std::string content;
        const char* name;
        bool create;
        bool inserts;
    } cases[] = {
        {noKeyLine, "email", true, false},
        {noKeyLine, "FavoriteLUTFolder", false, false},
        {"\r\n\n", "PersonalAccountPassword", true, false},
        {emptyTemplate, "ProgramPath", true, false},
        {emptyTemplate, "email", false, true},  // the watch sees a rewrite's copy
    };
    for (const auto& c : cases) {
        SettingsHome home;
        home.write(c.content);
        Creations creations(home.folder());
        ASSERT_TRUE(creations.watching());
        EXPECT_EQ(getValueFromReg(c.name, c.create), "");
        EXPECT_EQ(!creations.names().empty(), c.inserts) << c.name << " in " << c.content;
    }
}

} // namespace

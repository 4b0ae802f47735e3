// The settings file on storage that fails or stalls, and what its writers leave in its folder:
// reads failed or held through fanotify (root only; skipped without), creations seen through
// inotify, forked children and other processes that hold its lock.
#include "support/Settings.h"
#include "tests/support/SettingsHome.h"
#include "tests/testutil/FinishesInTime.h"
#include "tests/testutil/HeldReads.h"
#include "tests/testutil/InotifyEvents.h"
#include "tests/testutil/RefusedCalls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// A child forked without exec (as hosts fork helpers) that stays until this object goes. It runs
// `first`, then tells it has, and waits. It shares every descriptor open at the fork.
class ForkedChild
{
public:
    explicit ForkedChild(const std::function<void()>& first = [] {})
    {
        int stay[2];
        int ready[2];
        if (::pipe(stay) != 0)
            return;
        if (::pipe(ready) != 0) {
            ::close(stay[0]);
            ::close(stay[1]);
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::close(stay[1]);
            ::close(ready[0]);
            first();
            char c = 1;
            (void)!::write(ready[1], &c, 1);
            while (::read(stay[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(stay[0]);
        ::close(ready[1]);
        char c;
        while (pid > 0 && ::read(ready[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        end = stay[1];
    }
    ~ForkedChild()
    {
        ::close(end);
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    bool started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int end = -1;
};

// The child shares the open lock file of the turn it was forked in; the lock is the parent's to let
// go, so the next save neither waits for the child nor gives up.
TEST(SettingsStorage, AChildForkedDuringATurnDoesNotHoldUpTheNextSave)
{
    SettingsHome home;
    home.write(templateHead + valueLine("FavoriteLUTFolder", "/old/") + templateTail);
    HeldReads held(home.file());  // the save reads the file in its turn
    if (!held.available())
        GTEST_SKIP() << "holding a read needs fanotify (root)";
    bool firstStored = false;
    std::thread saver([&] { firstStored = setMarkerFolder("/first/"); });
    const bool inTurn = held.waitForHeldRead();
    EXPECT_TRUE(inTurn);
    {
        ForkedChild child;
        EXPECT_TRUE(child.started());
        held.release();
        saver.join();
        EXPECT_TRUE(firstStored);
        if (inTurn) {
            EXPECT_TRUE(finishesInTime([] { return setMarkerFolder("/second/"); }))
                << "the next save gave up: the child held the turn";
        }
        EXPECT_EQ(getMarkerFolder(), "/second/");
    }
}

// Every writer at once while the turn is held for good: each gives up as when the lock cannot be
// taken and reports its failure. looksFirst: also a lookup that would insert (it reads the file
// before it waits). What the file holds is for the caller to see.
void expectWritersGiveUp(const SettingsHome& home, bool looksFirst)
{
    const bool folderStored = finishesInTime([looksFirst] {
        auto folder = std::async(std::launch::async, [] { return setMarkerFolder("/new/"); });
        auto account = std::async(std::launch::async, [] { saveLoginPassword("me@example.com", "pw"); });
        if (looksFirst) {
            EXPECT_EQ(getValueFromReg("email", true), "");
        }
        account.get();
        return folder.get();
    });
    EXPECT_FALSE(folderStored);
    EXPECT_EQ(home.leftovers(), Strings{});
}

// A turn that never ends: another process holds the lock (a process its user stopped), or a thread
// of this process is stuck in its turn (a read from a hung network home).
TEST(SettingsStorage, ATurnHeldForGoodMakesWritersGiveUp)
{
    const std::string original = templateHead + valueLine("FavoriteLUTFolder", "/old/") + templateTail;
    {
        SettingsHome home;
        home.write(original);
        const std::string lock = home.lock();
        {
            ForkedChild holder([&lock] {
                const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(1);
            });
            ASSERT_TRUE(holder.started());
            expectWritersGiveUp(home, true);
            EXPECT_EQ(home.read(), original);
        }
        EXPECT_TRUE(setMarkerFolder("/after/")) << "once the holder is gone";
    }
    {
        SettingsHome home;
        home.write(original);
        HeldReads held(home.file());
        if (!held.available())
            GTEST_SKIP() << "holding a read needs fanotify (root)";
        std::thread stuck([] { setMarkerFolder("/stuck/"); });
        if (held.waitForHeldRead()) {
            expectWritersGiveUp(home, false);
        } else {
            ADD_FAILURE() << "the stuck save never read the file";
        }
        held.release();
        stuck.join();
        // Only the stuck save's folder, once it went on.
        EXPECT_EQ(home.read(), templateHead + valueLine("FavoriteLUTFolder", "/stuck/") + templateTail);
    }
}

// Names created in a folder (made or moved there) since the last look, but the lock's (taking a
// turn is no write of the file).
Strings createdNames(InotifyEvents& creations)
{
    Strings created;
    for (const InotifyEvents::Event& event : creations.take()) {
        const std::string name = event.name.empty() ? "(overflow)" : event.name;
        if (name != "reg.xml.lock")
            created.push_back(name);
    }
    return created;
}

TEST(SettingsStorage, ALookupThatInsertsNothingCreatesNoFile)
{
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
        InotifyEvents creations(home.folder(), IN_CREATE | IN_MOVED_TO);
        ASSERT_TRUE(creations.watching());
        EXPECT_EQ(getValueFromReg(c.name, c.create), "");
        EXPECT_EQ(!createdNames(creations).empty(), c.inserts) << c.name << " in " << c.content;
    }
}

// A home on a file system that refuses mode changes (FAT, exFAT, NTFS, many SMB and FUSE mounts),
// and hard links too: the file is made at the first lookup, and values are saved and read back.
TEST(SettingsStorage, AFileSystemThatRefusesModeChangesAndLinksStillSaves)
{
    const long fchmodat2Call = 452;  // not named by every kernel header
    const std::vector<long> modeChanges = {SYS_chmod, SYS_fchmod, SYS_fchmodat, fchmodat2Call};
    std::vector<long> modeChangesAndLinks = modeChanges;
    modeChangesAndLinks.insert(modeChangesAndLinks.end(), {SYS_link, SYS_linkat});
    const struct {
        const char* what;
        std::vector<long> refused;
    } cases[] = {
        {"mode changes refused", modeChanges},
        {"mode changes and hard links refused", modeChangesAndLinks},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        const std::string file = home.file();
        const std::string folder = home.folder();
        const std::vector<std::pair<const char*, std::function<bool()>>> steps = {
            {"mode changes are refused", [&folder] { return ::chmod(folder.c_str(), 0700) != 0 && errno == EPERM; }},
            {"the first lookup makes the file",
             [&file] { return getValueFromReg("email", true).empty() && std::filesystem::exists(file); }},
            {"the favourite is saved", [] { return setMarkerFolder("/Volumes/LUTs/"); }},
            {"the favourite reads back", [] { return getMarkerFolder() == "/Volumes/LUTs/"; }},
            {"the account is saved", [] {
                 saveLoginPassword("me@example.com", "pw");
                 return getLoginPassword() == Strings{"me@example.com", "pw"};
             }},
        };
        const int failed = exitCodeWithCallsRefused(c.refused, EPERM, [&steps] {
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (!steps[i].second())
                    return int(i) + 1;
            return 0;
        });
        ASSERT_NE(failed, 125) << "the calls could not be refused";
        EXPECT_EQ(failed, 0) << c.what << ": failed at " << (failed > 0 ? steps[std::size_t(failed) - 1].first : "?");
        EXPECT_EQ(getMarkerFolder(), "/Volumes/LUTs/") << c.what;
        EXPECT_EQ(getLoginPassword(), (Strings{"me@example.com", "pw"})) << c.what;
        EXPECT_EQ(home.mode(), 0600u) << c.what;
        EXPECT_EQ(home.leftovers(), Strings{}) << c.what;
    }
}

} // namespace

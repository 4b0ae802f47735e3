#include "support/Settings.h"
#include "tests/support/SettingsHome.h"
#include "tests/testutil/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

using namespace settings_test;

TEST(Settings, MissingFileIsCreatedFromTheTemplateOnlyWhenAsked)
{
    const struct {
        const char* name;
        bool create;
        std::string fileAfter;  // empty: still no file
    } cases[] = {
        {"email", true, templateHead + valueLine("email", "") + templateTail},
        {"PersonalAccountPassword", true, templateHead + valueLine("PersonalAccountPassword", "") + templateTail},
        {"FavoriteLUTFolder", true, templateHead + valueLine("FavoriteLUTFolder", "") + templateTail},
        {"ProgramPath", true, emptyTemplate},
        {"Version", true, emptyTemplate},
        {"ProgramPath", false, ""},
        {"email", false, ""},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        EXPECT_EQ(getValueFromReg(c.name, c.create), "") << c.name;
        EXPECT_EQ(home.exists(), !c.fileAfter.empty()) << c.name;
        if (!c.fileAfter.empty()) {
            EXPECT_EQ(home.read(), c.fileAfter) << c.name;
            EXPECT_EQ(home.mode(), 0600u) << "it holds a password";
        }
        EXPECT_EQ(home.leftovers(), Strings{}) << c.name;
    }
}

TEST(Settings, LoginOnAMissingFileInsertsBothLinesRightAfterTheKey)
{
    SettingsHome home;
    EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
    // Each insertion goes directly after the key line, so the later one comes first.
    EXPECT_EQ(home.read(), templateHead + valueLine("PersonalAccountPassword", "") +
                               valueLine("email", "") + templateTail);

    saveLoginPassword("me@example.com", "s3cret pass");
    EXPECT_EQ(getLoginPassword(), (Strings{"me@example.com", "s3cret pass"}));
    EXPECT_EQ(home.read(), templateHead + valueLine("PersonalAccountPassword", "s3cret pass") +
                               valueLine("email", "me@example.com") + templateTail);

    saveLoginPassword("", "");  // logout
    EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
}

TEST(Settings, ReadingRuleTable)
{
    const struct {
        std::string lines;  // between the key lines
        std::string value;  // of "email"
        bool rewritten;
    } cases[] = {
        {valueLine("email", "me@example.com"), "me@example.com", false},
        {valueLine("email", ""), "", false},
        // Indentation and other attributes play no part; the first '>' starts the value.
        {"        <Value Type=\"2\" Name=\"email\">a@b.c</Value>\n", "a@b.c", false},
        {"<Value Name=\"email\" Type=\"2\">no end tag\n", "no end tag", false},
        {"<Value Name=\"email\" Type=\"2\">a>b</Value>\n", "a", false},
        {"<Value Name=\"email\" Type=\"2\">CRLF</Value>\r\n", "CRLF", false},
        {"<Value Name=\"email\" Type=\"2\">a&amp;b</Value>\n", "a&amp;b", false},
        // A line that merely holds the quoted name counts, and the first one wins.
        {"<Contact Kind=\"email\">first@x</Contact>\n" + valueLine("email", "second@x"), "first@x", false},
        // No '>' after the name: "" at once.
        {"<Value Name=\"email\" Type=\"2\"\n" + valueLine("email", "later"), "", false},
        // Nothing between the first two '>': that line is passed over.
        {"<Value Name=\"email\" Type=\"2\">>x</Value>\n" + valueLine("email", "later"), "later", false},
        // The name must match exactly, quotes and case included.
        {valueLine("Email", "x") + "<Value Name=email>y</Value>\n", "", true},
        // Only the opening tag names the line: a value quoting the name is another line's.
        {valueLine("PersonalAccountPassword", "my\"email\"pw") + valueLine("email", "me@x.org"), "me@x.org", false},
        {valueLine("FavoriteLUTFolder", "/LUTs/\"email\"/"), "", true},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        home.write(templateHead + c.lines + templateTail);
        const ino_t before = home.inode();
        for (bool create : {false, true})
            EXPECT_EQ(getValueFromReg("email", create), c.value) << c.lines;
        EXPECT_EQ(home.inode() != before, c.rewritten) << c.lines;
        EXPECT_EQ(readValueFromReg("email"), c.value) << c.lines;
    }
}

TEST(Settings, AnInsertionRewritesTheFileWithTheSameLines)
{
    using namespace std::string_literals;  // a line with a NUL byte survives whole
    const std::string application =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<XMLReg>\n"
        "\n"
        "  <Key Name=\"Huemill\">\n"
        "<Value Name=\"ProgramPath\" Type=\"2\">/Applications/Huemill.app/Contents/MacOS/HuemillMac</Value>\n"
        "    <Value Name=\"WindowState\" Type=\"4\">zoomed\0maximised</Value>\n"s
        "  </Key>\n"
        "</XMLReg>";  // no line end at the very end
    SettingsHome home;
    home.write(application);
    const ino_t before = home.inode();
    EXPECT_EQ(getValueFromReg("FavoriteLUTFolder", false), "");
    EXPECT_NE(home.inode(), before);
    EXPECT_EQ(home.read(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<XMLReg>\n"
              "\n"
              "  <Key Name=\"Huemill\">\n" +
                  valueLine("FavoriteLUTFolder", "") +
                  "<Value Name=\"ProgramPath\" Type=\"2\">/Applications/Huemill.app/Contents/MacOS/HuemillMac</Value>\n"
                  "    <Value Name=\"WindowState\" Type=\"4\">zoomed\0maximised</Value>\n"s
                  "  </Key>\n"
                  "</XMLReg>\n");
    EXPECT_EQ(home.mode(), 0600u);

    // The application's values are read, and survive the plug-in's own writes.
    EXPECT_EQ(getValueFromReg("ProgramPath", false), "/Applications/Huemill.app/Contents/MacOS/HuemillMac");
    EXPECT_TRUE(setMarkerFolder("/Users/me/LUTs/"));
    saveLoginPassword("me@example.com", "pw");
    EXPECT_EQ(home.read(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<XMLReg>\n"
              "\n"
              "  <Key Name=\"Huemill\">\n" +
                  valueLine("PersonalAccountPassword", "pw") + valueLine("email", "me@example.com") +
                  valueLine("FavoriteLUTFolder", "/Users/me/LUTs/") +
                  "<Value Name=\"ProgramPath\" Type=\"2\">/Applications/Huemill.app/Contents/MacOS/HuemillMac</Value>\n"
                  "    <Value Name=\"WindowState\" Type=\"4\">zoomed\0maximised</Value>\n"s
                  "  </Key>\n"
                  "</XMLReg>\n");
}

TEST(Settings, WritersReplaceEveryLineHoldingTheirName)
{
    SettingsHome home;
    home.write(templateHead + valueLine("FavoriteLUTFolder", "") + templateTail);
    EXPECT_TRUE(setMarkerFolder("/Users/me/LUTs/"));
    EXPECT_EQ(home.read(), templateHead + valueLine("FavoriteLUTFolder", "/Users/me/LUTs/") + templateTail);
    EXPECT_EQ(getMarkerFolder(), "/Users/me/LUTs/");

    // Indented lines lose their indentation; a line that merely holds the name is replaced too.
    home.write(templateHead + "    <Contact Kind=\"email\">old</Contact>\n" + "      " +
               valueLine("PersonalAccountPassword", "old") + valueLine("email", "old") + templateTail);
    saveLoginPassword("new@x", "newpw");
    EXPECT_EQ(home.read(), templateHead + valueLine("email", "new@x") +
                               valueLine("PersonalAccountPassword", "newpw") + valueLine("email", "new@x") +
                               templateTail);
}

// Each value is stored by both writers, as folder, e-mail and password.
TEST(Settings, StoredValuesReadBackCutAtTheFormatsLimits)
{
    using namespace std::string_literals;
    const struct {
        std::string stored;
        std::string inFile;  // a value never spans lines
        std::string readBack;
    } cases[] = {
        {"/Volumes/a>b/", "/Volumes/a>b/", "/Volumes/a"},
        {"/Volumes/a<b/", "/Volumes/a<b/", "/Volumes/a"},
        {"/Volumes/My LUTs & more/", "/Volumes/My LUTs & more/", "/Volumes/My LUTs & more/"},
        {"/Volumes/line\nbreak/", "/Volumes/line", "/Volumes/line"},
        {"", "", ""},
        // Values quoting a name are never taken for that name's line.
        {"/LUTs/\"FavoriteLUTFolder\"/", "/LUTs/\"FavoriteLUTFolder\"/", "/LUTs/\"FavoriteLUTFolder\"/"},
        {"my\"email\"pw", "my\"email\"pw", "my\"email\"pw"},
        {"/\"PersonalAccountPassword\"/", "/\"PersonalAccountPassword\"/", "/\"PersonalAccountPassword\"/"},
        {"a\0b"s, "a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        setMarkerFolder(c.stored);
        saveLoginPassword(c.stored, c.stored);
        EXPECT_EQ(getMarkerFolder(), c.readBack) << c.stored;
        EXPECT_EQ(getLoginPassword(), (Strings{c.readBack, c.readBack})) << c.stored;
        EXPECT_EQ(home.read(), templateHead + valueLine("PersonalAccountPassword", c.inFile) +
                                   valueLine("email", c.inFile) + valueLine("FavoriteLUTFolder", c.inFile) +
                                   templateTail)
            << c.stored;
    }
}

TEST(Settings, PresetsFolderBesideTheProgram)
{
    const struct {
        const char* programLine;  // null: no such line
        const char* presets;
    } cases[] = {
        {"/Applications/Grader.app/Contents/MacOS/Grader", "/Applications/Grader.app/Contents/MacOS/Presets"},
        {"C:\\Grader\\bin\\grader.exe", "C:\\Grader\\bin\\Presets"},
        {"/Grader", "/Presets"},
        {"grader", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        home.write(templateHead + (c.programLine ? valueLine("ProgramPath", c.programLine) : "") + templateTail);
        EXPECT_EQ(getPresetsPath(), c.presets) << (c.programLine ? c.programLine : "(none)");
    }
    SettingsHome noFile;
    EXPECT_EQ(getPresetsPath(), "");
    EXPECT_FALSE(noFile.exists());
}

// The writers and a login in a process of their own whose files cannot grow past 64 bytes (as on
// a full disk): whether setMarkerFolder said it stored the folder. A write past the limit would
// end the process (SIGXFSZ), as it would end a host.
bool writersStoredUnderFileSizeLimit()
{
    const int code = exitCodeUnderFileSizeLimit(64, [] {
        const bool stored = setMarkerFolder("/new/");
        saveLoginPassword("a", "b");
        getLoginPassword();
        return stored ? 1 : 0;
    });
    return code != 0;
}

TEST(Settings, FilesThatCannotBeUsedAreLeftAsTheyAre)
{
    // A file without the key line has nowhere to take a value: never repaired.
    {
        SettingsHome home;
        home.write(noKeyLine);
        EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
        EXPECT_FALSE(setMarkerFolder("/x/"));
        saveLoginPassword("a", "b");
        EXPECT_EQ(getMarkerFolder(), "");
        EXPECT_EQ(home.read(), noKeyLine);
    }
    // The writers cannot take their turn (a folder holds the lock's name), or their copy cannot
    // be written whole (a file size limit, in a process of its own): the settings file keeps its
    // content and no copy is left beside it.
    {
        const std::string original = templateHead + valueLine("FavoriteLUTFolder", "/old/") + templateTail;
        {
            SettingsHome home;
            home.write(original);
            std::filesystem::create_directory(home.lock());
            EXPECT_FALSE(setMarkerFolder("/new/"));
            saveLoginPassword("a", "b");
            EXPECT_EQ(home.read(), original);
            EXPECT_EQ(getMarkerFolder(), "/old/");
            EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
        }
        {
            SettingsHome home;
            home.write(original);
            EXPECT_FALSE(writersStoredUnderFileSizeLimit()) << "it reported the folder stored";
            EXPECT_EQ(home.read(), original);
            EXPECT_EQ(home.leftovers(), Strings{});
        }
    }
    // No settings folder: nothing is created anywhere.
    {
        SettingsHome home(false);
        EXPECT_EQ(getMarkerFolder(), "");
        EXPECT_FALSE(setMarkerFolder("/x/"));
        saveLoginPassword("a", "b");
        EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
        EXPECT_FALSE(fileExists(home.folder()));
    }
    // An existing entry that cannot be read is never replaced by the template.
    {
        SettingsHome home;
        ASSERT_EQ(::symlink("elsewhere.xml", home.file().c_str()), 0);
        EXPECT_EQ(getValueFromReg("email", true), "");
        EXPECT_FALSE(fileExists(home.folder() + "/elsewhere.xml"));
    }
}

// The template goes to a file of its own first: a write that fails (a file-size limit here, in a
// process of its own; a full disk alike) leaves no settings file.
TEST(Settings, TheTemplateIsWrittenWholeOrNotAtAll)
{
    SettingsHome home;
    EXPECT_FALSE(writersStoredUnderFileSizeLimit()) << "it reported the folder stored";
    EXPECT_FALSE(home.exists());
    EXPECT_EQ(home.leftovers(), Strings{});
}

// The desktop application saves the file in place: it opens it with truncation, then writes. Every
// use of the file that lands in between finds it empty and leaves it to the application, whose
// write then goes into the file at the name: nothing it keeps there is lost.
TEST(Settings, AFileHalfWayThroughASaveInPlaceIsKept)
{
    const std::string saved = templateHead + valueLine("ProgramPath", "/Applications/Huemill") +
                              "        <Value Name=\"WindowState\" Type=\"4\">zoomed</Value>\n" + templateTail;
    const struct {
        const char* use;
        std::function<void()> run;
    } cases[] = {
        {"ProgramPath, not created", [] { EXPECT_EQ(getValueFromReg("ProgramPath", false), ""); }},
        {"read only", [] { EXPECT_EQ(readValueFromReg("email"), ""); }},
        {"Version, created", [] { EXPECT_EQ(getValueFromReg("Version", true), ""); }},
        {"e-mail, created", [] { EXPECT_EQ(getValueFromReg("email", true), ""); }},
        {"login", [] { EXPECT_EQ(getLoginPassword(), (Strings{"", ""})); }},
        {"favourite", [] { EXPECT_EQ(getMarkerFolder(), ""); }},
        {"favourite stored", [] { EXPECT_FALSE(setMarkerFolder("/Users/me/LUTs/")); }},
        {"account stored", [] { saveLoginPassword("me@example.com", "pw"); }},
        {"presets folder", [] { EXPECT_EQ(getPresetsPath(), ""); }},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        home.write("old content\n");
        const ino_t inode = home.inode();
        const int application = ::open(home.file().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(application, 0);
        c.run();
        EXPECT_EQ(::write(application, saved.data(), saved.size()), ssize_t(saved.size()));
        ::close(application);
        EXPECT_EQ(home.read(), saved) << c.use;
        EXPECT_EQ(home.inode(), inode) << c.use << ": the file was replaced";
        EXPECT_EQ(home.leftovers(), Strings{}) << c.use;
    }
}

TEST(Settings, WithoutHomeNothingIsReadOrWritten)
{
    SettingsHome home;
    home.write(templateHead + valueLine("FavoriteLUTFolder", "/kept/") + templateTail);
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv noHome("HOME", value);
        EXPECT_EQ(getMarkerFolder(), "");
        EXPECT_EQ(readValueFromReg("FavoriteLUTFolder"), "");
        EXPECT_FALSE(setMarkerFolder("/changed/"));
        saveLoginPassword("a", "b");
        EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
        EXPECT_EQ(getPresetsPath(), "");
    }
    EXPECT_EQ(home.read(), templateHead + valueLine("FavoriteLUTFolder", "/kept/") + templateTail);
}

TEST(Settings, ReadOnlyLookupNeverWrites)
{
    SettingsHome home;
    EXPECT_EQ(readValueFromReg("OnlineServiceURL"), "");
    EXPECT_FALSE(home.exists());

    const std::string content = templateHead +
                                valueLine("OnlineServiceURL", "https://luts.example.com") +
                                valueLine("OnlineGuestToken", "") + templateTail + "no line end";
    home.write(content);
    const ino_t before = home.inode();
    EXPECT_EQ(readValueFromReg("OnlineServiceURL"), "https://luts.example.com");
    EXPECT_EQ(readValueFromReg("OnlineGuestToken"), "");
    EXPECT_EQ(readValueFromReg("OnlineServiceKey"), "");
    EXPECT_EQ(home.inode(), before);
    EXPECT_EQ(home.read(), content);
}

// Several users of the file at once: processes of one HOME (a host's render workers, two hosts)
// or threads of one process. Each worker looks values up, and some save the favourite folder or
// the account, over and over; the application's values must be there at every lookup.
namespace concurrent {

const std::string applicationFile =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<XMLReg>\n"
    "  <Key Name=\"HKEY_CURRENT_USER\">\n"
    "    <Key Name=\"Software\">\n"
    "      <Key Name=\"Huemill\">\n"
    "<Value Name=\"ProgramPath\" Type=\"2\">/Applications/Huemill.app/Contents/MacOS/HuemillMac</Value>\n"
    "<Value Name=\"Version\" Type=\"2\">1.72</Value>\n"
    "        <Value Name=\"WindowState\" Type=\"4\">zoomed</Value>\n"
    "      </Key>\n"
    "    </Key>\n"
    "  </Key>\n"
    "</XMLReg>\n"
    "\n";

const int workers = 6;
const int savesPerWorker = 6;
const int rounds = 10;

enum class Role { Folder, Account, LookupsOnly };
Role roleOf(int worker) { return Role(worker % 3); }

std::string folderSaved(int worker, int save) { return "/LUTs/w" + std::to_string(worker) + "/" + std::to_string(save) + "/"; }
std::string emailSaved(int worker, int save) { return "w" + std::to_string(worker) + "." + std::to_string(save) + "@x.org"; }
std::string passwordSaved(int worker, int save) { return "pw " + std::to_string(worker) + "." + std::to_string(save); }

// The number of lookups that found the application's values missing.
int work(int worker)
{
    int misses = 0;
    for (int save = 0; save < savesPerWorker; ++save) {
        if (roleOf(worker) == Role::Folder)
            setMarkerFolder(folderSaved(worker, save));
        else if (roleOf(worker) == Role::Account)
            saveLoginPassword(emailSaved(worker, save), passwordSaved(worker, save));
        misses += getValueFromReg("ModalPluginMode", false) != "";
        misses += getValueFromReg("ProgramPath", false) != "/Applications/Huemill.app/Contents/MacOS/HuemillMac";
        misses += getValueFromReg("Version", true) != "1.72";
        getLoginPassword();
        getMarkerFolder();
    }
    return misses;
}

// Each worker in a process of its own, all let go at once; the misses of every worker.
int inProcesses()
{
    int gate[2];
    if (::pipe(gate) != 0)
        return -1;
    std::vector<pid_t> children;
    for (int worker = 0; worker < workers; ++worker) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(std::min(work(worker), 100));
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    int misses = 0;
    for (pid_t child : children) {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        misses += WEXITSTATUS(status);
    }
    return misses;
}

int inThreads()
{
    std::atomic<int> misses{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back([&, worker] {
            while (!go)
                std::this_thread::yield();
            misses += work(worker);
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    return misses;
}

// The file as it was, once the lines of the values saved are taken out, and the text of each of those.
struct Saved {
    std::string rest;
    std::map<std::string, std::vector<std::string>> values;
};

Saved splitSaved(const std::string& content)
{
    Saved saved;
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        bool taken = false;
        for (const char* name : {"FavoriteLUTFolder", "email", "PersonalAccountPassword"}) {
            const std::string opening = "<Value Name=\"" + std::string(name) + "\" Type=\"2\">";
            if (line.rfind(opening, 0) == 0 && line.size() >= opening.size() + 8 &&
                line.compare(line.size() - 8, 8, "</Value>") == 0) {
                saved.values[name].push_back(line.substr(opening.size(), line.size() - opening.size() - 8));
                taken = true;
            }
        }
        if (!taken)
            saved.rest += line + "\n";
    }
    return saved;
}

// What a round must leave: every line the file had, one line of each saved value, and for each
// value the last one some worker saved (the file's last writer saved its own last); the e-mail
// and the password saved together.
void expectWhole(const std::string& content, const std::string& how, int round)
{
    const Saved saved = splitSaved(content);
    const std::string where = how + ", round " + std::to_string(round);
    EXPECT_EQ(saved.rest, applicationFile) << where;
    std::set<std::string> lastFolders;
    std::set<std::pair<std::string, std::string>> lastAccounts;
    for (int worker = 0; worker < workers; ++worker) {
        if (roleOf(worker) == Role::Folder)
            lastFolders.insert(folderSaved(worker, savesPerWorker - 1));
        if (roleOf(worker) == Role::Account)
            lastAccounts.insert({emailSaved(worker, savesPerWorker - 1), passwordSaved(worker, savesPerWorker - 1)});
    }
    const auto only = [&](const char* name) {
        const auto it = saved.values.find(name);
        EXPECT_TRUE(it != saved.values.end() && it->second.size() == 1) << name << ", " << where;
        return it != saved.values.end() && !it->second.empty() ? it->second[0] : std::string("(none)");
    };
    EXPECT_EQ(lastFolders.count(only("FavoriteLUTFolder")), 1u) << where;
    EXPECT_EQ(lastAccounts.count({only("email"), only("PersonalAccountPassword")}), 1u) << where;
}

} // namespace concurrent

TEST(Settings, ConcurrentUsersLoseNoLineAndNoSave)
{
    const struct {
        const char* how;
        int (*run)();
    } cases[] = {
        {"processes", concurrent::inProcesses},
        {"threads", concurrent::inThreads},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        for (int round = 0; round < concurrent::rounds; ++round) {
            home.write(concurrent::applicationFile);
            EXPECT_EQ(c.run(), 0) << c.how << ": lookups found the file without the application's values, round " << round;
            concurrent::expectWhole(home.read(), c.how, round);
            if (HasFailure())
                return;
        }
        EXPECT_EQ(home.leftovers(), Strings{}) << c.how;
    }
}

// The application saving in place (truncate, then write) over and over in a process of its own,
// beside lookups that may create the file: every save lands in the file at the name, which holds
// the application's whole text or, half-way through a save, nothing.
namespace in_place {

// The application's own child: saves until told to stop (or a bound), after telling once the
// first save is made. Its exit code: the saves that went to a file no longer at the name.
[[noreturn]] void saveOverAndOver(const std::string& file, const std::string& text, int ready, int stop)
{
    int lost = 0;
    for (long save = 0; save < 200000; ++save) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct stat mine{};
        struct stat atName{};
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) || ::fstat(fd, &mine) != 0 ||
            ::stat(file.c_str(), &atName) != 0 || mine.st_ino != atName.st_ino)
            ++lost;
        if (fd >= 0)
            ::close(fd);
        if (save == 0) {
            const char c = 1;
            (void)!::write(ready, &c, 1);
        }
        struct pollfd told = {stop, POLLIN, 0};
        if (::poll(&told, 1, 0) != 0)
            break;
    }
    ::_exit(std::min(lost, 100));
}

} // namespace in_place

TEST(Settings, AnApplicationSavingInPlaceBesideLookupsLosesNoLine)
{
    const std::string saved = concurrent::applicationFile;
    const std::string own = valueLine("PersonalAccountPassword", "pw") + valueLine("email", "me@example.com") +
                            valueLine("FavoriteLUTFolder", "/LUTs/");
    const std::string text = templateHead + own + saved.substr(templateHead.size());
    SettingsHome home;
    int ready[2];
    int stop[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t application = ::fork();
    if (application == 0) {
        ::close(ready[0]);
        ::close(stop[1]);
        in_place::saveOverAndOver(home.file(), text, ready[1], stop[0]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    char c = 0;
    const bool started = application > 0 && ::read(ready[0], &c, 1) == 1;
    int seenReplaced = 0;
    for (int round = 0; started && round < 1000; ++round) {
        getLoginPassword();
        getMarkerFolder();
        getValueFromReg("Version", true);
        const std::string now = home.read();
        seenReplaced += !now.empty() && now != text;
    }
    ::close(stop[1]);
    ::close(ready[0]);
    int status = 0;
    ASSERT_TRUE(application > 0 && ::waitpid(application, &status, 0) == application);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of the application went to a file no longer at the name";
    EXPECT_EQ(seenReplaced, 0) << "lookups saw the application's text replaced";
    EXPECT_EQ(home.read(), text);
    EXPECT_EQ(home.leftovers(), Strings{});
}

TEST(Settings, ALookupThatInsertsNothingLeavesTheFileUntouched)
{
    const struct {
        std::string content;
        const char* name;
        bool create;
    } cases[] = {
        {concurrent::applicationFile, "ModalPluginMode", false},
        {concurrent::applicationFile, "ModalPluginMode", true},
        {concurrent::applicationFile, "OnlineServiceURL", false},
        {concurrent::applicationFile + "<Value Name=\"Last\" Type=\"2\">no line end</Value>", "ModalPluginMode", false},
        {"\r\n\n", "Version", true},
        // Nowhere to insert the value line: the file is never repaired.
        {noKeyLine, "email", true},
        {noKeyLine, "FavoriteLUTFolder", true},
        // Empty, and not to be created.
        {"", "PersonalAccountPassword", false},
    };
    for (const auto& c : cases) {
        SettingsHome home;
        home.write(c.content);
        // Long ago, so that a file written now differs.
        const auto past = std::filesystem::file_time_type() + std::chrono::hours(24 * 365 * 40);
        std::filesystem::last_write_time(home.file(), past);
        const ino_t inode = home.inode();

        getValueFromReg(c.name, c.create);

        EXPECT_EQ(home.read(), c.content) << c.name;
        EXPECT_EQ(home.inode(), inode) << c.name;
        EXPECT_EQ(std::filesystem::last_write_time(home.file()), past) << c.name;
        EXPECT_EQ(home.leftovers(), Strings{}) << c.name;
    }
}

} // namespace

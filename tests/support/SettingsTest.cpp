#include "support/Settings.h"
#include "tests/testutil/ScriptedProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

using Strings = std::vector<std::string>;

const std::string templateHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<XMLReg>\n"
    "  <Key Name=\"HKEY_CURRENT_USER\">\n"
    "    <Key Name=\"Software\">\n"
    "      <Key Name=\"Huemill\">\n";
const std::string templateTail =
    "      </Key>\n"
    "    </Key>\n"
    "  </Key>\n"
    "</XMLReg>\n"
    "\n";
const std::string emptyTemplate = templateHead + templateTail;

std::string valueLine(const std::string& name, const std::string& value)
{
    return "<Value Name=\"" + name + "\" Type=\"2\">" + value + "</Value>\n";
}

// A temporary HOME, with the settings folder unless told otherwise.
class SettingsHome
{
public:
    explicit SettingsHome(bool withFolder = true)
    {
        if (withFolder)
            std::filesystem::create_directories(folder());
    }
    std::string folder() const { return home.path() + "/.config/HuemillMac"; }
    std::string file() const { return folder() + "/reg.xml"; }
    std::string temporary() const { return folder() + "/reg_buf.xml"; }
    void write(const std::string& content) const { writeFile(file(), content); }
    std::string read() const { return readFile(file()); }
    bool exists() const { return fileExists(file()); }
    // Changes when the file is replaced by a rewrite.
    ino_t inode() const
    {
        struct stat st{};
        ::stat(file().c_str(), &st);
        return st.st_ino;
    }
    unsigned mode() const
    {
        struct stat st{};
        ::stat(file().c_str(), &st);
        return st.st_mode & 0777;
    }

private:
    ScratchDir home;
    ScopedEnv env{"HOME", home.path().c_str()};
};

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
        EXPECT_FALSE(fileExists(home.temporary()));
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

TEST(Settings, AMissValueRewritesTheFileWithTheSameLines)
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
    EXPECT_EQ(getValueFromReg("Version", false), "");
    EXPECT_NE(home.inode(), before);
    EXPECT_EQ(home.read(), application + "\n");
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

TEST(Settings, FilesThatCannotBeUsedAreLeftAsTheyAre)
{
    // An empty file has no key line: never repaired.
    {
        SettingsHome home;
        home.write("");
        EXPECT_EQ(getLoginPassword(), (Strings{"", ""}));
        EXPECT_FALSE(setMarkerFolder("/x/"));
        saveLoginPassword("a", "b");
        EXPECT_EQ(getMarkerFolder(), "");
        EXPECT_EQ(home.read(), "");
    }
    // The temporary file cannot be made: the settings file keeps its content.
    {
        SettingsHome home;
        const std::string original = templateHead + valueLine("FavoriteLUTFolder", "/old/") + templateTail;
        home.write(original);
        std::filesystem::create_directory(home.temporary());
        EXPECT_FALSE(setMarkerFolder("/new/"));
        saveLoginPassword("a", "b");
        EXPECT_EQ(home.read(), original);
        EXPECT_EQ(getMarkerFolder(), "/old/");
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

} // namespace

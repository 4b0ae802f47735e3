#include "support/TraceLog.h"
#include "tests/testutil/FileSizeLimit.h"
#include "tests/testutil/OpenDescriptors.h"
#include "tests/testutil/PlantedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using Kind = TraceLog::Kind;

void line(TraceLog& log, Kind kind, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    log.writeLine(kind, format, args);
    va_end(args);
}

TEST(TraceLog, LineFormatFollowsIndentAndKind)
{
    struct Case {
        int indents;  // negative: that many outdents
        Kind kind;
        const char* expected;
    };
    const Case cases[] = {
        {0, Kind::Plain, "x=5\n"},
        {2, Kind::Plain, "        x=5\n"},
        {1, Kind::Warning, "    WARNING : x=5\n"},
        {3, Kind::Error, "            ERROR : x=5\n"},
        {-1, Kind::Plain, "x=5\n"},
        {-2, Kind::Error, "ERROR : x=5\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        TraceLog log(dir.file("log.txt"), dir.file("log.old.txt"));
        for (int i = 0; i < c.indents; ++i)
            log.indent();
        for (int i = 0; i > c.indents; --i)
            log.outdent();
        line(log, c.kind, "x=%d", 5);
        EXPECT_EQ(readFile(dir.file("log.txt")), c.expected) << "indents " << c.indents;
    }
}

TEST(TraceLog, IndentLevelRisesAndFallsBetweenLines)
{
    ScratchDir dir;
    TraceLog log(dir.file("log.txt"), dir.file("log.old.txt"));
    line(log, Kind::Plain, "START mainEntry (%s)", "OfxActionLoad");
    log.indent();
    line(log, Kind::Plain, "inside %s", "action");
    log.outdent();
    line(log, Kind::Plain, "STOP mainEntry (%s)\n", "OfxActionLoad");
    EXPECT_EQ(readFile(dir.file("log.txt")),
              "START mainEntry (OfxActionLoad)\n"
              "    inside action\n"
              "STOP mainEntry (OfxActionLoad)\n\n");
}

TEST(TraceLog, TruncatesOnlyAtTheFirstOpen)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt");
    writeFile(path, "left from an earlier process\n");
    {
        TraceLog log(path, path + ".old");
        line(log, Kind::Plain, "one");
        EXPECT_TRUE(log.open());
        line(log, Kind::Plain, "two");
        EXPECT_EQ(readFile(path), "one\ntwo\n");
    }
    TraceLog nextProcess(path, path + ".old");
    line(nextProcess, Kind::Plain, "three");
    EXPECT_EQ(readFile(path), "three\n");
}

TEST(TraceLog, LinesAreDroppedUntilTheFileCanBeCreated)
{
    ScratchDir dir;
    const std::string folder = dir.file("later");
    const std::string path = folder + "/log.txt";
    TraceLog log(path, path + ".old");
    EXPECT_FALSE(log.open());
    line(log, Kind::Plain, "lost");
    EXPECT_FALSE(fileExists(path));

    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    line(log, Kind::Plain, "kept");
    EXPECT_EQ(readFile(path), "kept\n");
}

TEST(TraceLog, CreatesAPrivateFile)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt");
    TraceLog log(path, path + ".old");
    line(log, Kind::Plain, "own file");
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(path), "own file\n");
}

// The log's folder is shared by every account: only a file of our own is emptied and written.
TEST(TraceLog, WritesOnlyIntoARegularFileOfOurOwn)
{
    ScratchDir dir;
    forEveryPlant(dir.file("log.txt"), "left by someone else\n", [](const PlantedFile& plant) {
        SCOPED_TRACE(describe(plant.kind()));
        TraceLog log(plant.path(), plant.path() + ".old");
        ::testing::internal::CaptureStderr();
        line(log, Kind::Plain, "a line");
        line(log, Kind::Plain, "another line");
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (plant.kind() == Plant::OwnOpenFile) {
            EXPECT_TRUE(log.open());
            EXPECT_EQ(readFile(plant.path()), "a line\nanother line\n");
            EXPECT_EQ(plant.permissionsNow(), 0600u);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_FALSE(log.open());
            EXPECT_EQ(plant.changes(), "");
            // Told once, though every line tries again.
            const std::string told = "Refused to use " + plant.path() + ": ";
            EXPECT_EQ(errors.find(told), 0u) << errors;
            EXPECT_EQ(errors.find(told, 1), std::string::npos) << errors;
        }
    });
}

TEST(TraceLog, LinesOfConcurrentThreadsStayWhole)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt");
    TraceLog log(path, path + ".old");
    constexpr int threads = 8, lines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&log, t] {
            for (int i = 0; i < lines; ++i)
                line(log, i % 2 ? Kind::Warning : Kind::Plain, "thread %d line %d %s", t, i,
                     "with some text to make torn writes likely");
        });
    for (std::thread& w : workers)
        w.join();

    std::istringstream in(readFile(path));
    std::set<std::string> seen;
    std::string text;
    while (std::getline(in, text))
        seen.insert(text);
    ASSERT_EQ(seen.size(), size_t(threads * lines));
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < lines; ++i) {
            std::ostringstream expected;
            expected << (i % 2 ? "WARNING : " : "") << "thread " << t << " line " << i
                     << " with some text to make torn writes likely";
            EXPECT_TRUE(seen.count(expected.str())) << expected.str();
        }
}

// From here on the limit is lowered from the product's 4 MiB, so a test writes far past it quickly.

off_t sizeOf(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// Lines of varying length, as traces are: "line N" and some padding.
std::string numbered(int i)
{
    return "line " + std::to_string(i) + " " + std::string(size_t(i * 7 % 61), '.');
}

void writeNumbered(TraceLog& log, int i)
{
    line(log, Kind::Plain, "%s", numbered(i).c_str());
}

// Checks that text is an unbroken run of numbered lines that ends with line last. The first
// number of the run, or -1.
int firstOfRunEndingAt(const std::string& text, int last)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    const int first = last + 1 - int(lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        if (first < 0 || lines[k] != numbered(first + int(k)))
            return -1;
    return first;
}

TEST(TraceLog, FarPastItsLimitTheTwoFilesHoldTheLatestLines)
{
    for (const off_t limit : {off_t(100), off_t(1000), off_t(4096)}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        ScratchDir dir;
        const std::string path = dir.file("log.txt"), previous = dir.file("log.old.txt");
        TraceLog log(path, previous, limit);
        constexpr int lines = 3000;  // about 150 KB
        for (int i = 0; i < lines; ++i) {
            writeNumbered(log, i);
            ASSERT_LE(sizeOf(path), limit) << "after line " << i;
            ASSERT_LE(sizeOf(previous), limit) << "after line " << i;
        }
        const std::string latest = readFile(path);
        EXPECT_EQ(latest.substr(latest.size() - numbered(lines - 1).size() - 1), numbered(lines - 1) + "\n");
        // Read in order, the files hold the lines before the last without a gap, and the
        // previous one was full: the next line would not have fitted.
        const std::string before = readFile(previous);
        EXPECT_GE(firstOfRunEndingAt(before + latest, lines - 1), 0);
        const int firstLatest = firstOfRunEndingAt(latest, lines - 1);
        ASSERT_GT(firstLatest, 0);
        EXPECT_GT(off_t(before.size() + numbered(firstLatest).size() + 1), limit);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing else left";
    }
}

// A file-size limit below the log's own (shared machines and render nodes set them) is kept as
// the log's limit: writing past it would end the host with SIGXFSZ.
TEST(TraceLog, AFileSizeLimitBelowItsOwnIsKept)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt"), previous = dir.file("log.old.txt");
    constexpr off_t sizeLimit = 1000;
    constexpr int lines = 3000;
    const int code = exitCodeUnderFileSizeLimit(sizeLimit, [&] {
        TraceLog log(path, previous);
        for (int i = 0; i < lines; ++i)
            writeNumbered(log, i);
        line(log, Kind::Plain, "%s", std::string(2 * sizeLimit, 'x').c_str());
        writeNumbered(log, lines);
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_LE(sizeOf(path), sizeLimit);
    EXPECT_LE(sizeOf(previous), sizeLimit);
    EXPECT_EQ(readFile(previous), std::string(size_t(sizeLimit) - 1, 'x') + "\n");
    EXPECT_EQ(readFile(path), numbered(lines) + "\n");
}

TEST(TraceLog, UpToItsLimitEveryLineIsKeptAsBefore)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt"), previous = dir.file("log.old.txt");
    // Lines that fill the limit exactly, with indents and prefixes.
    const std::string expected = "START mainEntry (OfxActionRender)\n"
                                 "    WARNING : getInt OfxImagePropRowBytes[0] failed: kOfxStatErrUnknown\n"
                                 "    ERROR : no host\n"
                                 "STOP mainEntry (OfxActionRender)\n\n";
    TraceLog log(path, previous, off_t(expected.size()));
    line(log, Kind::Plain, "START mainEntry (%s)", "OfxActionRender");
    log.indent();
    line(log, Kind::Warning, "getInt %s[%d] failed: %s", "OfxImagePropRowBytes", 0, "kOfxStatErrUnknown");
    line(log, Kind::Error, "no host");
    log.outdent();
    line(log, Kind::Plain, "STOP mainEntry (%s)\n", "OfxActionRender");
    EXPECT_EQ(readFile(path), expected);
    EXPECT_FALSE(fileExists(previous));

    // The next line moves them aside whole and starts the file over.
    line(log, Kind::Plain, "START mainEntry (%s)", "OfxActionEndSequenceRender");
    EXPECT_EQ(readFile(previous), expected);
    EXPECT_EQ(readFile(path), "START mainEntry (OfxActionEndSequenceRender)\n");
    struct stat info;
    ASSERT_EQ(::lstat(previous.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(TraceLog, ALineLongerThanTheLimitIsCutToIt)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt"), previous = dir.file("log.old.txt");
    TraceLog log(path, previous, 16);
    line(log, Kind::Plain, "%s", "short");
    line(log, Kind::Warning, "%s", std::string(1000, 'x').c_str());
    EXPECT_EQ(readFile(previous), "short\n");
    EXPECT_EQ(readFile(path), "WARNING : xxxxx\n");
    line(log, Kind::Plain, "%s", "next");
    EXPECT_EQ(readFile(previous), "WARNING : xxxxx\n");
    EXPECT_EQ(readFile(path), "next\n");
}

// The previous file stands at a fixed name in the shared folder too: only a file of our own is
// replaced. Otherwise the log starts over without one, still within its limit.
TEST(TraceLog, PreviousFileIsOnlyEverAFileOfOurOwn)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt");
    forEveryPlant(dir.file("log.old.txt"), "left by someone else\n", [&](const PlantedFile& plant) {
        SCOPED_TRACE(describe(plant.kind()));
        constexpr off_t limit = 200;
        constexpr int lines = 100;
        off_t largest = 0;
        ::testing::internal::CaptureStderr();
        {
            TraceLog log(path, plant.path(), limit);
            for (int i = 0; i < lines; ++i) {
                writeNumbered(log, i);
                largest = std::max(largest, sizeOf(path));
            }
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_LE(largest, limit);
        const std::string latest = readFile(path);
        EXPECT_GT(firstOfRunEndingAt(latest, lines - 1), 0);
        if (plant.kind() == Plant::OwnOpenFile) {
            EXPECT_EQ(plant.permissionsNow(), 0600u);
            EXPECT_GE(firstOfRunEndingAt(readFile(plant.path()) + latest, lines - 1), 0);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(plant.changes(), "");
            const std::string told = "Refused to use " + plant.path() + ": ";
            EXPECT_EQ(errors.find(told), 0u) << errors;
            EXPECT_EQ(errors.find(told, 1), std::string::npos) << errors;
        }
    });
}

// This process's descriptors on files in folder that are no longer there, or not at name.
std::vector<std::string> heldOtherThan(const std::string& folder, const std::string& name)
{
    std::vector<std::string> held;
    for (const std::string& at : openDescriptorTargets())
        if (at.rfind(folder + "/", 0) == 0 && at != folder + "/" + name)
            held.push_back(at);
    return held;
}

// Processes of one user (a host's render workers) write the same log through descriptors of their
// own, each at its own place, and each starts the file over at its own count. However they
// interleave, the two files stay within the limit, and nobody is left writing a file that has
// been moved or removed (it would take room out of sight).
TEST(TraceLog, SeveralProcessesWritingOneLogStayWithinTheBound)
{
    ScratchDir dir;
    const std::string path = dir.file("log.txt"), previous = dir.file("log.old.txt");
    constexpr off_t limit = 1000;
    {
        // Taking turns, as in one process.
        TraceLog first(path, previous, limit), second(path, previous, limit), third(path, previous, limit);
        TraceLog* writers[] = {&first, &second, &third};
        for (int i = 0; i < 2000; ++i) {
            writeNumbered(*writers[i % 3 == 0 ? 0 : (i % 5 == 0 ? 2 : 1)], i);
            ASSERT_LE(sizeOf(path), limit) << "after line " << i;
            ASSERT_LE(sizeOf(previous), limit) << "after line " << i;
        }
        EXPECT_EQ(heldOtherThan(dir.path(), "log.txt"), std::vector<std::string>{});
    }

    // At the same time, in processes of their own.
    std::vector<pid_t> children;
    for (int c = 0; c < 4; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TraceLog log(path, previous, limit);
            for (int i = 0; i < 5000; ++i)
                writeNumbered(log, i);
            ::_exit(heldOtherThan(dir.path(), "log.txt").empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer held another file";
    }
    EXPECT_LE(sizeOf(path), limit);
    EXPECT_LE(sizeOf(previous), limit);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing else left";
}

} // namespace

#include "support/TraceLog.h"
#include "tests/testutil/PlantedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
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

} // namespace

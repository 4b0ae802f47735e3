/*
 * Runs RunOpenCLKernel on a PoCL command queue and checks several things: exact copies without a
 * table, LUT results against the CPU expectation, one program per queue, release of what a table
 * render adds, concurrent renders sharing one queue, and the report for a null queue. Frame owns a
 * source and a destination device buffer and hands their handles over where the render takes float
 * pointers. Reference counts are released asynchronously, so checks on them poll through
 * contextSettlesAt and queueSettlesAt. A single read would not do.
 */
#include "render/OpenCLBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "tests/gpu/ExpectedLut.h"
#include "tests/gpu/TestFrames.h"
#include "tests/gpu/PoclQueue.h"
#include "tests/testutil/ScriptedProgram.h"
#include "tests/testutil/WaitUntil.h"

namespace {

// Owns two device buffers from PoclQueue::upload for the length of one test or worker. The
// destination is prefilled with a sentinel so that floats the render never writes can be told
// apart.
struct Frame
{
    const PoclQueue& cl;
    cl_mem input;
    cl_mem output;
    size_t outputFloats;

    Frame(const PoclQueue& cl, const std::vector<float>& pixels, size_t outputFloats, float fill)
        : cl(cl), input(cl.upload(pixels)), output(cl.upload(std::vector<float>(outputFloats, fill))),
          outputFloats(outputFloats)
    {
    }
    // Frame releases both buffers itself because upload hands ownership to the caller.
    ~Frame()
    {
        clReleaseMemObject(input);
        clReleaseMemObject(output);
    }
    // The render takes float pointers. On this path the cl_mem handles are cast to that type,
    // never pointing at host memory.
    const float* src() const { return reinterpret_cast<const float*>(input); }
    float* dst() const { return reinterpret_cast<float*>(output); }
    // This is a blocking read on the fixture's queue, so it is ordered after every command already
    // enqueued there.
    std::vector<float> result() const { return cl.download(output, outputFloats); }
    // Zeroes the destination between renders so that a render which writes nothing cannot pass by
    // leaving the previous render's correct result behind.
    void clear() const
    {
        const std::vector<float> zeros(outputFloats, 0.0f);
        // CL_TRUE makes the write blocking, so zeros is copied before it goes out of scope.
        clEnqueueWriteBuffer(cl.queue, output, CL_TRUE, 0, outputFloats * sizeof(float), zeros.data(), 0, nullptr,
                             nullptr);
    }
};

void expectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance)
{
    // ASSERT_NEAR stops at the first mismatching float, so a wrong frame reports one index and not
    // thousands. It returns only from this helper.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i], expected[i], tolerance) << "at float " << i;
    }
}

// What a render handed the device is let go on the implementation's own thread after the
// commands complete, a moment after clFinish returns: these wait for a count to come to its value.
bool contextSettlesAt(const PoclQueue& cl, cl_uint value)
{
    return waitUntil([&] { return cl.contextReferences() == value; });
}

// Until the device is done with a command, the command holds its queue; PoCL also keeps a
// queue's last command until the next one comes. Between commands, a queue's count rests one
// above the references that its users hold.
constexpr cl_uint kLastCommand = 1;

// Polls through waitUntil until the queue count reaches value, and returns whether it did.
bool queueSettlesAt(const PoclQueue& cl, cl_uint value)
{
    return waitUntil([&] { return cl.queueReferences() == value; });
}

TEST(OpenCLHostQueue, WithoutLutCopiesExactlyTheFrame)
{
    PoclQueue cl;
    for (int components : {3, 4}) {
        SCOPED_TRACE(components);
        const int width = 23, height = 7;
        const std::vector<float> input = makeFrame(width, height, components, 1);
        // Room for one more row: it must stay as it was.
        const size_t frameFloats = input.size();
        // One extra row is filled with −7. For width 23 and four components, that is 92 floats
        // after the frame.
        Frame frame(cl, input, frameFloats + width * components, -7.0f);
        // A null table with size 0 and blend 1 asks for a plain copy of width × height ×
        // components floats.
        RunOpenCLKernel(cl.queue, width, height, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, components,
                        nullptr);
        cl.finish();
        const std::vector<float> output = frame.result();
        EXPECT_EQ(std::vector<float>(output.begin(), output.begin() + frameFloats), input);
        EXPECT_EQ(std::vector<float>(output.begin() + frameFloats, output.end()),
                  std::vector<float>(width * components, -7.0f));
    }
}

TEST(OpenCLHostQueue, AppliesLutLikeCpuLookupWithBlendAndAlpha)
{
    struct Case
    {
        int components, n, width, height;
        float blend, range0, range1;
    };
    // Each case feeds both makeFrame (its n is also the seed) and the CPU expectation, so a
    // failing case can be reproduced from the trace alone.
    const Case cases[] = {
        {4, 17, 37, 5, 1.0f, 0.0f, 1.0f},   // width not a multiple of any work-group
        {4, 5, 64, 3, 0.3f, 0.0f, 1.0f},    // blend keeps part of the source, alpha copied
        {3, 9, 19, 11, 0.75f, 0.0f, 1.0f},  // three floats a pixel
        {3, 2, 8, 8, 1.0f, 0.2f, 1.2f},     // shifted range: scale 1
        {4, 7, 16, 4, 0.5f, -0.5f, 3.5f},   // wide range: scale 1/4
        {4, 1, 5, 5, 0.6f, 0.0f, 1.0f},     // one entry: every pixel takes it
        {4, 33, 300, 2, 0.0f, 0.0f, 1.0f},  // blend 0 returns the source
    };
    PoclQueue cl;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "components " << c.components << " N " << c.n << " blend " << c.blend
                                        << " range [" << c.range0 << ", " << c.range1 << "]");
        const std::vector<float> input = makeFrame(c.width, c.height, c.components, c.n, c.range0, c.range1);
        Frame frame(cl, input, input.size(), -7.0f);
        std::vector<float> expected;
        {
            // The table may go as soon as the call returns.
            std::vector<float> table = makeCurvedTable(c.n);
            // The expectation is taken from the same table before the block ends, while the table
            // is still alive.
            expected = expectedLutFrame(input, c.components, table, c.n, c.blend, c.range0, c.range1);
            RunOpenCLKernel(cl.queue, c.width, c.height, frame.src(), frame.dst(), table.data(), c.n, c.blend,
                            c.range0, inputScale(c.range0, c.range1), c.components, nullptr);
        }
        cl.finish();
        // 2e-5 leaves room for float rounding differences between the device and the CPU lookup.
        expectNear(frame.result(), expected, 2e-5f);
    }
}

TEST(OpenCLHostQueue, BuildsOncePerQueueAndHoldsTheQueue)
{
    PoclQueue cl;
    const std::vector<float> input = makeFrame(4, 4, 4, 3);
    Frame frame(cl, input, input.size(), 0.0f);
    // Nothing has been enqueued yet.
    const cl_uint contextBefore = cl.contextReferences();
    // Nothing is enqueued yet, so after a render the count should rest at the current users'
    // references, plus the last command PoCL keeps, plus one held by the back-end. For example, 1
    // before gives 3.
    const cl_uint queueHeld = cl.queueReferences() + kLastCommand + 1;

    RunOpenCLKernel(cl.queue, 4, 4, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, 4, nullptr);
    cl.finish();
    EXPECT_TRUE(queueSettlesAt(cl, queueHeld)) << "the queue is held once while it keys the caches";
    // A built program holds a reference on its context, so one build shows as the context count
    // rising by exactly one.
    EXPECT_TRUE(contextSettlesAt(cl, contextBefore + 1)) << "the first render builds a program";

    RunOpenCLKernel(cl.queue, 4, 4, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, 4, nullptr);
    cl.finish();
    EXPECT_TRUE(queueSettlesAt(cl, queueHeld));
    // The count has already settled after the first render, so a single read is enough to show
    // that no second program was built.
    EXPECT_EQ(cl.contextReferences(), contextBefore + 1) << "the second render builds nothing";
}

TEST(OpenCLHostQueue, TwoQueuesGetTwoKernels)
{
    PoclQueue cl;
    cl_int error = CL_SUCCESS;
    // A second queue on the same context and device. The render must build a separate program for
    // it and not reuse the first queue's.
    cl_command_queue second = clCreateCommandQueue(cl.context, cl.device, 0, &error);
    ASSERT_EQ(error, CL_SUCCESS);
    const std::vector<float> input = makeFrame(8, 2, 4, 4);
    Frame frame(cl, input, input.size(), 0.0f);
    const cl_uint before = cl.contextReferences();

    RunOpenCLKernel(cl.queue, 8, 2, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, 4, nullptr);
    cl.finish();
    EXPECT_TRUE(contextSettlesAt(cl, before + 1)) << "a program for the first queue";
    RunOpenCLKernel(second, 8, 2, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, 4, nullptr);
    clFinish(second);
    EXPECT_TRUE(contextSettlesAt(cl, before + 2)) << "and one for the second";

    // The second queue's kernel works on its own.
    const std::vector<float> table = makeCurvedTable(3);
    RunOpenCLKernel(second, 8, 2, frame.src(), frame.dst(), table.data(), 3, 1.0f, 0.0f, 1.0f,
                    4, nullptr);
    clFinish(second);
    // The frame is read back on the fixture's queue after clFinish on the second queue, so the
    // second queue's writes are complete.
    expectNear(frame.result(), expectedLutFrame(input, 4, table, 3, 1.0f, 0.0f, 1.0f), 2e-5f);
    clReleaseCommandQueue(second);
}

TEST(OpenCLHostQueue, TableIsReleasedOnceTheKernelIsDone)
{
    PoclQueue cl;
    const std::vector<float> input = makeFrame(16, 16, 4, 5);
    Frame frame(cl, input, input.size(), 0.0f);
    // A first render without a table settles the program build, so the baseline taken after it
    // excludes the program's context reference.
    const cl_uint queueHeld = cl.queueReferences() + kLastCommand + 1;
    RunOpenCLKernel(cl.queue, 16, 16, frame.src(), frame.dst(), nullptr, 0, 1.0f, 0.0f, 1.0f, 4, nullptr);
    cl.finish();
    ASSERT_TRUE(queueSettlesAt(cl, queueHeld));
    const cl_uint settled = cl.contextReferences();

    std::vector<float> table = makeCurvedTable(9);
    RunOpenCLKernel(cl.queue, 16, 16, frame.src(), frame.dst(), table.data(), 9, 1.0f, 0.0f, 1.0f, 4, nullptr);
    cl.finish();
    // Whatever the table render adds on the context must be let go once its work completes,
    // bringing the count back to the baseline.
    EXPECT_TRUE(contextSettlesAt(cl, settled));
    expectNear(frame.result(), expectedLutFrame(input, 4, table, 9, 1.0f, 0.0f, 1.0f), 2e-5f);
}

TEST(OpenCLHostQueue, RendersSharingAQueueKeepTheirOwnArguments)
{
    PoclQueue cl;
    const int width = 21, height = 6, renders = 25;
    struct Worker
    {
        float blend;
        int n;
    };
    // The workers differ in blend and table size, and their seeds differ (10 + w), so one worker
    // picking up another's arguments changes its output.
    const Worker workers[] = {{1.0f, 5}, {0.4f, 12}, {0.8f, 3}};
    std::vector<std::thread> threads;
    // Each thread pushes only into failures[w], so no vector is shared between threads. The join
    // below orders those writes before the checks.
    std::vector<std::vector<float>> failures(3);
    for (int w = 0; w < 3; ++w) {
        // w is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&, w] {
            const Worker& worker = workers[w];
            std::vector<float> table = makeCurvedTable(worker.n);
            const std::vector<float> input = makeFrame(width, height, 4, 10 + w);
            const std::vector<float> expected = expectedLutFrame(input, 4, table, worker.n, worker.blend, 0.0f, 1.0f);
            Frame frame(cl, input, input.size(), 0.0f);
            for (int r = 0; r < renders; ++r) {
                // Each render starts from zeros, so a render that lost its own arguments or never
                // ran cannot show the previous round's correct result.
                frame.clear();
                RunOpenCLKernel(cl.queue, width, height, frame.src(), frame.dst(), table.data(), worker.n,
                                worker.blend, 0.0f, 1.0f, 4, nullptr);
                // Finishing the shared queue also waits for other workers' commands. That only
                // lengthens a round and does not change this frame.
                cl.finish();
                const std::vector<float> output = frame.result();
                for (size_t i = 0; i < output.size(); ++i) {
                    if (std::abs(output[i] - expected[i]) > 2e-5f) {
                        // Records the index of the render that went wrong. The break keeps it to
                        // one entry per render.
                        failures[w].push_back(float(r));
                        break;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int w = 0; w < 3; ++w) {
        EXPECT_TRUE(failures[w].empty()) << "worker " << w << " got another render's result " << failures[w].size()
                                         << " times";
    }
}

TEST(OpenCLHostQueue, MissingQueueIsReportedAndNothingRuns)
{
    // DISPLAY is set so that reports take the dialog path, and zenity is a ScriptedProgram whose
    // calls the test counts.
    ScopedEnv display("DISPLAY", ":huemill-test");
    ScriptedProgram zenity("zenity");
    const std::vector<float> table = makeCurvedTable(3);
    testing::internal::CaptureStderr();
    // With a null queue, the -36 stderr lines match CL_INVALID_COMMAND_QUEUE in the error-name
    // table. No buffers are passed.
    RunOpenCLKernel(nullptr, 4, 4, nullptr, nullptr, table.data(), 3, 1.0f, 0.0f, 1.0f, 4, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Unable to get the device [-36]\nUnable to get the context [-36]\n");
    // Waits for two dialogs to arrive, then checks that no third one came with them.
    ASSERT_TRUE(zenity.waitForCalls(2));
    EXPECT_EQ(zenity.calls().size(), 2u);
}

} // namespace

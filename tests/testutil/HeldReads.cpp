/*
 * Both classes answer the numbered questions ReadPermissions raises for reads of one file.
 * HeldReads queues each question under its mutex until release, after which it answers every
 * question at once; FailingReads counts questions and allows only those before firstFailing.
 */
#include "tests/testutil/HeldReads.h"

#include <chrono>

HeldReads::HeldReads(const std::string& path)
    : permissions(path, [this](int question) { hold(question); })
{
}

HeldReads::~HeldReads()
{
    release();
}

void HeldReads::hold(int question)
{
    std::lock_guard<std::mutex> lock(mutex);
    ++begun;
    // After release a read is allowed at once, so no question is left in held with nobody to
    // answer it.
    if (released) {
        permissions.answer(question, true);
        return;
    }
    held.push_back(question);
    changed.notify_all();
}

bool HeldReads::holding()
{
    std::lock_guard<std::mutex> lock(mutex);
    return !held.empty();
}

bool HeldReads::waitForHeldRead(int seconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate form returns its value, so the result is false only when the time ran out with
    // nothing held.
    return changed.wait_for(lock, std::chrono::seconds(seconds), [&] { return !held.empty(); });
}

std::size_t HeldReads::reads()
{
    std::lock_guard<std::mutex> lock(mutex);
    return begun;
}

void HeldReads::release()
{
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
    for (const int question : held)
        permissions.answer(question, true);
    held.clear();
}

FailingReads::FailingReads(const std::string& path, int firstFailing)
    : firstFailing(firstFailing), permissions(path, [this](int question) { decide(question); })
{
}

int FailingReads::reads() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return count;
}

void FailingReads::decide(int question)
{
    std::lock_guard<std::mutex> lock(mutex);
    ++count;
    // With firstFailing 3, the first and second reads are allowed and every read from the third on
    // is refused.
    permissions.answer(question, count < firstFailing);
}

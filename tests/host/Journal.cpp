/*
 * Keeps each kind of record in its own vector, all guarded by one mutex. Every adder appends under
 * the lock. Every reader returns a copy made under the lock, so a test inspects a fixed snapshot
 * while other threads go on appending. Within a kind, records stay in the order they were added,
 * and clear empties every kind under a single lock.
 */
#include "tests/host/Journal.h"

namespace testhost {
namespace {

template <class T>
void add(std::mutex& m, std::vector<T>& list, T r)
{
    // One mutex serves every list, so adding to one kind blocks readers and adders of all the
    // others.
    std::lock_guard<std::mutex> lock(m);
    list.push_back(std::move(r));
}

template <class T>
std::vector<T> copy(std::mutex& m, const std::vector<T>& list)
{
    std::lock_guard<std::mutex> lock(m);
    // The vector is copied to the return value while the lock is still held.
    return list;
}

}  // namespace

void Journal::action(ActionRecord r) { add(mutex_, actions_, std::move(r)); }
void Journal::refused(RefusedCall r) { add(mutex_, refused_, std::move(r)); }
void Journal::message(MessageRecord r) { add(mutex_, messages_, std::move(r)); }
void Journal::valueWrite(ValueWrite r) { add(mutex_, values_, std::move(r)); }
void Journal::editBlock(EditBlock r) { add(mutex_, edits_, std::move(r)); }
void Journal::progress(ProgressEvent r) { add(mutex_, progress_, std::move(r)); }
void Journal::suite(SuiteRequest r) { add(mutex_, suites_, std::move(r)); }
void Journal::threads(ThreadRun r) { add(mutex_, threads_, std::move(r)); }
void Journal::timeChange(double time) { add(mutex_, times_, time); }

std::vector<ActionRecord> Journal::actions() const { return copy(mutex_, actions_); }
std::vector<RefusedCall> Journal::refusedCalls() const { return copy(mutex_, refused_); }
std::vector<MessageRecord> Journal::messages() const { return copy(mutex_, messages_); }
std::vector<ValueWrite> Journal::valueWrites() const { return copy(mutex_, values_); }
std::vector<EditBlock> Journal::editBlocks() const { return copy(mutex_, edits_); }
std::vector<ProgressEvent> Journal::progressEvents() const { return copy(mutex_, progress_); }
std::vector<SuiteRequest> Journal::suiteRequests() const { return copy(mutex_, suites_); }
std::vector<ThreadRun> Journal::threadRuns() const { return copy(mutex_, threads_); }
std::vector<double> Journal::timeChanges() const { return copy(mutex_, times_); }

std::vector<std::string> Journal::actionNames() const
{
    std::vector<std::string> names;
    // Works from one snapshot taken by actions(), not from actions_ under a lock of its own.
    for (const ActionRecord& r : actions())
        names.push_back(r.action);
    return names;
}

void Journal::clear()
{
    // Clearing every list under one lock means no reader sees some kinds emptied and others not.
    std::lock_guard<std::mutex> lock(mutex_);
    actions_.clear();
    refused_.clear();
    messages_.clear();
    values_.clear();
    edits_.clear();
    progress_.clear();
    suites_.clear();
    threads_.clear();
    times_.clear();
}

}  // namespace testhost

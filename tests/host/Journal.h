// What the plug-in did while the test host drove it, kept in order for tests to inspect.
// Safe to fill from any thread.
#pragma once

#include "tests/host/OfxReference.h"

#include <mutex>
#include <string>
#include <vector>

namespace testhost {

struct ActionRecord {
    std::string action;   // e.g. ofx::kActionCreateInstance
    std::string target;   // plug-in identifier, or "instance N"
    std::string detail;   // context, parameter name and reason, time ...
    ofx::Status status;
};

// A call the host refused, with the status it returned: how misuse by the plug-in shows.
struct RefusedCall {
    std::string function;  // e.g. "propSetInt"
    std::string detail;    // set label and property, parameter name ...
    ofx::Status status;
    std::string property;  // the property asked for, in property suite calls
};

struct MessageRecord {
    std::string kind;  // "message", "persistent" or "clear"
    std::string type;  // ofx::kMessageError ...
    std::string id;
    std::string text;
};

// A parameter value set by the plug-in.
struct ValueWrite {
    std::string param;
    bool atTime;
    double time;
    std::string value;      // as text: numbers separated by ", ", strings quoted
    std::string editBlock;  // name of the open edit block, empty outside one
};

struct EditBlock {
    std::string name;
    bool ended;
};

struct ProgressEvent {
    std::string what;  // "start", "update" or "end"
    std::string label;
    std::string id;
    double value;
};

struct SuiteRequest {
    std::string name;
    int version;
    bool offered;
};

struct ThreadRun {
    unsigned requested;      // threads the plug-in asked for (0: host's choice)
    unsigned ran;            // threads that ran the function
    unsigned distinctIds;    // operating-system threads among them
};

class Journal {
public:
    void action(ActionRecord r);
    void refused(RefusedCall r);
    void message(MessageRecord r);
    void valueWrite(ValueWrite r);
    void editBlock(EditBlock r);
    void progress(ProgressEvent r);
    void suite(SuiteRequest r);
    void threads(ThreadRun r);
    void timeChange(double time);

    std::vector<ActionRecord> actions() const;
    std::vector<RefusedCall> refusedCalls() const;
    std::vector<MessageRecord> messages() const;
    std::vector<ValueWrite> valueWrites() const;
    std::vector<EditBlock> editBlocks() const;
    std::vector<ProgressEvent> progressEvents() const;
    std::vector<SuiteRequest> suiteRequests() const;
    std::vector<ThreadRun> threadRuns() const;
    std::vector<double> timeChanges() const;

    // Names of the actions, in order.
    std::vector<std::string> actionNames() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<ActionRecord> actions_;
    std::vector<RefusedCall> refused_;
    std::vector<MessageRecord> messages_;
    std::vector<ValueWrite> values_;
    std::vector<EditBlock> edits_;
    std::vector<ProgressEvent> progress_;
    std::vector<SuiteRequest> suites_;
    std::vector<ThreadRun> threads_;
    std::vector<double> times_;
};

}  // namespace testhost

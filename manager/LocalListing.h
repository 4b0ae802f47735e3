#pragma once
// A local folder's entries made in the background while the window's loop goes on: each LUT read
// and drawn through on worker threads, one table per worker at a time, and taken back on the
// window's thread in folder order as they come. Stopping (or destroying) it drops every entry
// and returns at once: a worker inside a read (a share whose server went away) finishes on its
// own with data of its own, and what it made is dropped. It reads no further piece of its file
// after the stop.
//
// The tables of every listing of the process, stopped ones included, draw on one budget: a file
// may declare the largest table in a few bytes, and eight workers making eight such tables at
// once would hold gigabytes. A worker waiting for room gives up when its listing stops.

#include "lut/TableBudget.h"
#include "manager/CellPicture.h"
#include "manager/ListingEntries.h"
#include "manager/OrderedWork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LocalListing {
public:
    // Lists names of folder (entry paths folder + separator + name) through frame. ready is
    // called from a worker when the next entry can be taken.
    LocalListing(std::vector<std::string> names, const std::string& folder,
                 const std::string& separator, CellFrame frame, std::function<void()> ready);
    // Stops.
    ~LocalListing();
    LocalListing(const LocalListing&) = delete;
    LocalListing& operator=(const LocalListing&) = delete;

    // The budget of the tables that listings hold at once.
    static TableBudget& tableBudget();

    std::size_t count() const { return listed->names.size(); }
    // Takes the entries made since the last call, in folder order and at most `most` of them,
    // into entries() (LUTs that do not load are left out), and calls progress(index) after each.
    // Answers whether every entry has been taken; rethrows a failure of an entry at its turn.
    bool take(const std::function<void(std::size_t)>& progress, std::size_t most);
    // Whether an entry is ready to be taken.
    bool hasMade() { return work.nextFinished(); }
    std::vector<ListingEntry>& entries() { return taken; }
    void stop();

private:
    // What the workers read and fill; theirs as long as one of them runs.
    struct Folder {
        Folder(std::vector<std::string> names, std::string prefix, CellFrame frame)
            : names(std::move(names)), prefix(std::move(prefix)), frame(std::move(frame)),
              made(this->names.size()), reads(tableBudget()) {}

        std::vector<std::string> names;
        std::string prefix;
        CellFrame frame;
        std::vector<ListingEntry> made;
        BudgetedReads reads;

        void make(std::size_t index);
    };

    const std::shared_ptr<Folder> listed;
    std::vector<ListingEntry> taken;
    OrderedWork work;
};

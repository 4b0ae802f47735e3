#include "manager/LocalListing.h"

#include "manager/EntryMode.h"

#include <stdexcept>

namespace {

// Local LUTs read at once, and how far they may run ahead of the window taking them.
constexpr unsigned kThreads = 8;
constexpr std::size_t kAhead = 4 * kThreads;

// Room for one table of the largest edge (253 MiB) beside one table of 65³ (4.2 MiB) per worker and
// 33 MiB to spare, so ordinary tables never wait for one another, not even while a stopped
// listing's worker stalled in a read keeps a table of the largest edge; two of those (506 MiB)
// never fit.
constexpr std::size_t kTableBudget = std::size_t(320) << 20;
static_assert(kTableBudget >= lutTableBytes(kMaxLutDimSize) + kThreads * lutTableBytes(65),
              "a table of the largest edge and the workers' ordinary ones fit");
static_assert(kTableBudget < 2 * lutTableBytes(kMaxLutDimSize), "two tables of the largest edge never fit");

}  // namespace

TableBudget& LocalListing::tableBudget() {
    // Never destroyed: workers of stopped listings may hold room until the process ends.
    static TableBudget* const budget = new TableBudget(kTableBudget);
    return *budget;
}

LocalListing::LocalListing(std::vector<std::string> names, const std::string& folder,
                           const std::string& separator, CellFrame frame,
                           std::function<void()> ready)
    : listed(std::make_shared<Folder>(std::move(names), folder + separator, std::move(frame))),
      work(this->listed->names.size(), kThreads, kAhead,
           [data = this->listed](std::size_t i) { data->make(i); }, std::move(ready),
           "huemill-listing") {}

LocalListing::~LocalListing() {
    stop();
}

void LocalListing::stop() {
    work.stop();
    listed->reads.cancel();
}

void LocalListing::Folder::make(std::size_t index) {
    ListingEntry& entry = made[index];
    entry.name = names[index];
    entry.path = prefix + entry.name;
    entry.mode = localEntryMode(entry.path);
    if (entry.mode != EntryCube && entry.mode != Entry3dl)
        return;
    Lut lut;
    // A file the reader refuses is a LUT that does not load.
    try {
        // The embedded block is skipped: a cell never needs it, and a file's size never decides
        // what a worker holds.
        std::string untouched;
        lut = Lut::loadFromFile(entry.path, untouched, true, entry.mode, &reads);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    takeLutPicture(entry, frame, lut);
}

bool LocalListing::take(const std::function<void(std::size_t)>& progress, std::size_t most) {
    return work.take([&](std::size_t i) {
        // Only entries not yet taken are held in made.
        ListingEntry entry = std::move(listed->made[i]);
        listed->made[i] = ListingEntry();
        if (entry.mode != EntryFailed)
            taken.push_back(std::move(entry));
        progress(i);
    }, most);
}

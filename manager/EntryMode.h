#pragma once

// The kind of one LUT Manager grid entry and of its cell.
enum EntryMode : int {
    EntryCube = 0,     // .cube file
    Entry3dl = 1,      // .3dl file, or an online LUT
    EntryFolder = 2,   // local or online folder
    EntryLink = -2,    // online link
    EntryFailed = -1,  // a LUT that did not load; it gets no cell
};

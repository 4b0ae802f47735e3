#pragma once

// Native open-file and folder pickers with the nativefiledialog interface: an NSOpenPanel on Apple,
// zenity elsewhere. The chosen path is handed back in a malloc'd text that the caller frees.

typedef char nfdchar_t;

typedef enum {
    NFD_ERROR,   // no dialog could be shown; NFD_GetError says why
    NFD_OKAY,    // *outPath holds the chosen path
    NFD_CANCEL,  // the user cancelled
} nfdresult_t;

// filterList: groups of extensions separated by ';', extensions within a group by ',' ("3dl;cube;").
// defaultPath: the folder to open in, or null.
nfdresult_t NFD_OpenDialog(const nfdchar_t* filterList, const nfdchar_t* defaultPath, nfdchar_t** outPath);
nfdresult_t NFD_PickFolder(const nfdchar_t* defaultPath, nfdchar_t** outPath);
// Why the last call on this thread answered NFD_ERROR.
const char* NFD_GetError(void);

#pragma once

// Handed unchanged to access() as its mode.
enum AccessKind : int { ExistsAccess = 0, ExecuteAccess = 1, WriteAccess = 2, ReadAccess = 4 };

// True when path (UTF-8) can be accessed as kind asks. Missing files, empty paths and texts that
// are not valid UTF-8 give false.
bool isPathAccessibleFunc(const char* path, AccessKind kind);
bool isPathAccessible(const char* path, AccessKind kind);

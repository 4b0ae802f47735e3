#pragma once

// The shared temporary folder (trace log, files shared with the desktop application), with its
// trailing separator: "/private/tmp/" on Apple, "/tmp/" elsewhere.
const char* huemillTempDir();

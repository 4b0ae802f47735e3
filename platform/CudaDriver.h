#pragma once

// True when the CUDA driver library is loaded in this process. Without it no
// buffer of the process can be CUDA device memory.
bool isCudaDriverLoaded();

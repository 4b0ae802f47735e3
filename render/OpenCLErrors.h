#pragma once

// Symbolic name of an OpenCL error code, as the OpenCL 1.2 headers spell it;
// "Unknown OpenCL error" for codes they do not define.
const char* getErrorString(int error);

// Reports a failed OpenCL call: "message [code]" on standard error and an
// "error" box with the code's name followed by the message. Nothing for 0.
void CheckError(int error, const char* message);

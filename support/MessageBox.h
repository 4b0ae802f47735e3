#pragma once

#include <string>

enum class BoxStyle : int { Info = 0, Warning = 1, Error = 2, Question = 3 };
enum class BoxButtons : int { OK = 0, OKCancel = 1, YesNo = 2 };
enum class BoxSelection : int { OK = 0, Cancel = 1, Yes = 2, No = 3, None = 4 };

// A modal box with caption as its headline and message below it; returns the BoxSelection code of
// the button pressed. Buttons outside the known sets show one "OK" and always answer None.
// Asked for on a thread other than the main (interface) thread, the box is shown without waiting
// and the answer is None at once: render and worker threads never block on the user.
int showBox(const char* message, const char* caption, BoxStyle style, BoxButtons buttons);
// The same box with one "OK" button.
void showBox(const char* message, const char* caption, BoxStyle style);
// A critical box with one "OK" button; returns when it is dismissed.
void showMessage(std::string caption, std::string text);

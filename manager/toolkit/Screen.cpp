/*
 * Gives the screen a task run at each drawing and a way to drop a pending press, and removes its
 * widgets with the window's own context made current.
 */
#include "manager/toolkit/Screen.h"

#include <nanogui/opengl.h>

namespace nanogui::toolkit {

void Screen::drawContents() {
    if (drawingTask)
        drawingTask();
}

void Screen::forgetPress() {
    mDragWidget = nullptr;
    mDragActive = false;
}

Screen::~Screen() {
    drawingTask = nullptr;
    if (mGLFWWindow)
        glfwMakeContextCurrent(mGLFWWindow);
    mFocusPath.clear();
    mDragWidget = nullptr;
    mDragActive = false;
    while (childCount() > 0)
        removeChild(childCount() - 1);
}

}  // namespace nanogui::toolkit

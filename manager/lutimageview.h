#pragma once
// The picture of one LUT Manager grid cell: a thumbnail texture (the frame through a LUT, or a
// folder icon) a third of the window wide, with the border that marks the selected LUT. Releases
// of the left button select or deselect a LUT, open a folder or link, or activate a LUT when they
// follow the previous LUT-cell release within 800 milliseconds; a release counts only on the view
// its press was on.

#include "manager/EntryReference.h"
#include "manager/toolkit/CurrentMark.h"
#include "manager/toolkit/Widget.h"

#include <nanogui/glutil.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace nanogui {

class LutImageView;

// The selected LUT cell of the process, null when none.
extern LutImageView* pickedLut;

// The drawn size of a thumbnail imageWidth wide, relative to its texture, in a window windowWidth
// wide: a third of the window less 15 pixels.
float thumbnailScale(int windowWidth, int imageWidth);

class LutImageView : public toolkit::Widget, public toolkit::CurrentMark {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Adds the view as the last child of parent and takes ownership of the texture. entry is what
    // the listing gave for the cell. A selected view becomes pickedLut; the first view of a new
    // grid that is not selected clears pickedLut.
    LutImageView(nanogui::Widget* parent, unsigned texture, EntryReference entry, bool selected);

    // Called with the path when the cell becomes the selected LUT and with "" when it stops
    // being it.
    void setCallbackFilePath(const std::function<void(std::string)>& callback) {
        callbackFilePath = callback;
    }
    const EntryReference& getEntry() const { return entry; }
    int getMode() const { return entry.mode; }
    std::string getPath() const { return entry.path; }
    bool isCurrent() const override { return current; }

    // Takes the size a third of the window's width gives it (as each drawing does); answers
    // whether the size changed, and with it the grid's layout. Lets a new grid be laid out
    // before it is first drawn.
    bool fitWindow();

    bool mouseButtonEvent(const Vector2i& p, int button, bool down, int modifiers) override;
    Vector2i preferredSize(NVGcontext* ctx) const override;
    void performLayout(NVGcontext* ctx) override;
    void draw(NVGcontext* ctx) override;

    // The time source of the double-click measure, for every view; empty: the system clock.
    static void setClock(Clock now);

protected:
    ~LutImageView() override;

private:
    static double millisecondsSincePreviousRelease();
    void drawSelectionBorder(NVGcontext* ctx);
    void drawImage(nanogui::Screen* screen);
    void drawWidgetBorder(NVGcontext* ctx);

    const bool current;
    std::function<void(std::string)> callbackFilePath;
    EntryReference entry;
    // One program for the views of a window (null when it cannot be made).
    std::shared_ptr<GLShader> shader;
    GLuint imageID;
    Vector2i imageSize;
    float scale = 1.0f;
    Vector2i drawnSize{-1, -1};  // no size before the first draw
    Vector2f offset = Vector2f::Zero();

public:
    EIGEN_MAKE_ALIGNED_OPERATOR_NEW
};

}  // namespace nanogui

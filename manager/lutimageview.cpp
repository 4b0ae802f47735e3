#include "manager/lutimageview.h"

#include "manager/EntryMode.h"
#include "manager/toolkit/WindowScreen.h"
#include "shaders/ShaderSource.h"

#include <nanogui/opengl.h>
#include <nanogui/screen.h>
#include <nanogui/theme.h>

#include <exception>
#include <iostream>
#include <utility>

namespace nanogui {

LutImageView* pickedLut = nullptr;

namespace {

// The view the last left press was on, until its release.
const LutImageView* pressedView = nullptr;

LutImageView::Clock& clock() {
    static LutImageView::Clock now;
    return now;
}

std::chrono::system_clock::time_point now() {
    return clock() ? clock()() : std::chrono::system_clock::now();
}

// A second LUT-cell release activates when it comes more than 10 (a repeated event) and less than
// 800 milliseconds after the previous one.
bool activates(double milliseconds) {
    return milliseconds > 10.0 && milliseconds < 800.0;
}

// Every view draws the same unit square, placed by its uniforms: the views of one OpenGL
// context share one program, which goes with the last of them. A program per view would cost
// every cell the driver's compiled shader.
std::shared_ptr<GLShader> sharedShader() {
    static std::weak_ptr<GLShader> shared;
    static GLFWwindow* sharedContext = nullptr;
    GLFWwindow* context = glfwGetCurrentContext();
    if (std::shared_ptr<GLShader> shader = shared.lock(); shader && sharedContext == context)
        return shader;
    std::shared_ptr<GLShader> shader(new GLShader, [](GLShader* program) {
        program->free();
        delete program;
    });
    try {
        shader->init("ImageViewShader", shaders::imageViewVertex, shaders::imageViewFragment);
        MatrixXu indices(3, 2);
        indices.col(0) << 0, 1, 2;
        indices.col(1) << 2, 3, 1;
        MatrixXf vertices(2, 4);
        vertices.col(0) << 0, 0;
        vertices.col(1) << 1, 0;
        vertices.col(2) << 0, 1;
        vertices.col(3) << 1, 1;
        shader->bind();
        shader->uploadIndices(indices);
        shader->uploadAttrib("vertex", vertices);
    } catch (const std::exception& e) {
        // The cells stay, without their pictures.
        std::cerr << "ImageViewShader: " << e.what() << std::endl;
        return nullptr;
    }
    shared = shader;
    sharedContext = context;
    return shader;
}

}  // namespace

float thumbnailScale(int windowWidth, int imageWidth) {
    return (static_cast<float>(windowWidth) / 3.0f - 15.0f) / static_cast<float>(imageWidth);
}

LutImageView::LutImageView(nanogui::Widget* parent, unsigned texture, EntryReference entry,
                           bool selected)
    : toolkit::Widget(parent),
      current(selected),
      entry(std::move(entry)),
      imageID(texture),
      imageSize(Vector2i::Zero()) {
    if (selected) {
        pickedLut = this;
    } else if (parent && parent->parent() && parent->parent()->childCount() <= 1) {
        // The first cell of a new grid: the previous listing's selection is gone.
        pickedLut = nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, imageID);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &imageSize.x());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &imageSize.y());
    shader = sharedShader();
}

LutImageView::~LutImageView() {
    if (pickedLut == this)
        pickedLut = nullptr;
    if (pressedView == this)
        pressedView = nullptr;
    shader.reset();
    glDeleteTextures(1, &imageID);
}

void LutImageView::setClock(Clock now) {
    clock() = std::move(now);
}

double LutImageView::millisecondsSincePreviousRelease() {
    static std::chrono::system_clock::time_point previous = now();
    const std::chrono::system_clock::time_point current = now();
    const double elapsed = std::chrono::duration<double, std::milli>(current - previous).count();
    previous = current;
    return elapsed;
}

bool LutImageView::mouseButtonEvent(const Vector2i&, int button, bool down, int) {
    if (button != GLFW_MOUSE_BUTTON_1 || !clickCallback)
        return false;
    // A release acts only on the view its press was on: a press given on the page before (the
    // one the user saw) never acts on a cell that came under the pointer since.
    if (down) {
        pressedView = this;
        return false;
    }
    if (pressedView != this)
        return false;
    pressedView = nullptr;
    // The click action may rebuild the page this view is on.
    ref<LutImageView> self = this;
    if (entry.mode == EntryFolder || entry.mode == EntryLink) {
        clickCallback();
        return true;
    }
    if (entry.mode != EntryCube && entry.mode != Entry3dl)
        return false;

    if (pickedLut == this) {
        if (callbackFilePath)
            callbackFilePath("");
        pickedLut = nullptr;
    } else {
        if (callbackFilePath)
            callbackFilePath(entry.path);
        pickedLut = this;
    }
    if (activates(millisecondsSincePreviousRelease()))
        clickCallback();
    return true;
}

Vector2i LutImageView::preferredSize(NVGcontext*) const {
    return mSize;
}

void LutImageView::performLayout(NVGcontext* ctx) {
    toolkit::Widget::performLayout(ctx);
    offset = Vector2f((mSize.x() - imageSize.x() * scale) / 2.0f,
                      (mSize.y() - imageSize.y() * scale) / 2.0f);
}

bool LutImageView::fitWindow() {
    nanogui::Screen* screen = toolkit::windowScreen(this);
    const std::optional<Vector2i> windowSize = toolkit::osWindowSize(screen);
    if (!windowSize || imageSize.x() <= 0)
        return false;
    scale = thumbnailScale(windowSize->x(), imageSize.x());
    const Vector2i size(static_cast<int>(imageSize.x() * scale),
                        static_cast<int>(imageSize.y() * scale));
    setSize(size);
    if (size == drawnSize)
        return false;
    drawnSize = size;
    return true;
}

void LutImageView::draw(NVGcontext* ctx) {
    nanogui::Screen* screen = toolkit::windowScreen(this);
    if (!screen || imageSize.x() <= 0)
        return;
    // The grid follows a change of the window's width.
    if (fitWindow())
        screen->performLayout();

    toolkit::Widget::draw(ctx);
    // What NanoVG has drawn so far goes under the image; the borders come over it at the end of
    // the screen's frame.
    nvgEndFrame(ctx);
    drawSelectionBorder(ctx);
    drawImage(screen);
    drawWidgetBorder(ctx);
}

void LutImageView::drawSelectionBorder(NVGcontext* ctx) {
    const float x = mPos.x(), y = mPos.y();
    const int sw = static_cast<int>(imageSize.x() * scale);
    const int sh = static_cast<int>(imageSize.y() * scale);
    const int ox = static_cast<int>(offset.x()), oy = static_cast<int>(offset.y());

    nvgSave(ctx);
    // Within what the widgets it lies in (the scroll panel above all) leave visible.
    nvgIntersectScissor(ctx, x, y, mSize.x(), mSize.y());
    nvgBeginPath(ctx);
    if (pickedLut == this) {
        nvgStrokeWidth(ctx, 5.0f);
        nvgStrokeColor(ctx, nvgRGBA(255, 255, 255, 255));
        nvgRect(ctx, x + ox + 2, y + oy + 2, sw - 4, sh - 4);
    } else {
        nvgStrokeWidth(ctx, 1.0f);
        nvgStrokeColor(ctx, nvgRGBA(0, 0, 0, 255));
        nvgRect(ctx, x + ox - 0.5f, y + oy - 0.5f, sw + 1, sh + 1);
    }
    nvgStroke(ctx);
    nvgRestore(ctx);
}

void LutImageView::drawImage(nanogui::Screen* screen) {
    if (!shader)
        return;
    const Vector2f screenSize = screen->size().cast<float>();
    const Vector2i p = absolutePosition();
    const float r = screen->pixelRatio();

    // The part of the view that every widget it lies in leaves visible: a scrolled grid's cells
    // stay inside the scroll panel, off the toolbar.
    Vector2i from = p, to = p + mSize;
    for (const nanogui::Widget* outer = parent(); outer; outer = outer->parent()) {
        const Vector2i outerFrom = outer->absolutePosition();
        from = from.cwiseMax(outerFrom);
        to = to.cwiseMin(outerFrom + outer->size());
    }
    if ((to.array() <= from.array()).any())
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(from.x() * r),
              static_cast<GLint>((screenSize.y() - to.y()) * r),
              static_cast<GLsizei>((to.x() - from.x()) * r),
              static_cast<GLsizei>((to.y() - from.y()) * r));
    shader->bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageID);
    shader->setUniform("image", 0);
    shader->setUniform("scaleFactor", Vector2f(imageSize.x() * scale / screenSize.x(),
                                              imageSize.y() * scale / screenSize.y()));
    shader->setUniform("position", Vector2f((p.x() + offset.x()) / screenSize.x(),
                                           (p.y() + offset.y()) / screenSize.y()));
    shader->drawIndexed(GL_TRIANGLES, 0, 2);
    glDisable(GL_SCISSOR_TEST);
}

void LutImageView::drawWidgetBorder(NVGcontext* ctx) {
    const float x = mPos.x() + 0.5f, y = mPos.y() + 0.5f;
    const float w = mSize.x() - 1.0f, h = mSize.y() - 1.0f;
    nvgSave(ctx);
    nvgStrokeWidth(ctx, 1.0f);
    nvgBeginPath(ctx);
    nvgRoundedRect(ctx, x, y, w, h, 0.0f);
    nvgStrokeColor(ctx, mTheme->mWindowPopup);
    nvgStroke(ctx);
    nvgBeginPath(ctx);
    nvgRoundedRect(ctx, x, y, w, h, mTheme->mButtonCornerRadius);
    nvgStrokeColor(ctx, mTheme->mBorderDark);
    nvgStroke(ctx);
    nvgRestore(ctx);
}

}  // namespace nanogui

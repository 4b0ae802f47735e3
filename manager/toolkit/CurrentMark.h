#pragma once
// Implemented by grid cells that can stand for the listing's current entry, so that a scroll
// panel can bring that cell into view without knowing the cell's class.

namespace nanogui::toolkit {

class CurrentMark {
public:
    virtual bool isCurrent() const = 0;

protected:
    ~CurrentMark() = default;
};

}  // namespace nanogui::toolkit

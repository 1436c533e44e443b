#pragma once

#include "engine/core/Component.h"

namespace engine {

// A full-screen effect on a camera's node, applied after the camera draws, in component order, while it is
// enabled and has something to do. Headless nothing is drawn: an application is counted.
class ImageEffect : public Component {
public:
    virtual bool Applies() const { return true; }
    int AppliedCount() const { return appliedCount_; }
    void NoteApplied() { ++appliedCount_; }

private:
    int appliedCount_ = 0;
};

}  // namespace engine

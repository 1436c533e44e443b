#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

namespace engine {

class PixelBuffer;

// A full-screen effect on a camera's node, applied after the camera draws, in component order, while it is
// enabled and has something to do. Each application is counted.
class ImageEffect : public Component {
public:
    virtual bool Applies() const { return true; }
    // Changes the camera's picture in place: the pixels of the camera's rectangle, row 0 at the bottom.
    virtual void Apply(PixelBuffer& /*pixels*/) {}
    int AppliedCount() const { return *appliedCount_; }
    void NoteApplied() { ++*appliedCount_; }

private:
    RunTimeState<int> appliedCount_;
};

}  // namespace engine

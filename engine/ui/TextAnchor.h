#pragma once

namespace engine::ui {

// Where content sits inside a box: three rows from the top, three columns from the left. The value's remainder by 3
// is the column and its quotient the row, which layout code uses as alignment fractions of 0, 0.5 and 1.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace engine::ui

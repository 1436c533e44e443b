#pragma once

#include <cstdint>
#include <string>

// A float that never stands in memory as its plain amount: its bit pattern is kept combined with a random key,
// drawn anew at every write. Reading gives back exactly what was written.
class SFloat {
public:
    SFloat() : SFloat(0.0f) {}
    explicit SFloat(float value) { SetValue(value); }

    float Value() const;
    void SetValue(float value);
    // The value in the general number format.
    std::string ToString() const;

private:
    uint32_t _Value = 0;
    int32_t offset = 0;
};

#pragma once

#include <cstdint>
#include <string>

// An integer that never stands in memory as its plain amount: it is kept combined with a random key, drawn anew at
// every write.
class SInt {
public:
    SInt() : SInt(0) {}
    explicit SInt(int32_t value) { SetValue(value); }

    int32_t Value() const { return _Value ^ offset; }
    void SetValue(int32_t value);
    std::string ToString() const;

private:
    int32_t _Value = 0;
    int32_t offset = 0;
};

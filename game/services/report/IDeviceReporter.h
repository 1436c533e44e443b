#pragma once

// Measures the frame rate once per device and reports it with a description of the device.
class IDeviceReporter {
public:
    virtual ~IDeviceReporter() = default;
    virtual void RecordFramerate(float delay, float recordTime) = 0;
};

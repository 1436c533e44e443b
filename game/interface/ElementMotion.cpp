/*
 * Run is a coroutine that takes its ElementMotion by value, so the functions and settings live in
 * its own frame until the motion ends, whatever the caller does with the original.
 */
#include "game/interface/ElementMotion.h"

#include "engine/core/Time.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.2831855f;
}

bool ElementMotion::SwingAbove(const engine::Vector3& swing) const {
    switch (property) {
        case Property::Position:
            return glm::length(swing) > 1.0f;
        case Property::Scale:
            return glm::length(swing) > 0.01f;
        case Property::Alpha:
            return swing.x > 0.001f;
    }
    return false;
}

engine::Routine ElementMotion::Run(ElementMotion m) {
    auto nextStep = [&m] { return m.atEndOfFrame ? engine::EndOfFrame() : engine::NextFrame(); };
    if (m.duration > 0.0f) {
        const engine::Vector3 start = m.read();
        const engine::Vector3 velocity = (m.target - start) / m.duration;
        float distance = glm::length(m.target - start);
        // Counts down the distance left: 100 units in 0.5 s is a speed of 200, so a frame of 0.1 s
        // takes off 20. The step that uses it up writes the target itself, so a long frame cannot
        // overshoot.
        while (distance > 0.0f) {
            const engine::Vector3 step = velocity * engine::Time::UnscaledDeltaTime();
            distance -= glm::length(step);
            m.write(distance > 0.0f ? m.read() + step : m.target);
            co_await nextStep();
        }
        if (m.elastic) {
            float t = 0.0f;
            engine::Vector3 swing = velocity / kTwoPi;
            while (m.SwingAbove(swing)) {
                t += engine::Time::UnscaledDeltaTime();
                // Dividing by two pi makes the sine start at the speed of the arrival, so the
                // swing follows on without a jerk.
                swing = t < m.elasticTime ? velocity / kTwoPi * (1.0f - t / m.elasticTime) : engine::Vector3(0.0f);
                m.write(m.target + swing * std::sin(kTwoPi * t));
                co_await nextStep();
            }
        }
    } else {
        m.write(m.target);
    }
    if (m.property == Property::Alpha) m.write(m.target);
    if (m.onEnd) m.onEnd();
}

/*
 * Holds the longer interpolation, damping and rotation routines behind the inline helpers of the
 * header. They keep no state between calls; the damping functions carry their velocity in the
 * caller's variable. Inputs without a direction get a defined result instead of a division by
 * zero, and cosines are clamped before acos, since rounding can push them just past 1.
 */
#include "engine/core/Math.h"

#include <glm/gtx/quaternion.hpp>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Follows a critically damped spring, with the polynomial standing in for e^x. The caller must
// pass the same `velocity` variable on each call. The distance is limited to maxSpeed *
// smoothTime, which moves the working target closer; the real one is kept for the overshoot test.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Both sides agree when the step has passed the target: from 0 toward 10, an output of 10.2
    // gives true and true, so it snaps to 10 and the velocity drops to zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Vec3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vec3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // Forward to Right about Up: the cross product is Up, s is 1 and the angle is +90; swapped, it
    // is -90.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vec3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxMagnitude) {
    float curMag = glm::length(current), tgtMag = glm::length(target);
    // A vector near zero has no direction to turn, so the move is a straight line.
    if (curMag < 1e-6f || tgtMag < 1e-6f) return MoveTowards(current, target, maxMagnitude);
    Vector3 a = current / curMag, b = target / tgtMag;
    float angle = std::acos(Mathf::Clamp(glm::dot(a, b), -1.0f, 1.0f));
    float mag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitude);
    if (angle <= maxRadians || angle < 1e-6f) return b * mag;
    Vector3 axis = glm::cross(a, b);
    // Opposite vectors have no cross product to turn about. Any perpendicular axis serves, built
    // from Right unless `a` already lies near it.
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(a, std::fabs(a.x) < 0.9f ? Right : Up);
    }
    Quaternion q = glm::angleAxis(maxRadians, glm::normalize(axis));
    return (q * a) * mag;
}

Vector3 Vec3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                         float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 clampedTarget = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // The result lies beyond the target as seen from the start, so it stops there.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Zero;
    }
    return output;
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vec3::Zero) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(const Vector3& d) {
    Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vec3::Right);
    Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vec3::Up);
    Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vec3::Forward);
    // The rightmost factor acts on a vector first, which gives the order Z, X, Y.
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vector3 Quat::ToEuler(const Quaternion& qIn) {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm indexes by column first; this lets the formulas above be used as written.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: the roll folds into the yaw.
        z = 0.0f;
        // With z taken as 0 the first column is (cos y, 0, -sin y), which still yields the yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vec3::Zero) return Identity();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: any perpendicular right will do.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::Up : Vec3::Forward, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (a == Vec3::Zero || b == Vec3::Zero) return Identity();
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Identity();
    // Opposite directions: a half turn about any axis perpendicular to `a`.
    if (d < -0.999999f) {
        Vector3 axis = glm::cross(Vec3::Right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::Up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Angles below about 0.16 degrees read as exactly 0, which RotateTowards takes as arrived.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flips b onto the same side as a, so the blend takes the shorter way.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + bb * t);
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // 30 degrees allowed out of 90 gives t = 1/3. The zero angle has returned already, so the
    // division is defined.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine

/*
 * Walks a component's Fields() and reports values that break their limits, leaving the values
 * alone. A stack of frames mirrors the records and lists being visited, and Path() turns the top
 * frame and a field name into the full path used in a report. Check() starts the stack afresh, so
 * one checker can serve many components in turn.
 */
#include "platform/scene/FieldLimits.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr Range kAnySceneNumber{-kLargestSceneNumber, kLargestSceneNumber};

std::string NumberText(double value) {
    char text[32];
    // Six significant digits keep messages short: the scene limit of 1000000 prints as 1e+06.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string RangeText(Range range) { return NumberText(range.min) + " to " + NumberText(range.max); }

}  // namespace

void FieldLimitChecker::Check(Component& component) {
    // The root frame has an empty path, so top-level fields get their bare name without a leading
    // dot.
    frames_.assign(1, Frame{});
    component.Fields(*this);
}

// Call this exactly once per visited field, even where nothing is checked: inside a list each call
// moves on to the next index, and a missed call would shift the paths of later elements.
std::string FieldLimitChecker::Path(std::string_view name) {
    Frame& frame = frames_.back();
    if (frame.list) return frame.path + "[" + std::to_string(frame.next++) + "]";
    return frame.path.empty() ? std::string(name) : frame.path + "." + std::string(name);
}

void FieldLimitChecker::Numbers(const std::string& path, const float* values, std::size_t count, Range range) {
    for (std::size_t i = 0; i < count; ++i) {
        const double value = values[i];
        // NaN fails both comparisons in Holds and is reported too. One report per field is enough,
        // so (5, 2e6, 3e6) names 2e+06 and stops.
        if (range.Holds(value)) continue;
        report_(path, NumberText(value) + " is out of bounds: " + RangeText(range));
        return;
    }
}

void FieldLimitChecker::Visit(std::string_view name, float& v) { Numbers(Path(name), &v, 1, kAnySceneNumber); }
void FieldLimitChecker::Visit(std::string_view name, Vector2& v) {
    const float f[] = {v.x, v.y};
    Numbers(Path(name), f, 2, kAnySceneNumber);
}
void FieldLimitChecker::Visit(std::string_view name, Vector3& v) {
    const float f[] = {v.x, v.y, v.z};
    Numbers(Path(name), f, 3, kAnySceneNumber);
}
void FieldLimitChecker::Visit(std::string_view name, Color& v) {
    const float f[] = {v.r, v.g, v.b, v.a};
    Numbers(Path(name), f, 4, kAnySceneNumber);
}
void FieldLimitChecker::Visit(std::string_view name, Quaternion& v) {
    const float f[] = {v.x, v.y, v.z, v.w};
    Numbers(Path(name), f, 4, kAnySceneNumber);
}

void FieldLimitChecker::VisitInRange(std::string_view name, std::int32_t& v, Range range) {
    const std::string path = Path(name);
    if (!range.Holds(v)) report_(path, std::to_string(v) + " is out of bounds: " + RangeText(range));
}
void FieldLimitChecker::VisitInRange(std::string_view name, float& v, Range range) { Numbers(Path(name), &v, 1, range); }
void FieldLimitChecker::VisitInRange(std::string_view name, Vector2& v, Range range) {
    const float f[] = {v.x, v.y};
    Numbers(Path(name), f, 2, range);
}
void FieldLimitChecker::VisitInRange(std::string_view name, Vector3& v, Range range) {
    const float f[] = {v.x, v.y, v.z};
    Numbers(Path(name), f, 3, range);
}

void FieldLimitChecker::VisitReference(std::string_view name, ReferenceSlot& slot) {
    const std::string path = Path(name);
    if (slot.required && !slot.object) report_(path, "empty, but the component cannot work without it");
}

bool FieldLimitChecker::BeginRecord(std::string_view name) {
    frames_.push_back({Path(name), false, 0});
    return true;
}

bool FieldLimitChecker::BeginList(std::string_view name, std::size_t& size, Range length) {
    const std::string path = Path(name);
    if (!length.Holds(static_cast<double>(size))) {
        // A wrong length does not end the walk: the entries that are there still get checked. The
        // size is left as it is, so the list is not resized.
        report_(path, "a list of " + std::to_string(size) + " entries; it needs " + RangeText(length));
    }
    frames_.push_back({path, true, 0});
    return true;
}

}  // namespace engine

// An observable value: read it, write it, and hear when it changes.
//
//   engine::Observable<bool> isActive{false};
//   isActive.ChangedEvent.Subscribe([](bool v) { ... });
//   isActive.SetValue(true);   // raises ChangedEvent(true)
//   isActive.SetValue(true);   // same value: nothing is raised
//
// Listeners hear changes only; a write of the value already held is silent, so
// code that writes the value every frame does not flood its listeners.
#pragma once

#include <utility>

#include "platform/events/Event.h"

namespace engine {

template <class T>
class Observable {
public:
    Observable() = default;
    explicit Observable(T value) : value_(std::move(value)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& Value() const { return value_; }
    void SetValue(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        ChangedEvent.Invoke(value_);
    }

    Event<T> ChangedEvent;

private:
    T value_{};
};

}  // namespace engine

// Multicast events.
//
//   engine::Event<int> changed;
//   changed.Subscribe(this, &Hud::OnChanged);   // identified by (object, member function)
//   auto token = changed.Subscribe([](int v) { ... });   // identified by the token
//   changed.Invoke(5);
//   changed.Unsubscribe(this, &Hud::OnChanged);   // removes one occurrence
//
// A handler may be subscribed more than once and is then called once per
// subscription. Raising iterates the handler list as it was when raising began,
// so handlers may subscribe and unsubscribe (themselves included) while it runs.
// The list is shared copy-on-write with running raises: a raise costs no
// allocation; only a change during a raise copies the list.
//
// PredicateEvent<Args...> is the same with handlers returning bool; Invoke
// returns the last handler's answer, false when nobody listens.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identity of a subscription: either (object, member function) or a token.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::uint64_t token = 0;

    bool operator==(const HandlerKey&) const = default;

    template <class T, class M>
    static HandlerKey Of(const T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
        HandlerKey key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }
};

using EventToken = std::uint64_t;

namespace detail {
std::uint64_t NextEventToken();
}

template <class R, class... Args>
class BasicEvent {
public:
    using Handler = std::function<R(Args...)>;

    BasicEvent() = default;
    BasicEvent(const BasicEvent&) = delete;
    BasicEvent& operator=(const BasicEvent&) = delete;

    template <class T>
    void Subscribe(T* object, R (T::*method)(Args...)) {
        Add(HandlerKey::Of(object, method), [object, method](Args... args) -> R {
            return (object->*method)(std::forward<Args>(args)...);
        });
    }
    template <class T>
    void Unsubscribe(T* object, R (T::*method)(Args...)) {
        Remove(HandlerKey::Of(object, method));
    }

    EventToken Subscribe(Handler handler) {
        HandlerKey key;
        key.token = detail::NextEventToken();
        Add(key, std::move(handler));
        return key.token;
    }
    void Unsubscribe(EventToken token) {
        HandlerKey key;
        key.token = token;
        Remove(key);
    }

    std::size_t HandlerCount() const { return handlers_ ? handlers_->size() : 0; }
    void Clear() { handlers_.reset(); }

protected:
    struct Entry {
        HandlerKey key;
        Handler call;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const { return handlers_; }

private:
    List& Writable() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);  // a raise is iterating the old list
        }
        return *handlers_;
    }
    void Add(const HandlerKey& key, Handler handler) { Writable().push_back({key, std::move(handler)}); }
    void Remove(const HandlerKey& key) {
        if (!handlers_) return;
        // Removes the last occurrence, like a delegate's minus operator.
        for (std::size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::shared_ptr<List> handlers_;
};

template <class... Args>
class Event : public BasicEvent<void, Args...> {
public:
    void Invoke(Args... args) const {
        const auto snapshot = this->Snapshot();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) entry.call(args...);
    }
};

template <class... Args>
class PredicateEvent : public BasicEvent<bool, Args...> {
public:
    bool Invoke(Args... args) const {
        const auto snapshot = this->Snapshot();
        bool answer = false;
        if (!snapshot) return answer;
        for (const auto& entry : *snapshot) answer = entry.call(args...);
        return answer;
    }
};

}  // namespace engine

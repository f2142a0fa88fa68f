// Multicast events.
//
//   engine::Event<int> changed;
//   changed.Subscribe(this, &Hud::OnChanged);   // identified by (object, member function)
//   auto token = changed.Subscribe([](int v) { ... });   // identified by the token
//   changed.Invoke(5);
//   changed.Unsubscribe(this, &Hud::OnChanged);   // removes one occurrence
//   engine::Connection c = changed.Connect(this, &Hud::OnChanged);   // or Connect(handler)
//   c.Disconnect();                                // that subscription, if it is still there
//
// A component that subscribes one of its member functions is heard only while
// it stands: once it is destroyed its subscriptions end by themselves (the
// event watches its life record, Component::Life), so nobody unsubscribes in
// OnDestroy and no raise reaches a dead subscriber. A Connection is the
// subscriber's side of one subscription: it ends with the subscriber or with
// the event (whose owner may be destroyed first), and Disconnect() is safe in
// either case. Subscriptions made with Subscribe are removed with Unsubscribe,
// those made with Connect with their Connection.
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

#include <algorithm>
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

// What a connection reaches of its event, whatever the event's arguments.
class EventCore {
public:
    virtual bool Holds(const HandlerKey& key) const = 0;
    virtual void Drop(const HandlerKey& key) = 0;

protected:
    ~EventCore() = default;
};

// Owned by the event, watched by its connections: gone with the event.
struct EventAnchor {
    EventCore* event = nullptr;
};

// A subscriber's life record when it has one (a component's Life()), else nothing.
template <class T>
std::weak_ptr<const void> LifeOf(const T* object) {
    if constexpr (requires { object->Life(); }) {
        return object->Life();
    } else {
        return {};
    }
}
template <class T>
constexpr bool kWatched = requires(const T* object) { object->Life(); };
}  // namespace detail

class Connection {
public:
    Connection() = default;
    // The subscription is still there: the event stands, nobody disconnected
    // it, and its subscriber has not been destroyed.
    bool Connected() const {
        const std::shared_ptr<detail::EventAnchor> anchor = anchor_.lock();
        return anchor && anchor->event->Holds(key_);
    }
    // Ends the subscription; nothing when it has ended already.
    void Disconnect() {
        if (const std::shared_ptr<detail::EventAnchor> anchor = anchor_.lock()) anchor->event->Drop(key_);
        anchor_.reset();
    }

private:
    template <class R, class... Args>
    friend class BasicEvent;
    Connection(const std::shared_ptr<detail::EventAnchor>& anchor, const HandlerKey& key) : anchor_(anchor), key_(key) {}

    std::weak_ptr<detail::EventAnchor> anchor_;
    HandlerKey key_;
};

template <class R, class... Args>
class BasicEvent : private detail::EventCore {
public:
    using Handler = std::function<R(Args...)>;

    BasicEvent() = default;
    BasicEvent(const BasicEvent&) = delete;
    BasicEvent& operator=(const BasicEvent&) = delete;
    ~BasicEvent() = default;

    template <class T>
    void Subscribe(T* object, R (T::*method)(Args...)) {
        Add(HandlerKey::Of(object, method), Bind(object, method), detail::LifeOf(object), detail::kWatched<T>);
    }
    template <class T>
    Connection Connect(T* object, R (T::*method)(Args...)) {
        HandlerKey key = HandlerKey::Of(object, method);
        key.token = detail::NextEventToken();
        Add(key, Bind(object, method), detail::LifeOf(object), detail::kWatched<T>);
        return Connection(Anchor(), key);
    }
    Connection Connect(Handler handler) {
        HandlerKey key;
        key.token = detail::NextEventToken();
        Add(key, std::move(handler), {}, false);
        return Connection(Anchor(), key);
    }
    template <class T>
    void Unsubscribe(T* object, R (T::*method)(Args...)) {
        Remove(HandlerKey::Of(object, method));
    }

    EventToken Subscribe(Handler handler) {
        HandlerKey key;
        key.token = detail::NextEventToken();
        Add(key, std::move(handler), {}, false);
        return key.token;
    }
    void Unsubscribe(EventToken token) {
        HandlerKey key;
        key.token = token;
        Remove(key);
    }

    // The subscriptions still heard (a destroyed subscriber's are not).
    std::size_t HandlerCount() const {
        if (!handlers_) return 0;
        std::size_t live = 0;
        for (const Entry& e : *handlers_) live += e.Live() ? 1 : 0;
        return live;
    }
    void Clear() { handlers_.reset(); }

protected:
    struct Entry {
        HandlerKey key;
        Handler call;
        std::weak_ptr<const void> life;
        bool watched = false;
        bool Live() const { return !watched || !life.expired(); }
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const { return handlers_; }

private:
    template <class T>
    static Handler Bind(T* object, R (T::*method)(Args...)) {
        return [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
    }
    std::shared_ptr<detail::EventAnchor> Anchor() {
        if (!anchor_) anchor_ = std::make_shared<detail::EventAnchor>(detail::EventAnchor{this});
        return anchor_;
    }
    List& Writable() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);  // a raise is iterating the old list
        }
        // Destroyed subscribers' entries go with the next change.
        std::erase_if(*handlers_, [](const Entry& e) { return !e.Live(); });
        return *handlers_;
    }
    void Add(const HandlerKey& key, Handler handler, std::weak_ptr<const void> life, bool watched) {
        Writable().push_back({key, std::move(handler), std::move(life), watched});
    }
    void Remove(const HandlerKey& key) {
        if (!handlers_) return;
        const bool present = std::any_of(handlers_->begin(), handlers_->end(), [&key](const Entry& e) { return e.key == key; });
        if (present) RemoveLast(Writable(), key);
    }
    // Removes the last occurrence, like a delegate's minus operator.
    static void RemoveLast(List& list, const HandlerKey& key) {
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i].key == key) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    bool Holds(const HandlerKey& key) const override {
        if (!handlers_) return false;
        for (const Entry& e : *handlers_)
            if (e.key == key && e.Live()) return true;
        return false;
    }
    void Drop(const HandlerKey& key) override { Remove(key); }

    std::shared_ptr<List> handlers_;
    std::shared_ptr<detail::EventAnchor> anchor_;
};

template <class... Args>
class Event : public BasicEvent<void, Args...> {
public:
    void Invoke(Args... args) const {
        const auto snapshot = this->Snapshot();
        if (!snapshot) return;
        for (const auto& entry : *snapshot)
            if (entry.Live()) entry.call(args...);
    }
};

template <class... Args>
class PredicateEvent : public BasicEvent<bool, Args...> {
public:
    bool Invoke(Args... args) const {
        const auto snapshot = this->Snapshot();
        bool answer = false;
        if (!snapshot) return answer;
        for (const auto& entry : *snapshot)
            if (entry.Live()) answer = entry.call(args...);
        return answer;
    }
};

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args> class Event;

// Ends its subscription when it goes (or on Reset), so a subscriber that is destroyed can never be
// called afterwards.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (cancel_) std::exchange(cancel_, {})();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A multicast event: raising it calls every handler in subscription order; raising one without
// handlers does nothing. Handlers added or removed while it is raised take effect from the next raise.
template <class... Args> class Event {
public:
    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
        auto& s = *state_;
        uint64_t id = ++s.nextId;
        s.handlers.push_back({id, std::move(handler)});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto st = weak.lock())
                std::erase_if(st->handlers, [id](const Entry& e) { return e.id == id; });
        });
    }
    void Raise(Args... args) const {
        auto copy = state_->handlers;
        for (auto& e : copy) {
            // Skip handlers removed by an earlier handler of this raise.
            bool still = false;
            for (auto& h : state_->handlers)
                if (h.id == e.id) still = true;
            if (still) e.fn(args...);
        }
    }
    size_t handlerCount() const { return state_->handlers.size(); }
    void Clear() { state_->handlers.clear(); }

private:
    struct Entry {
        uint64_t id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<Entry> handlers;
        uint64_t nextId = 0;
    };
    std::shared_ptr<State> state_;
};

} // namespace platform

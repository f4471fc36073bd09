#pragma once
// A subscription is an object: Subscribe hands back a Subscription, and the subscription lasts
// as long as that handle. Whoever subscribes keeps the handle as a member; when the member
// goes (its owner destroyed, the handle reassigned or removed), the subscription ends. There
// is no paired call to keep in step.
//
// A handle is move-only; moving it passes the subscription on. Removing a handle twice, or
// one that was moved from or never subscribed, does nothing; so does removing one whose event
// has already gone (a button destroyed before the panel that listened to it).

#include <cstdint>
#include <memory>

// The side of an event that its handles reach: it takes one subscription out by its number.
class SubscriberList {
public:
    virtual void RemoveSubscriber(uint64_t id) = 0;
    virtual bool HasSubscriber(uint64_t id) const = 0;

protected:
    ~SubscriberList() = default;
};

class [[nodiscard(
    "a subscription lasts as long as its handle: keep the Subscription")]] Subscription {
public:
    // Shared by an event and its handles; the event clears it when it goes.
    struct Link {
        SubscriberList* list;
    };

    Subscription() = default;
    ~Subscription() {
        Remove();
    }
    Subscription(Subscription && o) noexcept : _link(std::move(o._link)), _id(o._id) {
        o._id = 0;
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Remove();
            _link = std::move(o._link);
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Ends the subscription now: from the next raise on, it is not called.
    void Remove() {
        if (_id != 0 && _link && _link->list) _link->list->RemoveSubscriber(_id);
        _link.reset();
        _id = 0;
    }
    // Whether the subscription is still in place (its event alive and the handle not removed).
    bool IsActive() const {
        return _id != 0 && _link && _link->list && _link->list->HasSubscriber(_id);
    }

private:
    template <class...>
    friend class Signal;
    Subscription(std::shared_ptr<Link> link, uint64_t id) : _link(std::move(link)), _id(id) {}

    std::shared_ptr<Link> _link;
    uint64_t _id = 0;  // never repeats within its event; 0 is no subscription
};

#pragma once
// A list of subscribers and the rules of delivering to them: what event channels and button
// clicks are made of. Subscribe returns the handle that keeps the subscription (Subscription.h).
//
// Delivery rules:
//   - a delivery calls the subscribers synchronously, in subscription order, with the payload;
//   - the list is copied on write: a delivery runs over the list as it was when it began, so
//     subscribing or removing a subscription during one affects only later deliveries;
//   - a delivery from inside a handler runs to its end before the outer one goes on;
//   - each Subscribe is a subscription of its own: the same handler subscribed twice is
//     called twice, and removing one of its handles leaves the other;
//   - a handler that throws stops the delivery, and the failure reaches the one delivering;
//   - a target that is an engine object hears nothing once it is destroyed (its destroy hooks
//     have run), though its handle, a member, goes only with its memory at the end of the
//     frame;
//   - the signal may go while a delivery of its is running (a handler destroyed its owner):
//     the delivery runs to its end over the list it took.
// Only the owner delivers (Deliver is protected); subscribers see Subscribe.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Events/Subscription.h"

template <class... Args>
class Signal : private SubscriberList {
public:
    Signal() : _link(std::make_shared<Subscription::Link>(Subscription::Link{this})) {}
    ~Signal() {
        _link->list = nullptr;
        Release(_list);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Subscribes target's member operation: _heard = event.Subscribe<&T::Handler>(this).
    template <auto Method, class T>
    Subscription Subscribe(T* target) {
        return Add([target](Args... args) {
            if constexpr (requires(const T* t) { t->IsDestroyed(); })
                if (target->IsDestroyed()) return;
            (target->*Method)(args...);
        });
    }
    // Subscribes any callable: for tests and tools.
    template <class F>
    requires std::invocable<F&, Args...> Subscription Subscribe(F callable) {
        return Add(std::function<void(Args...)>(std::move(callable)));
    }

    int SubscriberCount() const { return _list ? static_cast<int>(_list->items.size()) : 0; }

protected:
    void Deliver(Args... args) {
        List* list = _list;
        if (!list) return;
        ++list->refs;
        Hold hold{list};
        for (const Subscriber& s : list->items) s.call(args...);
    }

private:
    struct Subscriber {
        uint64_t id;
        std::function<void(Args...)> call;
    };
    struct List {
        int refs = 1;
        std::vector<Subscriber> items;  // in subscription order, so ids ascend
    };
    // Keeps the list a delivery took alive until that delivery ends, even if a handler throws.
    struct Hold {
        List* list;
        ~Hold() { Release(list); }
    };

    static void Release(List* l) {
        if (l && --l->refs == 0) delete l;
    }

    Subscription Add(std::function<void(Args...)> call) {
        auto* next = new List;
        if (_list) next->items = _list->items;
        const uint64_t id = ++_lastId;
        next->items.push_back({id, std::move(call)});
        Release(_list);
        _list = next;
        return Subscription(_link, id);
    }

    const Subscriber* Find(uint64_t id) const {
        if (!_list) return nullptr;
        for (const Subscriber& s : _list->items)
            if (s.id == id) return &s;
        return nullptr;
    }

    void RemoveSubscriber(uint64_t id) override {
        const Subscriber* gone = Find(id);
        if (!gone) return;
        List* next = nullptr;
        if (_list->items.size() > 1) {
            next = new List;
            next->items.reserve(_list->items.size() - 1);
            for (const Subscriber& s : _list->items)
                if (&s != gone) next->items.push_back(s);
        }
        Release(_list);
        _list = next;
    }
    bool HasSubscriber(uint64_t id) const override { return Find(id) != nullptr; }

    std::shared_ptr<Subscription::Link> _link;
    List* _list = nullptr;
    uint64_t _lastId = 0;
};

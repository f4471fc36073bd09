#pragma once
// A button's click event: the callbacks that run when the button is clicked.
//
// Member operations are subscribed as (target, operation) pairs, and an Unsubscribe with an
// equal pair removes what the Subscribe added (its last occurrence if added twice), as on
// the event channels. Lambdas and other callables get a token back to unsubscribe with.
// A click calls the subscribers in subscription order, over the list as it stood when the
// click began: a subscription change made during a click counts from the next click on.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

class ClickEvent {
public:
    // Names one callable subscription; 0 names none.
    using Token = uint64_t;

    // Subscribes target's member operation: button->onClick.Subscribe<&T::OnClicked>(this).
    template <auto Method, class T>
    void Subscribe(T* target) {
        using Owner = typename MemberClass<decltype(Method)>::type;
        Add({static_cast<Owner*>(target), &MemberThunk<Owner, Method>, 0, {}});
    }
    template <auto Method, class T>
    void Unsubscribe(T* target) {
        using Owner = typename MemberClass<decltype(Method)>::type;
        RemovePair(static_cast<Owner*>(target), &MemberThunk<Owner, Method>);
    }
    // Subscribes any callable; keep the token to unsubscribe it.
    Token Subscribe(std::function<void()> callback);
    void Unsubscribe(Token token);

    int SubscriberCount() const { return static_cast<int>(_entries.size()); }

private:
    friend class Button;
    using Thunk = void (*)(void* target);
    struct Entry {
        void* target;
        Thunk thunk;
        Token token;
        std::function<void()> callback;
    };

    template <class M>
    struct MemberClass;
    template <class C>
    struct MemberClass<void (C::*)()> {
        using type = C;
    };
    template <class C>
    struct MemberClass<void (C::*)() noexcept> {
        using type = C;
    };

    template <class Owner, auto Method>
    static void MemberThunk(void* target) {
        (static_cast<Owner*>(target)->*Method)();
    }

    void Add(Entry e) { _entries.push_back(std::move(e)); }
    void RemovePair(void* target, Thunk thunk);
    // Runs the subscribers; safe when one of them destroys the button (and this event).
    void Invoke();

    std::vector<Entry> _entries;
    Token _lastToken = 0;
};

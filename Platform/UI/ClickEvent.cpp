/*
 * Keeps the subscribers of a click in one list and calls them in order. Member pairs carry token 0
 * and other callables a token from 1 up, which is how each kind of removal finds only its own
 * entries.
 */
#include "Platform/UI/ClickEvent.h"

ClickEvent::Token ClickEvent::Subscribe(std::function<void()> callback) {
    const Token token = ++_lastToken;
    Add({nullptr, nullptr, token, std::move(callback)});
    return token;
}

void ClickEvent::Unsubscribe(Token token) {
    // Member pairs are stored with token 0, so searching for it would remove one of them.
    if (token == 0) return;
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].token == token) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void ClickEvent::RemovePair(void* target, Thunk thunk) {
    // Runs from the back so that the latest of several equal pairs goes first.
    for (size_t i = _entries.size(); i-- > 0;)
        if (_entries[i].token == 0 && _entries[i].target == target && _entries[i].thunk == thunk) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void ClickEvent::Invoke() {
    // A copy: handlers may subscribe, unsubscribe or destroy the button while this runs.
    const std::vector<Entry> entries = _entries;
    for (const Entry& e : entries) {
        if (e.thunk)
            e.thunk(e.target);
        else if (e.callback)
            e.callback();
    }
}

/*
 * Injected events queue up in order, and the frame step turns them into the state that the game
 * reads. BeginFrame stops after one press, while DiscardPresses empties the whole queue.
 */
#include "Platform/Input/Input.h"

namespace {
InputState& S() {
    return RunState<InputState>::Get();
}
using Pending = InputState::Pending;
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().downThisFrame;
}

void Input::InjectPress(Vector2 p) {
    S().pending.push_back({Pending::Press, p});
}

void Input::InjectMove(Vector2 p) {
    S().pending.push_back({Pending::Move, p});
}

void Input::InjectRelease() {
    S().pending.push_back({Pending::Release, S().position});
}

void Input::BeginFrame() {
    InputState& s = S();
    s.downThisFrame = false;
    // Moves and releases are applied up to and including the first press.
    while (!s.pending.empty()) {
        Pending p = s.pending.front();
        s.pending.pop_front();
        if (p.kind == Pending::Press) {
            s.position = p.position;
            s.downThisFrame = true;
            s.held = true;
            // Whatever follows the press waits: Press, Release, Press gives a press this frame,
            // then the release and second press in the next.
            break;
        }
        if (p.kind == Pending::Move) s.position = p.position;
        if (p.kind == Pending::Release) s.held = false;
    }
}

void Input::DiscardPresses() {
    InputState& s = S();
    s.downThisFrame = false;
    while (!s.pending.empty()) {
        const Pending p = s.pending.front();
        s.pending.pop_front();
        // A dropped press changes neither position nor held; only moves shift the pointer here.
        if (p.kind == Pending::Move) s.position = p.position;
        if (p.kind == Pending::Release) s.held = false;
    }
}

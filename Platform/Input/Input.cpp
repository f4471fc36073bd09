#include "Platform/Input/Input.h"

bool Input::GetMouseButtonDown(int button) { return button == 0 && s_downThisFrame; }

bool Input::GetMouseButton(int button) { return button == 0 && s_held; }

void Input::InjectPress(Vector2 p) { s_pending.push_back({Pending::Press, p}); }

void Input::InjectMove(Vector2 p) { s_pending.push_back({Pending::Move, p}); }

void Input::InjectRelease() { s_pending.push_back({Pending::Release, s_position}); }

void Input::BeginFrame() {
    s_downThisFrame = false;
    // Moves and releases are applied up to and including the first press.
    while (!s_pending.empty()) {
        Pending p = s_pending.front();
        s_pending.pop_front();
        if (p.kind == Pending::Press) {
            s_position = p.position;
            s_downThisFrame = true;
            s_held = true;
            break;
        }
        if (p.kind == Pending::Move) s_position = p.position;
        if (p.kind == Pending::Release) s_held = false;
    }
}

void Input::DiscardPresses() {
    s_downThisFrame = false;
    while (!s_pending.empty()) {
        const Pending p = s_pending.front();
        s_pending.pop_front();
        if (p.kind == Pending::Move) s_position = p.position;
        if (p.kind == Pending::Release) s_held = false;
    }
}

void Input::Reset() {
    s_pending.clear();
    s_position = {0, 0};
    s_downThisFrame = false;
    s_held = false;
}

#pragma once
// Small fixtures shared by the test programs.

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Time.h"

// Collects what happened, in order, as short strings.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    std::string Joined() const {
        std::string out;
        for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

// A component that writes every hook it receives into a journal.
class HookRecorder : public Component {
public:
    Journal* journal = nullptr;
    std::string tag;
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }

private:
    void Note(const char* what) {
        if (journal) journal->Add(tag + ":" + what + "@" + std::to_string(Time::frameCount()));
    }
};

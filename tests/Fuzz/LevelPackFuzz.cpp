// Any bytes as a level pack's list (pack.json), over the shipped pack's folder so that the
// files it names can load: a pack or a refusal that names pack.json, never a crash, never a
// file outside the folder; every slot of a pack plays a record it holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Core/Log.h"
#include "Scripts/Data/Level System/LevelDataFile.h"

namespace {
const std::string PackName = THREADLOCK_LEVELS_DIR "/pack.json";

void CheckSlots(const std::vector<LevelPack::Slot>& slots, size_t records) {
    for (const LevelPack::Slot& slot : slots)
        if (slot.record < 0 || static_cast<size_t>(slot.record) >= records) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = [] {
        Log::SetEchoToStderr(false);
        return Log::AddSink([](LogLevel, std::string_view) {});
    }();
    (void)quiet;
    auto pack = LevelDataFile::ParsePack(
        std::string_view(reinterpret_cast<const char*>(data), size), THREADLOCK_LEVELS_DIR);
    if (!pack) {
        if (pack.Error().compare(0, PackName.size(), PackName) != 0) std::abort();
        return 0;
    }
    const LevelPack& p = pack.Value();
    if (p.levelDatas.empty() || p.levelFiles.size() != p.levelDatas.size() ||
        p.secondaryLevelFiles.size() != p.secondaryLevelDatas.size())
        std::abort();
    CheckSlots(p.PlayedLevelSlots(), p.levelDatas.size());
    if (!p.secondaryLevelDatas.empty())
        CheckSlots(p.PlayedSecondaryLevelSlots(), p.secondaryLevelDatas.size());
    for (const auto* files : {&p.levelFiles, &p.secondaryLevelFiles})
        for (const std::string& f : *files)
            if (LevelDataFile::CheckPackEntry(f)) std::abort();
    return 0;
}

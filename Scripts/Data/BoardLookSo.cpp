/*
 * Turns a board's JSON text into a checked look, or into no value and an error text. Load reads
 * the file and hands its text to Parse, which does the checking through one AssetFields reader
 * that gathers the problem. A look is returned only when the plate, the screw and both backdrop
 * colours have been read, so a caller does not get a half-filled one.
 */
#include "Scripts/Data/BoardLookSo.h"

#include <array>

#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/TextFile.h"
#include "Scripts/Data/NutMaterialSo.h"

std::optional<BoardLookSo> BoardLookSo::Parse(std::string_view text, std::string_view source,
                                              std::string& error) {
    using nlohmann::json;
    AssetFields r{std::string(source)};
    // With exceptions turned off, broken JSON comes back as a discarded value, which has to be
    // tested before any member is looked up.
    json j = json::parse(text, nullptr, false);
    BoardLookSo look;
    auto material = [&](std::string_view key, Material& out) {
        const json* m = r.Required(j, key, key);
        static constexpr std::array<std::string_view, 4> keys = {"name", "color", "metallic",
                                                                 "smoothness"};
        return m && r.Object(*m, key) && r.OnlyKeys(*m, key, keys) &&
               NutMaterialSo::ReadMaterial(r, *m, std::string(key), out);
    };
    // The backdrop is drawn opaque: three channels.
    auto colour = [&](const json& backdrop, std::string_view key, glm::vec4& out) {
        // Only the three channels are written; the fourth keeps the 1 it has in BoardLookSo.
        const std::string at = "backdrop." + std::string(key);
        const json* c = r.Required(backdrop, key, at);
        if (!c || !r.Array(*c, at)) return false;
        if (c->size() != 3) {
            r.Fail(at, "expected [r, g, b]");
            return false;
        }
        for (size_t k = 0; k < 3; ++k)
            if (!r.FloatIn((*c)[k], at + "[" + std::to_string(k) + "]", 0.0, 1.0,
                           out[static_cast<int>(k)]))
                return false;
        return true;
    };
    static constexpr std::array<std::string_view, 3> topKeys = {"plate", "screw", "backdrop"};
    static constexpr std::array<std::string_view, 2> backdropKeys = {"bottom", "top"};
    bool ok = false;
    // The checks are chained with &&, so reading stops at the first one that fails and ok stays
    // false.
    if (j.is_discarded() || !j.is_object()) {
        r.Fail("", "not a JSON object");
    } else if (r.OnlyKeys(j, "", topKeys) && material("plate", look.plate) &&
               material("screw", look.screw)) {
        const json* backdrop = r.Required(j, "backdrop", "backdrop");
        ok = backdrop && r.Object(*backdrop, "backdrop") &&
             r.OnlyKeys(*backdrop, "backdrop", backdropKeys) &&
             colour(*backdrop, "bottom", look.backdropBottom) &&
             colour(*backdrop, "top", look.backdropTop);
    }
    if (!ok) {
        error = r.Error();
        return std::nullopt;
    }
    return look;
}

std::optional<BoardLookSo> BoardLookSo::Load(const std::filesystem::path& file,
                                             std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}

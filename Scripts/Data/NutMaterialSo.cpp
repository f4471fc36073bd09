#include "Scripts/Data/NutMaterialSo.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Scripts/Data/NutSymbols.h"

const Material* NutMaterialSo::GetMaterial(int level) const {
    if (level >= 0 && static_cast<size_t>(level) < nutMaterials.size()) return &nutMaterials[static_cast<size_t>(level)];
    Log::Error("Nut material level is out of range!");
    return nutMaterials.empty() ? nullptr : &nutMaterials[0];
}

std::optional<NutMaterialSo> NutMaterialSo::Parse(std::string_view text, std::string_view source,
                                                  std::string& error) {
    using nlohmann::json;
    json j = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& field, const std::string& why) {
        error = std::string(source) + ": " + field + ": " + why;
        return std::nullopt;
    };
    if (j.is_discarded() || !j.is_object()) return fail("(file)", "not a JSON object");
    auto list = j.find("nutMaterials");
    if (list == j.end()) return fail("nutMaterials", "missing");
    if (!list->is_array()) return fail("nutMaterials", "must be a list");
    if (list->empty()) return fail("nutMaterials", "must hold at least one material");
    NutMaterialSo so;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& m = (*list)[i];
        std::string at = "nutMaterials[" + std::to_string(i) + "]";
        if (!m.is_object()) return fail(at, "must be an object");
        Material mat;
        if (auto n = m.find("name"); n != m.end()) {
            if (!n->is_string()) return fail(at + ".name", "must be text");
            mat.name = n->get<std::string>();
        }
        auto c = m.find("color");
        if (c == m.end()) return fail(at + ".color", "missing");
        if (!c->is_array() || (c->size() != 3 && c->size() != 4)) return fail(at + ".color", "must be [r, g, b] or [r, g, b, a]");
        for (size_t k = 0; k < c->size(); ++k) {
            const json& v = (*c)[k];
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1)
                return fail(at + ".color[" + std::to_string(k) + "]", "must be a number from 0 to 1");
            mat.color[static_cast<int>(k)] = v.get<float>();
        }
        if (auto p = m.find("pattern"); p != m.end()) {
            if (!p->is_number_integer() || p->get<int64_t>() < 0 || p->get<int64_t>() > 16)
                return fail(at + ".pattern", "must be a whole number from 0 to 16");
            // Patterns past the shapes there are draw no symbol.
            mat.shader = NutSymbols::ShaderFor(static_cast<int>(p->get<int64_t>()));
        }
        so.nutMaterials.push_back(mat);
    }
    return so;
}

std::optional<NutMaterialSo> NutMaterialSo::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}

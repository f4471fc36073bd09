#pragma once
// One material per nut colour, indexed by level: Blue, Red, Purple, Yellow, Brown, Green.
// Read from Assets/Materials/NutMaterialSo.json (today's set) or a nut set of the theme shop:
// {"nutMaterials":[{"name":..,"color":[r,g,b(,a)],"metallic":..,"smoothness":..,"pattern":..}]}
// with metallic and smoothness 0..1 (left out: Material's plastic) and pattern the symbol.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Render/Material.h"

class AssetFields;

class NutMaterialSo {
public:
    std::vector<Material> nutMaterials;

    // The material of a level. A level outside the list (above it, or negative) writes the
    // error line "Nut material level is out of range!" and gives the first material; with no
    // materials at all, nothing.
    const Material* GetMaterial(int level) const;

    static std::optional<NutMaterialSo> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<NutMaterialSo> Parse(std::string_view text, std::string_view source,
                                              std::string& error);
    // Reads a material's name, color, metallic and smoothness from the object at path `at`
    // into mat (what is left out stays as it was); false with the problem recorded in r.
    static bool ReadMaterial(AssetFields& r, const nlohmann::json& m, const std::string& at,
                             Material& mat);
};

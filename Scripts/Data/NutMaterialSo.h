#pragma once
// One material per nut colour, indexed by level: Blue, Red, Purple, Yellow, Brown, Green.
// Read from Assets/Materials/NutMaterialSo.json.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Render/Material.h"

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
};

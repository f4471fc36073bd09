#pragma once
// How a board looks: the plate the screws stand on, the screws' metal and the backdrop behind
// them (a gradient from the bottom of the screen to its top). Read from a board of the theme
// shop, under Assets/Themes/Boards/:
//   {"plate":{"color":[r,g,b],"metallic":..,"smoothness":..}, "screw":{...},
//    "backdrop":{"bottom":[r,g,b],"top":[r,g,b]}}
// Colours 0..1; a material's metallic and smoothness may be left out (Material's defaults).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Render/Material.h"

class BoardLookSo {
public:
    Material plate{.name = "Plate"};
    Material screw{.name = "Screw"};
    glm::vec4 backdropBottom{0, 0, 0, 1};
    glm::vec4 backdropTop{0, 0, 0, 1};

    static std::optional<BoardLookSo> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<BoardLookSo> Parse(std::string_view text, std::string_view source,
                                            std::string& error);
};

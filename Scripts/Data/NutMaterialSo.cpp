/*
 * Reads nut materials from JSON and hands them out by level. Load fetches the file's text and
 * gives it to Parse, which checks the root object and the list, has ReadMaterial fill each entry
 * and then picks the symbol shader itself. One AssetFields goes through all these reads, and the
 * problem it records becomes the caller's error text. A set is returned only when each entry has
 * been read, so one bad entry refuses the whole file.
 */
#include "Scripts/Data/NutMaterialSo.h"

#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TextFile.h"
#include "Scripts/Data/NutSymbols.h"

const Material* NutMaterialSo::GetMaterial(int level) const {
    // With six materials, 5 is the last level found here; 6 and -1 both fall through to the error
    // line. The pointer leads into the vector, so it holds only while the list is neither changed
    // nor destroyed.
    if (level >= 0 && static_cast<size_t>(level) < nutMaterials.size())
        return &nutMaterials[static_cast<size_t>(level)];
    Log::Error("Nut material level is out of range!");
    return nutMaterials.empty() ? nullptr : &nutMaterials[0];
}

bool NutMaterialSo::ReadMaterial(AssetFields& r, const nlohmann::json& m, const std::string& at,
                                 Material& mat) {
    using nlohmann::json;
    if (const json* n = AssetFields::Member(m, "name"); n && !r.String(*n, at + ".name", mat.name))
        return false;
    const json* c = r.Required(m, "color", at + ".color");
    if (!c || !r.Array(*c, at + ".color")) return false;
    // With three numbers the loop below writes indices 0 to 2 and leaves the alpha mat came with;
    // a fourth number overwrites it.
    if (c->size() != 3 && c->size() != 4) {
        r.Fail(at + ".color", "expected [r, g, b] or [r, g, b, a]");
        return false;
    }
    for (size_t k = 0; k < c->size(); ++k)
        if (!r.FloatIn((*c)[k], at + ".color[" + std::to_string(k) + "]", 0.0, 1.0,
                       mat.color[static_cast<int>(k)]))
            return false;
    // The surface: left out, Material's plastic.
    if (const json* v = AssetFields::Member(m, "metallic");
        v && !r.FloatIn(*v, at + ".metallic", 0.0, 1.0, mat.metallic))
        return false;
    if (const json* v = AssetFields::Member(m, "smoothness");
        v && !r.FloatIn(*v, at + ".smoothness", 0.0, 1.0, mat.smoothness))
        return false;
    return true;
}

std::optional<NutMaterialSo> NutMaterialSo::Parse(std::string_view text, std::string_view source,
                                                  std::string& error) {
    using nlohmann::json;
    AssetFields r{std::string(source)};
    // Captures by reference, so it copies the error as it stands when called, after the failing
    // read has recorded it.
    auto fail = [&] {
        error = r.Error();
        return std::nullopt;
    };
    // The false turns exceptions off: malformed text comes back as a discarded value, caught on
    // the next line.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.Fail("", "not a JSON object");
        return fail();
    }
    const json* list = r.Required(j, "nutMaterials", "nutMaterials");
    if (!list || !r.Array(*list, "nutMaterials")) return fail();
    // Refusing an empty list means a parsed set has a first material for GetMaterial to fall back
    // on.
    if (list->empty()) {
        r.Fail("nutMaterials", "must hold at least one material");
        return fail();
    }
    NutMaterialSo so;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& m = (*list)[i];
        const std::string at = "nutMaterials[" + std::to_string(i) + "]";
        if (!r.Object(m, at)) return fail();
        Material mat;
        if (!ReadMaterial(r, m, at, mat)) return fail();
        // Left out, the shader stays as Material sets it. 1 to 6 give a symbol, 0 and 7 to 16 a
        // null shader, and 17 is refused.
        if (const json* p = AssetFields::Member(m, "pattern")) {
            int32_t pattern = 0;
            if (!r.Int32In(*p, at + ".pattern", 0, 16, pattern)) return fail();
            // Patterns past the shapes there are draw no symbol.
            mat.shader = NutSymbols::ShaderFor(pattern);
        }
        // The place in the file becomes the level, so reordering the entries recolours the nuts.
        so.nutMaterials.push_back(mat);
    }
    return so;
}

std::optional<NutMaterialSo> NutMaterialSo::Load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return std::nullopt;
    return Parse(text, file.string(), error);
}

/*
 * Gives each render resource an id from one shared atomic counter, and checks a mesh's indices
 * once at construction so the stored verdict can be read later.
 */
#include "Platform/Render/Mesh.h"

#include <atomic>

#include <fmt/format.h>

RenderResource::RenderResource() : _token(std::make_shared<const int>(0)) {
    static std::atomic<uint64_t> next{1};
    _id = next++;
}

Mesh::Mesh(MeshDesc description) : desc(std::move(description)) {
    // Data built per size does not exist yet, so it needs its own Check later. The first problem
    // found is the one kept.
    if (!desc.buildForSize) _problem = Check(desc.name, "data", desc.data);
    if (_problem.empty() && desc.shadow) _problem = Check(desc.name, "shadow", *desc.shadow);
}

std::string Mesh::Check(const std::string& name, const char* field, const MeshData& data) {
    // Empty data passes: 0 % 3 is 0 and the loop has nothing to test.
    if (data.indices.size() % 3 != 0)
        return fmt::format("{}: {}: {} indices is not a whole number of triangles", name, field,
                           data.indices.size());
    for (size_t i = 0; i < data.indices.size(); ++i)
        if (data.indices[i] >= data.vertices.size())
            return fmt::format("{}: {}: index {} is {}, past the last of {} vertices", name, field,
                               i, data.indices[i], data.vertices.size());
    return {};
}

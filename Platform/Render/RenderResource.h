#pragma once
// What a backend keys the GPU copies of game-registered things by (meshes, surface shaders).
//
// Each resource has a number no other resource of the process shares and a token that
// expires when the resource is freed: a backend uploads a resource the first time it draws
// it, keeps the upload while the token lives and gives it back once it has expired, so a
// freed resource's upload is never reused for another one made at the same address.
// Resources are immutable once made, which is what makes the upload safe to keep.

#include <cstdint>
#include <memory>

class RenderResource {
public:
    RenderResource(const RenderResource&) = delete;
    RenderResource& operator=(const RenderResource&) = delete;

    uint64_t ResourceId() const { return _id; }
    std::weak_ptr<const void> Token() const { return _token; }

protected:
    RenderResource();
    ~RenderResource() = default;

private:
    uint64_t _id;
    std::shared_ptr<const void> _token;
};

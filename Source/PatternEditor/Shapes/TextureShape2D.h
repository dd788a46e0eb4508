// A 2D shape carrying a material whose placement texture (the first texture
// of kind 0) is laid flat over the outline in the pattern plane: the base of
// patterns and print textures. The shape holds one reference of its
// material; the mesh arrays (filled by the derived classes) are its own.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class Material;
class MatMesh;
class Texture;

// What texture shapes ask of the scene root: the material library that
// takes new materials, and the render-mesh texture calls of a linked mesh.
// Without a material hook the shape deletes its material itself once the
// last reference is gone; without the mesh hooks a linked mesh is left as
// it is.
struct TextureShapeHooks {
    std::function<Material*()> createMaterial;
    std::function<void(MatMesh*, Texture*)> setMeshTexture;
    std::function<void(MatMesh*)> clearMeshTextures;
    std::function<void(MatMesh*)> removeAllMeshTextures;
};

class TextureShape2D : public Shape2D {
public:
    TextureShape2D();
    TextureShape2D(const TextureShape2D&) = delete;
    TextureShape2D& operator=(const TextureShape2D&) = delete;
    ~TextureShape2D() override;

    static void SetHooks(TextureShapeHooks hooks);
    static const TextureShapeHooks& GetHooks();

    // Gives the material reference back and frees the mesh arrays.
    void Release();

    // Recomputes the texture coordinates (and corner coordinates) from the
    // texture matrix.
    virtual void UpdateTextureCoordinates() { }
    // Gives the shape a texture sized and placed for it; the second
    // argument is reserved.
    virtual void SetTexture(Texture* /*texture*/, int /*reserved*/) { }
    // Hands the texture coordinates and triangle indices to the render mesh.
    virtual void UploadTextureCoordinates() { }

    // The 2D view's textured quad over the first four outline points, with
    // the corner texture coordinates (TextureShape2DDrawing.cpp).
    void DrawTextured(bool enabled);

    Material* GetMaterial() override { return m_Material; }

    // --- Placement: without a placement texture getters answer the
    // defaults and setters do nothing. ---
    Texture* GetTexture() const;
    vec2 GetTextureScale() const;
    float GetTextureScaleX() const { return GetTextureScale().x; }
    float GetTextureScaleY() const { return GetTextureScale().y; }
    float GetTexturePositionX() const;
    float GetTexturePositionY() const;
    float GetTextureAngle() const;
    void SetTextureScale(const vec2& scale);
    void SetTextureScaleX(float x);
    void SetTextureScaleY(float y);
    void SetTexturePositionX(float x);
    void SetTexturePositionY(float y);
    void SetTextureAngle(float degrees);
    bool GetConstrainProportions() const { return m_ConstrainProportions; }
    void SetConstrainProportions(bool constrain) { m_ConstrainProportions = constrain; }

    // --- Placement edits of the texture tool and gizmo ---
    void MoveTexture(const vec2& worldDelta);
    void OffsetTexture(const vec2& shapeDelta);
    void RotateTexture(float degrees, const vec2& worldPivot);
    // The delta is added to the scale; the texture point under the pivot
    // stays. A delta that would leave a scale component at zero (or a zero
    // current scale) changes nothing.
    void ScaleTexture(const vec2& scaleDelta, const vec2& worldPivot);

    void AssignTexture(Texture* texture);
    void RemoveTexture();

    // World (pattern-plane) position to texture coordinates, one unit per
    // repeat of the image. Fatal without a placement texture.
    mat3 GetTextureMatrix() const;

    // Conversions of placements stored by files before version 58.
    void ResetTexturePosition();
    void CompensateTextureAngle();

    bool HasSelectedTexture() const;
    void CollectSelectedSiblings(std::vector<TextureShape2D*>& shapes) const;

    // --- Mesh arrays ---
    std::uint32_t GetMeshVertexCount() const { return m_MeshVertexCount; }
    std::uint32_t GetTriangleCount() const { return m_TriangleCount; }
    const std::uint32_t* GetTriangleIndices() const { return m_TriangleIndices; }
    const vec3* GetParticlePositions() const { return m_ParticlePositions; }
    const vec2* GetTextureCoordinates() const { return m_TextureCoordinates; }
    const vec2* GetCornerTextureCoordinates() const { return m_CornerTextureCoordinates; }

protected:
    // Replaces the arrays and takes ownership (each allocated with new[]).
    void SetMeshArrays(std::uint32_t vertexCount, std::uint32_t triangleCount, std::uint32_t* triangleIndices,
        vec3* positions, vec2* textureCoordinates);
    void FreeMeshArrays();
    // Placement changed through a setter: recompute and upload.
    void PlacementChanged();

    Material* m_Material = nullptr; // counted
    std::uint32_t m_MeshVertexCount = 0;
    std::uint32_t m_TriangleCount = 0;
    std::uint32_t* m_TriangleIndices = nullptr; // 3 per triangle
    vec3* m_ParticlePositions = nullptr;
    vec2* m_TextureCoordinates = nullptr;
    // (min x, min y), (max x, min y), (max x, max y), (min x, max y) of the
    // quad the 2D view draws the texture with.
    vec2 m_CornerTextureCoordinates[4] {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    bool m_ConstrainProportions = false;

private:
    // Set when no material library took the material: it is ours to delete.
    bool m_OwnsMaterial = false;
};

} // namespace Tandrel

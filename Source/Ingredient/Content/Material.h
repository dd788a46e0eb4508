// The surface description of everything drawn in the 3D window: lighting
// colours for the front and back faces, a base colour with the two
// intensities that derive the ambient and diffuse colours, transparency
// settings, the display mode its owner's simulation state sets, and an
// ordered list of textures. Materials live in the scene root's material list
// or inside their owner; each listed texture carries one reference of the
// material, and the scene root's texture list owns the textures.
#pragma once

#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Element.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace cwc {
class glShader;
}

namespace Tandrel {

class Texture;

enum MaterialDisplayMode {
    MaterialDisplayNormal = 0,
    MaterialDisplayInactive = 1, // the owner's simulation is switched off
    MaterialDisplayUnpickable = 2, // drawn normally, excluded from picking
    MaterialDisplayFrozen = 3,
};

// What the alpha and the transparency colour mean.
enum TransparencyMode {
    TransparencyAlphaOpacity = 0,
    TransparencyColorTransparency = 1,
    TransparencyAlphaTransparency = 2,
    TransparencyColorOpacity = 3,
};

class Material : public Element {
public:
    Material();
    // Holds the texture (when not null) as its only one.
    explicit Material(Texture* texture);
    // Reads a record (Read); wholeRecord, when given, tells whether it was
    // read whole and valid.
    Material(FILE* file, const QString& folder, unsigned version, bool* wholeRecord = nullptr);
    // A new element with every field of the source, holding the same
    // textures.
    Material(const Material& other);
    // Copies the name and the colour, shininess, blend and transparency
    // values, and deep-copies the textures into the scene root's list. The
    // id, display mode, export representative and alpha flag stay.
    Material& operator=(const Material& other);
    ~Material() override;

    Material* GetMaterial() override { return this; }

    // How the scene root's texture list takes new textures (the copies and
    // the textures read from records) and releases textures this material
    // drops (deleting them when nobody references them any more). The scene
    // root installs both at start-up; without them new textures belong to
    // no list and releasing only lowers the count.
    using TextureHook = void (*)(Texture* texture);
    static void SetTextureHooks(TextureHook addToLibrary, TextureHook releaseFromLibrary);

    int GetDisplayMode() const { return m_DisplayMode; }
    void SetDisplayMode(int mode) { m_DisplayMode = mode; }

    // Intensities are clamped to [0, 1]; the front ambient and diffuse RGB
    // follow as base colour x intensity. Back colours and alphas stay.
    void SetBaseColor(const vec3& rgb);
    void SetAmbientIntensity(float intensity);
    void SetDiffuseIntensity(float intensity);
    const vec3& GetBaseColor() const { return m_BaseColor; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    float GetDiffuseIntensity() const { return m_DiffuseIntensity; }

    // Front and back. SetDiffuse keeps both alphas.
    void SetAmbient(const vec4& rgba);
    void SetDiffuse(const vec4& rgba);
    void SetSpecular(const vec4& rgba);
    void SetEmission(const vec4& rgba);
    // Clamped to the specular exponent range [1, 128].
    void SetShininess(float exponent);
    // Per face: GL_FRONT, GL_BACK or GL_FRONT_AND_BACK; any other value
    // changes nothing. SetDiffuseForFace keeps the alphas.
    void SetAmbientForFace(int face, const vec4& rgba);
    void SetDiffuseForFace(int face, const vec4& rgba);
    void SetSpecularForFace(int face, const vec4& rgba);
    void SetEmissionForFace(int face, const vec4& rgba);
    // As an exponent (clamped to [1, 128]) or, with isExponent false, as a
    // glossiness in [0, 1] turned into the exponent (1 - x) x 128.
    void SetShininessForFace(int face, float value, bool isExponent);

    const vec4& GetAmbient() const { return m_FrontAmbient; }
    const vec4& GetDiffuse() const { return m_FrontDiffuse; }
    const vec4& GetSpecular() const { return m_FrontSpecular; }
    const vec4& GetEmission() const { return m_FrontEmission; }
    float GetShininess() const { return m_FrontShininess; }
    const vec4& GetBackAmbient() const { return m_BackAmbient; }
    const vec4& GetBackDiffuse() const { return m_BackDiffuse; }
    const vec4& GetBackSpecular() const { return m_BackSpecular; }
    const vec4& GetBackEmission() const { return m_BackEmission; }
    float GetBackShininess() const { return m_BackShininess; }

    // The front diffuse alpha.
    void SetAlpha(float alpha);
    float GetAlpha() const { return m_FrontDiffuse.w; }
    // Set whenever the alpha was given through SetAlpha or SetTransparency.
    bool IsAlphaSet() const { return m_AlphaSet; }
    // Transparency colour RGB; its alpha stays.
    void SetBlendColor(const vec3& rgb);
    // Modes 0 and 2 take the colour's alpha as the material's alpha, the
    // others the colour as transparency colour.
    void SetTransparency(int mode, int sourceFactor, int destinationFactor, const vec4& rgba);
    int GetTransparencyMode() const { return m_TransparencyMode; }
    const vec4& GetTransparencyColor() const { return m_TransparencyColor; }
    int GetBlendSource() const { return m_BlendSource; }
    int GetBlendDestination() const { return m_BlendDestination; }

    // The material whose MTL entry stands for this one in an OBJ export.
    Material* GetExportRepresentative() const { return m_ExportRepresentative; }
    void SetExportRepresentative(Material* material) { m_ExportRepresentative = material; }

    const std::vector<Texture*>& GetTextures() const { return m_Textures; }
    // The first texture of the kind, or null.
    Texture* FindTexture(int kind) const;
    // Appends with a reference; null is ignored, duplicates are not checked.
    void AddTexture(Texture* texture);
    // Takes the place of the first texture of the same kind, which is
    // released through the scene root; appended when there is none. The
    // texture already listed, or null, changes nothing.
    void SetTexture(Texture* texture);
    // Releases every reference and empties the list.
    void ClearTextures();
    // Released through the scene root, which deletes what nobody references.
    void RemoveTexturesOfKind(int kind);
    void RemoveAllTextures();
    // A copy of the first diffuse map as ambient map, unless one exists.
    void AddAmbientMapFromDiffuse();
    // Turns black channels white where a map of the channel is listed, so
    // that a map read from an MTL entry is not multiplied by black.
    void WhitenTexturedChannels();

    // Inactive display, a texture picture with alpha (Image::HasAlpha), or
    // the transparency mode's own test.
    bool IsTransparent() const;
    // Nothing to draw: alpha 0 as opacity or alpha 1 as transparency.
    bool IsFullyTransparent() const;
    // Equal colours, intensities, shininess, blend and transparency values,
    // and the same images with the same kinds; names, display mode, base
    // colour and texture placement are not compared.
    bool IsSameAs(const Material& other) const;

    // Sets the graphics state for the meshes drawn next; shader null for the
    // fixed pipeline. Blending itself is enabled by the caller.
    void Apply(bool useTextures, cwc::glShader* shader);

    // The current record (file version 74 and later).
    void WriteBinary(FILE* file) const;
    // The record of the file version; images named in it are looked for in
    // the folder. False for a record cut short, a texture count larger than
    // the file, or an unknown transparency mode (which is shown to the user
    // and not stored).
    bool Read(FILE* file, const QString& folder, unsigned version);
    // One "newmtl" entry of an MTL file, the pictures named as names says
    // when given (Texture::WriteMtl).
    void WriteMtl(FILE* file, bool addSpecularMaps, bool addOpacityMaps, bool addBumpMaps,
        const MtlMapNames* names = nullptr) const;

private:
    void SetDefaults();
    bool ReadBinary(FILE* file, unsigned version, uint32_t& textureCount);
    bool ReadText(FILE* file, unsigned version, uint32_t& textureCount);
    bool ReadTextures(FILE* file, const QString& folder, unsigned version, uint32_t count);
    void ApplyTextures(cwc::glShader* shader);
    void ReleaseTextureReferences();

    int m_DisplayMode;
    vec3 m_BaseColor;
    vec4 m_FrontAmbient;
    vec4 m_BackAmbient;
    float m_AmbientIntensity;
    vec4 m_FrontDiffuse; // its alpha is the material's alpha
    vec4 m_BackDiffuse;
    float m_DiffuseIntensity;
    vec4 m_FrontSpecular;
    vec4 m_BackSpecular;
    vec4 m_FrontEmission;
    vec4 m_BackEmission;
    float m_FrontShininess; // specular exponent, 1..128
    float m_BackShininess;
    int m_BlendSource; // graphics enum
    int m_BlendDestination;
    vec4 m_TransparencyColor; // used by transparency modes 1 and 3
    int m_TransparencyMode;
    Material* m_ExportRepresentative;
    bool m_AlphaSet;
    std::vector<Texture*> m_Textures; // each counted
};

} // namespace Tandrel

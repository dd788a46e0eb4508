#include "PatternEditor/Patterns/PatternList.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <algorithm>
#include <cfloat>

namespace Tandrel {

namespace {
std::function<void(Pattern*)>& RegisterHook()
{
    static std::function<void(Pattern*)> hook;
    return hook;
}
} // namespace

void PatternList::SetRegisterHook(std::function<void(Pattern*)> hook)
{
    RegisterHook() = std::move(hook);
}

const std::function<void(Pattern*)>& PatternList::GetRegisterHook()
{
    return RegisterHook();
}

void PatternList::Add(Pattern* pattern, PatternEditor* editor)
{
    PushBack(pattern);
    if (RegisterHook())
        RegisterHook()(pattern);
    pattern->AddReference();
    if (editor != nullptr)
        editor->AddChild(pattern);
}

Pattern* PatternList::FindByGid(std::int32_t gid) const
{
    for (Pattern* pattern : *this) {
        if (pattern->GetFileId() == gid)
            return pattern;
    }
    return nullptr;
}

void PatternList::RemoveDeletedPatterns()
{
    const std::size_t scans = Size();
    for (std::size_t scan = 0; scan < scans; ++scan) {
        for (std::size_t i = 0; i < Size(); ++i) {
            Pattern* pattern = (*this)[i];
            if (pattern->IsDeletedAsWhole()) {
                pattern->DetachFromParent();
                EraseAt(i);
                break;
            }
        }
    }
}

void PatternList::SetModeFlag(bool flag)
{
    for (Pattern* pattern : *this)
        pattern->Shape2D::SetModeFlag(flag);
}

vec3 PatternList::GetSelectedParticleCentre() const
{
    vec3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    vec3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    bool any = false;
    for (Pattern* pattern : *this) {
        if (!pattern->IsSelected() || pattern->GetClothController() == nullptr
            || pattern->GetParticleIndices() == nullptr)
            continue;
        const DeforZelm& solver = *pattern->GetClothController();
        for (std::uint32_t i = 0; i < pattern->GetMeshVertexCount(); ++i) {
            const std::uint32_t particle = pattern->GetParticleIndices()[i];
            if (particle >= solver.m_Positions.size())
                continue;
            const vec3& p = solver.m_Positions[particle];
            low = vec3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = vec3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            any = true;
        }
    }
    return any ? (low + high) * 0.5f : vec3(0, 0, 0);
}

vec2 PatternList::GetBoundingBoxCenter() const
{
    return UnionBoxCentre(*this);
}

void PatternList::CollectPatternTextures(std::vector<Texture*>& textures) const
{
    for (Pattern* pattern : *this) {
        if (Texture* texture = pattern->GetTexture())
            textures.push_back(texture);
    }
}

void PatternList::CollectTextures(std::set<Image*>& images) const
{
    const auto add = [&images](const TextureShape2D& shape) {
        if (const Texture* texture = shape.GetTexture(); texture && texture->GetImage())
            images.insert(texture->GetImage());
    };
    for (const Pattern* pattern : *this) {
        add(*pattern);
        for (const PrintTexture* print : pattern->GetPrintTextures())
            add(*print);
    }
}

void PatternList::WriteBinary(FILE* file) const
{
    WriteInt32(file, static_cast<std::int32_t>(Size()));
    for (Pattern* pattern : *this)
        pattern->WriteBinary(file);
}

void PatternList::CopyTo(std::vector<Pattern*>& patterns) const
{
    for (Pattern* pattern : *this)
        patterns.push_back(pattern);
}

std::uint32_t PatternList::GetTotalVertexCount() const
{
    std::uint32_t count = 0;
    for (const Pattern* pattern : *this)
        count += pattern->GetMeshVertexCount();
    return count;
}

} // namespace Tandrel

// <library_animations>: one skeleton motion whose tracks animate entries of
// the nodes' transform stacks, and its place on the motion controller.
#include "Common/Collada/ColladaLoader.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Collada/DomSourceReader.h"
#include "Common/Logger.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/TransformerAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <cstdio>
#include <set>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

bool IsStackElement(const daeElement* element)
{
    return Is<domTranslate>(element) || Is<domRotate>(element) || Is<domScale>(element) || Is<domMatrix>(element);
}

// The semantics whose values the tracks take; a source of another
// semantic is only counted.
bool IsReadSemantic(const QString& semantic)
{
    return semantic == QLatin1String("INPUT") || semantic == QLatin1String("OUTPUT")
        || semantic == QLatin1String("INTERPOLATION");
}

// The values of a transform element as floats.
std::vector<double> ElementValues(daeElement* element)
{
    const domListOfFloats* values = nullptr;
    if (auto* rotate = daeSafeCast<domRotate>(element))
        values = &rotate->getValue();
    else if (auto* translate = daeSafeCast<domTranslate>(element))
        values = &translate->getValue();
    else if (auto* scale = daeSafeCast<domScale>(element))
        values = &scale->getValue();
    else if (auto* matrix = daeSafeCast<domMatrix>(element))
        values = &matrix->getValue();
    std::vector<double> copy;
    for (size_t i = 0; values && i < values->getCount(); ++i)
        copy.push_back((*values)[i]);
    return copy;
}

vec3 FirstThree(const std::vector<double>& values, float factor)
{
    vec3 v {0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3 && i < values.size(); ++i)
        (&v.x)[i] = static_cast<float>(values[i]) * factor;
    return v;
}

} // namespace

ArticulatedBodyAnimation* ColladaLoader::LoadAnimations(daeElement* element)
{
    auto* collada = static_cast<domCOLLADA*>(element);
    const domLibrary_animations_Array& libraries = collada->getLibrary_animations_array();
    if (libraries.getCount() == 0 || libraries[0]->getAnimation_array().getCount() == 0)
        return nullptr;
    auto* animation = new ArticulatedBodyAnimation();
    for (size_t l = 0; l < libraries.getCount(); ++l) {
        const domAnimation_Array& animations = libraries[l]->getAnimation_array();
        for (size_t a = 0; a < animations.getCount(); ++a)
            CreateAnimation(animations[a], animation);
    }
    return animation;
}

void ColladaLoader::CreateAnimation(domAnimation* element, ArticulatedBodyAnimation* animation)
{
    g_Logger.Print("Start Animation Creation (%s) \n", Text(element->getId()).toLocal8Bit().constData());
    std::vector<TransformerAnimation*> tracks;
    const domChannel_Array& channels = element->getChannel_array();
    for (size_t c = 0; c < channels.getCount(); ++c) {
        if (TransformerAnimation* track = CreateTransformerAnimation(element, channels[c]))
            tracks.push_back(track);
    }
    if (!tracks.empty())
        animation->AddTracks(tracks);
}

TransformerAnimation* ColladaLoader::CreateTransformerAnimation(domAnimation*, domChannel* channel)
{
    if (!channel)
        return nullptr;
    const QByteArray targetText = Text(channel->getTarget()).toLocal8Bit();
    daeDocument* document = channel->getDocument();
    daeElement* target = document ? ResolveSid(document->getDomRoot(), targetText.toStdString()) : nullptr;
    if (!target)
        return nullptr;

    auto* node = daeSafeCast<domNode>(target->getParentElement());
    int stackIndex = 0;
    if (node) {
        const daeElementRefArray& children = node->getContents();
        for (size_t i = 0; i < children.getCount() && children[i] != target; ++i)
            stackIndex += IsStackElement(children[i]) ? 1 : 0;
    }
    const auto found = TransforerMap.find(node);
    if (!node || found == TransforerMap.end()) {
        g_Logger.Print("  Transformer not found in CreateTransformerAnimation\n");
        return nullptr;
    }

    int kind = 0;
    if (Is<domRotate>(target))
        kind = TransformerAnimation::KindRotation;
    else if (Is<domTranslate>(target))
        kind = TransformerAnimation::KindTranslation;
    else if (Is<domScale>(target))
        kind = TransformerAnimation::KindScale;
    else if (Is<domMatrix>(target))
        kind = TransformerAnimation::KindMatrix;
    else {
        g_Logger.Print("  animation target not supported target=%s\n", targetText.constData());
        return nullptr;
    }

    auto track = std::make_unique<TransformerAnimation>();
    track->m_Target = found->second;
    track->m_StackIndex = stackIndex;
    track->m_Kind = kind;
    const std::vector<double> values = ElementValues(target);
    QByteArray member;
    if (const qsizetype dot = targetText.indexOf('.'); dot >= 0)
        member = targetText.mid(dot + 1);
    else if (const qsizetype bracket = targetText.indexOf('('); bracket >= 0)
        member = targetText.mid(bracket + 1);
    if (member.isEmpty()) {
        track->m_Component = TransformerAnimation::ComponentAll;
    } else if (member == "ANGLE") {
        track->m_Component = TransformerAnimation::ComponentAngle;
        track->m_BaseVector = FirstThree(values, 1.0f);
    } else if (member == "X" || member == "Y" || member == "Z") {
        track->m_Component = TransformerAnimation::ComponentX + (member[0] - 'X');
        if (kind == TransformerAnimation::KindTranslation)
            track->m_BaseVector = FirstThree(values, LengthFactor());
        else if (kind == TransformerAnimation::KindScale)
            track->m_BaseVector = FirstThree(values, 1.0f);
    } else {
        int column = -1;
        int row = -1;
        if (std::sscanf(member.constData(), "%d)(%d)", &column, &row) != 2 || column < 0 || column > 3 || row < 0
            || row > 3 || kind != TransformerAnimation::KindMatrix || values.size() != 16) {
            g_Logger.Print("  targetMember ()() error in CreateTransformerAnimation\n");
            return nullptr;
        }
        track->m_Component = TransformerAnimation::ComponentElement;
        track->m_Column = column;
        track->m_Row = row;
        track->m_BaseMatrix = MatrixFromRowMajor(values.data());
    }
    // The evaluation takes only these layouts (a rotation by its angle, a
    // stack entry a node can hold); anything else would break it.
    if (!TransformerAnimation::IsValidLayout(
            track->m_Kind, track->m_Component, track->m_Row, track->m_Column, track->m_StackIndex)) {
        g_Logger.Print("  animation target not supported target=%s\n", targetText.constData());
        return nullptr;
    }

    auto* sampler = ResolveAs<domSampler>(channel->getSource());
    if (!sampler || sampler->getInput_array().getCount() == 0) {
        g_Logger.Print("  Input array not found in CreateTransformerAnimation\n");
        return nullptr;
    }
    const domInputLocal_Array& inputs = sampler->getInput_array();
    for (size_t i = 0; i < inputs.getCount(); ++i) {
        const QString semantic = Text(inputs[i]->getSemantic());
        const DomSourceReader reader(ResolveAs<domSource>(inputs[i]->getSource()));
        // A source whose values are missing would still pass the count test.
        if (IsReadSemantic(semantic) && !reader.HasAllValues()) {
            g_Logger.Print("  Source without values in CreateTransformerAnimation\n");
            return nullptr;
        }
        if (i == 0)
            track->ReserveKeys(static_cast<unsigned>(std::max(reader.m_Count, 0)));
        if (!track->SetInterpolation(semantic, reader, LengthFactor())) {
            g_Logger.Print("  SetKeyPose error in CreateTransformerAnimation\n");
            return nullptr;
        }
    }
    return track.release();
}

void ColladaLoader::AddHoldTracks(ArticulatedBodyAnimation* animation)
{
    std::set<Transformer3D*> targets;
    animation->CollectTargets(targets);
    std::vector<Transformer3D*> nodes;
    CollectTransformers(m_Root, nodes);
    for (Transformer3D* node : nodes) {
        if (targets.count(node))
            continue;
        const std::vector<KeyPose> keys {KeyPose(animation->GetStartTime(), node->GetLocalMatrix()),
            KeyPose(animation->GetEndTime(), node->GetLocalMatrix())};
        animation->AddTrack(new TransformerAnimation(TransformerAnimation::KindLocalMatrix, keys));
    }
}

void ColladaLoader::PlaceAnimation(ArticulatedBodyAnimation* animation)
{
    AnimationController& motion = g_Library.GetMotion();
    motion.AddInstanceAt(animation, -animation->GetStartTime(), true);
    motion.SetCurrentTime(motion.GetStartTime());
}

void ColladaLoader::DiscardAnimation(ArticulatedBodyAnimation* animation)
{
    delete animation;
}

// The COLLADA document (ColladaLoader::LoadFile, the reader of avatar and
// accessory ".dae" models): the input is the file, loaded with skins made
// for unskinned shapes, at unit scale and not as an accessory, as a body
// model is. The loaded tree is deleted and a motion it placed on the scene
// root's motion controller removed. Seeds: the documents of seeds/collada/,
// whose pictures name the picture of PictureFiles.h relative to the input's
// folder ("../scratch/pictures/seed.png", with either separator); it is made
// before the first input, so that inputs reach the picture lookup and the
// image reader. The same text is then named anew as a set save packs it,
// with every picture it finds stored under another name.
#include "FuzzTarget.h"
#include "PictureFiles.h"

#include "Avatar/Avatar.h"
#include "Common/Collada/ColladaLoader.h"
#include "Common/Collada/ColladaPictureReferences.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::PictureFolder();
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("model.dae"));
    {
        ColladaLoader loader;
        if (Tandrel::Transformer3D* root = loader.LoadFile(path, true, 1.0f, false))
            Tandrel::DeleteTransformerChildren(root);
    }
    Tandrel::g_Library.GetMotion().RemoveMotions();
    QByteArray named;
    Tandrel::ColladaTextNamingPictures(
        path, [](const QString&) { return QStringLiteral("seed-2.png"); }, named);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    static_cast<void>(seeds);
}

} // namespace

TANDREL_FUZZ_TARGET(collada, Run, Seeds)

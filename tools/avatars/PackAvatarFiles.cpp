// Packs the program's avatars (Data/Model/Avatar/Body) into the avatar files
// it ships (Data/Model/Avatar/AVT), the way the program saves an avatar set.
//
//   TandrelPackAvatars [--body FOLDER] [--output FOLDER] [--only NAME]
//   TandrelPackAvatars --maps [--body FOLDER]
//
// The defaults are the folders of this source tree. With --maps it makes the
// shipped shoes' accessory maps instead (the sets that hold shoes pack their
// maps, so the maps come first). The archives' entries
// are dated kPackingEpoch (or SOURCE_DATE_EPOCH when set), so a second run
// with the same inputs gives the same bytes, for all five or one with --only
// (each avatar's node ids start at its own fixed number).
#include "AvatarPacking.h"

#include "Common/HeadlessMessageBackend.h"
#include "Common/MessageBoxBackend.h"
#include "Common/NumericLocale.h"
#include "Ingredient/Scene/Library.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SOURCE_DATE_EPOCH"))
        qputenv("SOURCE_DATE_EPOCH", QByteArray::number(TandrelTools::kPackingEpoch));
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::HeadlessMessageBackend messages;
    Tandrel::SetMessageBoxBackend(&messages);
    Tandrel::g_Library.InitScene();

    QString body = QStringLiteral(TANDREL_SOURCE_DIR "/Data/Model/Avatar/Body");
    QString output = QStringLiteral(TANDREL_SOURCE_DIR "/Data/Model/Avatar/AVT");
    QString only;
    QStringList arguments = QCoreApplication::arguments();
    const bool maps = arguments.removeAll(QStringLiteral("--maps")) > 0;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--body"))
            body = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--output"))
            output = arguments[i + 1];
        else if (arguments[i] == QLatin1String("--only"))
            only = arguments[i + 1];
    }
    int result = 0;
    if (maps) {
        for (const TandrelTools::ShippedShoe& shoe : TandrelTools::ShippedShoes()) {
            QString error;
            if (TandrelTools::MakeShoeMaps(body, shoe, error)) {
                std::printf("%s\n", shoe.leftShoe);
            } else {
                std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
                result = 1;
            }
            for (const Tandrel::HeadlessMessageBackend::Message& message : messages.Messages())
                std::fprintf(stderr, "%s: %s\n", shoe.leftShoe, message.text.toLocal8Bit().constData());
            messages.Clear();
        }
        Tandrel::SetMessageBoxBackend(nullptr);
        return result;
    }
    QDir().mkpath(output);
    for (const TandrelTools::ShippedAvatarFile& avatar : TandrelTools::ShippedAvatarFiles()) {
        if (!only.isEmpty() && only != QLatin1String(avatar.name))
            continue;
        QString error;
        if (TandrelTools::PackShippedAvatar(body, avatar, output, error)) {
            std::printf("%s/%s\n", output.toLocal8Bit().constData(), avatar.file);
        } else {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            result = 1;
        }
        for (const Tandrel::HeadlessMessageBackend::Message& message : messages.Messages())
            std::fprintf(stderr, "%s: %s\n", avatar.name, message.text.toLocal8Bit().constData());
        messages.Clear();
    }
    Tandrel::SetMessageBoxBackend(nullptr);
    return result;
}

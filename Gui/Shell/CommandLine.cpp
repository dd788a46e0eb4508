/*
 * Turns the process arguments into a list and a "^"-joined message, and checks either form for the
 * access token. ResolveTokenArgument must run before the gate or the message builder, since both
 * take entry 1 as it stands and would otherwise see the "-". Entry numbers become field numbers in
 * the message, so the token is at index 1 in both.
 */
#include "Shell/CommandLine.h"

#include "Shell/AccessToken.h"

#include <QByteArray>

namespace Tandrel {

QStringList BuildArgumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv[i] != nullptr; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.isEmpty())
            break;
        arguments.append(argument);
    }
    return arguments;
}

void ResolveTokenArgument(QStringList& arguments)
{
    if (arguments.size() < 3 || arguments[1] != QLatin1String(kTokenFromEnvironment))
        return;
    arguments[1] = QString::fromLocal8Bit(qgetenv(kAccessTokenVariable));
    qunsetenv(kAccessTokenVariable);
}

QString BuildCommandLineMessage(const QStringList& arguments)
{
    QString message;
    if (arguments.size() <= 1)
        return message;
    for (const QString& argument : arguments)
        message += argument + QLatin1Char('^');
    return message;
}

bool CommandLineQuits(const QString& message)
{
    // "app^token^-e^" splits into "app", "token", "-e" and an empty last field. Searching from
    // index 2 passes over the program and the token, and keeping empty parts holds the numbering
    // when the token is empty.
    const QStringList fields = message.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    return fields.indexOf(QLatin1String(kQuitOption), 2) >= 0;
}

const QStringList& GateOptions()
{
    static const QStringList options = {QStringLiteral("-o"), QStringLiteral("-i"), QStringLiteral("-Load_Avatar"),
        QStringLiteral("-Load_Cloth"), QStringLiteral("-Save_Image")};
    return options;
}

bool EqualsInConstantTime(const QString& a, const QString& b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    if (left.size() != right.size())
        return false;
    // Differing bits gather without an early exit, so the position of a mismatch does not change
    // the number of rounds.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < left.size(); ++i)
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    return difference == 0;
}

bool CarriesAccessToken(const QString& message)
{
    const QStringList fields = message.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    if (fields.size() < 2)
        return false;
    const QString token = ReadOrCreateAccessToken();
    return !token.isEmpty() && EqualsInConstantTime(fields[1], token);
}

bool PassesCommandLineGate(const QStringList& arguments, const QString& token)
{
    const qsizetype count = arguments.size();
    if (count <= 1)
        return true;
    if (count == 2)
        return false;
    const bool tokenMatches = !token.isEmpty() && EqualsInConstantTime(arguments[1], token);
    // With three entries the token alone decides; entry 2 is not compared with GateOptions().
    if (count == 3)
        return tokenMatches;
    return GateOptions().contains(arguments[2]) && tokenMatches;
}

} // namespace Tandrel

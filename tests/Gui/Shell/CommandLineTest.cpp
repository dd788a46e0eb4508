// The argument list, the message of a later start and the command-line gate.
#include "Shell/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandrel::BuildArgumentList;
using Tandrel::BuildCommandLineMessage;
using Tandrel::PassesCommandLineGate;

const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

// "TOKEN" stands for the configured token.
QStringList Arguments(const std::vector<const char*>& entries)
{
    QStringList list;
    for (const char* entry : entries)
        list.append(std::string(entry) == "TOKEN" ? kToken : QString::fromUtf8(entry));
    return list;
}

struct GateCase {
    std::vector<const char*> arguments;
    bool starts;
};

TEST(CommandLineGate, CountsEntryZeroAndNeedsTheTokenAndAnOptionWord)
{
    const std::vector<GateCase> cases = {
        {{"prog"}, true},
        {{"prog", "a"}, false},
        {{"prog", "TOKEN"}, false},
        {{"prog", "badtoken", "x"}, false},
        {{"prog", "TOKEN", "x"}, true},
        {{"prog", "TOKEN", "-x", "y"}, false},
        {{"prog", "TOKEN", "-i", "y"}, true},
        {{"prog", "TOKEN", "-o", "garment.zpac"}, true},
        {{"prog", "TOKEN", "-Load_Avatar", "a.avt", "-Save_Image", "b.png"}, true},
        {{"prog", "TOKEN", "-Load_Cloth", "c.pac"}, true},
        {{"prog", "TOKEN", "-Save_Image", "d.png"}, true},
        {{"prog", "TOKEN", "-e", "y"}, false},
        {{"prog", "0123456789ABCDEF0123456789ABCDEF", "-i", "y"}, false},
        {{"prog", "badtoken", "-i", "y"}, false},
    };
    for (const GateCase& c : cases) {
        const QStringList arguments = Arguments(c.arguments);
        EXPECT_EQ(PassesCommandLineGate(arguments, kToken), c.starts) << arguments.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(PassesCommandLineGate(QStringList(), kToken));
}

TEST(CommandLineGate, AnEmptyTokenNeverMatches)
{
    EXPECT_FALSE(PassesCommandLineGate(Arguments({"prog", "", "x"}), QString()));
    EXPECT_FALSE(PassesCommandLineGate(Arguments({"prog", "", "-i", "y"}), QString()));
}

TEST(CommandLineArguments, StopAtTheFirstEmptyArgument)
{
    char program[] = "prog";
    char first[] = "a";
    char empty[] = "";
    char after[] = "b";
    char* argv[] = {program, first, empty, after, nullptr};
    EXPECT_EQ(BuildArgumentList(4, argv), QStringList({QStringLiteral("prog"), QStringLiteral("a")}));
    char* whole[] = {program, first, after, nullptr};
    EXPECT_EQ(BuildArgumentList(3, whole).size(), 3);
}

TEST(CommandLineMessage, EveryEntryFollowedByACaret)
{
    EXPECT_EQ(BuildCommandLineMessage(QStringList()), QString());
    EXPECT_EQ(BuildCommandLineMessage(Arguments({"prog"})), QString());
    EXPECT_EQ(BuildCommandLineMessage(Arguments({"prog", "a"})), QStringLiteral("prog^a^"));
    EXPECT_EQ(BuildCommandLineMessage(Arguments({"/opt/prog", "a", "b"})), QStringLiteral("/opt/prog^a^b^"));
}

TEST(CommandLineToken, TheDashTakesTheTokenFromTheEnvironmentAndClearsIt)
{
    qputenv(Tandrel::kAccessTokenVariable, kToken.toLatin1());
    QStringList arguments = Arguments({"prog", "-", "-i", "y"});
    Tandrel::ResolveTokenArgument(arguments);
    EXPECT_EQ(arguments[1], kToken);
    EXPECT_TRUE(PassesCommandLineGate(arguments, kToken));
    EXPECT_FALSE(qEnvironmentVariableIsSet(Tandrel::kAccessTokenVariable));

    // Unset: an empty entry, which never passes.
    QStringList unset = Arguments({"prog", "-", "x"});
    Tandrel::ResolveTokenArgument(unset);
    EXPECT_EQ(unset[1], QString());
    EXPECT_FALSE(PassesCommandLineGate(unset, kToken));

    // Two entries: the dash is an ordinary argument.
    qputenv(Tandrel::kAccessTokenVariable, kToken.toLatin1());
    QStringList two = Arguments({"prog", "-"});
    Tandrel::ResolveTokenArgument(two);
    EXPECT_EQ(two[1], QStringLiteral("-"));
    qunsetenv(Tandrel::kAccessTokenVariable);
}

TEST(CommandLineToken, ComparisonIsExact)
{
    EXPECT_TRUE(Tandrel::EqualsInConstantTime(kToken, kToken));
    EXPECT_FALSE(Tandrel::EqualsInConstantTime(kToken, kToken.left(31)));
    EXPECT_FALSE(Tandrel::EqualsInConstantTime(kToken, kToken.left(31) + QLatin1Char('e')));
    EXPECT_TRUE(Tandrel::EqualsInConstantTime(QString(), QString()));
}

TEST(CommandLineQuit, AnyFieldAfterTheTokenThatReadsMinusEQuitsTheProgram)
{
    const std::vector<std::pair<std::vector<const char*>, bool>> cases = {
        {{"prog", "TOKEN", "-Load_Cloth", "c.zpac", "-Save_Image", "out", "-e"}, true},
        {{"prog", "TOKEN", "-e", "-Load_Cloth", "c.zpac"}, true},
        // A value is read as an option too.
        {{"prog", "TOKEN", "-o", "-e"}, true},
        {{"prog", "TOKEN", "-Load_Cloth", "c.zpac"}, false},
        {{"prog", "TOKEN", "-i", "-ex"}, false},
        {{"-e", "TOKEN", "-i", "y"}, false},
        {{"prog"}, false},
    };
    for (const auto& [entries, quits] : cases) {
        const QString message = BuildCommandLineMessage(Arguments(entries));
        EXPECT_EQ(Tandrel::CommandLineQuits(message), quits) << message.toStdString();
    }
}

} // namespace

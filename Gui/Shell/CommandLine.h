// The command line as start-up reads it: the argument list, the message
// handed to the running instance or to the main window, and the gate that
// lets a start with arguments through only with the access token.
#pragma once

#include <QString>
#include <QStringList>

namespace Tandrel {

// The entry 1 that stands for the token held in the environment variable
// TANDREL_ACCESS_TOKEN, so that the token need not appear in the process
// list.
inline constexpr const char* kTokenFromEnvironment = "-";
inline constexpr const char* kAccessTokenVariable = "TANDREL_ACCESS_TOKEN";

// The arguments in order, each from the local 8-bit code page, up to the
// first that converts to an empty text (not kept).
QStringList BuildArgumentList(int argc, char** argv);

// With three or more entries and entry 1 "-": entry 1 becomes the value of
// TANDREL_ACCESS_TOKEN (empty when unset), and the variable is removed so
// that programs started later do not inherit it.
void ResolveTokenArgument(QStringList& arguments);

// Empty for at most one entry; otherwise every entry, each followed by "^".
QString BuildCommandLineMessage(const QStringList& arguments);

// The option that ends the program once the command line is done.
inline constexpr const char* kQuitOption = "-e";
// Whether a message quits the program: one of its options, or a value that
// the handler also reads as an option, is kQuitOption. Such a run is a
// script's, with nobody to click.
bool CommandLineQuits(const QString& message);

// The option words that may stand in entry 2 of a start with four or more
// entries.
const QStringList& GateOptions();

// Whether start-up goes on: one entry or none always; two never; three
// when entry 1 is the token; four or more when entry 1 is the token and
// entry 2 one of GateOptions(). An empty token never matches.
bool PassesCommandLineGate(const QStringList& arguments, const QString& token);

// Equality of two texts in a time that depends on their lengths only.
bool EqualsInConstantTime(const QString& a, const QString& b);

// Whether field 1 of a command-line message is the access token stored at
// AccessTokenPath(); never while that file gives no token.
bool CarriesAccessToken(const QString& message);

} // namespace Tandrel

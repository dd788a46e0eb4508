// The access token a command-line start must give: 32 lowercase
// hexadecimal digits in a file only the user can read. An installation
// gets a random one on its first start; a controlling process reads it
// from the file and passes it in TANDREL_ACCESS_TOKEN (entry 1 "-") or as
// entry 1. The token is never printed.
#pragma once

#include <QString>

namespace Tandrel {

inline constexpr int kAccessTokenLength = 32;

// In the settings folder of the product: ".../Tandrel Keldar 2/AccessToken".
QString AccessTokenPath();

bool IsAccessTokenText(const QString& text);

// The token stored at path; a new random token written there (mode 0600,
// atomically) when there is no file. Empty, with a line on standard error,
// when the file is not a token readable by the user alone.
QString ReadOrCreateAccessToken(const QString& path = AccessTokenPath());

} // namespace Tandrel

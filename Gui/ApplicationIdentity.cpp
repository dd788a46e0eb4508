#include "ApplicationIdentity.h"

const int g_BuildNumber = 383;
const QString g_ProductName = QStringLiteral("Tandrel Keldar 2");

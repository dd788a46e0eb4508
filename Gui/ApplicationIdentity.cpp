/*
 * Defines the two identity constants once for the whole program.
 */
#include "ApplicationIdentity.h"

#include "Common/SettingsStore.h"

const int g_BuildNumber = 383;
const QString g_ProductName = QString::fromLatin1(Tandrel::kSettingsOrganisation);

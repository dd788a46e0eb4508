// The program's identity: build number and product name. The product name is
// also the organisation under which every settings area is stored.
#pragma once

#include <QString>

extern const int g_BuildNumber;
extern const QString g_ProductName;

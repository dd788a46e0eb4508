#include "Common/TDGL.h"

#include "Common/NumericLocale.h"

#include "ApplicationIdentity.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(g_ProductName);
    Tandrel::SetupNumericLocale();
    return 0;
}

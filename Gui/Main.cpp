#include "Common/TDGL.h"

#include "ApplicationIdentity.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(g_ProductName);
    // Qt adopts the user's numeric locale; every text format writes '.'.
    std::setlocale(LC_NUMERIC, "C");
    return 0;
}

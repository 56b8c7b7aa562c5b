#include <QApplication>

#include "DataModule.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "Style.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("mavo"));
    MessageBoxDialogs startupDialogs(nullptr);
    applyStyle(QStringLiteral("Windows10 Dark"), startupDialogs);

    Tdm dm;
    TmavoF mavoF(dm);
    mavoF.show();
    return app.exec();
}

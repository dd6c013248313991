#include "ui/application.h"

#include "services/failurereport.h"
#include "ui/look.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Virolo"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Virolo"));
    QApplication::setFont(gameFont());

    QIcon icon;
    for (int size : {16, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/virolo/icons/virolo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // Message-box buttons (Yes, No, OK) speak the system's language, as the
    // desktop's own dialogs do.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts);

    installFailureReporter();
}

#include "ui/classroomopener.h"

#include "interfaces/labmodule.h"
#include "services/dialogs.h"
#include "settings/language.h"
#include "settings/profile.h"
#include "ui/accessibility.h"
#include "ui/moduleopener.h"

namespace {

Module<ClassroomEntry> &classroom()
{
    static Module<ClassroomEntry> module(QStringLiteral(VIROLO_CLASSROOM_MODULE), ClassroomEntryName);
    return module;
}

QString classroomText(const QString &key)
{
    return LangTextOrEnglish(QString::fromLatin1(ClassroomSection), key);
}

QString labText(const QString &key)
{
    return LangTextOrEnglish(QString::fromLatin1(LabSection), key);
}

// The pupils' page speaks their language, not the teacher's: its texts come
// from that language's own file, the English one standing in.
QString textIn(const QString &languageFile, const QString &section, const QString &key)
{
    for (const QString &file : {languageFile, QStringLiteral("English")}) {
        const QString text = expandLineBreaks(ReadProfileText(languageFilePath(file), section, key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

QString classroomModulePath()
{
    return classroom().path();
}

ClassroomEntry loadClassroomModule(const QString &path, QString &problem)
{
    return reinterpret_cast<ClassroomEntry>(loadModuleEntry(path, ClassroomEntryName, problem));
}

void useLinkedClassroom(ClassroomEntry entry)
{
    classroom().useLinked(entry);
}

ClassroomHost gameClassroomHost(const ClassroomLaunch &launch)
{
    ClassroomHost host;
    host.text = classroomText;
    host.labText = labText;
    host.textIn = textIn;
    host.locale = languageLocale;
    host.configFolder = gameFilesFolder();
    host.port = launch.port;
    host.maxPupils = launch.maxPupils;
    // Tests keep the class on this machine.
    host.loopbackOnly = qEnvironmentVariableIsSet("VIROLO_CLASSROOM_LOOPBACK");
    host.inform = gameInform();
    host.ask = [](const QString &title, const QString &text) {
        return Dialogs::ask(Dialogs::Icon::Exclamation, title, text, Dialogs::DefaultAnswer::No);
    };
    host.askSavePath = [](const QString &title, const QString &suggestedPath, const QString &filter) {
        return askGameSavePath(title, suggestedPath, filter);
    };
    host.announceAsWindow = markAccessibleAsWindow;
    return host;
}

QWidget *openClassroomWindow(const ClassroomLaunch &launch)
{
    return openModuleWindow(classroom(), QString::fromLatin1(ClassroomSection),
                            [&launch] { return gameClassroomHost(launch); });
}

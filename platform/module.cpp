#include "platform/module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <utility>

QFunctionPointer loadModuleEntry(const QString &path, const char *entryName, QString &problem)
{
    // QLibrary would try other names for a missing file and report the last.
    if (!QFileInfo(path).isFile()) {
        problem = path + QStringLiteral(": no such file");
        return nullptr;
    }
    // The QLibrary object going away does not unload the library.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        problem = library.errorString();
        return nullptr;
    }
    const QFunctionPointer entry = library.resolve(entryName);
    if (!entry)
        problem = library.errorString();
    return entry;
}

QString modulePath(const QString &fileName)
{
    return QCoreApplication::applicationDirPath() + u'/' + fileName;
}

ModuleFile::ModuleFile(const QString &fileName, const char *entryName)
    : m_fileName(fileName)
    , m_entryName(entryName)
{
}

QString ModuleFile::path() const
{
    return modulePath(m_fileName);
}

QFunctionPointer ModuleFile::entry()
{
    if (!std::exchange(m_looked, true))
        m_entry = m_linked ? m_linked : loadModuleEntry(path(), m_entryName, m_problem);
    return m_entry;
}

void ModuleFile::useLinked(QFunctionPointer entry)
{
    m_linked = entry;
    m_looked = false;
    m_entry = nullptr;
    m_problem.clear();
}

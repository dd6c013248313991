#pragma once

#include <QString>

// A module that comes with the game (the network code, the lab window, the
// classroom): a shared library beside the executable, loaded on first use so
// that starting the game never pays for it, and kept loaded for the rest of
// the run. Its one entry is looked up by a name that carries the version of
// its interface (interfaces/), so that a module from another build is
// refused rather than called wrongly.
class ModuleFile
{
public:
    ModuleFile(const QString &fileName, const char *entryName);

    // Beside the running executable, whatever folder tests point the game's
    // files at.
    QString path() const;

    // The entry, loaded on the first call; nullptr, with problem() saying
    // why, when the file is missing, is no such module or lacks a symbol it
    // needs: every symbol is resolved at load, never at a later call.
    QFunctionPointer entry();
    QString problem() const { return m_problem; }

    // Tests and tools that link a module's code give its entry here; the
    // file is then never looked for. nullptr goes back to the file.
    void useLinked(QFunctionPointer entry);

private:
    QString m_fileName;
    const char *m_entryName;
    QFunctionPointer m_linked = nullptr;
    bool m_looked = false;
    QFunctionPointer m_entry = nullptr;
    QString m_problem;
};

template <typename Entry>
class Module : public ModuleFile
{
public:
    using ModuleFile::ModuleFile;
    Entry entry() { return reinterpret_cast<Entry>(ModuleFile::entry()); }
    void useLinked(Entry entry) { ModuleFile::useLinked(reinterpret_cast<QFunctionPointer>(entry)); }
};

// The entry of the module file at path; nullptr with the reason in problem,
// which names the file.
QFunctionPointer loadModuleEntry(const QString &path, const char *entryName, QString &problem);

// Where the game's modules lie: beside the running program.
QString modulePath(const QString &fileName);

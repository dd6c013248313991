#include "engine/labwords.h"
#include "interfaces/labmodule.h"
#include "platform/appfolder.h"
#include "settings/language.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QStringList mainKeys = {
    "Fichier", "Quitter", "Options", "Stats", "Langues", "StatAtStart", "UpdateAtStart", "Aide",
    "Don", "Update", "About", "Lancer", "Pile", "Face", "Bravo", "Perdu", "Result", "OptStat",
    "OptUpd", "OptionsTitre", "UpdateMess1", "UpdateMess2", "UpdateTitre", "Bug1", "Bug2", "Bug3",
    "Bug4", "Bug5", "MsgErreur", "Labo", "Reset", "ResetMess", "ResetTitre", "BackupMess",
    "BackupTitre"};
const QStringList statsKeys = {"Pourcent", "NbCoup", "NbFace", "NbPile", "NbBon", "BtnFermer", "Graph"};

// Captions that share one keyboard namespace: the main window (menu bar and
// buttons), each menu, and the statistics window's buttons.
const QList<QStringList> mnemonicGroups = {
    {"Fichier", "Options", "Aide", "Lancer", "Pile", "Face"},
    {"Quitter"},
    {"Langues", "UpdateAtStart", "Stats", "Labo", "StatAtStart", "Reset"},
    {"Don", "Update", "About"},
};

QChar mnemonic(const QString &caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toLower() : QChar();
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void cleanup()
    {
        LangFile.clear();
        setApplicationFolder({});
    }

    void lineBreakMarker_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("between two words") << QByteArray("one%CRLF%two") << "one\r\ntwo";
        QTest::newRow("lower case kept") << QByteArray("one%crlf%two") << "one%crlf%two";
        QTest::newRow("two in a row") << QByteArray("%CRLF%%CRLF%") << "\r\n\r\n";
        QTest::newRow("no rescan") << QByteArray("%CR%CRLF%LF%") << "%CR\r\nLF%";
        QTest::newRow("none") << QByteArray("plain") << "plain";
    }

    void lineBreakMarker()
    {
        QFETCH(QByteArray, value);
        LangFile = dir.filePath(QStringLiteral("Test.lng"));
        writeBytes(LangFile, "[Kasto - Virolo - Main]\r\nBravo=" + value + "\r\n");
        QTEST(LangText(MainSection, QStringLiteral("Bravo")), "text");
    }

    void missingFileGivesEmptyTexts()
    {
        QCOMPARE(LangText(MainSection, QStringLiteral("Bravo")), QString()); // not set yet
        LangFile = dir.filePath(QStringLiteral("Missing.lng"));
        QCOMPARE(LangText(MainSection, QStringLiteral("Bravo")), QString());
    }

    // Files made before a key was added lack it: the English text stands in.
    void laterKeysFallBackToEnglish_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("own text") << QByteArray("Reset=Nollaa") << "Nollaa";
        QTest::newRow("key missing") << QByteArray("Other=x") << "&Reset statistics…";
        QTest::newRow("key empty") << QByteArray("Reset=") << "&Reset statistics…";
    }

    void laterKeysFallBackToEnglish()
    {
        QFETCH(QByteArray, line);
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        LangFile = dir.filePath(QStringLiteral("Suomi.lng"));
        writeBytes(LangFile, "[Kasto - Virolo - Main]\r\n" + line + "\r\n");
        QTEST(LangTextOrEnglish(MainSection, QStringLiteral("Reset")), "text");
        QCOMPARE(LangText(MainSection, QStringLiteral("Reset")), line.endsWith("Nollaa") ? "Nollaa" : "");
    }

    void languageFilePath()
    {
        setApplicationFolder(QStringLiteral("/opt/virolo"));
        QCOMPARE(::languageFilePath(QStringLiteral("English")), QStringLiteral("/opt/virolo/Langues/English.lng"));
    }

    void shippedFiles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << "Francais";
        QTest::newRow("English") << "English";
    }

    void shippedFiles()
    {
        QFETCH(QString, language);
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        LangFile = ::languageFilePath(language);
        QVERIFY2(QFileInfo::exists(LangFile), qPrintable(LangFile));

        const QList<QPair<QString, QStringList>> sections = {
            {MainSection, mainKeys},
            {StatsSection, statsKeys},
            {AboutSection, {"Titre"}},
            {LanguageSection, {"Langue", "SelLangue"}},
        };
        for (const auto &[section, keys] : sections) {
            for (const QString &key : keys)
                QVERIFY2(!LangText(section, key).isEmpty(), qPrintable(section + QStringLiteral(" ") + key));
        }

        for (const QStringList &group : mnemonicGroups) {
            QSet<QChar> used;
            for (const QString &key : group) {
                const QChar letter = mnemonic(LangText(MainSection, key));
                QVERIFY2(!letter.isNull(), qPrintable(key + QStringLiteral(" has no mnemonic")));
                QVERIFY2(!used.contains(letter), qPrintable(key + QStringLiteral(" repeats ") + letter));
                used.insert(letter);
            }
        }
        QVERIFY(mnemonic(LangText(StatsSection, QStringLiteral("BtnFermer")))
                != mnemonic(LangText(StatsSection, QStringLiteral("Graph"))));
    }

    // The command line's English and the English file's say the same.
    void labSentencesAgreeWithTheCommandLine()
    {
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        LangFile = ::languageFilePath(QStringLiteral("English"));
        for (const char *key :
             {"PhraseN", "PhraseFaces", "SommairePourcent", "PhraseEntonnoir", "PhraseHorsEntonnoir", "PhraseEcartDemi",
              "PhraseEcartP", "PhraseSerie", "PhraseLongue", "HistoVide", "HistoJustes", "HistoApresSerie",
              "HistoApresSerieAucun", "HistoVerdictTropPeu", "HistoVerdictErreur", "HistoVerdictMainChaude",
              "HistoVerdictAucun", "HistoResultat", "HistoPlusLongueAttendue", "HistoLignesIgnorees",
              "PhraseEchantillons"}) {
            const QString name = QLatin1String(key);
            QCOMPARE(LangText(QString::fromLatin1(LabSection), name), labEnglishText(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"

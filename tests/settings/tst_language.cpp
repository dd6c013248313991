/*
 * Tests reading the game's language files: LangText takes a text by section and key from the file
 * that LangFile names, and the shipped files under the application folder are checked for locale,
 * required keys, mnemonics, encoding, placeholders and agreement with the command line's English.
 * LangFile and the application folder are globals that each test sets before reading, and cleanup
 * resets them after every test. Tests that read shipped files take the application folder from the
 * VIROLO_APP_DIR environment variable.
 */
#include "engine/labwords.h"
#include "interfaces/labmodule.h"
#include "platform/appfolder.h"
#include "settings/language.h"
#include "settings/profile.h"
#include "testfiles.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// Keys that every shipped file must give a non-empty text for in MainSection.
const QStringList mainKeys = {
    "Fichier", "Quitter", "Options", "Stats", "Langues", "StatAtStart", "UpdateAtStart", "Aide",
    "Don", "Update", "About", "Lancer", "Pile", "Face", "Bravo", "Perdu", "Result", "OptStat",
    "OptUpd", "OptionsTitre", "UpdateMess1", "UpdateMess2", "UpdateTitre", "Bug1", "Bug2", "Bug3",
    "Bug4", "Bug5", "MsgErreur", "Labo", "Reset", "ResetMess", "ResetTitre", "BackupMess",
    "BackupTitre"};
const QStringList statsKeys = {"Pourcent", "NbCoup", "NbFace", "NbPile", "NbBon", "BtnFermer", "Graph"};

// Captions that share one keyboard namespace: the main window (menu bar and
// buttons), each menu, the statistics window's buttons and the lab's fields.
struct MnemonicGroup
{
    QString section;
    QStringList keys;
};
// Within one group each caption needs an ampersand letter, and no two captions may share one,
// compared in lower case: "&Fichier" and "&Face" in the first group would both give 'f' and fail.
// MainSection appears four times because the menu bar, the File menu, the Options menu and the
// Help menu each take their own letters.
const QList<MnemonicGroup> mnemonicGroups = {
    {MainSection, {"Fichier", "Options", "Aide", "Lancer", "Pile", "Face"}},
    {MainSection, {"Quitter"}},
    {MainSection, {"Langues", "UpdateAtStart", "Stats", "Labo", "Classe", "StatAtStart", "Reset"}},
    {MainSection, {"Don", "Update", "About"}},
    {StatsSection, {"BtnFermer", "Graph"}},
    {LabSection, {"ParAppui", "Graine", "Proba"}},
};

// The shipped language files and the locale each names for its numbers.
// Brazilian Portuguese: the Portuguese that most pupils who speak it read.
const QList<QPair<QString, QLocale>> shippedLocales = {
    {"Deutsch", QLocale(QLocale::German, QLocale::Germany)},
    {"English", QLocale(QLocale::English, QLocale::UnitedKingdom)},
    {"Espanol", QLocale(QLocale::Spanish, QLocale::Spain)},
    {"Francais", QLocale(QLocale::French, QLocale::France)},
    {"Italiano", QLocale(QLocale::Italian, QLocale::Italy)},
    {"Portugues", QLocale(QLocale::Portuguese, QLocale::Brazil)},
};

// The sections and keys of a language file, in the file's order.
QList<QPair<QString, QString>> keysOf(const QString &path)
{
    // Lines before any header get an empty section. Lines starting with ';' are comments, and the
    // key is the text before the first '=', trimmed: "  Bravo = Well done\r" gives ("Main",
    // "Bravo") under a "[Main]" header.
    QList<QPair<QString, QString>> keys;
    QString section;
    const QStringList lines = QString::fromUtf8(readBytes(path)).split(u'\n');
    for (QString line : lines) {
        // Trimming also drops the CR that splitting on LF leaves on CRLF lines.
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (!line.startsWith(u';') && line.contains(u'='))
            keys.append({section, line.section(u'=', 0, 0).trimmed()});
    }
    return keys;
}

// The placeholders of a text, "%1" to "%99", whatever their order.
QSet<QString> placeholders(const QString &text)
{
    // Static, so the pattern is built once. "%1 of %2, %1" gives {"%1", "%2"}, and "%CRLF%"
    // matches nothing, since a digit must follow the percent sign.
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

QChar mnemonic(const QString &caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    // The letter after the first ampersand, in lower case; a null QChar when there is none or the
    // ampersand is the last character.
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
        // Clears the globals so that one test's file or folder is never read by the next.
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
        // The only marker is the one starting at the fourth character; the "%CR" before it and
        // "LF%" after it stay, and are not joined into a second marker.
        QTest::newRow("no rescan") << QByteArray("%CR%CRLF%LF%") << "%CR\r\nLF%";
        QTest::newRow("none") << QByteArray("plain") << "plain";
    }

    void lineBreakMarker()
    {
        QFETCH(QByteArray, value);
        LangFile = dir.filePath(QStringLiteral("Test.lng"));
        // Each row writes a one-key file, so the test depends on nothing shipped.
        writeBytes(LangFile, "[Kasto - Virolo - Main]\r\nBravo=" + value + "\r\n");
        QTEST(LangText(MainSection, QStringLiteral("Bravo")), "text");
    }

    void missingFileGivesEmptyTexts()
    {
        // After cleanup LangFile is empty, and an unset file reads like a missing one.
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
        // The fallback reads the English file under the application folder, so the folder must be
        // set for it.
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        LangFile = dir.filePath(QStringLiteral("Suomi.lng"));
        writeBytes(LangFile, "[Kasto - Virolo - Main]\r\n" + line + "\r\n");
        QTEST(LangTextOrEnglish(MainSection, QStringLiteral("Reset")), "text");
        // LangText itself never falls back: a missing or empty key gives an empty text.
        QCOMPARE(LangText(MainSection, QStringLiteral("Reset")), line.endsWith("Nollaa") ? "Nollaa" : "");
    }

    void languageFilePath()
    {
        setApplicationFolder(QStringLiteral("/opt/virolo"));
        // The path is the application folder, then "Langues", then the name with ".lng".
        QCOMPARE(::languageFilePath(QStringLiteral("English")), QStringLiteral("/opt/virolo/Langues/English.lng"));
    }

    void shippedFiles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QLocale>("locale");
        for (const auto &[language, locale] : shippedLocales)
            QTest::newRow(qPrintable(language)) << language << locale;
    }

    void shippedFiles()
    {
        QFETCH(QString, language);
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        LangFile = ::languageFilePath(language);
        QVERIFY2(QFileInfo::exists(LangFile), qPrintable(LangFile));
        QTEST(languageLocale(), "locale");

        const QList<QPair<QString, QStringList>> sections = {
            {MainSection, mainKeys},
            {StatsSection, statsKeys},
            {AboutSection, {"Titre"}},
            {LanguageSection, {"Langue", "SelLangue"}},
        };
        // Every listed key in every listed section must have a non-empty text; the failure message
        // names the section and key.
        for (const auto &[section, keys] : sections) {
            for (const QString &key : keys)
                QVERIFY2(!LangText(section, key).isEmpty(), qPrintable(section + QStringLiteral(" ") + key));
        }

        for (const MnemonicGroup &group : mnemonicGroups) {
            // Reset for each group, since captions in different groups may share a letter.
            QSet<QChar> used;
            for (const QString &key : group.keys) {
                const QChar letter = mnemonic(LangText(group.section, key));
                QVERIFY2(!letter.isNull(), qPrintable(key + QStringLiteral(" has no mnemonic")));
                QVERIFY2(!used.contains(letter), qPrintable(key + QStringLiteral(" repeats ") + letter));
                used.insert(letter);
            }
        }
    }

    // A language file that the build lays beside the game but the table above
    // leaves out would have its locale and mnemonics unchecked.
    void everyShippedFileIsChecked()
    {
        QStringList checked;
        for (const auto &[language, locale] : shippedLocales)
            checked.append(language);
        // Sorted, so that the match depends on the table's contents and not its order;
        // shippedLanguages() must give its names in this sorted order.
        checked.sort();
        QCOMPARE(shippedLanguages(), checked);
    }

    void everyEnglishTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        // English is the reference the others are checked against, so it gets no row of its own.
        for (const QString &language : shippedLanguages()) {
            if (language != u"English")
                QTest::newRow(qPrintable(language)) << language;
        }
    }

    // Every text of the English file, in every section, has a text of its own
    // in each shipped language, with the same placeholders, in a file kept as
    // the English one is: UTF-8 with the same line ends.
    void everyEnglishTextIsTranslated()
    {
        QFETCH(QString, language);
        setApplicationFolder(qEnvironmentVariable("VIROLO_APP_DIR"));
        const QString englishPath = ::languageFilePath(QStringLiteral("English"));
        LangFile = ::languageFilePath(language);

        const QByteArray english = readBytes(englishPath);
        const QByteArray bytes = readBytes(LangFile);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Decoding first is needed before hasError can say whether the bytes were valid UTF-8.
        QVERIFY(!QString(utf8.decode(bytes)).isEmpty());
        QVERIFY2(!utf8.hasError(), "not UTF-8");
        // Both files use CRLF line ends, or neither does.
        QCOMPARE(bytes.contains("\r\n"), english.contains("\r\n"));
        // Every CR belongs to a CRLF, so no line ends in a lone CR.
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));

        const auto keys = keysOf(englishPath);
        // Keeps the loop below from passing on an English file that keysOf could not parse.
        QVERIFY(keys.size() > 50);
        for (const auto &[section, key] : keys) {
            const QString where = section + QStringLiteral(" ") + key;
            const QString text = LangText(section, key);
            QVERIFY2(!text.isEmpty(), qPrintable(where + QStringLiteral(" is missing")));
            // The English text is read straight from the English file, not through LangFile, which
            // now names the translation.
            const QString englishText = ReadProfileText(englishPath, section, key);
            QVERIFY2(placeholders(text) == placeholders(englishText),
                     qPrintable(where + QStringLiteral(": ") + text));
        }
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
            // labEnglishText gives the command line's English for the same key, and both must
            // match exactly.
            QCOMPARE(LangText(QString::fromLatin1(LabSection), name), labEnglishText(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"

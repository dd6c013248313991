/*
 * Builds the HTML pages served to pupils, one per language, from the index.html resource. Each
 * {{key}} placeholder is replaced by a looked-up text, and the page's script receives its words as
 * one JSON object. pupilPages bundles every language's page with the shared style and script and a
 * fallback language code.
 */
#include "classroom/pupilpage.h"

#include "engine/caption.h"
#include "interfaces/classroommodule.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QByteArray resource(const QString &name)
{
    // If the file cannot be opened, readAll gives an empty array.
    QFile file(QStringLiteral(":/classroom/page/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The words of the page's script, and the keys of the class's texts for each refusal.
const char *const ScriptWords[] = {"PageInvite", "PageBienvenue", "PageResultat", "PageConnexion",
                                   "PagePerdue", "PageFinie", "PageBravo", "PagePerdu"};
const QPair<const char *, const char *> RefusalWords[] = {
    {"code", "ErreurCode"},     {"full", "ErreurPlein"},  {"name", "ErreurNom"},     {"rate", "ErreurRythme"},
    {"mode", "ErreurMode"},     {"paused", "ErreurPause"}, {"bad", "ErreurMauvais"}, {"removed", "ErreurRetire"}};

} // namespace

const QList<QPair<QString, QString>> &pageLanguages()
{
    // Language codes paired with the file names used to look words up.
    static const QList<QPair<QString, QString>> languages = {
        {QStringLiteral("fr"), QStringLiteral("Francais")}, {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},  {QStringLiteral("es"), QStringLiteral("Espanol")},
        {QStringLiteral("it"), QStringLiteral("Italiano")}, {QStringLiteral("pt"), QStringLiteral("Portugues")}};
    return languages;
}

QStringList pageLanguageCodes()
{
    QStringList codes;
    for (const auto &[code, file] : pageLanguages())
        codes.append(code);
    return codes;
}

QByteArray pupilPage(const QString &language, const PageWords &words)
{
    // An unknown language code gets the English words, while the lang placeholder still carries
    // the code given.
    QString file = QStringLiteral("English");
    for (const auto &[code, name] : pageLanguages()) {
        if (code == language)
            file = name;
    }
    const auto classText = [&](const QString &key) {
        // Without a lookup every text is empty, so the page still fills but shows no words.
        return words ? words(file, QLatin1String(ClassroomSection), key) : QString();
    };
    const auto gameText = [&](const QString &key) {
        return plainCaption(words ? words(file, QLatin1String(GameWordsSection), key) : QString());
    };

    QJsonObject script;
    for (const char *key : ScriptWords)
        script.insert(QLatin1String(key), classText(QLatin1String(key)));
    // The pupil is spoken to as the page speaks to them, which in French is
    // not as the game speaks to its player: the verdicts are the page's own.
    for (const char *key : {"Pile", "Face"})
        script.insert(QLatin1String(key), gameText(QLatin1String(key)));
    for (const auto &[reason, key] : RefusalWords)
        script.insert(QStringLiteral("Erreur.") + QLatin1String(reason), classText(QLatin1String(key)));
    // "<" written as an escape: no text can close the element that holds the JSON.
    const QString json = QString::fromUtf8(QJsonDocument(script).toJson(QJsonDocument::Compact))
                             .replace(u'<', QStringLiteral("\\u003c"));

    QString page = QString::fromUtf8(resource(QStringLiteral("index.html")));
    // Keys are word characters between double braces, such as {{PageInvite}}.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QString filled;
    // done marks how far the page has been copied; each match appends the text before it, then its
    // value, and the tail follows the loop.
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(page); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString key = match.captured(1);
        QString value;
        // lang and words go in as they are; every other value is HTML-escaped.
        if (key == u"lang")
            value = language;
        else if (key == u"words")
            value = json;
        else if (key == u"Pile" || key == u"Face")
            value = gameText(key).toHtmlEscaped();
        else
            value = classText(key).toHtmlEscaped();
        filled += QStringView(page).mid(done, match.capturedStart() - done);
        filled += value;
        done = match.capturedEnd();
    }
    filled += QStringView(page).mid(done);
    return filled.toUtf8();
}

PupilPages pupilPages(const PageWords &words, const QString &fallbackLanguage)
{
    PupilPages pages;
    for (const auto &[code, file] : pageLanguages())
        pages.pages.insert(code, pupilPage(code, words));
    pages.style = resource(QStringLiteral("page.css"));
    pages.script = resource(QStringLiteral("page.js"));
    // A fallback outside the listed codes becomes "en".
    pages.fallbackLanguage = pageLanguageCodes().contains(fallbackLanguage) ? fallbackLanguage : QStringLiteral("en");
    return pages;
}

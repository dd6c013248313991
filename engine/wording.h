#pragma once

#include <QLocale>
#include <QString>

#include <functional>

// The texts of one language as a window shows them: whole sentences from a
// language file, with placeholders for their numbers ("%1 heads"), never
// glued from fragments, so that every language orders its words its own way.
// A sentence that holds a count may give one form for the singular and one
// for the plural, in that order, parted by "|": "%1 toss|%1 tosses". Which
// form a count takes is the language's own rule (French says "0 pile" and
// "1 pile", English "0 tails" and "1 tail"). Numbers are written in the
// locale of the words, not the system's.
class Wording
{
public:
    using Lookup = std::function<QString(const QString &key)>;

    Wording() = default;
    Wording(Lookup lookup, const QLocale &locale);

    // The text of key, "" when missing; a text with forms gives its plural.
    QString text(const QString &key) const;
    // The form of key's sentence for count, placeholders left for arg().
    QString form(const QString &key, quint64 count) const;
    // The form for count with "%1" filled with count in the locale's format;
    // any further placeholders are left for arg().
    QString counted(const QString &key, quint64 count) const;

    const QLocale &locale() const { return m_locale; }

    // Whether count takes the singular form in the locale's language.
    static bool isSingular(quint64 count, const QLocale &locale);

private:
    Lookup m_lookup;
    QLocale m_locale = QLocale::c();
};

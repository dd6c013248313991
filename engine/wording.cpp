#include "engine/wording.h"

#include "engine/numbertext.h"

#include <QStringList>

#include <utility>

Wording::Wording(Lookup lookup, const QLocale &locale)
    : m_lookup(std::move(lookup))
    , m_locale(locale)
{
}

QString Wording::text(const QString &key) const
{
    return form(key, 2);
}

QString Wording::form(const QString &key, quint64 count) const
{
    const QString whole = m_lookup ? m_lookup(key) : QString();
    const qsizetype bar = whole.indexOf(u'|');
    if (bar < 0)
        return whole;
    return isSingular(count, m_locale) ? whole.left(bar) : whole.mid(bar + 1);
}

QString Wording::counted(const QString &key, quint64 count) const
{
    return form(key, count).arg(wholeNumberText(m_locale, count));
}

// Whole counts only. French, and Portuguese outside Portugal, count 0 and 1
// as singular; the other languages of the game only 1.
bool Wording::isSingular(quint64 count, const QLocale &locale)
{
    const bool zeroIsSingular = locale.language() == QLocale::French
        || (locale.language() == QLocale::Portuguese && locale.territory() != QLocale::Portugal);
    return count == 1 || (count == 0 && zeroIsSingular);
}

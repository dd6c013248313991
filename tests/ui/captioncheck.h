#pragma once

// Whether the texts of a window are whole: each caption, label, list line,
// menu title, field and chart text fits the room it is drawn in, at the
// window's size now. Shared by the tests of the game's windows and of its
// modules' windows.
#include "ui/look.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QtMath>

inline QString sizeText(const QSize &size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

inline QString cutText(const QWidget *control, const QString &text, const QSize &needed, const QSize &room)
{
    return QStringLiteral("%1 \"%2\" needs %3 in %4")
        .arg(control->objectName(), text, sizeText(needed), sizeText(room));
}

inline QString cutButton(const QPushButton *button)
{
    const QSize room = buttonCaptionArea(button).size();
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return cutText(button, button->text(), needed, room);
}

// A radio button's or a check box's size hint is its mark and its caption
// side by side; its height leaves room for a focus frame that the game draws
// around it instead.
inline QString cutChoice(const QAbstractButton *choice)
{
    const QSize needed(choice->sizeHint().width(), choice->fontMetrics().height());
    if (needed.width() <= choice->width() && needed.height() <= choice->height())
        return {};
    return cutText(choice, choice->text(), needed, choice->size());
}

// A label draws its text in its contents, wrapped at word ends where it wraps;
// a word longer than the width, or lines below the bottom, are cut.
inline QString cutLabel(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    const int inset = label->margin() + qMax(label->indent(), 0);
    const QRect room = label->contentsRect().adjusted(inset, inset, -inset, -inset);
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        // Laid out as the label lays it out: a document without margins.
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        const QSize needed(qCeil(document.idealWidth()), qCeil(document.size().height()));
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return {};
        return cutText(label, document.toPlainText(), needed, room.size());
    }
    int flags = int(label->alignment()) | Qt::TextShowMnemonic;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect lines = metrics.boundingRect(room, flags, label->text());
    // The lowest line keeps room for descenders; only ink below the bottom is cut.
    const int inkBelowBaseline = qMax(0, metrics.tightBoundingRect(label->text()).bottom() + 1);
    const QSize needed(lines.width(), lines.height() - qMax(0, metrics.descent() - inkBelowBaseline));
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return cutText(label, label->text(), needed, room.size());
}

// A title that does not fit goes behind the menu bar's extension button.
inline QStringList cutMenuTitles(const QMenuBar *bar)
{
    QStringList cut;
    for (QAction *title : bar->actions()) {
        const QRect place = bar->actionGeometry(title);
        if (place.isEmpty() || !bar->rect().contains(place))
            cut << QStringLiteral("menu title \"%1\" ends at %2 in a bar %3 wide")
                       .arg(title->text()).arg(place.right() + 1).arg(bar->width());
    }
    return cut;
}

inline QStringList cutListLines(const QListWidget *list)
{
    QStringList cut;
    for (int row = 0; row < list->count(); ++row) {
        const QString line = list->item(row)->text();
        const QSize needed = list->fontMetrics().size(0, line);
        if (needed.width() > list->viewport()->width())
            cut << cutText(list, line, needed, list->viewport()->size());
    }
    return cut;
}

// A list box's items, each whole in the box's field.
inline QStringList cutComboItems(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QStringList cut;
    for (int item = 0; item < box->count(); ++item) {
        const QSize needed = box->fontMetrics().size(0, box->itemText(item));
        if (needed.width() > field.width())
            cut << cutText(box, box->itemText(item), needed, field.size());
    }
    return cut;
}

// A number field's largest value, as it writes it.
inline QString largestText(const QAbstractSpinBox *spin)
{
    const QVariant decimals = spin->property("decimals");
    const QVariant largest = spin->property("maximum");
    QLocale locale = spin->locale();
    if (spin->property("groupSeparatorShown").toBool())
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    else
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return decimals.isValid() ? locale.toString(largest.toDouble(), 'f', decimals.toInt())
                              : locale.toString(largest.toLongLong());
}

// A number field shows its largest value whole, and the value it holds.
inline QStringList cutSpinTexts(const QAbstractSpinBox *spin, const QStringList &texts)
{
    const QLineEdit *edit = spin->findChild<QLineEdit *>();
    if (!edit)
        return {};
    const QRect room = edit->contentsRect().marginsRemoved(edit->textMargins());
    QStringList cut;
    for (const QString &text : texts) {
        // The line edit keeps two pixels either side of its text.
        const QSize needed = edit->fontMetrics().size(0, text) + QSize(4, 0);
        if (needed.width() > room.width())
            cut << cutText(spin, text, needed, room.size());
    }
    return cut;
}

// Qt Charts shortens a label, a legend's name or a title that lacks room
// with "...": none is shortened, and none lies outside the view (a chart is
// a graphics view, whose texts are items of its scene).
inline QStringList cutChartTexts(const QGraphicsView *view)
{
    QStringList cut;
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    for (const QGraphicsItem *item : view->scene()->items()) {
        QString text;
        if (const auto *rich = dynamic_cast<const QGraphicsTextItem *>(item))
            text = rich->toPlainText();
        else if (const auto *simple = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            text = simple->text();
        if (text.isEmpty() || !item->isVisible())
            continue;
        if (text.endsWith(QStringLiteral("...")) || text.endsWith(QChar(0x2026)))
            cut << QStringLiteral("%1: \"%2\" is shortened").arg(view->objectName(), text);
        else if (!shown.adjusted(-1, -1, 1, 1).contains(item->sceneBoundingRect()))
            cut << QStringLiteral("%1: \"%2\" lies outside the chart").arg(view->objectName(), text);
    }
    return cut;
}

// A widget that draws its own text holds it whole at its least width, and,
// where its lines wrap, at the height that its width needs.
inline QString cutOwnDrawing(const QWidget *widget)
{
    QSize needed = widget->minimumSizeHint();
    if (widget->hasHeightForWidth())
        needed.setHeight(widget->heightForWidth(widget->width()));
    if (needed.width() <= widget->width() && needed.height() <= widget->height())
        return {};
    return QStringLiteral("%1 needs %2 in %3")
        .arg(widget->objectName(), sizeText(needed), sizeText(widget->size()));
}

// The captions of every control shown in window that do not fit.
inline QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QPushButton *>(control))
            cut << cutButton(button);
        else if (qobject_cast<QRadioButton *>(control) || qobject_cast<QCheckBox *>(control))
            cut << cutChoice(static_cast<QAbstractButton *>(control));
        else if (auto *label = qobject_cast<QLabel *>(control))
            cut << cutLabel(label);
        else if (auto *bar = qobject_cast<QMenuBar *>(control))
            cut << cutMenuTitles(bar);
        else if (auto *list = qobject_cast<QListWidget *>(control))
            cut << cutListLines(list);
        else if (auto *box = qobject_cast<QComboBox *>(control))
            cut << cutComboItems(box);
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
            cut << cutSpinTexts(spin, {spin->text(), largestText(spin)});
        else if (auto *chart = qobject_cast<QGraphicsView *>(control))
            cut << cutChartTexts(chart);
        else if (control->inherits("LabStrip"))
            cut << cutOwnDrawing(control);
    }
    cut.removeAll(QString());
    return cut;
}


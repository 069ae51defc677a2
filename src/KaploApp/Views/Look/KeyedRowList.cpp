/*
 * Shows keyed rows as widgets in a list and, when given a new set, rebuilds only those whose look
 * text has changed. The id is stored in each item and the look in m_looks, and the two must change
 * together. setRows first removes stale rows, then inserts the missing ones through insertRow, and
 * last renews the Tab order, since new widgets have joined it.
 */
#include "Views/Look/KeyedRowList.h"

#include "Views/Look/Theme.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QTextDocumentFragment>

namespace kaplo {

QString recordLook(const QJsonObject& record)
{
    // QJsonObject keeps its keys sorted, so equal records give equal text whatever order they were
    // filled in.
    return QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

namespace {

// What a screen reader says for a row: the texts its labels show, in layout order.
QString rowAccessibleText(const QWidget& row)
{
    QStringList texts;
    for (const QLabel* label : row.findChildren<QLabel*>()) {
        // Visibility is asked relative to the row, because the row itself has not been shown yet
        // when it is inserted and isVisible() would be false for its labels.
        if (!label->isVisibleTo(&row) || label->text().isEmpty())
            continue;
        const bool rich = label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        texts.append(rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
    }
    return texts.join(QStringLiteral(", "));
}

}  // namespace

KeyedRowList::KeyedRowList(QWidget* parent)
    : QListWidget(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAlternatingRowColors(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view may take one row's size for all, so the rows are expected to share one height.
    setUniformItemSizes(true);
}

void KeyedRowList::setRows(const QList<KeyedRow>& rows)
{
    // The pointers refer into the caller's list and are used only during this call. Ids are taken
    // to be unique.
    QHash<QString, const KeyedRow*> wanted;
    for (const KeyedRow& row : rows)
        wanted.insert(row.id, &row);

    // A row that is gone or changed goes; the rows kept must stand in the new order, else all go.
    QStringList kept;
    // Going from the end keeps the positions still to be visited valid when an item is taken out;
    // prepending puts the kept ids back in top-to-bottom order.
    for (int position = count() - 1; position >= 0; --position) {
        const QString id = item(position)->data(Qt::UserRole).toString();
        const KeyedRow* row = wanted.value(id);
        if (row && row->look == m_looks.value(id)) {
            kept.prepend(id);
            continue;
        }
        m_looks.remove(id);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete takeItem(position);
    }
    QStringList newOrder;
    for (const KeyedRow& row : rows)
        if (kept.contains(row.id))
            newOrder.append(row.id);
    // Rows are never moved. If A and B are kept and the new order is B, A, the list is emptied and
    // built afresh; for A, X, B both stay and only X is made.
    if (newOrder != kept) {
        clear();
        m_looks.clear();
    }

    for (int position = 0; position < rows.size(); ++position) {
        const KeyedRow& row = rows[position];
        QListWidgetItem* existing = item(position);
        // The kept rows are already in the right order, so a different id here means that this row
        // is missing. Inserting it pushes the later ones down to their places.
        if (!existing || existing->data(Qt::UserRole).toString() != row.id)
            insertRow(position, row);
    }
    chainTabOrder();
}

QStringList KeyedRowList::ids() const
{
    QStringList result;
    for (int position = 0; position < count(); ++position)
        result.append(item(position)->data(Qt::UserRole).toString());
    return result;
}

QWidget* KeyedRowList::rowWidget(const QString& id) const
{
    for (int position = 0; position < count(); ++position)
        if (item(position)->data(Qt::UserRole).toString() == id)
            return itemWidget(item(position));
    return nullptr;
}

void KeyedRowList::insertRow(int position, const KeyedRow& row)
{
    // The list takes over the new widget through setItemWidget, which needs the item to be in the
    // list already, hence insertItem before it.
    QWidget* widget = row.make();
    auto* entry = new QListWidgetItem;
    entry->setData(Qt::UserRole, row.id);
    entry->setData(Qt::AccessibleTextRole, rowAccessibleText(*widget));
    entry->setSizeHint(QSize(0, widget->sizeHint().height()));
    insertItem(position, entry);
    setItemWidget(entry, widget);
    m_looks.insert(row.id, row.look);
}

void KeyedRowList::chainTabOrder()
{
    // New row widgets join the window's Tab chain at its end; this puts every row's controls, in row
    // order, straight after the list.
    QWidget* previous = this;
    for (int position = 0; position < count(); ++position) {
        QWidget* widget = itemWidget(item(position));
        for (QWidget* control : widget->findChildren<QWidget*>()) {
            // Labels and plain containers take no Tab focus and are passed over, so the chain
            // links only real stops.
            if (!(control->focusPolicy() & Qt::TabFocus))
                continue;
            setTabOrder(previous, control);
            previous = control;
        }
    }
}

void KeyedRowList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // The ring stands in for a current row: with the focus but no current item nothing else would
    // show where the keyboard is.
    if (!hasFocus() || currentItem())
        return;
    QPainter painter(viewport());
    paintFocusRing(painter, viewport()->rect(), 4, Theme::accent());
}

void KeyedRowList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // The ring runs round the whole viewport, so all of it is repainted when the focus comes or
    // goes.
    viewport()->update();
}

void KeyedRowList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

}  // namespace kaplo

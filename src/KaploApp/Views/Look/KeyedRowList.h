#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

namespace kaplo {

// One row of a KeyedRowList: the identity of its item, everything its widget shows, and how to build
// that widget.
struct KeyedRow {
    QString id;
    // A row whose look is unchanged keeps its widget (and the keyboard focus in it).
    QStringList look;
    std::function<QWidget*()> make;
};

// A record's every field as one text, for a row's look: a row built from a record captures all of it.
[[nodiscard]] QString recordLook(const QJsonObject& record);

// The settings window's bordered list: one widget per row (a label with its buttons), without
// alternating backgrounds. Rows are kept by identity, so that a reload which adds one row builds one
// widget, however long the list. The arrow keys move through the rows; Tab goes from the list through
// every row's controls, row by row, and then on to what follows the list. Main thread only.
class KeyedRowList final : public QListWidget {
    Q_OBJECT
public:
    explicit KeyedRowList(QWidget* parent = nullptr);

    // Shows `rows` in their order, building only the widgets of new or changed rows.
    void setRows(const QList<KeyedRow>& rows);
    [[nodiscard]] QStringList ids() const;
    // The widget of the row with this identity; null when none is listed.
    [[nodiscard]] QWidget* rowWidget(const QString& id) const;

protected:
    // A list without a current row shows no focused row: a ring says that it has the keyboard.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void insertRow(int position, const KeyedRow& row);
    void chainTabOrder();

    // The look each listed row was built with.
    QHash<QString, QStringList> m_looks;
};

}  // namespace kaplo

#pragma once

#include <QString>
#include <QWidget>

namespace kaplo {

// Stands in the main window for a pane that is not built yet: its name, centred, and a place in the
// focus chain like the pane it stands for.
class PlaceholderPane final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPane(const QString& name, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

}  // namespace kaplo

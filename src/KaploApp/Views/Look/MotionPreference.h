#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace kaplo {

// Whether views should reduce motion: the desktop's "enable-animations" setting read through the
// desktop portal's Settings interface on the session bus, and followed while the program runs. Without
// a session bus or a portal, animations stay on. Main thread only.
class MotionPreference final : public QObject {
    Q_OBJECT

public:
    // The application's preference, reading the desktop portal.
    static MotionPreference& instance();

    // A preference that reads the Settings interface of the object at `service` and `path`.
    MotionPreference(const QString& service, const QString& path, QObject* parent = nullptr);

    [[nodiscard]] bool reduceMotion() const;
    // Tests fix the preference; none follows the desktop again.
    void overrideReduceMotion(std::optional<bool> reduceMotion);

signals:
    void reduceMotionChanged(bool reduceMotion);

private:
    void setDesktopValue(const QVariant& enableAnimations);
    void notifyIfChanged(bool before);

    bool m_desktopReducesMotion = false;
    std::optional<bool> m_override;
};

}  // namespace kaplo

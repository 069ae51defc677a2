#pragma once

#include "State/MailStore.h"
#include "Views/Look/BundleAssets.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace kaplo {

class KaploLottieBadge;
class LineLimitedLabel;

// The two floating cards the main window lays over its content. Both are passive: they show the
// values they are given and report their buttons; the main window places them, animates them and
// acts on the buttons. Each paints its own shadow, so that the window can fade it with an opacity
// effect (a widget holds one graphics effect).

// A cleared desk, a cleared Reception or a sent message: an animation by kind, a title that wraps,
// a one-line subtitle and a close button.
class CelebrationOverlayBanner final : public QWidget {
    Q_OBJECT
public:
    explicit CelebrationOverlayBanner(QWidget* parent = nullptr);

    // Replaces the content at once; a new kind restarts the animation.
    void setCelebration(const MailStore::CelebrationBanner& celebration);
    [[nodiscard]] static KaploLottieAsset animation(MailStore::CelebrationKind kind);
    [[nodiscard]] KaploLottieBadge* badge() const { return m_badge; }
    // The card without its shadow, in the banner's coordinates.
    [[nodiscard]] QRect cardRect() const;

Q_SIGNALS:
    void dismissRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KaploLottieBadge* m_badge = nullptr;
    QLabel* m_title;
    LineLimitedLabel* m_subtitle;
    QToolButton* m_close;
};

// The confirmation of an action or a status notice: a check mark, the text, "Undo" when this very
// action can be undone, and a close button.
class UndoToastBanner final : public QWidget {
    Q_OBJECT
public:
    explicit UndoToastBanner(QWidget* parent = nullptr);

    void setMessage(const QString& message);
    // Shows "Undo" only while the toast's action can be undone.
    void setOffersUndo(bool offersUndo);
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton& undoButton() const { return *m_undo; }
    [[nodiscard]] QRect cardRect() const;

Q_SIGNALS:
    void undoRequested();
    void dismissRequested();
    // The keyboard came to one of the toast's buttons (true) or left the toast (false).
    void keyboardHeld(bool held);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_undo;
    QToolButton* m_close;
};

}  // namespace kaplo

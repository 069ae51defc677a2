// Spelling in the composer with a small dictionary of the tests: misspelt words underlined in the
// subject and the body, a suggestion and "Add to Dictionary" taken from the context menu with the
// mouse, the user's words kept for the next composer, and no dictionary at all.

#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/ComposerSpelling.h"
#include "Views/Composer/RichComposeTextView.h"
#include "support/MailStoreHarness.h"
#include "support/TestPaths.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// The user's data and settings folders in a temporary home, and the dictionaries of the tests, set
// before anything reads them.
struct SpellingEnvironment {
    // The temporary folder is a member, so it already exists when this body runs and its paths can
    // be used. The variables belong to the whole process and stay set after this object is gone;
    // each fixture sets them again for its own test.
    explicit SpellingEnvironment(const QString& dictionaries)
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("FENNOWICK_DICTIONARY_DIR", dictionaries.toUtf8());
    }
    QTemporaryDir home;
};

class SpellingTest : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture without arguments, while a
    // derived fixture can name another dictionary folder.
    explicit SpellingTest(const QString& dictionaries = test::testDataPath(QStringLiteral("hunspell")))
        : environment(dictionaries)
    {
    }

    // Typed keys and focus need an exposed, active window, so both are waited for before the view
    // is handed out. The caller owns the view, which is built on the harness's store and so has to
    // go before the harness does.
    std::unique_ptr<ComposeView> open()
    {
        auto view = std::make_unique<ComposeView>(
            harness.store(), MailStore::ComposerContext::newMessage(std::nullopt));
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(test::activateWindow(*view));
        return view;
    }
    // Found by accessible name, since the composer has other line edits to tell apart; null when
    // none carries that name.
    static QLineEdit* subject(ComposeView& view)
    {
        for (QLineEdit* edit : view.findChildren<QLineEdit*>())
            if (edit->accessibleName() == QStringLiteral("Subject"))
                return edit;
        return nullptr;
    }
    // The body's words drawn with the red wave, as "start+length".
    static QStringList bodyUnderlines(ComposeView& view)
    {
        QStringList ranges;
        for (QTextBlock block = view.editor().document()->firstBlock(); block.isValid();
             block = block.next()) {
            // The wave is looked for in the layout's additional formats, which change how text is
            // drawn without touching the document's own character formats.
            for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
                // A range starts counting at its own block, so the block's position is added to
                // give a place in the whole document.
                if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                    ranges.append(
                        QStringLiteral("%1+%2").arg(block.position() + range.start).arg(range.length));
            }
        }
        return ranges;
    }
    // A line edit offers no text layout to inspect, so the subject's ranges are asked of the
    // spelling object, in the same "start+length" form as the body's.
    static QStringList subjectUnderlines(ComposeView& view)
    {
        QStringList ranges;
        for (const WordRange& word : view.spelling().subjectUnderlines())
            ranges.append(QStringLiteral("%1+%2").arg(word.start).arg(word.length));
        return ranges;
    }
    // A point on the last letter of the field's text, where its cursor stands after typing.
    static QPoint lastLetter(QLineEdit& field)
    {
        // The rectangle is in the field's own coordinates. Four pixels left of the cursor lands
        // inside the last letter instead of after it, which holds only while the cursor stands at
        // the end of the text.
        const QRect cursor = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return QPoint(cursor.left() - 4, cursor.center().y());
    }
    // Right-clicks at the point and, once the context menu shows, triggers its action with the text.
    static void chooseFromContextMenu(
        QWidget& widget, const QPoint& point, const QString& action, QStringList* seen)
    {
        // The timer is started before the request is sent because a menu that runs its own event
        // loop keeps sendEvent from returning until it closes. The choice therefore happens inside
        // that call, while the timer and the captured references are still alive.
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No menu yet: the timer keeps running and looks again after 50 ms.
            if (!menu)
                return;
            // Stopped first, so that a later tick cannot handle the same menu again if a step
            // below lets events run.
            poll.stop();
            // The first word of the action names the picture: "Add to Dictionary" ends in "-Add",
            // "jumped" in "-jumped".
            test::saveScreenshot(
                *menu, QStringLiteral("compose-spelling-menu-") + action.section(u' ', 0, 0));
            QAction* chosen = nullptr;
            for (QAction* item : menu->actions()) {
                // Each text is recorded, also after a match, so the caller can check the other
                // entries; of equal texts the first is chosen.
                seen->append(item->text());
                if (item->text() == action && !chosen)
                    chosen = item;
            }
            // Without the action the menu is closed, or its event loop would keep the test
            // waiting. The caller's own expectations then report the failure.
            if (!chosen) {
                menu->close();
                return;
            }
            // Return on the active item takes the menu's normal keyboard path, which both triggers
            // the action and closes the menu.
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start();
        // The right button's press, and the context menu event the window system makes of it.
        QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, point);
        QContextMenuEvent request(QContextMenuEvent::Mouse, point, widget.mapToGlobal(point));
        QApplication::sendEvent(&widget, &request);
        QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, point);
    }

    // Declared before the harness so that the variables are set when the harness is built.
    // Destruction runs the other way, so the temporary home is deleted only after the harness is
    // gone.
    SpellingEnvironment environment;
    test::MailStoreHarness harness;
};

TEST_F(SpellingTest, MisspeltWordsAreUnderlinedAndASuggestionReplacesOne)
{
    const auto view = open();
    EXPECT_TRUE(view->spelling().languagePicker().isVisible());
    EXPECT_EQ(view->spelling().languagePicker().currentText(), QStringLiteral("English (United Kingdom)"));
    QLineEdit* title = subject(*view);
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Meeting agnda"));
    test::saveScreenshot(
        title->grab().toImage().scaled(title->size() * 2), QStringLiteral("compose-spelling-subject"));
    view->editor().setFocus();
    QTest::keyClicks(&view->editor(), QStringLiteral("The quick brown fox jumpd over the lazy dog at noon"));
    // "Meeting " takes 8 characters, so the five letters of "agnda" give "8+5". In the body "The
    // quick brown fox " takes 20, hence "20+5" for "jumpd".
    EXPECT_EQ(subjectUnderlines(*view), QStringList { QStringLiteral("8+5") });
    EXPECT_EQ(bodyUnderlines(*view), QStringList { QStringLiteral("20+5") });
    test::saveScreenshot(*view, QStringLiteral("compose-spelling-underlined"));

    QTextCursor onWord(view->editor().document());
    // Position 22 is two letters into "jumpd", which covers 20 to 25. The cursor rectangle is in
    // viewport coordinates, so the click goes to the viewport and not to the editor.
    onWord.setPosition(22);
    QStringList seen;
    chooseFromContextMenu(*view->editor().viewport(), view->editor().cursorRect(onWord).center(),
        QStringLiteral("jumped"), &seen);
    EXPECT_TRUE(seen.contains(QStringLiteral("Add to Dictionary"))) << seen.join(u'|').toStdString();
    // Read from the model, which shows that the replacement reached the message and not just the
    // widget.
    EXPECT_EQ(
        view->model().bodyText(), QStringLiteral("The quick brown fox jumped over the lazy dog at noon"));
    EXPECT_TRUE(bodyUnderlines(*view).isEmpty());

    // The helper appends to the list, so the body menu's entries are cleared first.
    seen.clear();
    // The focus has moved to the body, but the subject's cursor still stands after "agnda", so the
    // point on its last letter hits the misspelt word.
    chooseFromContextMenu(*title, lastLetter(*title), QStringLiteral("agenda"), &seen);
    EXPECT_EQ(title->text(), QStringLiteral("Meeting agenda"));
    EXPECT_EQ(view->model().subject(), QStringLiteral("Meeting agenda"));
    EXPECT_TRUE(subjectUnderlines(*view).isEmpty());
    test::saveScreenshot(*view, QStringLiteral("compose-spelling-corrected"));
}

TEST_F(SpellingTest, AWordAddedToTheDictionaryStaysSpeltRightAfterARestart)
{
    {
        const auto view = open();
        QLineEdit* title = subject(*view);
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("Plan for Fennowick"));
        // An assertion, because the rest proves nothing unless the word starts out as misspelt.
        // "Plan for " takes 9 characters and the word has 9 letters.
        ASSERT_EQ(subjectUnderlines(*view), QStringList { QStringLiteral("9+9") });
        QStringList seen;
        chooseFromContextMenu(*title, lastLetter(*title), QStringLiteral("Add to Dictionary"), &seen);
        EXPECT_TRUE(subjectUnderlines(*view).isEmpty());
    }
    // The first composer was destroyed at the end of the block, before the restart. The temporary
    // home belongs to the fixture and stays, so words saved there can be read again.
    harness.restart();
    const auto view = open();
    view->editor().setFocus();
    // The word was added from the subject but is typed in both fields, so the body has to accept
    // it too.
    QTest::keyClicks(&view->editor(), QStringLiteral("Fennowick notes for Monday"));
    QTest::keyClicks(subject(*view), QStringLiteral("Fennowick"));
    EXPECT_TRUE(bodyUnderlines(*view).isEmpty());
    EXPECT_TRUE(subjectUnderlines(*view).isEmpty());
}

// Same fixture with a dictionary folder that does not exist; the temporary home and the harness
// are set up as usual.
class NoDictionaryTest : public SpellingTest {
protected:
    NoDictionaryTest()
        : SpellingTest(QStringLiteral("/nonexistent/fennowick-dictionaries"))
    {
    }
};

TEST_F(NoDictionaryTest, NothingIsUnderlinedAndThePickerIsHidden)
{
    const auto view = open();
    // The window itself is on screen after open(), so the picker is invisible because it is hidden
    // and not because its parent is.
    EXPECT_FALSE(view->spelling().languagePicker().isVisible());
    view->editor().setFocus();
    // Three of the four words are misspelt and would leave ranges if anything were checked.
    QTest::keyClicks(&view->editor(), QStringLiteral("Thiss is nott checkd"));
    EXPECT_TRUE(bodyUnderlines(*view).isEmpty());
}

}  // namespace
}  // namespace kaplo

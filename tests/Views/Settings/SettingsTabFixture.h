#pragma once

#include "State/MailStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Look/KeyedRowList.h"
#include "support/MailStoreHarness.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kaplo::test {

// A store loaded as start-up loads it, over the built-in desk and a second desk "Team Desk", each with
// its built-in trays and a custom tray "R&D <b>Lab</b>" (a name that must show as typed); the built-in
// desk is active.
class SettingsTabFixture : public ::testing::Test {
public:
    // The control of a row whose accessible name or text is `name`; null when the row has none.
    template <typename Control = QAbstractButton>
    static Control* rowControl(const KeyedRowList& list, const QString& id, const QString& name)
    {
        QWidget* row = list.rowWidget(id);
        if (!row)
            return nullptr;
        for (Control* control : row->findChildren<Control*>())
            if (control->accessibleName() == name || control->text() == name)
                return control;
        return nullptr;
    }

protected:
    static inline const QString otherDesk = QStringLiteral("desk_team");

    SettingsTabFixture()
    {
        MailDatabase& database = harness.database();
        database.saveDesk(Desk { otherDesk, "Team Desk", "person.2", "#10B981", true, 1 }, true);
        for (const QString& deskID : { QStringLiteral("default"), otherDesk })
            database.saveTray(DeskTray { deskID + "::tray_lab", deskID, "R&D <b>Lab</b>", "no.such.symbol",
                "#9333EA", TrayKind::custom, 5, false });
        store().setDesks(database.loadDesks());
        store().setWorkspaces(database.loadWorkspaces());
        store().setRoutingRules(database.loadRoutingRules());
        store().setActiveDeskID(QStringLiteral("default"));
        store().setTrays(database.loadTrays(store().activeDeskID()));
    }

    MailStore& store() { return harness.store(); }

    // Makes `deskID` active as the desk switcher does, and waits for its trays.
    void switchDesk(const QString& deskID)
    {
        store().switchDesk(deskID);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !store().trays().isEmpty() && store().trays().first().deskID == deskID; }));
    }

    static QStringList rowTexts(const KeyedRowList& list, const QString& id)
    {
        QStringList texts;
        if (QWidget* row = list.rowWidget(id))
            for (const QLabel* label : row->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts.append(label->text());
        return texts;
    }

    MailStoreHarness harness;
};

}  // namespace kaplo::test

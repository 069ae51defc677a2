#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace kaplo {

// The identifier of the built-in desk.
inline constexpr QLatin1StringView defaultDeskID { "default" };

// A working area holding trays, accounts and members.
struct Desk {
    QString id {};
    QString name {};
    QString iconName {};
    QString colorHex {};
    bool isShared = false;
    qint64 sortOrder = 0;

    // The built-in desk "default", "Main Desk".
    [[nodiscard]] static const Desk& defaultDesk();

    bool operator==(const Desk&) const = default;
};

struct DeskMember {
    QString id {};
    QString deskID {};
    QString name {};
    QString email {};
    bool isCurrentUser = false;

    bool operator==(const DeskMember&) const = default;
};

// What a tray collects.
enum class TrayKind {
    general,
    invoice,
    ticket,
    holiday,
    order,
    custom,
};

[[nodiscard]] QString toString(TrayKind kind);
template <> QList<TrayKind> allCases<TrayKind>();

struct DeskTray {
    QString id {};
    QString deskID {};
    QString name {};
    QString iconName {};
    QString colorHex {};
    TrayKind kind = TrayKind::custom;
    qint64 sortOrder = 0;
    bool isSystem = false;

    // The five built-in trays of a desk: In Tray, Invoice, Ticket, Holiday and Order Tray.
    [[nodiscard]] static QList<DeskTray> defaultTrays(const QString& deskID);
    // The built-in trays of the desk "default".
    [[nodiscard]] static const QList<DeskTray>& defaults();

    bool operator==(const DeskTray&) const = default;
};

// Groups correspondence across trays and desks. Colour comes before icon here.
struct BusinessWorkspace {
    QString id {};
    QString name {};
    QString colorHex {};
    QString iconName {};
    qint64 sortOrder = 0;

    // "personal" and "work".
    [[nodiscard]] static const QList<BusinessWorkspace>& defaults();

    bool operator==(const BusinessWorkspace&) const = default;
};

// One tray's counts on the desk overview.
struct TraySummaryMetrics {
    DeskTray tray {};
    qint64 totalCount = 0;
    qint64 actionRequiredCount = 0;
    qint64 waitingOnCount = 0;
    qint64 deferredCount = 0;

    [[nodiscard]] const QString& id() const { return tray.id; }
    // Nothing in the tray needs action; waiting and deferred items do not count.
    [[nodiscard]] bool isUpToDate() const { return actionRequiredCount == 0; }

    bool operator==(const TraySummaryMetrics&) const = default;
};

// The desk overview's counts.
struct DeskDashboardSnapshot {
    qint64 receptionCount = 0;
    qint64 cabinetCount = 0;
    qint64 totalNeedsAction = 0;
    qint64 totalWaitingOn = 0;
    qint64 totalDeferred = 0;
    QList<TraySummaryMetrics> trayMetrics {};

    // Every count 0, no tray metrics.
    [[nodiscard]] static const DeskDashboardSnapshot& empty();
    // No desk item needs action; Reception, waiting and deferred items do not count.
    [[nodiscard]] bool isDeskClear() const { return totalNeedsAction == 0; }
};

// --- Identifiers -----------------------------------------------------------------------------------------

// The slugs of the built-in trays.
inline constexpr QLatin1StringView inTraySlug { "in_tray" };
inline constexpr QLatin1StringView invoiceTraySlug { "invoice" };
inline constexpr QLatin1StringView ticketTraySlug { "ticket" };
inline constexpr QLatin1StringView holidayTraySlug { "holiday" };
inline constexpr QLatin1StringView orderTraySlug { "order" };

// The identifier of a desk's built-in tray: the slug alone on the desk "default", otherwise the desk
// identifier, "::" and the slug.
[[nodiscard]] QString builtInTrayID(const QString& deskID, const QString& slug);
// The tray of a desk that holds workflow rows without a tray.
[[nodiscard]] QString inTrayID(const QString& deskID);

// A prefix followed by the first 8 characters of a fresh UUID in lower case, as "desk_1a2b3c4d".
[[nodiscard]] QString makePrefixedID(QStringView prefix);
[[nodiscard]] QString makeDeskID();  // "desk_…"
[[nodiscard]] QString makeWorkspaceID();  // "ws_…"
[[nodiscard]] QString makeRoutingRuleID();  // "rule_…"
[[nodiscard]] QString makeSignatureID();  // "sig_…"
[[nodiscard]] QString makeOutboxItemID();  // "out_…"
// The desk identifier, "::tray_" and 8 lower-case UUID characters.
[[nodiscard]] QString makeCustomTrayID(const QString& deskID);

size_t qHash(const Desk& desk, size_t seed = 0);
size_t qHash(const DeskMember& member, size_t seed = 0);
size_t qHash(const DeskTray& tray, size_t seed = 0);
size_t qHash(const BusinessWorkspace& workspace, size_t seed = 0);
size_t qHash(const TraySummaryMetrics& metrics, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const Desk& desk);
[[nodiscard]] QJsonObject toJson(const DeskMember& member);
[[nodiscard]] QJsonObject toJson(const DeskTray& tray);
[[nodiscard]] QJsonObject toJson(const BusinessWorkspace& workspace);
template <> Desk fromJson<Desk>(const QJsonValue& value);
template <> DeskMember fromJson<DeskMember>(const QJsonValue& value);
template <> DeskTray fromJson<DeskTray>(const QJsonValue& value);
template <> BusinessWorkspace fromJson<BusinessWorkspace>(const QJsonValue& value);

}  // namespace kaplo

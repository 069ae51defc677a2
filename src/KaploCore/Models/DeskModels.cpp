/*
 * Builds the built-in desk, trays and workspaces, makes identifiers, and gives the desk value
 * types their hashing and JSON conversion. Tray identifiers all start from the desk identifier:
 * defaultTrays turns a table of slugs into trays through builtInTrayID, which inTrayID also uses,
 * so both give the same identifier for the same desk. The shared defaults are function-local
 * constants, built on first use and handed out by reference. Hashing follows the fields that
 * equality compares, and each toJson uses the same keys as its fromJson, so a new field has to be
 * added to both sides.
 */
#include "Models/DeskModels.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace kaplo {

const Desk& Desk::defaultDesk()
{
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
    // callers may hold the reference.
    static const Desk desk {
        .id = defaultDeskID,
        .name = u"Main Desk"_s,
        .iconName = u"desktopcomputer"_s,
        .colorHex = u"#2563EB"_s,
        .isShared = false,
        .sortOrder = 0,
    };
    return desk;
}

QString toString(TrayKind kind)
{
    // There is no default case, so compilers that check enum switches can warn when a new kind
    // lacks a name.
    switch (kind) {
    case TrayKind::general:
        return u"general"_s;
    case TrayKind::invoice:
        return u"invoice"_s;
    case TrayKind::ticket:
        return u"ticket"_s;
    case TrayKind::holiday:
        return u"holiday"_s;
    case TrayKind::order:
        return u"order"_s;
    case TrayKind::custom:
        return u"custom"_s;
    }
    // Reaching this point is undefined behaviour, so an integer cast to TrayKind must be one of
    // the enumerators before it gets here.
    Q_UNREACHABLE();
}

template <> QList<TrayKind> allCases<TrayKind>()
{
    // Kept by hand in the order of the enum. The compiler does not notice a kind missing from this
    // list.
    return { TrayKind::general, TrayKind::invoice, TrayKind::ticket, TrayKind::holiday, TrayKind::order,
        TrayKind::custom };
}

QList<DeskTray> DeskTray::defaultTrays(const QString& deskID)
{
    // Holds only views and literal pointers so that the table can be constexpr; the QStrings are
    // made in the loop below.
    struct BuiltIn {
        QLatin1StringView slug;
        const char* name;
        const char* iconName;
        const char* colorHex;
        TrayKind kind;
    };
    static constexpr BuiltIn builtIns[] = {
        { inTraySlug, "In Tray", "tray.full", "#2563EB", TrayKind::general },
        { invoiceTraySlug, "Invoice Tray", "doc.text.fill", "#D97706", TrayKind::invoice },
        { ticketTraySlug, "Ticket Tray", "ticket.fill", "#7C3AED", TrayKind::ticket },
        { holidayTraySlug, "Holiday Tray", "airplane", "#0891B2", TrayKind::holiday },
        { orderTraySlug, "Order Tray", "shippingbox.fill", "#059669", TrayKind::order },
    };
    QList<DeskTray> trays;
    qint64 sortOrder = 0;
    // The row order decides sortOrder: In Tray gets 0 and Order Tray gets 4. Inserting a row
    // shifts the numbers of those after it. Names pass through fromLatin1, so text outside Latin-1
    // would come out garbled.
    for (const BuiltIn& builtIn : builtIns) {
        trays.append(DeskTray {
            .id = builtInTrayID(deskID, builtIn.slug),
            .deskID = deskID,
            .name = QString::fromLatin1(builtIn.name),
            .iconName = QString::fromLatin1(builtIn.iconName),
            .colorHex = QString::fromLatin1(builtIn.colorHex),
            .kind = builtIn.kind,
            .sortOrder = sortOrder++,
            .isSystem = true,
        });
    }
    return trays;
}

const QList<DeskTray>& DeskTray::defaults()
{
    // On this desk the identifiers are the bare slugs, such as "in_tray" and "invoice".
    static const QList<DeskTray> trays = defaultTrays(defaultDeskID);
    return trays;
}

const QList<BusinessWorkspace>& BusinessWorkspace::defaults()
{
    static const QList<BusinessWorkspace> workspaces {
        { .id = u"personal"_s,
            .name = u"Personal"_s,
            .colorHex = u"#0D9488"_s,
            .iconName = u"person"_s,
            .sortOrder = 0 },
        { .id = u"work"_s,
            .name = u"Work"_s,
            .colorHex = u"#2563EB"_s,
            .iconName = u"briefcase"_s,
            .sortOrder = 1 },
    };
    return workspaces;
}

const DeskDashboardSnapshot& DeskDashboardSnapshot::empty()
{
    // A const object without an initialiser compiles here because each member of the struct has a
    // default one.
    static const DeskDashboardSnapshot snapshot;
    return snapshot;
}

QString builtInTrayID(const QString& deskID, const QString& slug)
{
    // With the slug "invoice", the desk "default" gives "invoice", while "desk_1a2b3c4d" gives
    // "desk_1a2b3c4d::invoice". Changing either form would stop new identifiers from matching ones
    // already stored.
    if (deskID == defaultDeskID)
        return slug;
    return deskID + QStringLiteral("::") + slug;
}

QString inTrayID(const QString& deskID)
{
    return builtInTrayID(deskID, inTraySlug);
}

QString makePrefixedID(QStringView prefix)
{
    // Without braces, the first 8 characters are the hex digits before the UUID's first hyphen;
    // with braces, one would be "{". That leaves 32 random bits, and uniqueness rests on them
    // alone, since nothing is looked up here.
    return prefix.toString() + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

QString makeDeskID()
{
    return makePrefixedID(u"desk_");
}

QString makeWorkspaceID()
{
    return makePrefixedID(u"ws_");
}

QString makeRoutingRuleID()
{
    return makePrefixedID(u"rule_");
}

QString makeSignatureID()
{
    return makePrefixedID(u"sig_");
}

QString makeOutboxItemID()
{
    return makePrefixedID(u"out_");
}

QString makeCustomTrayID(const QString& deskID)
{
    // Unlike built-in trays, custom ones carry the desk identifier even on the desk "default", as
    // in "default::tray_1a2b3c4d". The "tray_" part keeps them apart from the built-in slugs.
    return deskID + makePrefixedID(u"::tray_");
}

size_t qHash(const Desk& d, size_t seed)
{
    // Equal values must hash alike, so only fields that operator== compares may go in here.
    return hashing::hashFields(seed, d.id, d.name, d.iconName, d.colorHex, d.isShared, d.sortOrder);
}

size_t qHash(const DeskMember& m, size_t seed)
{
    return hashing::hashFields(seed, m.id, m.deskID, m.name, m.email, m.isCurrentUser);
}

size_t qHash(const DeskTray& t, size_t seed)
{
    return hashing::hashFields(
        seed, t.id, t.deskID, t.name, t.iconName, t.colorHex, t.kind, t.sortOrder, t.isSystem);
}

size_t qHash(const BusinessWorkspace& w, size_t seed)
{
    return hashing::hashFields(seed, w.id, w.name, w.colorHex, w.iconName, w.sortOrder);
}

size_t qHash(const TraySummaryMetrics& m, size_t seed)
{
    // The whole tray goes in, not just its identifier, because equality compares the whole tray
    // too. Renaming a tray therefore makes its metrics a different key.
    return hashing::hashFields(
        seed, m.tray, m.totalCount, m.actionRequiredCount, m.waitingOnCount, m.deferredCount);
}

QJsonObject toJson(const Desk& d)
{
    return json::ObjectWriter()
        .set("id", d.id)
        .set("name", d.name)
        .set("iconName", d.iconName)
        .set("colorHex", d.colorHex)
        .set("isShared", d.isShared)
        .set("sortOrder", d.sortOrder)
        .object();
}

QJsonObject toJson(const DeskMember& m)
{
    return json::ObjectWriter()
        .set("id", m.id)
        .set("deskID", m.deskID)
        .set("name", m.name)
        .set("email", m.email)
        .set("isCurrentUser", m.isCurrentUser)
        .object();
}

QJsonObject toJson(const DeskTray& t)
{
    return json::ObjectWriter()
        .set("id", t.id)
        .set("deskID", t.deskID)
        .set("name", t.name)
        .set("iconName", t.iconName)
        .set("colorHex", t.colorHex)
        .set("kind", t.kind)
        .set("sortOrder", t.sortOrder)
        .set("isSystem", t.isSystem)
        .object();
}

QJsonObject toJson(const BusinessWorkspace& w)
{
    return json::ObjectWriter()
        .set("id", w.id)
        .set("name", w.name)
        .set("colorHex", w.colorHex)
        .set("iconName", w.iconName)
        .set("sortOrder", w.sortOrder)
        .object();
}

template <> Desk fromJson<Desk>(const QJsonValue& value)
{
    // Each field is read with required, under the key toJson writes, so renaming a key means
    // changing both functions.
    const json::ObjectReader in(value);
    return Desk {
        .id = in.required<QString>("id"),
        .name = in.required<QString>("name"),
        .iconName = in.required<QString>("iconName"),
        .colorHex = in.required<QString>("colorHex"),
        .isShared = in.required<bool>("isShared"),
        .sortOrder = in.required<qint64>("sortOrder"),
    };
}

template <> DeskMember fromJson<DeskMember>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return DeskMember {
        .id = in.required<QString>("id"),
        .deskID = in.required<QString>("deskID"),
        .name = in.required<QString>("name"),
        .email = in.required<QString>("email"),
        .isCurrentUser = in.required<bool>("isCurrentUser"),
    };
}

template <> DeskTray fromJson<DeskTray>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return DeskTray {
        .id = in.required<QString>("id"),
        .deskID = in.required<QString>("deskID"),
        .name = in.required<QString>("name"),
        .iconName = in.required<QString>("iconName"),
        .colorHex = in.required<QString>("colorHex"),
        .kind = in.required<TrayKind>("kind"),
        .sortOrder = in.required<qint64>("sortOrder"),
        .isSystem = in.required<bool>("isSystem"),
    };
}

template <> BusinessWorkspace fromJson<BusinessWorkspace>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return BusinessWorkspace {
        .id = in.required<QString>("id"),
        .name = in.required<QString>("name"),
        .colorHex = in.required<QString>("colorHex"),
        .iconName = in.required<QString>("iconName"),
        .sortOrder = in.required<qint64>("sortOrder"),
    };
}

}  // namespace kaplo

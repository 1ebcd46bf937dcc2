/*
 * Turns D-Bus announcements into one lockRequested signal: either constructor runs watch once,
 * which ties each screen saver path to onScreenSaverActive and logind's PrepareForSleep to
 * onPrepareForSleep, counting each connect that succeeds.
 */
#include "platform/SessionWatch.h"

#include <QString>

namespace {

// One place a screen saver may emit ActiveChanged: the object path and the interface the signal
// comes under.
struct Announcement
{
    const char* path;
    const char* interface;
};

// Where screen savers announce that they started; KDE uses the short path
// as well.
constexpr Announcement ScreenSavers[] = {
    {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

} // namespace

SessionWatch::SessionWatch(QObject* parent)
    : QObject(parent)
{
    watch(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
}

SessionWatch::SessionWatch(const QDBusConnection& session, const QDBusConnection& system, QObject* parent)
    : QObject(parent)
{
    watch(session, system);
}

void SessionWatch::watch(QDBusConnection session, QDBusConnection system)
{
    // Any sender: the signal is only ever a reason to lock, which is safe
    // whoever sends it.
    if (session.isConnected()) {
        for (const Announcement& a : ScreenSavers) {
            // Only a successful connect raises the count, so three screen saver entries and one
            // logind match give at most 4.
            if (session.connect(QString(), QString::fromLatin1(a.path), QString::fromLatin1(a.interface),
                                QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActive(bool))))
                ++m_subscriptions;
        }
    }
    if (system.isConnected()) {
        if (system.connect(QString(), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                           SLOT(onPrepareForSleep(bool))))
            ++m_subscriptions;
    }
}

// Only the start of the screen saver or of sleep asks for a lock; the false that follows (screen
// back, machine resumed) is ignored.
void SessionWatch::onScreenSaverActive(bool active)
{
    if (active)
        Q_EMIT lockRequested();
}

void SessionWatch::onPrepareForSleep(bool sleeping)
{
    if (sleeping)
        Q_EMIT lockRequested();
}

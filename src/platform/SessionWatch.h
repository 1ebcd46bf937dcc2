#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the desktop locks its screen or the machine is about to sleep,
// as the desktop announces it on D-Bus: the screen savers' ActiveChanged
// (freedesktop and GNOME) on the session bus and logind's PrepareForSleep on
// the system bus. Without a bus, or without those services, it never speaks.
class SessionWatch : public QObject
{
    Q_OBJECT
public:
    // Watches the user's session bus and the system bus.
    explicit SessionWatch(QObject* parent = nullptr);
    // Watches the given connections (a test's private bus).
    SessionWatch(const QDBusConnection& session, const QDBusConnection& system, QObject* parent = nullptr);

    // How many of the announcements could be subscribed to.
    int subscriptions() const { return m_subscriptions; }

Q_SIGNALS:
    // The screen locked or the machine is going to sleep: lock now.
    void lockRequested();

private Q_SLOTS:
    void onScreenSaverActive(bool active);
    void onPrepareForSleep(bool sleeping);

private:
    void watch(QDBusConnection session, QDBusConnection system);

    int m_subscriptions = 0;
};

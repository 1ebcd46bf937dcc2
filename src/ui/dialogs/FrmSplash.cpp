/*
 * Shows a frameless, always-on-top picture sized to its pixmap, with the version in its
 * bottom-right corner, and counts TMR_MAIN ticks until it asks for the main window. start picks
 * the timer pace and counter; tick raises the counter and, on a tick that finds it at 3, stops the
 * timer and emits loadMain.
 */
#include "ui/dialogs/FrmSplash.h"

#include "ui/widgets/DrawnIcons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

QString FrmSplash::versionText()
{
    return QStringLiteral("Version %1.%2").arg(TESSARIN_VERSION_MAJOR).arg(TESSARIN_VERSION_MINOR);
}

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FRM_SPLASH"));
    setWindowTitle(QStringLiteral("Tessarin"));
    // Closing only hides the splash; its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::WaitCursor);

    const QPixmap picture = DrawnIcons::splashPicture();
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_SPLASH"));
    pic->setPixmap(picture);
    pic->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());

    m_version = new QLabel(versionText(), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setStyleSheet(QStringLiteral("color: rgb(210, 225, 255);"));
    m_version->adjustSize();
    // The version sits 14 pixels from the right edge and 10 from the bottom.
    m_version->move(width() - m_version->width() - 14, height() - m_version->height() - 10);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // Centred across, a fifth of the way down: free area 1920×1040 and picture 480×320 give x
        // = 720, y = 144.
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 5);
    }

    m_timer.setObjectName(QStringLiteral("TMR_MAIN"));
    connect(&m_timer, &QTimer::timeout, this, &FrmSplash::tick);
}

void FrmSplash::start(bool show)
{
    if (show) {
        m_timer.setInterval(1000);
        QWidget::show();
        raise();
        activateWindow();
    } else {
        // Hidden: the counter starts at 3, so the first tick, 1 ms later, emits loadMain.
        m_counter = 3;
        m_timer.setInterval(1);
    }
    m_timer.start();
}

void FrmSplash::tick()
{
    // Shown at one tick a second, the counter goes 0→1→2→3 on the first three ticks and the fourth
    // emits, about four seconds after start; the counter is left at 4.
    if (m_counter == 3) {
        m_timer.stop();
        ++m_counter;
        Q_EMIT loadMain();
        return;
    }
    ++m_counter;
}

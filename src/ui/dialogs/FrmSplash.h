#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The splash window: the program's picture with its version, on top of
// everything, without a frame or a task-bar button. Its timer TMR_MAIN
// counts ticks; on the fourth (the first when the splash stays hidden) it
// asks for the main window.
class FrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);

    // Starts TMR_MAIN: shown, one tick a second; hidden, counter 3 and 1 ms.
    void start(bool show);

    int counter() const { return m_counter; }
    QTimer* timer() { return &m_timer; }

    static QString versionText();

Q_SIGNALS:
    void loadMain();

private:
    void tick();

    QTimer m_timer;
    int m_counter = 0;
    QLabel* m_version = nullptr;
};

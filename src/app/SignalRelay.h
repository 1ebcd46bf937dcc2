#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

// Turns the termination signals into a Qt signal on the event loop, so the
// program ends through its one shutdown path. The handler only writes the
// signal number into a pipe; everything else happens on the main thread.
class SignalRelay : public QObject
{
    Q_OBJECT
public:
    explicit SignalRelay(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~SignalRelay() override;

Q_SIGNALS:
    void caught(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};

#pragma once

#include <QDateTime>

// The program's idea of "now". Tests replace it with a fixed clock so dates,
// days to expiry and header dates are predictable.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime& at) : m_now(at) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& at) { m_now = at; }

private:
    QDateTime m_now;
};

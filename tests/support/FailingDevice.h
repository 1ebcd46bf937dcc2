#pragma once

#include <QBuffer>

// A buffer that fails once a given number of bytes has been read or written,
// to walk the error paths of readers and writers without a real disk.
class FailingDevice : public QBuffer
{
public:
    explicit FailingDevice(qint64 failAfter) : m_left(failAfter) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_left <= 0)
            return fail();
        const qint64 n = QBuffer::readData(data, qMin(maxSize, m_left));
        m_left -= qMax<qint64>(n, 0);
        return n;
    }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (m_left <= 0)
            return fail();
        const qint64 n = QBuffer::writeData(data, qMin(len, m_left));
        m_left -= qMax<qint64>(n, 0);
        return n;
    }

private:
    qint64 fail()
    {
        setErrorString(QStringLiteral("simulated device failure"));
        return -1;
    }
    qint64 m_left;
};

#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Stands in for the desktop's opener: a script named xdg-open, first on the
// PATH while the object lives, that writes the arguments it is given (one a
// line) into a file instead of opening anything, and exits with the code it
// was given.
class RecordingOpener
{
public:
    // `exitCode` is what the opener answers: 0 as when a browser showed the
    // page, 3 or 4 as xdg-open does when none could.
    explicit RecordingOpener(int exitCode = 0)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\nexit "
                    + QByteArray::number(exitCode) + "\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~RecordingOpener() { qputenv("PATH", m_oldPath); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The arguments of the last start, waiting up to `ms` for the detached
    // opener to run; empty when it was not started.
    QStringList arguments(int ms = 5000) const
    {
        const QString path = m_dir.filePath(QStringLiteral("xdg-open.args"));
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(path) && clock.elapsed() < ms)
            QThread::msleep(10);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Forgets the last start, so the next one can be told apart.
    void clear() { QFile::remove(m_dir.filePath(QStringLiteral("xdg-open.args"))); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A desktop made of scripts: `xdg-open` and `xdg-mime` first on PATH.
// xdg-open writes one line per call, "[argument]..." into opened.txt;
// xdg-mime answers that every type has an application unless noHandler()
// was called. Programs made by program() write their arguments the same way
// into ran.txt. Launches do not wait, so the readers wait for the lines.
class StubDesktop
{
public:
    StubDesktop()
        : m_oldPath(qgetenv("PATH"))
    {
        script(QStringLiteral("xdg-open"),
               "#!/bin/sh\nline=\nfor a in \"$@\"; do line=\"$line[$a]\"; done\n"
               "printf '%s\\n' \"$line\" >> \"$TS_STUB_DIR/opened.txt\"\n");
        script(QStringLiteral("xdg-mime"),
               "#!/bin/sh\n[ -e \"$TS_STUB_DIR/no-handler\" ] || echo stub.desktop\n");
        qputenv("TS_STUB_DIR", QFile::encodeName(m_dir.path()));
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~StubDesktop() { qputenv("PATH", m_oldPath); }
    StubDesktop(const StubDesktop&) = delete;
    StubDesktop& operator=(const StubDesktop&) = delete;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // From now on the desktop has no application for anything.
    void noHandler() { writeAll(path(QStringLiteral("no-handler")), QByteArray()); }

    // An executable script that records its arguments.
    QString program(const QString& name)
    {
        return script(name, "#!/bin/sh\nline=\nfor a in \"$@\"; do line=\"$line[$a]\"; done\n"
                            "printf '%s' \"$line\" > \"$TS_STUB_DIR/ran.tmp\" && mv \"$TS_STUB_DIR/ran.tmp\" \"$TS_STUB_DIR/ran.txt\"\n");
    }
    QString script(const QString& name, const QByteArray& text)
    {
        const QString p = path(name);
        writeAll(p, text);
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return p;
    }

    // The lines xdg-open wrote, once `count` are there (or after two seconds).
    QStringList opened(int count = 1) const { return lines(QStringLiteral("opened.txt"), count); }
    // The arguments of the last program run, "" when none ran in time.
    QString ran() const { return lines(QStringLiteral("ran.txt"), 1).value(0); }

    // Nothing was opened or run: waits a little for a launch that should
    // not come.
    bool nothingLaunched() const
    {
        QTest::qWait(150);
        return !QFile::exists(path(QStringLiteral("opened.txt"))) && !QFile::exists(path(QStringLiteral("ran.txt")));
    }

private:
    QStringList lines(const QString& file, int count) const
    {
        const QString p = path(file);
        QStringList found;
        (void)QTest::qWaitFor([&] {
            found.clear();
            if (!QFile::exists(p))
                return false;
            const QByteArray text = readAll(p);
            if (file == QLatin1String("ran.txt")) {
                found << QString::fromUtf8(text);
                return true;
            }
            for (const QByteArray& l : text.split('\n'))
                if (!l.isEmpty())
                    found << QString::fromUtf8(l);
            return found.size() >= count;
        }, 3000);
        return found;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

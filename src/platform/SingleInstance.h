#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running copy of the program per program directory. The first start
// takes the directory's lock and listens for later starts; a later start
// finds the lock taken, asks the running copy to come to the front and
// ends. A lock left by a copy that died is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,    // this copy runs: it holds the lock and listens
        Handed,   // another copy runs and was asked to come forward
        Unknown,  // the lock is held but the running copy cannot be reached
    };

    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim();
    // The lock file and the name the running copy listens under.
    QString lockPath() const;
    QString serverName() const;

Q_SIGNALS:
    // A later start asked this copy to come to the front.
    void activationRequested();

private:
    bool listen();
    bool handOver();

    QString m_programDir;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
};

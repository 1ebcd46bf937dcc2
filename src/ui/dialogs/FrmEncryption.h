#pragma once

#include <QDialog>

class ActivityLog;
struct CONFIG_RECORD;

// "Encryption": what protects the files, with the credits of the
// components. Loading and unloading it are logged.
class FrmEncryption : public QDialog
{
    Q_OBJECT
public:
    FrmEncryption(const CONFIG_RECORD& config, const ActivityLog* log, QWidget* parent = nullptr);
    ~FrmEncryption() override;

private:
    const ActivityLog* m_log;
};

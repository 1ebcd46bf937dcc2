#pragma once

#include <QDialog>

struct CONFIG_RECORD;

// The first-run window. Its only button, "Next >", answers Enter and Esc;
// the caller goes on to the new-file window once it closes.
class FrmWelcome : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWelcome(const CONFIG_RECORD& config, QWidget* parent = nullptr);

protected:
    void reject() override { accept(); }
};

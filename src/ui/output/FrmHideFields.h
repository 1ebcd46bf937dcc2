#pragma once

#include "output/Reports.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class Prompter;

// "Hide Entry Fields": which fields of an entry report print as the
// placeholder. It closes only by OK, and OK refuses to hide every field.
class FrmHideFields : public QDialog
{
    Q_OBJECT
public:
    FrmHideFields(const Reports::HiddenFields& start, Prompter& prompter, bool toolTips, QWidget* parent = nullptr);

    Reports::HiddenFields selection() const;

    void onOk();
    void reject() override; // Esc does not close the window

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Prompter& m_prompter;
    QCheckBox* m_fields[Reports::Field::Count] = {}; // CHK_FIELDS(0..11)
    QPushButton* m_ok = nullptr;                     // CMD_OK
    bool m_done = false;
};

#pragma once

#include <QDialog>

class QPushButton;
struct CommandContext;

// FRM_ABOUT, "About Tessarin...": the version, when the program file was
// last changed, the author, and two links: the home page (the manual's front
// page) and a new message to the makers. Shown modally; its load is logged.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAbout(CommandContext& c, QWidget* parent = nullptr);

    // "0.1  168Bit": the major and minor version and the key size.
    static QString versionText();
    // The date and time the program file was last changed.
    static QString updatedText();

private:
    CommandContext& m_c;
};

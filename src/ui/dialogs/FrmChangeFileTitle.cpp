/*
 * Runs the Change File Title window. It has one title box, held to 64 characters and to what
 * restrictToCp1252 lets through, and a Change button that is enabled only while the box holds
 * text. Change hands the text to changeFileTitle and either closes the window or returns focus to
 * the box, depending on the result.
 */
#include "ui/dialogs/FrmChangeFileTitle.h"

#include "commands/FileAdminCommands.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/WindowSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmChangeFileTitle::FrmChangeFileTitle(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_CHANGE_FILE_TITLE"));
    setWindowTitle(QStringLiteral("Change File Title"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter a new title for this file below..."), this));
    auto* caption = new QLabel(QStringLiteral("&New File Title"), this);
    WindowSupport::makeHeading(caption, 0);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("TXT_TITLE"));
    m_title->setMaxLength(64);
    restrictToCp1252(m_title);
    // Focusing the box selects its text, so typing replaces the whole title.
    selectAllOnFocus(m_title);
    caption->setBuddy(m_title);
    layout->addWidget(caption);
    layout->addWidget(m_title);

    m_change = new QPushButton(QStringLiteral("&Change"), this);
    m_change->setObjectName(QStringLiteral("CMD_CHANGE"));
    m_change->setDefault(true);
    // Change starts off because the box starts empty.
    m_change->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("C&ancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_change, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // One character enables Change, and deleting the last one disables it, so changeFileTitle is
    // never given an empty title from here.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString& t) { m_change->setEnabled(!t.isEmpty()); });
    connect(m_change, &QPushButton::clicked, this, &FrmChangeFileTitle::onChange);
    connect(cancel, &QPushButton::clicked, this, &FrmChangeFileTitle::reject);

    setMinimumWidth(360);
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    move(c.host.mainGeometry().topLeft());
    m_title->setFocus();
}

void FrmChangeFileTitle::onChange()
{
    // Only FocusTitle keeps the window open. Changed and Failed both close it through accept, so
    // exec() returns Accepted in either case.
    switch (changeFileTitle(m_c, m_title->text())) {
    case ChangeTitleResult::FocusTitle:
        m_title->setFocus();
        return;
    case ChangeTitleResult::Changed:
    case ChangeTitleResult::Failed:
        QDialog::accept();
        return;
    }
}

/*
 * Builds the Hide Entry Fields dialog: one check box per report field, set from the starting
 * HiddenFields, a note about the placeholder and an OK button. selection reads the boxes back in
 * field order. onOk refuses a selection that hides every field; otherwise it marks the dialog done
 * and accepts it. reject is emptied so Escape does nothing. closeEvent uses m_done, and whether
 * the close came from the window system, to decide between closing, refusing and rejecting.
 */
#include "ui/output/FrmHideFields.h"

#include "platform/Prompter.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/WindowSupport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmHideFields::FrmHideFields(const Reports::HiddenFields& start, Prompter& prompter, bool toolTips, QWidget* parent)
    // A title bar without any window buttons: the choice is made with OK.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("FRM_HIDE_FIELDS"));
    setWindowTitle(QStringLiteral("Hide Entry Fields"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        QStringLiteral("Select the entry fields (if any) that you want to hide on the printed page..."), this);
    heading->setObjectName(QStringLiteral("LBL_HEADING"));
    heading->setWordWrap(true);
    WindowSupport::makeHeading(heading, 0);
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    for (int i = 0; i < Reports::Field::Count; ++i) {
        auto* box = new QCheckBox(Reports::fieldCaption(Reports::Field::Id(i)), this);
        box->setObjectName(QStringLiteral("CHK_FIELDS_%1").arg(i));
        box->setChecked(start.hidden[std::size_t(i)]);
        box->setToolTip(QStringLiteral("Checked: printed as the placeholder"));
        m_fields[i] = box;
        // Fills columns of six from top to bottom: field 0 sits at row 0 column 0, field 7 at row
        // 1 column 1.
        grid->addWidget(box, i % 6, i / 6);
    }
    layout->addLayout(grid);

    auto* note = new QLabel(QStringLiteral("All hidden fields will show: \"<???????????\?>\""), this);
    note->setObjectName(QStringLiteral("LBL_NOTE"));
    QPalette darkRed = note->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    note->setPalette(darkRed);
    layout->addWidget(note);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("CMD_OK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_ok);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, &FrmHideFields::onOk);

    WindowSupport::clearToolTipsWhenOff(this, toolTips);
    WindowSupport::centreOnScreen(this);
    // Fixed to the laid-out size, so the window cannot be resized.
    setFixedSize(sizeHint());
    m_fields[0]->setFocus();
}

Reports::HiddenFields FrmHideFields::selection() const
{
    Reports::HiddenFields h;
    // Index i of HiddenFields matches the box of field id i, the same order the constructor used
    // to check the boxes.
    for (int i = 0; i < Reports::Field::Count; ++i)
        h.hidden[std::size_t(i)] = m_fields[i]->isChecked();
    return h;
}

void FrmHideFields::onOk()
{
    if (selection().allHidden()) {
        tell(m_prompter, MsgIcon::Warning, QStringLiteral("Tessarin - Hide Fields Error"),
             {QStringLiteral("You can not hide ALL field items. Enable at"),
              QStringLiteral("least one entry field and try again.")});
        // Focus goes back to the first box, so the person can uncheck a field straight away.
        m_fields[0]->setFocus();
        return;
    }
    // Marks the choice as made, so closeEvent lets any later close through.
    m_done = true;
    accept();
}

void FrmHideFields::reject()
{
    // Only OK ends the choice.
}

void FrmHideFields::closeEvent(QCloseEvent* event)
{
    // The window manager's close is refused; the program closing its windows
    // (exit, lock) ends the choice, and the print with it.
    if (m_done) {
        event->accept();
    } else if (event->spontaneous()) {
        event->ignore();
    } else {
        // Rejects through the base class, because the overridden reject does nothing; the dialog's
        // result is then Rejected rather than Accepted.
        QDialog::reject();
        event->accept();
    }
}

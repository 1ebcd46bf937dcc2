/*
 * Builds the read-only file information dialog from a FileProperties value that is read once and
 * kept in m_values, so the dialog does not follow later changes. Each row is a caption and a
 * ValuePanel in a two-column grid. The password panel starts empty: with a password it shows a
 * click-to-view marker, and its pressed, released and left signals drive showPassword; without one
 * it is flat with dark blue text.
 */
#include "ui/dialogs/FrmProperties.h"

#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kClickToView = QStringLiteral("** Click To View **");
// The leading space and lower-case "to" make this marker differ from kClickToView, so showPassword
// can tell a panel never shown from one shown and hidden again.
const QString kClickToViewAgain = QStringLiteral(" ** Click to View **");

// The panels draw with mnemonics hidden ("&&" shows one "&"): a value's own
// "&" is doubled so it shows as it is.
QString asShown(const QString& value)
{
    // Example: "R&D" becomes "R&&D", which the panel draws as "R&D".
    return QString(value).replace(QLatin1Char('&'), QLatin1String("&&"));
}
}

FrmProperties::FrmProperties(const ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_values(fileProperties(state))
{
    setObjectName(QStringLiteral("FRM_PROPERTIES"));
    setWindowTitle(QStringLiteral("Tessarin File Information"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* grid = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Data File Properties..."), this);
    WindowSupport::makeHeading(heading);
    grid->addWidget(heading, 0, 0, 1, 2);

    int row = 1;
    // Each call uses the current row and then advances it, so the order of calls is the order on
    // screen; after the ten calls below, row is 11, the row of OK.
    auto addRow = [&](const QString& caption, const char* name, const QString& value) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* panel = new ValuePanel(caption, this);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setText(asShown(value));
        panel->setMinimumWidth(240);
        grid->addWidget(panel, row++, 1);
        return panel;
    };
    // Only the title is elided, since it is the one value of no fixed length.
    addRow(QStringLiteral("File Title"), "LBL_FILE_TITLE", m_values.title)->setElided(true);
    addRow(QStringLiteral("Total Entries in File"), "LBL_TOTAL_ENTRIES", m_values.totalEntries);
    addRow(QStringLiteral("Total File Size (bytes)"), "LBL_FILE_SIZE", m_values.fileSize);
    addRow(QStringLiteral("File Password Protected"), "LBL_PASSWORD_PROTECTED", m_values.passwordProtected);
    // Built empty; the branch below decides what it shows.
    m_password = addRow(QStringLiteral("Current File Password"), "LBL_CURRENT_PASSWORD", QString());
    addRow(QStringLiteral("File Encrypted"), "LBL_ENCRYPTED", m_values.encrypted);
    addRow(QStringLiteral("File Encryption Type"), "LBL_TYPE", m_values.type);
    addRow(QStringLiteral("File Creation Date"), "LBL_CREATION_DATE", m_values.creationDate);
    addRow(QStringLiteral("File Modified Date"), "LBL_MODIFIED_DATE", m_values.modifiedDate);
    addRow(QStringLiteral("Number of File Saves"), "LBL_ACCESS", m_values.saveCount);

    if (m_values.hasPassword) {
        m_password->setSecretMarker(kClickToView);
        m_password->setText(kClickToView);
        connect(m_password, &ValuePanel::pressed, this, [this] { showPassword(true); });
        connect(m_password, &ValuePanel::released, this, [this] { showPassword(false); });
        // Leaving the panel hides the password just as releasing the button does.
        connect(m_password, &ValuePanel::left, this, [this] { showPassword(false); });
        // Holding Space on it shows it too, for the keyboard alone.
        m_password->setHeldByKeyboard(true);
    } else {
        m_password->setTextColor(Qt::darkBlue);
        m_password->setBevel(BevelPanel::Bevel::Flat);
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    grid->addWidget(ok, row, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    WindowSupport::clearToolTipsWhenOff(this, state.config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    // OK takes the keyboard when the window shows; the value panels are read
    // by a screen reader, not stops for Tab (but for the password, which
    // Space shows while held).
    ok->setFocus();
}

void FrmProperties::showPassword(bool shown)
{
    // Showing puts the panel in the window colours with the real value, escaped like the other
    // rows.
    if (shown) {
        m_password->setTextColor(Qt::darkBlue);
        m_password->setBackgroundColor(palette().color(QPalette::Window));
        m_password->setText(asShown(m_values.password));
    } else if (m_password->text() != kClickToView) {
        m_password->setTextColor(Qt::lightGray);
        m_password->setBackgroundColor(Qt::black);
        m_password->setText(kClickToViewAgain);
    }
}

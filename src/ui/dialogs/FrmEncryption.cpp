/*
 * Shows a fixed-width information window with a lock picture, a heading and four wrapped
 * plain-text lines, closed only by OK. When a log is given, construction and destruction each
 * append one event. The log therefore brackets the time the window exists.
 */
#include "ui/dialogs/FrmEncryption.h"

#include "output/ActivityLog.h"
#include "config/ConfigRecord.h"
#include "ui/widgets/WindowSupport.h"
#include "ui/widgets/DrawnIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmEncryption::FrmEncryption(const CONFIG_RECORD& config, const ActivityLog* log, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_log(log)
{
    setObjectName(QStringLiteral("FRM_ENCRYPTION"));
    setWindowTitle(QStringLiteral("Encryption"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    // The picture sits in the left column and the texts in a stretching column beside it.
    auto* top = new QHBoxLayout;
    auto* pic = new QLabel(this);
    pic->setPixmap(DrawnIcons::lockPicture(false, 48));
    top->addWidget(pic, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    top->addLayout(texts, 1);
    layout->addLayout(top);

    auto* heading = new QLabel(QStringLiteral("Tessarin Encryption Controls..."), this);
    heading->setObjectName(QStringLiteral("LBL_HEADING"));
    WindowSupport::makeHeading(heading, 2);
    texts->addWidget(heading);
    // Lines and names pair by index, and the loop runs over lines.size(), so names needs at least
    // as many entries as lines.
    const QStringList lines = {
        QStringLiteral("tdciph32.ocx, Active X(tm), 32 bit, Triple DES Encryption control currently running "
                       "in 3 key CFB mode. (168bit Key Space)"),
        QStringLiteral("hciph32.ocx, Active X(tm), 32 bit, SHA-1 hash algorithm control with a 160 bit "
                       "message digest."),
        QStringLiteral("Encryption controls by Bokler Software Corporation - http://www.bokler.com"),
        QStringLiteral("ActiveX is a technology of Microsoft Corporation - http://www.microsoft.com"),
    };
    const char* names[] = {"LBL_CIPHER", "LBL_DIGEST", "LBL_CREDIT_1", "LBL_CREDIT_2"};
    for (int i = 0; i < lines.size(); ++i) {
        auto* l = new QLabel(lines[i], this);
        l->setObjectName(QString::fromLatin1(names[i]));
        l->setWordWrap(true);
        // Plain text shows the strings literally, with no markup or link handling.
        l->setTextFormat(Qt::PlainText);
        texts->addWidget(l);
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);

    setFixedWidth(460);
    WindowSupport::clearToolTipsWhenOff(this, config.TOOL_TIPS != 0);
    // The window is centred on the screen rather than placed against the main window.
    WindowSupport::centreOnScreen(this);
    // The log pointer may be null; then neither the load nor the unload is recorded.
    if (m_log)
        m_log->append(LogEvent::EncryptionWindowLoaded);
}

FrmEncryption::~FrmEncryption()
{
    if (m_log)
        m_log->append(LogEvent::EncryptionWindowUnloaded);
}

/*
 * Builds the modal "about" window: a heading, three read-only value panels (version, the program
 * file's change date, author) and two link-styled buttons. The home page link and Help open help
 * pages, and the message link hands a mailto address to SUB_RUN_FILE. versionText and updatedText
 * are static, so they can be used without the window. Building the window logs an AboutViewed
 * event.
 */
#include "ui/dialogs/FrmAbout.h"

#include "commands/CommandSupport.h"
#include "commands/LaunchCommands.h"
#include "output/ActivityLog.h"
#include "output/LogEvents.h"
#include "platform/HelpPages.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The two links: buttons to the keyboard and a screen reader, underlined
// blue text to the eye, purple while the mouse button is down on them.
QPushButton* linkButton(const QString& text, const char* name, QWidget* parent)
{
    // Flat and borderless, with a pointing cursor; the style sheet gives the link colours. A
    // dotted outline keeps keyboard focus visible once the border is gone.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 0, 255); text-decoration: underline; border: none;"
                                    " text-align: left; padding: 2px; }"
                                    "QPushButton:pressed { color: rgb(128, 0, 128); }"
                                    "QPushButton:focus { outline: 1px dotted; }"));
    return b;
}

ValuePanel* valuePanel(const QString& caption, const QString& value, const char* name, QWidget* parent)
{
    // The caption passed in becomes the panel's own label, apart from the bold row caption that
    // addRow puts beside it.
    auto* p = new ValuePanel(caption, parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setText(value);
    p->setMinimumWidth(240);
    return p;
}

const QString AuthorCredit = QStringLiteral("The Tessarin developers");
const QString HomePageText = QStringLiteral("Tessarin Home Page");
const QString SupportText = QStringLiteral("New message about Tessarin");

} // namespace

QString FrmAbout::versionText()
{
    // With major 0 and minor 1 this gives "0.1  168Bit"; the two spaces are part of the text.
    return QStringLiteral("%1.%2  168Bit").arg(TESSARIN_VERSION_MAJOR).arg(TESSARIN_VERSION_MINOR);
}

QString FrmAbout::updatedText()
{
    // The date is read from the running executable's file. If that file cannot be found, the text
    // is empty and the panel shows nothing.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.exists() ? generalDateText(program.lastModified()) : QString();
}

FrmAbout::FrmAbout(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_c(c)
{
    setObjectName(QStringLiteral("FRM_ABOUT"));
    setWindowTitle(QStringLiteral("About Tessarin..."));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* pic = new QLabel(this);
    pic->setObjectName(QStringLiteral("PIC_ABOUT"));
    pic->setPixmap(DrawnIcons::windowIcon().pixmap(48, 48));
    top->addWidget(pic, 0, Qt::AlignTop);
    auto* heading = new QLabel(QStringLiteral("Program Information"), this);
    heading->setObjectName(QStringLiteral("LBL_HEADING"));
    WindowSupport::makeHeading(heading, 2);
    top->addWidget(heading, 1, Qt::AlignVCenter);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call fills the next grid row. Each caption is the
    // buddy of its value, so keyboard and screen-reader users reach the value through it.
    const auto addRow = [&](const QString& title, QWidget* value, const QString& tip) {
        auto* caption = new QLabel(title, this);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setBuddy(value);
        value->setToolTip(tip);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Program Version"),
           valuePanel(QStringLiteral("Program Version"), versionText(), "LBL_VERSION", this),
           QStringLiteral("Current program version and revision number"));
    addRow(QStringLiteral("Program Updated"),
           valuePanel(QStringLiteral("Program Updated"), updatedText(), "LBL_UPDATE", this),
           QStringLiteral("The date the program was last updated"));
    addRow(QStringLiteral("Program Author"),
           valuePanel(QStringLiteral("Program Author"), AuthorCredit, "LBL_AUTHOR", this),
           QStringLiteral("Author of Tessarin"));
    QPushButton* internet = linkButton(HomePageText, "LBL_INTERNET", this);
    internet->setAccessibleName(QStringLiteral("Internet Home Page: ") + HomePageText);
    addRow(QStringLiteral("Internet Home Page"), internet, QStringLiteral("The Tessarin home page address on the Internet"));
    QPushButton* email = linkButton(SupportText, "LBL_EMAIL", this);
    email->setAccessibleName(QStringLiteral("E-Mail Address: ") + SupportText);
    addRow(QStringLiteral("E-Mail Address"), email, QStringLiteral("Write a new message about Tessarin"));
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("CMD_HELP"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_ABOUT")); });
    // An empty page name is passed to openHelpPage for the home page link.
    connect(internet, &QPushButton::clicked, this, [] { openHelpPage(QString()); });
    connect(email, &QPushButton::clicked, this, [this] {
        // A new message with no one in "To": the person addresses it.
        SUB_RUN_FILE(m_c,
                     QStringLiteral("mailto:?subject=")
                         + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Tessarin ") + versionText())),
                     QString());
    });

    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    ok->setFocus();
    // Logged only after the window is fully built.
    CommandSupport::logEvent(m_c, QStringLiteral("FRM_MAIN: MNU_ABOUT_CLICK"), LogEvent::AboutViewed);
}

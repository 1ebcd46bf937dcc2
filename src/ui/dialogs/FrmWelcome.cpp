/*
 * Builds the first-run window: a 48-pixel program icon at top left and, beside it, three headed
 * sections of plain wrapped text with a bold red warning under them, then one right-aligned "Next
 * >" button that accepts. The window hints ask for a title bar without the usual window buttons,
 * so the button and Esc, turned into accept by the class, are the ways out.
 */
#include "ui/dialogs/FrmWelcome.h"

#include "config/ConfigRecord.h"
#include "ui/widgets/WindowSupport.h"
#include "ui/widgets/DrawnIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Headings share WindowSupport's heading style; the object name lets each label be found by name.
QLabel* heading(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    WindowSupport::makeHeading(l, 2);
    return l;
}

// Plain text, so nothing in the text is read as markup; wrapped, so it folds at the window's fixed
// width.
QLabel* body(const QString& text, const QString& name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

FrmWelcome::FrmWelcome(const CONFIG_RECORD& config, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FRM_WELCOME"));
    setWindowTitle(QStringLiteral("Welcome to Tessarin!"));
    setWindowIcon(DrawnIcons::windowIcon());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* pic = new QLabel(this);
    pic->setPixmap(DrawnIcons::windowIcon().pixmap(48, 48));
    // Top-aligned, so the icon stays level with the first heading however tall the texts grow.
    top->addWidget(pic, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    // Stretch 1 gives the text column all the width the icon does not use.
    top->addLayout(texts, 1);
    layout->addLayout(top);

    texts->addWidget(heading(QStringLiteral("Welcome..."), QStringLiteral("LBL_HEADING_WELCOME"), this));
    texts->addWidget(body(QStringLiteral(
        "Thank you for choosing Tessarin to safely manage your data. Tessarin is simply the best data "
        "management program of its kind on the market today. Take a few minutes to make yourself farmiliar "
        "with the program and what it can do for you. Most program options are a simple click (or shortcut "
        "key) away. See the following sections for information on getting started and how to get help with "
        "program operation."), QStringLiteral("LBL_WELCOME"), this));
    texts->addWidget(heading(QStringLiteral("Getting Started..."), QStringLiteral("LBL_HEADING_START"), this));
    texts->addWidget(body(QStringLiteral(
        "When you press OK you will be taken straight to the \"Create New File\" window. From there a new, "
        "empty data file is created and you can start adding entries to it at once. Further files are "
        "created from the File menu at any time. It's that easy."), QStringLiteral("LBL_START"), this));
    texts->addWidget(heading(QStringLiteral("Getting Help..."), QStringLiteral("LBL_HEADING_HELP"), this));
    texts->addWidget(body(QStringLiteral(
        "Rest the mouse pointer on any control and a tool tip describing it appears. Remember, you can press "
        "F1 in ANY window to get help... Enjoy."), QStringLiteral("LBL_HELP"), this));
    auto* warning = new QLabel(QStringLiteral("Read this information carefully!"), this);
    warning->setObjectName(QStringLiteral("LBL_WARNING"));
    warning->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    texts->addWidget(warning);

    auto* ok = new QPushButton(QStringLiteral("&Next >"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    // Enter presses it from anywhere in the window.
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    // The width is fixed first so the wrapped labels work out their height for 520 pixels;
    // setFixedSize(sizeHint()) then locks the height as well.
    setFixedWidth(520);
    WindowSupport::clearToolTipsWhenOff(this, config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    setFixedSize(sizeHint());
}

/*
 * Builds and runs the file-wipe window and serves as the view its wipe engine reads and writes.
 * The constructor lays out the controls, wires them, and loads the drives and the home directory.
 * A drive choice, a list row, a typed path or a browsed folder all end in DirList::setPath. Its
 * pathChanged refills the file list and has the engine redraw the selection count. The engine
 * works through the WipeView methods here, is driven by the two timers and the Wipe button, and
 * during a run Exit only sets m_exitRequested.
 */
#include "wipe/FrmWipe.h"

#include "platform/Volumes.h"
#include "wipe/DirList.h"
#include "wipe/FileList.h"
#include "wipe/WipeLogo.h"
#include "wipe/WipeButton.h"
#include "wipe/WipeFile.h"
#include "wipe/WipeTexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>

namespace tswipe {

namespace {

// Symbols on the small buttons.
const QString kRefreshSymbol = QStringLiteral("\u21BB");            // ↻
const QString kFilterHiddenSymbol = QStringLiteral("\u2022\u2022\u2022"); // •••
const QString kFilterShownSymbol = QStringLiteral("\u21E6");        // ⇦
const QString kRemoveSymbol = QStringLiteral("\u2718");             // ✘

// The filter box's input mask. Everything before the last three characters is literal, so text()
// always starts with the kMaskPrefix characters and the typed extension follows them.
const QString kMask = QStringLiteral("FILTER = *.xxx");
constexpr int kMaskPrefix = 11; // "FILTER = *."

// A label that shows the middle of a long text as "…" instead of growing the
// fixed-size window; text() stays the full caption.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // A fixed 40-pixel hint keeps a long file name from widening the fixed-size window; the grid
    // stretches the label across its row instead.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {40, QLabel::sizeHint().height()}; }

protected:
    // Draws the text itself instead of using QLabel's painting, 4 pixels in from each side, so the
    // middle of a long path becomes an ellipsis that fits. The coloured background comes from
    // autoFillBackground, which colour() sets.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect().adjusted(4, 0, -4, 0);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
    }
};

QPushButton* symbolButton(const QString& name, const QString& symbol, const QString& tip, const QString& spoken)
{
    auto* button = new QPushButton(symbol);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(spoken);
    button->setAutoDefault(true); // Enter presses the focused button
    // A fixed width keeps every symbol button equally narrow whatever its symbol.
    button->setFixedWidth(34);
    return button;
}

QLabel* label(const QString& name, const QString& text, const QString& tip = QString())
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

QProgressBar* progressBar(const QString& name, const QString& tip, const QString& spoken)
{
    auto* bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setToolTip(tip);
    bar->setAccessibleName(spoken);
    // The range counts tenths of a percent so setBar can show one decimal. The format text is set
    // by hand because it shows that decimal.
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setFormat(QStringLiteral("0%"));
    bar->setAlignment(Qt::AlignCenter);
    return bar;
}

void colour(QLabel* l, const QColor& fg, const QColor& bg = QColor())
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fg);
    // A background is painted only when one is given, and only with autoFillBackground; otherwise
    // the label stays transparent on its parent.
    if (bg.isValid()) {
        pal.setColor(QPalette::Window, bg);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
}

// CMD_WIPE's caption with its access key: Alt+W to wipe, Alt+P to stop.
QString withAccessKey(const QString& caption)
{
    if (caption == kStopCaption)
        return QStringLiteral("Sto&p");
    if (caption == kWipeCaption)
        return QStringLiteral("&Wipe Files");
    // Any other caption passes through unchanged, with no access key.
    return caption;
}

// The drive list. Qt names a combo box on Linux by its current text and
// leaves its caption to a label; this one has no label, so it tells screen
// readers its own name and gives the drive shown as its value.
class DriveList : public QComboBox {
public:
    using QComboBox::QComboBox;
};

// Gives the drive list a Value text, the drive shown. It reports Alt+V, the shortcut made in
// setKeyboardOrder, as the key that focuses it.
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == setFocusAction())
            return {QKeySequence(Qt::ALT | Qt::Key_V).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

QAccessibleInterface* wipeAccessible(const QString&, QObject* object)
{
    // dynamic_cast, not qobject_cast: DriveList has no Q_OBJECT, so only its C++ type tells it
    // apart from any other combo box.
    if (auto* list = dynamic_cast<DriveList*>(object))
        return new DriveListAccessible(list);
    // The program's main window reads as a window ("frame"), not as the
    // plain filler Qt gives a top-level widget of no particular kind.
    if (auto* window = qobject_cast<FrmWipe*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    // nullptr lets Qt build its usual interface for every other object.
    return nullptr;
}

QFrame* line(const QString& name, QFrame::Shape shape)
{
    auto* f = new QFrame;
    f->setObjectName(name);
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

// CustomizeWindowHint with just these hints gives a title, system menu, minimize and close
// buttons, and no maximize button.
FrmWipe::FrmWipe(WipePrompter* prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(this)
    , m_prompter(prompter ? prompter : &m_dialogs)
    , m_engine(*this)
{
    // Installed once per process however many windows are made, because the static is initialised
    // only by the first constructor.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(wipeAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setObjectName(QStringLiteral("FRM_WIPE"));
    setWindowTitle(kWindowTitle);
    // Controls are built before windowLoad, which fills the drive list and opens the home
    // directory in them.
    buildControls();
    windowLoad();
}

FrmWipe::~FrmWipe() = default;

void FrmWipe::buildControls()
{
    QFont bold = font();
    bold.setBold(true);

    auto* lists = new QHBoxLayout;
    lists->addLayout(buildDirectorySide(), 1);
    lists->addWidget(line(QStringLiteral("PAN_SEPERATOR"), QFrame::VLine));
    lists->addLayout(buildFileSide(), 1);

    auto* root = new QVBoxLayout(this);
    root->addLayout(buildHeader(bold));
    root->addWidget(line(QStringLiteral("LIN_1"), QFrame::HLine));
    root->addLayout(lists, 1);
    root->addLayout(buildPathRow());
    root->addWidget(line(QStringLiteral("LIN_2"), QFrame::HLine));
    root->addWidget(buildOptions(bold));
    root->addWidget(line(QStringLiteral("LIN_3"), QFrame::HLine));
    root->addLayout(buildProgress(bold));
    root->addLayout(buildButtonRow(bold));
    // SetFixedSize pins the window to the layout's size hint. The user cannot resize it, and a
    // control shown or hidden later resizes it to the new hint.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Timers are made before connectControls, which connects their timeouts. The keyboard order
    // needs every control to exist already.
    buildTimers();
    setKeyboardOrder();
    connectControls();

    // The window sees key presses before the control with the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

QLayout* FrmWipe::buildHeader(const QFont& bold)
{
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("PIC_LOGO1"));
    // A 56-pixel logo in a fixed 60-pixel label leaves a 2-pixel rim. That rim is where the filled
    // Window colour shows when setLogoLit lights it.
    m_logo->setPixmap(logoPixmap(56));
    m_logo->setFixedSize(60, 60);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAutoFillBackground(true);
    m_logo->setAccessibleName(QStringLiteral("Logo"));

    auto* instructions = label(QStringLiteral("LBL_INSTRUCTIONS"),
                               QStringLiteral("Select the files below that you want to permanently wipe..."));
    instructions->setFont(bold);

    auto* top = new QHBoxLayout;
    top->addWidget(m_logo);
    top->addWidget(instructions, 1);
    return top;
}

QLayout* FrmWipe::buildDirectorySide()
{
    // The "&D" caption gives Alt+D, which the buddy link below sends to the directory list.
    auto* dirTitle = label(QStringLiteral("LBL_DIR_TITLE"), QStringLiteral("Select File &Directory..."));
    m_drive = new DriveList;
    m_drive->setObjectName(QStringLiteral("DRV_MAIN"));
    m_drive->setToolTip(QStringLiteral("Select a drive"));
    m_drive->setAccessibleName(QStringLiteral("Drive"));
    m_refreshDir = symbolButton(QStringLiteral("CMD_REFRESH_DIR"), kRefreshSymbol,
                                QStringLiteral("Refresh the directory list"), QStringLiteral("Refresh directories"));
    m_removeDir = symbolButton(QStringLiteral("CMD_RD"), kRemoveSymbol,
                               QStringLiteral("Remove the currently open directory"),
                               QStringLiteral("Remove directory"));
    // Stays off until onDirectoryChanged shows a directory that is not a drive root.
    m_removeDir->setEnabled(false);
    m_dirs = new DirList;
    m_dirs->setObjectName(QStringLiteral("DIR_MAIN"));
    m_dirs->setToolTip(QStringLiteral("Double click to select a directory"));
    m_dirs->setAccessibleName(QStringLiteral("Directories"));
    m_dirs->setMinimumSize(250, 230);
    dirTitle->setBuddy(m_dirs);

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(m_drive, 1);
    dirRow->addWidget(m_refreshDir);
    dirRow->addWidget(m_removeDir);
    auto* dirColumn = new QVBoxLayout;
    dirColumn->addWidget(dirTitle);
    dirColumn->addLayout(dirRow);
    dirColumn->addWidget(m_dirs, 1);
    return dirColumn;
}

QLayout* FrmWipe::buildFileSide()
{
    auto* fileTitle = label(QStringLiteral("LBL_FILE_TITLE"), QStringLiteral("Select &Files to Wipe..."));
    m_filterButton = symbolButton(QStringLiteral("CMD_FILTER"), kFilterHiddenSymbol,
                                  QStringLiteral("Click to show/hide the file filter text box"),
                                  QStringLiteral("File filter"));
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("MSK_FILTER"));
    m_filter->setProperty("Tag", QStringLiteral("MASK"));
    m_filter->setInputMask(kMask);
    m_filter->setToolTip(QStringLiteral("Type a type of file to filter (ie. *.jpg)"));
    m_filter->setAccessibleName(QStringLiteral("File filter extension"));
    // Hidden until the filter button is pressed: onFilter shows it and applyFilter hides it again.
    m_filter->setVisible(false);
    m_refreshFile = symbolButton(QStringLiteral("CMD_REFRESH_FILE"), kRefreshSymbol,
                                 QStringLiteral("Refresh the file list box"), QStringLiteral("Refresh files"));
    m_files = new FileList;
    m_files->setObjectName(QStringLiteral("FIL_MAIN"));
    m_files->setToolTip(QStringLiteral("Highlight the files to be wiped"));
    m_files->setAccessibleName(QStringLiteral("Files to wipe"));
    m_files->setMinimumSize(250, 230);
    fileTitle->setBuddy(m_files);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_filterButton);
    fileRow->addWidget(m_filter, 1);
    fileRow->addStretch();
    fileRow->addWidget(m_refreshFile);
    auto* fileColumn = new QVBoxLayout;
    fileColumn->addWidget(fileTitle);
    fileColumn->addLayout(fileRow);
    fileColumn->addWidget(m_files, 1);
    return fileColumn;
}

QLayout* FrmWipe::buildPathRow()
{
    auto* netLabel = label(QStringLiteral("LBL_NET_PATH"), QStringLiteral("Enter &Network Path:"));
    m_netPath = new QLineEdit;
    m_netPath->setObjectName(QStringLiteral("TXT_NET"));
    m_netPath->setToolTip(QStringLiteral("Enter network or local path name"));
    m_netPath->setAccessibleName(QStringLiteral("Network path"));
    QPalette white = m_netPath->palette();
    // White base and black text are set in the active and inactive groups only. The disabled group
    // keeps the style's colours, so a disabled path box still looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Text, Qt::black);
    }
    m_netPath->setPalette(white);
    netLabel->setBuddy(m_netPath);
    // Enter pressed in most places of the window clicks this button through eventFilter.
    m_netRefresh = symbolButton(QStringLiteral("CMD_NET_REFRESH"), kRefreshSymbol,
                                QStringLiteral("Refresh network directory/server listing (Press Enter)"),
                                QStringLiteral("Go to path"));
    m_browse = symbolButton(QStringLiteral("CMD_BROWSE"), QStringLiteral("..."),
                            QStringLiteral("Browse for folders on the network"), QStringLiteral("Browse for folder"));

    auto* netRow = new QHBoxLayout;
    netRow->addWidget(netLabel);
    netRow->addWidget(m_netPath, 1);
    netRow->addWidget(m_netRefresh);
    netRow->addWidget(m_browse);
    return netRow;
}

QWidget* FrmWipe::buildOptions(const QFont& bold)
{
    m_options = new QGroupBox(QStringLiteral("File Wipe Options"));
    m_options->setObjectName(QStringLiteral("FRA_OPTIONS"));
    const QString optionTexts[3] = {
        QStringLiteral("Overwrite once with random data, then rename and delete."),
        QStringLiteral("Overwrite with 1's, then 0's, then once with random data, then rename and delete."),
        QStringLiteral("Overwrite with 1's, then 0's, then five times with random data, then rename and delete."),
    };
    const QString optionTips[3] = {QStringLiteral("First available wipe operation"),
                                   QStringLiteral("Second available wipe operation"),
                                   QStringLiteral("Third available wipe operation")};
    const QString levelNames[3] = {QStringLiteral("LBL_SECURE"), QStringLiteral("LBL_MORE_SECURE"),
                                   QStringLiteral("LBL_MOST_SECURE")};
    // The captions carry the access keys of the options they label.
    const QString levelTexts[3] = {QStringLiteral("&Secure..."), QStringLiteral("&More Secure..."),
                                   QStringLiteral("M&ost Secure...")};
    const QColor levelColours[3] = {QColor(128, 0, 0), QColor(128, 128, 0), QColor(0, 128, 0)};
    auto* optionGrid = new QGridLayout(m_options);
    // Row i holds the coloured level caption and option i, whose method number is i + 1. Each
    // caption is the buddy that gives its option an access key.
    for (int i = 0; i < 3; ++i) {
        auto* level = label(levelNames[i], levelTexts[i]);
        QPalette pal = level->palette();
        pal.setColor(QPalette::WindowText, levelColours[i]);
        level->setPalette(pal);
        level->setFont(bold);
        m_opt[i] = new QRadioButton(optionTexts[i]);
        m_opt[i]->setObjectName(QStringLiteral("OPT_%1").arg(i + 1));
        m_opt[i]->setToolTip(optionTips[i]);
        level->setBuddy(m_opt[i]);
        optionGrid->addWidget(level, i, 0);
        optionGrid->addWidget(m_opt[i], i, 1);
    }
    optionGrid->setColumnStretch(1, 1);
    return m_options;
}

QLayout* FrmWipe::buildProgress(const QFont& bold)
{
    m_selected = label(QStringLiteral("LBL_SELECTED"), QStringLiteral("Selected:"));
    m_total = label(QStringLiteral("LBL_TOTAL"), QStringLiteral("0/0"), QStringLiteral("Selected/Total for current directory"));
    colour(m_total, Qt::red, Qt::white);
    m_total->setFrameShape(QFrame::Panel);
    m_total->setFrameShadow(QFrame::Sunken);
    m_total->setMinimumWidth(80);
    m_total->setAlignment(Qt::AlignCenter);
    m_selected->setBuddy(m_total);
    m_totalSize = label(QStringLiteral("LBL_TOTAL_SIZE"), QStringLiteral("0 kb"), QStringLiteral("Size of all files to wipe"));
    m_size = label(QStringLiteral("LBL_SIZE"), QStringLiteral("0 kb"), QStringLiteral("Size of file being wiped"));
    for (QLabel* l : {m_totalSize, m_size}) {
        colour(l, QColor(0, 100, 0));
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(bold);
    }
    m_barTotal = progressBar(QStringLiteral("BAR_TOTAL"), QStringLiteral("Percent of total operation complete"),
                             QStringLiteral("Total progress"));
    m_barCurrent = progressBar(QStringLiteral("BAR_CURRENT"), QStringLiteral("Percent of current file wiped"),
                               QStringLiteral("Current file progress"));
    // Starts at kIdleText. onBrowse swaps in a busy text while the browser is open, and
    // setCaption(Caption::CurrentFile) writes here too.
    m_currentFile = new ElidingLabel(kIdleText);
    m_currentFile->setObjectName(QStringLiteral("LBL_CURRENT_FILE"));
    m_currentFile->setToolTip(QStringLiteral("Displays the names the files being wiped"));
    colour(m_currentFile, Qt::yellow, Qt::black);
    m_currentFile->setMinimumHeight(24);

    // Row 0 holds the selected count, the total bar and the total size. Row 1 holds the
    // current-file bar and size under them. Row 2 holds the current file across all four columns.
    // Only the bar column stretches.
    auto* progress = new QGridLayout;
    progress->addWidget(m_selected, 0, 0);
    progress->addWidget(m_total, 0, 1);
    progress->addWidget(m_barTotal, 0, 2);
    progress->addWidget(m_totalSize, 0, 3);
    progress->addWidget(m_barCurrent, 1, 2);
    progress->addWidget(m_size, 1, 3);
    progress->addWidget(m_currentFile, 2, 0, 1, 4);
    progress->setColumnStretch(2, 1);
    return progress;
}

QLayout* FrmWipe::buildButtonRow(const QFont& bold)
{
    auto* elapsed = label(QStringLiteral("LBL_ELAPSED_TIME"), QStringLiteral("Total Elapsed Time:"));
    m_time = label(QStringLiteral("LBL_TIME"), QStringLiteral("0:0:0"), QStringLiteral("Elapsed time of wipe operation"));
    colour(m_time, Qt::cyan, Qt::black);
    m_time->setMinimumWidth(80);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setFont(bold);
    elapsed->setBuddy(m_time);

    // setWipeCaption gives each later caption its access key the same way through withAccessKey.
    m_wipe = new WipeButton(withAccessKey(kWipeCaption));
    m_wipe->setObjectName(QStringLiteral("CMD_WIPE"));
    m_exit = new WipeButton(QStringLiteral("E&xit"));
    m_exit->setObjectName(QStringLiteral("CMD_EXIT"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(elapsed);
    bottom->addWidget(m_time);
    bottom->addStretch();
    bottom->addWidget(m_wipe);
    bottom->addWidget(m_exit);
    return bottom;
}

void FrmWipe::buildTimers()
{
    m_mainTimer = new QTimer(this);
    m_mainTimer->setObjectName(QStringLiteral("TMR_MAIN"));
    // Intervals are in milliseconds: 100 for the main timer and 250 for blinking. setTimerEnabled
    // starts and stops them.
    m_mainTimer->setInterval(100);
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setObjectName(QStringLiteral("TMR_BLINK"));
    m_blinkTimer->setInterval(250);
}

// One Tab order for every state: hidden and disabled controls drop out of it
// by themselves, and of the three options Tab stops at the chosen one, so all
// three belong in the chain. Controls without a caption get their access key
// as a shortcut, which screen readers announce with them.
void FrmWipe::setKeyboardOrder()
{
    const QList<QWidget*> chain = {m_drive,   m_refreshDir, m_removeDir, m_dirs,   m_filterButton, m_filter,
                                   m_refreshFile, m_files,  m_netPath,   m_netRefresh, m_browse,   m_opt[0],
                                   m_opt[1],  m_opt[2],     m_wipe,      m_exit};
    // Links each control to the next, from the drive list to Exit.
    for (int i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    m_refreshDir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_E));
    m_removeDir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_T));
    m_filterButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_L));
    m_refreshFile->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    m_netRefresh->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    m_browse->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    // A combo box has no setShortcut, so Alt+V is a window shortcut that moves the focus to it.
    auto* toDrive = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this);
    connect(toDrive, &QShortcut::activated, m_drive, [this] { m_drive->setFocus(Qt::ShortcutFocusReason); });
}

void FrmWipe::connectControls()
{
    for (int i = 0; i < 3; ++i) {
        const int method = i + 1;
        // Only the option switched on sets the method; the toggle that switches the old option off
        // is ignored.
        connect(m_opt[i], &QRadioButton::toggled, this, [this, method](bool on) {
            if (on)
                m_engine.setMethod(method);
        });
    }
    connect(m_mainTimer, &QTimer::timeout, this, [this] { m_engine.onMainTimer(); });
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { m_engine.onBlinkTimer(); });
    // qOverload names the int signature of currentIndexChanged for the member-function connection.
    connect(m_drive, qOverload<int>(&QComboBox::currentIndexChanged), this, &FrmWipe::onDriveChanged);
    connect(m_dirs, &DirList::pathChanged, this, &FrmWipe::onDirectoryChanged);
    connect(m_dirs, &DirList::openFailed, this, &FrmWipe::onPathError);
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { m_engine.selectionDisplay(); });
    // A double click shows a file's properties; row() maps the item back to the index that
    // FileList::fileName expects.
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { onFileProperties(m_files->row(item)); });
    connect(m_netRefresh, &QPushButton::clicked, this, &FrmWipe::onTypedPath);
    connect(m_browse, &QPushButton::clicked, this, &FrmWipe::onBrowse);
    connect(m_filterButton, &QPushButton::clicked, this, &FrmWipe::onFilter);
    connect(m_removeDir, &QPushButton::clicked, this, &FrmWipe::onRemoveDirectory);
    connect(m_refreshDir, &QPushButton::clicked, this, &FrmWipe::onRefreshDirectories);
    connect(m_refreshFile, &QPushButton::clicked, this, &FrmWipe::onRefreshFiles);
    connect(m_wipe, &WipeButton::clicked, this, &FrmWipe::onWipe);
    connect(m_exit, &WipeButton::clicked, this, &FrmWipe::onExit);
}

void FrmWipe::fillDrives()
{
    // Blocked so that clearing and refilling does not fire onDriveChanged, which would open a
    // drive root and clear the typed path.
    QSignalBlocker block(m_drive);
    m_drive->clear();
    for (const Volume& volume : listedVolumes())
        m_drive->addItem(volume.label, volume.root);
}

void FrmWipe::windowLoad()
{
    fillDrives();
    m_opt[0]->setChecked(true);
    m_engine.setMethod(1);

    for (QWidget* w : std::initializer_list<QWidget*>{m_dirs, m_files, m_drive}) {
        QPalette pal = w->palette();
        // The lists and the drive box take the window colour as their base instead of the style's
        // base colour.
        pal.setColor(QPalette::Base, palette().color(QPalette::Window));
        w->setPalette(pal);
    }

    // The home folder, on the volume that holds it; "/" when it is missing.
    const QString home = QDir::homePath();
    {
        QSignalBlocker block(m_drive);
        // findData gives -1 for a home on no listed volume, and qMax then falls back to the first
        // drive. Signals are blocked so this choice does not open the drive's root.
        m_drive->setCurrentIndex(qMax(0, m_drive->findData(volumeOf(home))));
    }
    // Opening the home directory sends pathChanged, which fills the file list and records this
    // drive in m_driveTag.
    if (m_dirs->setPath(home) != 0) {
        QSignalBlocker block(m_drive);
        m_drive->setCurrentIndex(0);
        m_dirs->setPath(QStringLiteral("/"));
    }

    // Centred from sizeHint because the window is not shown yet. With no screen it keeps its
    // default place.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const QSize size = sizeHint();
    if (screen.isValid())
        move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
}

// The root of the listed volume that holds `path`.
QString FrmWipe::volumeOf(const QString& path) const
{
    QList<Volume> volumes;
    // Rebuilt from the drive list, so only the volumes the list shows can be the answer.
    for (int i = 0; i < m_drive->count(); ++i)
        volumes.append({m_drive->itemData(i).toString(), m_drive->itemText(i)});
    return volumeHolding(volumes, path);
}

// ---- WipeView ----

QString FrmWipe::directoryPath() const { return m_dirs->path(); }
int FrmWipe::fileCount() const { return m_files->count(); }
QString FrmWipe::fileName(int index) const { return m_files->fileName(index); }
bool FrmWipe::isFileSelected(int index) const { return m_files->item(index)->isSelected(); }

// Returns the label each Caption names; the final return covers a value outside the enum.
QLabel* FrmWipe::captionLabel(Caption which) const
{
    switch (which) {
    case Caption::Size:
        return m_size;
    case Caption::CurrentFile:
        return m_currentFile;
    case Caption::Total:
        return m_total;
    case Caption::Time:
        return m_time;
    case Caption::TotalSize:
        return m_totalSize;
    case Caption::Selected:
        return m_selected;
    }
    return m_currentFile;
}

QString FrmWipe::caption(Caption which) const { return captionLabel(which)->text(); }
void FrmWipe::setCaption(Caption which, const QString& text) { captionLabel(which)->setText(text); }
QString FrmWipe::wipeCaption() const { return m_wipe->caption(); }
QString FrmWipe::wipeTag() const { return m_wipe->tag(); }
// Callers pass bare captions; the access key is added here each time.
void FrmWipe::setWipeCaption(const QString& caption) { m_wipe->setText(withAccessKey(caption)); }
void FrmWipe::setWipeTag(const QString& tag) { m_wipe->setTag(tag); }

void FrmWipe::setBar(Bar which, double percent)
{
    QProgressBar* bar = which == Bar::Total ? m_barTotal : m_barCurrent;
    // Example: 37.46 % sets the value to lround(374.6) = 375 and the text to 375 / 10, shown as
    // "37.5%". 100 % gives 1000, the full range.
    bar->setValue(int(std::lround(percent * 10)));
    bar->setFormat(QString::number(std::round(percent * 10) / 10) + QLatin1Char('%'));
}

void FrmWipe::setLogoLit(bool lit)
{
    m_logoLit = lit;
    QPalette pal = m_logo->palette();
    // Bright yellow behind the logo when lit, the window colour otherwise. The logo label fills
    // its own background, so the rim around the picture changes.
    pal.setColor(QPalette::Window, lit ? QColor(255, 255, 0) : palette().color(QPalette::Window));
    m_logo->setPalette(pal);
}

void FrmWipe::setTimerEnabled(Timer which, bool enabled)
{
    QTimer* timer = which == Timer::Main ? m_mainTimer : m_blinkTimer;
    if (enabled)
        timer->start();
    else
        timer->stop();
}

void FrmWipe::setControlsEnabled(bool enabled)
{
    m_dirs->setEnabled(enabled);
    m_files->setEnabled(enabled);
    m_drive->setEnabled(enabled);
    m_refreshDir->setEnabled(enabled);
    m_refreshFile->setEnabled(enabled);
    m_options->setEnabled(enabled);
    // Stays off on a drive root even when the controls are enabled, since a root is never removed
    // here.
    m_removeDir->setEnabled(enabled && !isDriveRoot(m_dirs->path()));
    m_filterButton->setEnabled(enabled);
    m_netPath->setEnabled(enabled);
    m_netRefresh->setEnabled(enabled);
    // Browsing or filtering would change the list the run is working through.
    m_browse->setEnabled(enabled);
    m_filter->setEnabled(enabled);
}

void FrmWipe::reloadFileList() { m_files->refresh(); }
// Runs pending events so the window repaints and takes input while a caller is working in a loop.
void FrmWipe::processEvents() { QCoreApplication::processEvents(); }
MsgAnswer FrmWipe::message(const Message& message) { return m_prompter->message(message); }

// ---- Handlers ----

bool FrmWipe::isDriveRoot(const QString& path) const
{
    // "/" and every listed drive root count, matched as exact strings.
    if (path == QStringLiteral("/"))
        return true;
    for (int i = 0; i < m_drive->count(); ++i) {
        if (m_drive->itemData(i).toString() == path)
            return true;
    }
    return false;
}

void FrmWipe::onDriveChanged(int index)
{
    // The index is -1 when the list is cleared or has no current entry.
    if (index < 0)
        return;
    const QString root = m_drive->itemData(index).toString();
    const int error = m_dirs->setPath(root);
    // A drive change always clears the typed path, whether or not the drive opened.
    m_netPath->clear();
    // m_revertingDrive is set while the list is put back below. That setCurrentIndex calls this
    // handler again at once, and the flag keeps a second failure from showing the message again.
    if (error == 0 || m_revertingDrive)
        return;
    m_prompter->message({MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Drive Not Ready"),
                         QStringLiteral("The selected drive is not ready or available.\n"
                                        "Please check the drive and try again!")});
    // m_driveTag holds the root recorded by onDirectoryChanged when a directory last opened. If
    // that drive is no longer listed, the first drive is chosen.
    const int previous = m_drive->findData(m_driveTag);
    m_revertingDrive = true;
    m_drive->setCurrentIndex(previous >= 0 ? previous : 0);
    m_revertingDrive = false;
}

void FrmWipe::onDirectoryChanged(const QString& path)
{
    m_files->setPath(path);
    m_engine.selectionDisplay();
    // Each successful setPath ends here, so m_driveTag names the drive selected when a directory
    // last opened. onDriveChanged returns to that drive after a failure.
    m_driveTag = m_drive->currentData().toString();
    // Removing is offered only for a directory that is not a drive root, and only while no wipe
    // runs.
    m_removeDir->setEnabled(!isDriveRoot(path) && !m_engine.isRunning());
}

void FrmWipe::onPathError(int error)
{
    QString text;
    // A missing path and a path that is not a directory both read as not found. Any other errno is
    // shown with its number and file::errorText.
    if (error == ENOENT || error == ENOTDIR)
        text = QStringLiteral("The network path specified can not be found!");
    else
        text = QStringLiteral("An unknown error has occurred.\nError Number: ") + QString::number(error)
            + QLatin1Char('\n') + file::errorText(error);
    m_prompter->message({MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Directory/Drive Error"), text});
}

void FrmWipe::onTypedPath()
{
    // Ignored during a run, like the controls that setControlsEnabled turns off.
    if (m_engine.isRunning())
        return;
    QString path = m_netPath->text().trimmed();
    // An empty path leaves the lists where they are.
    if (path.isEmpty())
        return;
    // Only a leading "~" is expanded: "~/docs" becomes the home path plus "/docs", while "~x" is
    // left as typed. Other relative paths are resolved against the current directory by
    // DirList::setPath.
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    if (const int error = m_dirs->setPath(path))
        onPathError(error);
}

void FrmWipe::onBrowse()
{
    if (m_engine.isRunning())
        return;
    // processEvents lets the label repaint before the modal browser blocks.
    m_currentFile->setText(QStringLiteral("Accessing Network..."));
    QCoreApplication::processEvents();
    const QString chosen = m_prompter->chooseFolder(QStringLiteral("Select a Folder"), m_dirs->path());
    m_currentFile->setText(kIdleText);
    QCoreApplication::processEvents();
    // Cancelling the browser leaves the lists as they were.
    if (chosen.isEmpty())
        return;
    // The chosen folder is shown in the path box as if it had been typed.
    m_netPath->setText(chosen);
    if (const int error = m_dirs->setPath(chosen))
        onPathError(error);
}

void FrmWipe::onFilter()
{
    // The first press shows the box and puts the cursor just after the fixed prefix, ready for the
    // extension; the next press applies it.
    if (m_filter->isHidden()) {
        m_filterButton->setText(kFilterShownSymbol);
        m_filter->setVisible(true);
        m_filter->setFocus();
        m_filter->setCursorPosition(kMaskPrefix);
        return;
    }
    applyFilter();
}

void FrmWipe::applyFilter()
{
    if (m_engine.isRunning())
        return;
    m_filterButton->setText(kFilterHiddenSymbol);
    // Takes everything after the prefix: for "FILTER = *.jpg" this is "jpg", and filterPattern
    // turns it into the file list's pattern.
    const QString typed = m_filter->text().mid(kMaskPrefix).trimmed();
    m_files->setPattern(filterPattern(typed));
    m_filter->setVisible(false);
    // The list has changed under the count, so show it afresh.
    m_engine.selectionDisplay();
}

void FrmWipe::onRemoveDirectory()
{
    const QString path = m_dirs->path();
    // Nothing is removed unless the user answers Yes.
    if (m_prompter->message({MsgIcon::Exclamation, MsgButtons::YesNo, QStringLiteral("Delete Directory"),
                             QStringLiteral("Delete the current directory?\n") + displayName(path)})
        != MsgAnswer::Yes)
        return;
    int error = 0;
    if (!file::removeDirectory(path, &error)) {
        // rmdir may report a directory that is not empty as either ENOTEMPTY or EEXIST, so both
        // get the same advice.
        if (error == ENOTEMPTY || error == EEXIST) {
            m_prompter->message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Directory Not Empty"),
                                 QStringLiteral("The selected directory must be empty before it can be removed.\n"
                                                "Try wiping the files from this directory and try again.")});
        } else {
            m_prompter->message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Unknown Error"),
                                 QStringLiteral("An unknown error has occurred!\nError Number: ")
                                     + QString::number(error) + QStringLiteral("\nDescription: ")
                                     + file::errorText(error)});
        }
        return;
    }
    m_prompter->message({MsgIcon::None, MsgButtons::Ok, kProgramTitle, QStringLiteral("The directory has been deleted.")});
    // After removal the list moves to the parent, whose pathChanged refills the file list; the
    // refresh below reads it once more.
    m_dirs->setPath(parentDirectory(path));
    m_files->refresh();
}

void FrmWipe::onFileProperties(int row)
{
    // A negative row comes from an item that is not in the list.
    if (row < 0)
        return;
    const QString path = joinPath(m_dirs->path(), fileName(row));
    file::Entry entry;
    if (!file::inspect(path, &entry, nullptr)) {
        // Gone since the list was filled: say so and show the list as it is now.
        m_prompter->message({MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("File Properties"),
                             QStringLiteral("File Path/Name: ") + displayName(path)
                                 + QStringLiteral("\nThe file can no longer be found.")});
        // Refreshing also redraws the selection count through the engine.
        onRefreshFiles();
        return;
    }
    m_prompter->message({MsgIcon::None, MsgButtons::Ok, QStringLiteral("File Properties"),
                         filePropertiesText(displayName(path), entry.modified, entry.size)});
}

void FrmWipe::onRefreshDirectories()
{
    m_dirs->refresh();
    m_engine.selectionDisplay();
}

void FrmWipe::onRefreshFiles()
{
    // The selection count is redrawn after each refresh because the rows under it may have
    // changed.
    m_files->refresh();
    m_engine.selectionDisplay();
}

int FrmWipe::checkedMethod() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_opt[i]->isChecked())
            return i + 1;
    }
    // With no option checked, method 1 is the default.
    return 1;
}

void FrmWipe::onWipe()
{
    // The option that shows checked is the method, however it was chosen.
    if (!m_engine.isRunning())
        m_engine.setMethod(checkedMethod());
    // The engine decides what the click means, whether a start or a stop.
    m_engine.onWipeClicked();
    // If Exit or closing was asked for during the run and this click ended it, the window closes
    // now.
    if (m_exitRequested && !m_engine.isRunning())
        close();
}

void FrmWipe::onExit()
{
    if (m_engine.isRunning()) {
        // Finish the file in hand, then go.
        m_exitRequested = true;
        return;
    }
    close();
}

void FrmWipe::closeEvent(QCloseEvent* event)
{
    if (m_engine.isRunning()) {
        m_exitRequested = true;
        // Ignoring the event keeps the window open; the request is remembered as it is for Exit.
        event->ignore();
        return;
    }
    event->accept();
}

bool FrmWipe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only Return and Enter in controls of this window are routed; dialogs opened over it are
        // left alone.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget && widget->window() == this) {
            if (widget == m_filter) {
                // Enter in the filter box applies the pattern, hides the box, and is consumed.
                applyFilter();
                return true;
            }
            // Enter opens a directory in the directory list and presses a
            // button that has the focus; anywhere else it goes to the path.
            if (widget == m_dirs || widget->parentWidget() == m_dirs)
                return false;
            // Radio buttons are left out, so Enter on an option goes on to the path button instead
            // of toggling it.
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !qobject_cast<QRadioButton*>(button)) {
                button->click();
                return true;
            }
            if (m_netRefresh->isEnabled())
                m_netRefresh->click();
            // Consumed even when the path button is disabled, so Enter never reaches the control
            // that has the focus.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tswipe

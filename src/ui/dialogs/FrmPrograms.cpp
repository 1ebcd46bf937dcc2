/*
 * Runs the Configure Program Shortcuts window over m_editor, a ShortcutEditor built from the
 * configuration. Each slot row has a path panel, a browse button, description and parameter boxes,
 * and a remove button. Each edit goes to the editor first, and showSlots then copies the editor's
 * texts and enabled flags back onto the controls. OK asks the editor to store into the
 * configuration, refreshes the menu captions, writes the configuration file and closes. The window
 * deletes itself once closed.
 */
#include "ui/dialogs/FrmPrograms.h"

#include "commands/FileCommands.h"
#include "config/ConfigFile.h"
#include "platform/HelpPages.h"
#include "ui/widgets/Cp1252Input.h"
#include "ui/widgets/DrawnIcons.h"
#include "ui/widgets/MaskedEdit.h"
#include "ui/widgets/ValuePanel.h"
#include "ui/widgets/WindowSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One word per slot, indexed by slot number minus one, used in the browse and remove tooltips and
// accessible names.
const char* const Ordinals[ShortcutEditor::Slots] = {"first", "second", "third", "fourth", "fifth"};

// For example, numbered("CMD_DEL_", 2) gives "CMD_DEL_2".
QString numbered(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

} // namespace

// The preferred starting folder for browsing; onBrowse falls back to the home folder when it is
// missing.
QString FrmPrograms::startFolder()
{
    return QStringLiteral("/usr/bin");
}

FrmPrograms::FrmPrograms(CommandContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_c(c)
    , m_editor(c.state.config)
{
    setObjectName(QStringLiteral("FRM_PROGRAMS"));
    setWindowTitle(QStringLiteral("Configure Program Shortcuts"));
    setWindowIcon(DrawnIcons::windowIcon());
    // The dialog deletes itself when closed, so a caller must not use its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Configure the shortcuts for the Program menu below..."), this);
    heading->setObjectName(QStringLiteral("LBL_HEADING"));
    WindowSupport::makeHeading(heading, 1);
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Program path"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Menu description"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Extra parameters"), this), 0, 4);
    // Row 0 holds the column headings, so slot n goes on grid row n.
    for (int n = 1; n <= ShortcutEditor::Slots; ++n)
        buildSlot(n, grid);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnMinimumWidth(3, 170);
    grid->setColumnMinimumWidth(4, 170);
    layout->addLayout(grid);

    m_minimize = new QCheckBox(
        QStringLiteral("&Minimize Tessarin when any program is launched. (This includes all shortcuts listed above\n"
                       "as well as all associated applications stored for each entry item.)"),
        this);
    m_minimize->setObjectName(QStringLiteral("CHK_MINIMIZE"));
    // The switch starts from the editor, and toggling it writes straight back to the editor.
    m_minimize->setChecked(m_editor.minimizeOnLaunch);
    layout->addWidget(m_minimize);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CMD_OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CMD_CANCEL"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("CMD_HELP"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &FrmPrograms::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { openHelpPage(QStringLiteral("FRM_PROGRAMS")); });
    connect(m_minimize, &QCheckBox::toggled, this, [this](bool on) { m_editor.minimizeOnLaunch = on; });

    // The controls are filled before focus is chosen below, because that choice reads the enabled
    // state showSlots sets.
    showSlots();
    WindowSupport::clearToolTipsWhenOff(this, c.state.config.TOOL_TIPS != 0);
    WindowSupport::centreOnScreen(this);
    // The size reached after layout becomes fixed.
    setFixedSize(size());

    // The keyboard starts where there is something to change: the first
    // description in use, else the first browse button.
    if (m_slots[0].description->isEnabled())
        m_slots[0].description->setFocus();
    else
        m_slots[0].browse->setFocus();
}

void FrmPrograms::buildSlot(int n, QGridLayout* grid)
{
    // Slots are numbered from 1, but the array is indexed from 0.
    SlotControls& s = m_slots[size_t(n - 1)];
    const QString program = QStringLiteral("Program %1").arg(n);
    const QString ordinal = QString::fromLatin1(Ordinals[n - 1]);

    auto* caption = new QLabel(program, this);
    caption->setObjectName(numbered("LBL_PROGRAM_", n));

    s.path = new ValuePanel(program + QStringLiteral(" path"), this);
    s.path->setObjectName(numbered("LBL_PATH_", n));
    s.path->setToolTip(QStringLiteral("Shortcut program path"));
    // Long paths are shortened with an ellipsis so the row keeps its width.
    s.path->setElided(true);
    s.path->setMinimumHeight(22);

    s.browse = new QPushButton(QStringLiteral("..."), this);
    s.browse->setObjectName(numbered("CMD_PATH_", n));
    s.browse->setToolTip(QStringLiteral("Browse for %1 shortcut").arg(ordinal));
    s.browse->setAccessibleName(QStringLiteral("Browse for %1 shortcut").arg(ordinal));
    s.browse->setFixedWidth(32);

    s.description = new QLineEdit(this);
    s.description->setObjectName(numbered("TXT_DESCRIPTION_", n));
    s.description->setMaxLength(48);
    s.description->setToolTip(QStringLiteral("Menu item description (Max. 48 characters)"));
    s.description->setAccessibleName(program + QStringLiteral(" menu description"));
    restrictToCp1252(s.description);
    selectAllOnFocus(s.description);
    caption->setBuddy(s.description);

    s.parameters = new QLineEdit(this);
    s.parameters->setObjectName(numbered("TXT_P", n));
    s.parameters->setMaxLength(64);
    s.parameters->setToolTip(QStringLiteral("Extra program parameters and/or switches"));
    s.parameters->setAccessibleName(program + QStringLiteral(" extra parameters"));
    restrictToCp1252(s.parameters);

    s.remove = new QPushButton(QString(QChar(0x00D7)), this);
    s.remove->setObjectName(numbered("CMD_DEL_", n));
    s.remove->setToolTip(QStringLiteral("Remove %1 shortcut").arg(ordinal));
    s.remove->setAccessibleName(QStringLiteral("Remove %1 shortcut").arg(ordinal));
    s.remove->setFixedWidth(28);

    // Columns are: caption 0, path 1, browse 2, description 3, parameters 4, remove 5.
    grid->addWidget(caption, n, 0);
    grid->addWidget(s.path, n, 1);
    grid->addWidget(s.browse, n, 2);
    grid->addWidget(s.description, n, 3);
    grid->addWidget(s.parameters, n, 4);
    grid->addWidget(s.remove, n, 5);

    connect(s.browse, &QPushButton::clicked, this, [this, n] { onBrowse(n); });
    connect(s.remove, &QPushButton::clicked, this, [this, n] { onRemove(n); });
    // textEdited fires only for user typing. So the setText calls in showSlots and
    // onDescriptionEdited never call back into the editor.
    connect(s.description, &QLineEdit::textEdited, this, [this, n](const QString& t) { onDescriptionEdited(n, t); });
    // textChanged also fires on setText, so the m_showing check keeps showSlots' own writes from
    // going back into the editor.
    connect(s.parameters, &QLineEdit::textChanged, this, [this, n](const QString& t) {
        if (!m_showing)
            m_editor.setParameters(n, t);
    });
}

void FrmPrograms::showSlots()
{
    // The flag is held for the whole refresh and cleared at the end.
    m_showing = true;
    for (int n = 1; n <= ShortcutEditor::Slots; ++n) {
        const ShortcutEditor::Slot& e = m_editor.slot(n);
        SlotControls& s = m_slots[size_t(n - 1)];
        s.path->setText(e.path);
        s.path->setAccessibleDescription(e.path);
        // Boxes are written only when their text differs, so an unchanged box keeps its cursor and
        // selection.
        if (s.description->text() != e.description)
            s.description->setText(e.description);
        if (s.parameters->text() != e.parameters)
            s.parameters->setText(e.parameters);
        s.browse->setEnabled(e.browseEnabled);
        s.description->setEnabled(e.descriptionEnabled);
        s.parameters->setEnabled(e.parametersEnabled);
        s.remove->setEnabled(e.removeEnabled);
    }
    m_showing = false;
}

void FrmPrograms::onBrowse(int n)
{
    FileChoice choice;
    choice.title = QStringLiteral("Select a program for the shortcut...");
    // If the preferred folder does not exist, the chooser starts in the home folder instead.
    choice.startDirectory = QDir(startFolder()).exists() ? startFolder() : QDir::homePath();
    choice.filter = QStringLiteral("Program Files (*)");
    const QString path = m_c.prompter.chooseOpenFile(choice);
    // The editor decides, using the prompter, whether the chosen path is taken. If it is not
    // taken, the controls are left as they were.
    if (!m_editor.browse(m_c.prompter, n, path))
        return;
    showSlots();
    // Focus moves to this slot's description so the new shortcut can be named straight away.
    m_slots[size_t(n - 1)].description->setFocus();
}

void FrmPrograms::onRemove(int n)
{
    m_editor.remove(n);
    // For example, removing slot 3 focuses slot 2's remove button if it is enabled, and otherwise
    // slot 3's browse button; removing slot 1 always goes to its browse button.
    showSlots();
    // The keyboard stays in the window: on the remove button now in turn, or
    // on this slot's browse button.
    if (n > 1 && m_slots[size_t(n - 2)].remove->isEnabled())
        m_slots[size_t(n - 2)].remove->setFocus();
    else
        m_slots[size_t(n - 1)].browse->setFocus();
}

void FrmPrograms::onDescriptionEdited(int n, const QString& text)
{
    // The editor returns the description it keeps. The box is rewritten only when that differs
    // from what was typed, and setText does not emit textEdited, so this does not loop.
    const QString kept = m_editor.editDescription(n, text);
    if (kept != text)
        m_slots[size_t(n - 1)].description->setText(kept);
}

void FrmPrograms::onOk()
{
    // If the editor will not store, the window stays open with the edits intact.
    if (!m_editor.store(m_c.prompter, m_c.state.config))
        return;
    // Menu captions are refreshed and the configuration is written before the window closes.
    applyShortcutCaptions(m_c);
    SUB_WRITE_CONFIG(m_c.state.programDir, m_c.state.config);
    accept();
}

#pragma once

#include "commands/ProgramShortcuts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class ValuePanel;
struct CommandContext;

// FRM_PROGRAMS, "Configure Program Shortcuts": the five programs of the
// Programs menu, each with a description and extra parameters, and whether
// the main window minimises after a launch. It does not block the program;
// the main window stays disabled while it is open (its owner enables it again
// on finished()). Created with `new`, it deletes itself when it closes.
class FrmPrograms : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPrograms(CommandContext& c, QWidget* parent = nullptr);

    // Where the program browser starts.
    static QString startFolder();

private:
    struct SlotControls
    {
        ValuePanel* path = nullptr;          // LBL_PATH_n
        QPushButton* browse = nullptr;       // CMD_PATH_n
        QLineEdit* description = nullptr;    // TXT_DESCRIPTION_n
        QLineEdit* parameters = nullptr;     // TXT_Pn
        QPushButton* remove = nullptr;       // CMD_DEL_n
    };

    void buildSlot(int n, class QGridLayout* grid);
    // The controls show what the editor holds.
    void showSlots();
    void onBrowse(int n);
    void onRemove(int n);
    void onDescriptionEdited(int n, const QString& text);
    void onOk();

    CommandContext& m_c;
    ShortcutEditor m_editor;
    std::array<SlotControls, ShortcutEditor::Slots> m_slots;
    QCheckBox* m_minimize = nullptr;         // CHK_MINIMIZE
    bool m_showing = false;
};

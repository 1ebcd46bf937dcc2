#pragma once

#include <QString>

namespace tswipe {

// Message boxes as the wipe program uses them: an icon, OK or Yes/No, a title
// and a text whose lines are joined by "\n".
enum class MsgIcon { None, Information, Exclamation, Critical };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct Message {
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    QString title;
    QString text;
};

// Everything that talks to the user without being a window control: message
// boxes and the folder browser. The window shows real dialogs; tests answer
// from a script.
class WipePrompter {
public:
    virtual ~WipePrompter() = default;
    virtual MsgAnswer message(const Message& message) = 0;
    // Returns the chosen folder, or an empty text when the user cancels.
    virtual QString chooseFolder(const QString& title, const QString& startPath) = 0;
};

// The captions a wipe run writes.
enum class Caption {
    Size,        // LBL_SIZE
    CurrentFile, // LBL_CURRENT_FILE
    Total,       // LBL_TOTAL
    Time,        // LBL_TIME
    TotalSize,   // LBL_TOTAL_SIZE
    Selected,    // LBL_SELECTED
};

enum class Bar { Total, Current };  // BAR_TOTAL, BAR_CURRENT
enum class Timer { Main, Blink };   // TMR_MAIN, TMR_BLINK

// The part of FRM_WIPE a wipe run reads and writes. The engine reaches the
// window only through this, so a whole run can be driven without widgets.
class WipeView {
public:
    virtual ~WipeView() = default;

    // Read
    virtual QString directoryPath() const = 0;           // DIR_MAIN
    virtual int fileCount() const = 0;                   // FIL_MAIN entries
    // The name as it is on disk, bytes kept (see file::decodeName).
    virtual QString fileName(int index) const = 0;
    virtual bool isFileSelected(int index) const = 0;
    virtual QString caption(Caption which) const = 0;
    virtual QString wipeCaption() const = 0;             // CMD_WIPE caption
    virtual QString wipeTag() const = 0;                 // CMD_WIPE Tag
    virtual bool logoLit() const = 0;                    // PIC_LOGO1 shows yellow
    // True once the user closed the program during a run: the run finishes
    // the file in hand and ends without asking.
    virtual bool exitRequested() const { return false; }

    // Write
    virtual void setCaption(Caption which, const QString& text) = 0;
    virtual void setBar(Bar which, double percent) = 0;
    virtual void setWipeCaption(const QString& caption) = 0;
    virtual void setWipeTag(const QString& tag) = 0;
    virtual void setLogoLit(bool lit) = 0;
    virtual void setTimerEnabled(Timer which, bool enabled) = 0;
    // The controls that could change the directory, the list or the method.
    virtual void setControlsEnabled(bool enabled) = 0;
    virtual void reloadFileList() = 0;

    // Lets pending window events run once (repaint, timer ticks, Stop clicks).
    virtual void processEvents() = 0;
    virtual MsgAnswer message(const Message& message) = 0;
};

} // namespace tswipe

// Run on a real X server (Xvfb), where the primary selection exists: every
// password box, shown in clear too, keeps its text off it. The selection is
// read back with xclip, as any other program would read it.

#include "ui/entrydialogs/EntryDialogs.h"
#include "ui/entrydialogs/FrmAdd.h"
#include "ui/widgets/MaskedEdit.h"

#include "EntryTestState.h"
#include "RecordingMainWindow.h"
#include "ScriptedPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs xclip while this program's event loop keeps running: a selection this
// program owns is served from that loop.
QString runXclip(const QStringList& args, const QByteArray& input = QByteArray(), bool* ok = nullptr)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), args);
    if (!xclip.waitForStarted(10000)) {
        ADD_FAILURE() << "xclip did not start";
        return QString();
    }
    if (!input.isNull()) {
        xclip.write(input);
        xclip.closeWriteChannel();
    }
    QElapsedTimer waited;
    waited.start();
    while (xclip.state() != QProcess::NotRunning && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (ok)
        *ok = xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0;
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// The primary selection as another program sees it; a null text when nobody
// holds it.
QString primary()
{
    bool ok = false;
    const QString text = runXclip({QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")},
                                  QByteArray(), &ok);
    return ok ? text : QString();
}

// Another program (xclip, left serving in the background) takes the primary
// selection with `text`.
void primaryHeldElsewhere(const QString& text)
{
    runXclip({QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("primary")}, text.toUtf8());
    QElapsedTimer waited;
    waited.start();
    while (primary() != text && waited.elapsed() < 20000) {
    }
    ASSERT_EQ(primary(), text);
}

const QString kSecret = QStringLiteral("Lamp&Harbour-75");
const QString kElsewhere = QStringLiteral("another program's text");

struct Selecting {
    const char* how;
    std::function<void(QLineEdit*)> act;
};

const Selecting kSelecting[] = {
    {"Ctrl+A", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier); }},
    {"Shift+End", [](QLineEdit* e) {
         QTest::keyClick(e, Qt::Key_Home);
         QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
     }},
    {"Shift+Left", [](QLineEdit* e) {
         QTest::keyClick(e, Qt::Key_End);
         for (int i = 0; i < 4; ++i)
             QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
     }},
    {"Ctrl+Shift+Left", [](QLineEdit* e) {
         QTest::keyClick(e, Qt::Key_End);
         QTest::keyClick(e, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
     }},
    {"Ctrl+A then Ctrl+C", [](QLineEdit* e) {
         QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
     }},
    {"mouse drag", [](QLineEdit* e) {
         const int y = e->height() / 2;
         QTest::mousePress(e, Qt::LeftButton, {}, QPoint(3, y));
         QTest::mouseMove(e, QPoint(e->width() - 3, y));
         QTest::mouseRelease(e, Qt::LeftButton, {}, QPoint(e->width() - 3, y));
     }},
    {"double click", [](QLineEdit* e) { QTest::mouseDClick(e, Qt::LeftButton, {}, QPoint(6, e->height() / 2)); }},
};

// Selects in the box each way, and says whether the text left the program.
void expectKeptOff(QLineEdit* box)
{
    for (const Selecting& s : kSelecting) {
        SCOPED_TRACE(s.how);
        primaryHeldElsewhere(kElsewhere);
        box->setFocus();
        s.act(box);
        ASSERT_TRUE(box->hasSelectedText()) << "the box selected nothing";
        EXPECT_EQ(primary(), kElsewhere);
    }
}

TEST(PrimarySelection, AnOrdinaryLineEditPublishesItsSelection)
{
    // What the check below would see if a box did publish.
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection()) << "run on X11 (xvfb-run)";
    QLineEdit plain;
    plain.setText(kSecret);
    plain.show();
    primaryHeldElsewhere(kElsewhere);
    plain.setFocus();
    QTest::keyClick(&plain, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(primary(), kSecret);
}

TEST(PrimarySelection, APasswordBoxShownInClearKeepsItsTextOff)
{
    MaskedLineEdit box;
    box.setText(kSecret);
    box.setEchoMode(QLineEdit::Normal);
    box.show();
    expectKeptOff(&box);
}

TEST(PrimarySelection, TheAddEntryWindowsPasswordBoxesKeepTheirTextOff)
{
    EntryTestState t;
    ScriptedPrompter prompter;
    RecordingMainWindow main;
    t.state.config.HIDE_PASSWORD = 0; // shown in clear
    QPointer<FrmAdd> dialog = openAddEntryDialog(t.state, prompter, main, nullptr);
    ASSERT_TRUE(dialog);
    dialog->show();
    for (const char* name : {"TXT_PASSWORD", "TXT_PASSWORD2"}) {
        SCOPED_TRACE(name);
        auto* box = dialog->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_TRUE(box);
        ASSERT_EQ(box->echoMode(), QLineEdit::Normal);
        box->setText(kSecret);
        expectKeptOff(box);
    }
    // Closing leaves nothing behind on the selection either.
    dialog->reject();
    EXPECT_EQ(primary(), kElsewhere);
    delete dialog.data();
}

} // namespace

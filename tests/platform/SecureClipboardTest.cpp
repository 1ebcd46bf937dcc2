#include "platform/SecureClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// The real clipboard of the (offscreen) platform.
TEST(SecureClipboard, MarksItsTextSecretAndClearsOnlyWhatItPutThere)
{
    QClipboard* board = QGuiApplication::clipboard();
    SecureClipboard clip;

    ASSERT_TRUE(clip.setText(QStringLiteral("pa&&ss wörd")));
    EXPECT_EQ(board->text(), QStringLiteral("pa&&ss wörd"));
    const QMimeData* data = board->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_TRUE(clip.holdsOwnText());

    EXPECT_TRUE(clip.clearOwn());
    EXPECT_TRUE(board->text().isEmpty());

    // The person copies something else meanwhile: it stays.
    clip.setText(QStringLiteral("secret"));
    board->setText(QStringLiteral("the person's own text"));
    EXPECT_FALSE(clip.holdsOwnText());
    EXPECT_FALSE(clip.clearOwn());
    EXPECT_EQ(board->text(), QStringLiteral("the person's own text"));

    // An empty field empties the clipboard and leaves nothing to clear.
    EXPECT_TRUE(clip.setText(QString()));
    EXPECT_TRUE(board->text().isEmpty());
    EXPECT_FALSE(clip.holdsOwnText());
}

// What the program put on the clipboard is overwritten once it leaves it, in
// every copy read from it: cleared, replaced by the program's next text, or
// replaced by the person's own.
TEST(SecureClipboard, OverwritesItsTextOnceItLeavesTheClipboard)
{
    QClipboard* board = QGuiApplication::clipboard();
    SecureClipboard clip;
    const QString zeros(15, QChar(0));

    ASSERT_TRUE(clip.setText(QStringLiteral("Lamp&Harbour-75")));
    const QString cleared = board->text();
    ASSERT_EQ(cleared, QStringLiteral("Lamp&Harbour-75"));
    EXPECT_TRUE(clip.clearOwn());
    EXPECT_EQ(cleared, zeros);

    ASSERT_TRUE(clip.setText(QStringLiteral("Lamp&Harbour-75")));
    const QString replaced = board->text();
    ASSERT_TRUE(clip.setText(QStringLiteral("next")));
    EXPECT_EQ(replaced, zeros);

    ASSERT_TRUE(clip.setText(QStringLiteral("Lamp&Harbour-75")));
    const QString overwritten = board->text();
    board->setText(QStringLiteral("the person's own text"));
    EXPECT_EQ(overwritten, zeros);
    EXPECT_FALSE(clip.clearOwn());
    EXPECT_EQ(board->text(), QStringLiteral("the person's own text"));

    // The caller's text is its own: the clipboard keeps a copy apart.
    QString callers = QString::fromLatin1("mine");
    ASSERT_TRUE(clip.setText(callers));
    clip.clearOwn();
    EXPECT_EQ(callers, QStringLiteral("mine"));
}

} // namespace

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

} // namespace

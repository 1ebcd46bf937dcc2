/*
 * Checks the volume list and the lookup that assigns a path to a volume: the real list starts with
 * the root folder, and volumeHolding picks the longest root that contains the path as whole folder
 * names.
 */
#include "platform/Volumes.h"

#include <gtest/gtest.h>

namespace {

TEST(Volumes, RootIsListedFirstAndEveryPathBelongsToTheLongestRootAboveIt)
{
    const QList<Volume> listed = listedVolumes();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().root, QStringLiteral("/"));

    const QList<Volume> volumes{{QStringLiteral("/"), QStringLiteral("/")},
                                {QStringLiteral("/media/ann"), QStringLiteral("/media/ann")},
                                {QStringLiteral("/media/ann/USB"), QStringLiteral("/media/ann/USB [USB]")}};
    // /media/ann/USB/Backups lies under both /media/ann and /media/ann/USB, and the longer root
    // wins; an exact root matches itself.
    const std::pair<const char*, const char*> cases[] = {
        {"/media/ann/USB/Backups", "/media/ann/USB"},
        {"/media/ann/USB", "/media/ann/USB"},
        {"/media/ann/Other", "/media/ann"},
        {"/media/anna/Backups", "/"}, // a name that only starts the same is another folder
        {"/home/ann", "/"},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(volumeHolding(volumes, QString::fromLatin1(path)), QString::fromLatin1(root)) << path;
}

} // namespace

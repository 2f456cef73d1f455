#include "engine/EmbeddedTransformer.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// Also after its pages were released, as they are after each deployment: they must come back
// from the program file, not as zeros.
TEST(embeddedTransformer, HoldsExactlyTheBuiltProgram)
{
    QFile built(QStringLiteral(BUILT_TRANSFORMER));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray expected = built.readAll();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(engine::embeddedTransformer() == expected);
    engine::releaseEmbeddedTransformer();
    EXPECT_TRUE(engine::embeddedTransformer() == expected);
}

TEST(embeddedTransformer, IsDeployedUnderTheBuiltFileName)
{
    EXPECT_EQ(engine::transformerFileName(),
              QFileInfo(QStringLiteral(BUILT_TRANSFORMER)).fileName());
}

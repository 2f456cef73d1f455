#include "engine/EmbeddedTransformer.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(EmbeddedTransformer, HoldsExactlyTheBuiltProgram)
{
    QFile built(QStringLiteral(BUILT_TRANSFORMER));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray expected = built.readAll();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(engine::EmbeddedTransformer() == expected);
}

TEST(EmbeddedTransformer, IsDeployedUnderTheBuiltFileName)
{
    EXPECT_EQ(engine::TransformerFileName(),
              QFileInfo(QStringLiteral(BUILT_TRANSFORMER)).fileName());
}

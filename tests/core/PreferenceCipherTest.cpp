/*
 * Checks the text cipher of the preferences: what it encrypts must decrypt to the same text, and
 * unusable bytes must give empty text.
 */
#include "core/CorePreferences.h"

#include <gtest/gtest.h>

using namespace CorePreferences;

TEST(PreferenceCipher, RoundTripsWithAFreshIvEachTime)
{
    for (const QString& text : {QStringLiteral("a"), QStringLiteral("exactly8"), QStringLiteral("\u00fcnicode \U0001F600 text of some length")}) {
        const QByteArray once = CPData_Encrypt(text);
        const QByteArray twice = CPData_Encrypt(text);
        EXPECT_NE(once, twice);
        // Output comes in 8-byte blocks, and even the one-letter text takes at least two.
        EXPECT_EQ(once.size() % 8, 0);
        EXPECT_GE(once.size(), 16);
        EXPECT_EQ(CPData_Decrypt(once), text);
        EXPECT_EQ(CPData_Decrypt(twice), text);
    }
    EXPECT_TRUE(CPData_Encrypt(QString()).isEmpty());
}

TEST(PreferenceCipher, BytesThatDoNotDecipherGiveEmptyText)
{
    QByteArray tampered = CPData_Encrypt("secret value");
    tampered[tampered.size() - 1] = char(tampered.back() ^ 0x5a);
    // Lengths 5 and 17 are not multiples of 8, while the altered bytes keep a valid length and
    // fail on content.
    for (const QByteArray& bytes : {QByteArray("short"), QByteArray(17, 'x'), tampered})
        EXPECT_EQ(CPData_Decrypt(bytes), QString());
    EXPECT_EQ(CPData_Decrypt(QByteArray()), QString());
}

/*
 * Runs short strings through ValidUtf16 and expects a surrogate without its partner to become
 * U+FFFD, while whole pairs and ordinary letters pass unchanged.
 */
#include "base/ValidUtf16.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(ValidUtf16, OnlyASurrogateWithoutItsPairIsReplaced)
{
    // High then low, these two units together encode U+1F600.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const QChar replaced = QChar::ReplacementCharacter;
    // Order decides what makes a pair: in high, high, low the second high takes the low, so just
    // the first is replaced.
    const struct {
        const char* name;
        QString in;
        QString out;
    } cases[] = {
        {"empty", "", ""},
        {"a pair", QString("a") + high + low + "b", QString("a") + high + low + "b"},
        {"high alone", QString("a") + high + "b", QString("a") + replaced + "b"},
        {"low alone", QString("a") + low + "b", QString("a") + replaced + "b"},
        {"high at the end", QString("a") + high, QString("a") + replaced},
        {"low at the start", QString(low) + "a", QString(replaced) + "a"},
        {"two highs, then the low", QString() + high + high + low, QString() + replaced + high + low},
        {"low before high", QString() + low + high, QString() + replaced + replaced},
        {"a pair, then a low", QString() + high + low + low, QString() + high + low + replaced},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidUtf16(c.in), c.out) << c.name;
}

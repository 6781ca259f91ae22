/*
 * Checks the conversions between PlistValue and Qt's QVariant, QDateTime and text, mostly by
 * sending a value across and comparing kind as well as content. Containers are converted element
 * by element, and what has no property-list form drops out or becomes a null value. Failures show
 * up in CoreBasicUI, through the message box interceptor or the debug log. Both outlast a single
 * call, so a test installs or clears them before the call it watches.
 */
#include "core/CoreFoundationExtension.h"

#include "base/DebugLog.h"
#include "core/CoreBasicUI.h"
#include "util/UniversalExtension.h"

#include <QColor>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace CoreFoundationExtension;

TEST(CoreFoundationExtension, ScalarsKeepTheirKindAndShowAsText)
{
    // One value in its three forms. The double 2.0 and the integer 2 both show as "2", so the text
    // alone cannot tell the kinds apart.
    struct Case {
        PlistValue value;
        QVariant variant;
        const char* text;
    } cases[] = {
        {PlistValue(2.0), QVariant(2.0), "2"},
        {PlistValue(2.5), QVariant(2.5), "2.5"},
        {PlistValue(qint64(2)), QVariant(qlonglong(2)), "2"},
        {PlistValue(true), QVariant(true), "Yes"},
        {PlistValue(false), QVariant(false), "No"},
        {PlistValue(QStringLiteral("caf\u00e9")), QVariant(QStringLiteral("caf\u00e9")), "caf\u00e9"},
        {PlistValue(QByteArray("\x0a\xff\x00", 3)), QVariant(QByteArray("\x0a\xff\x00", 3)), "0A FF 00"},
        {PlistValue(QByteArray()), QVariant(QByteArray()), ""},
    };
    for (const Case& c : cases) {
        const QVariant v = ValueAsFWTVL(c.value);
        // QVariant compares numbers across types, so 2.0 equals an integer 2. The type is
        // therefore checked separately from the value.
        EXPECT_EQ(v.metaType(), c.variant.metaType()) << c.text;
        EXPECT_EQ(v, c.variant) << c.text;
        EXPECT_EQ(ToStringTVL(c.value), QString::fromUtf8(c.text));
        EXPECT_EQ(ValueAsCFTVL(c.variant), c.value) << c.text;
    }
}

TEST(CoreFoundationExtension, ContainersConvertToAnyDepth)
{
    const PlistValue array(PlistValue::Array {PlistValue("a"), PlistValue(qint64(1)),
                                              PlistValue(PlistValue::Dictionary {{"k", PlistValue(true)}})});
    const QVariantList list = ValueAsFWTVL(array).toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[2].toMap().value("k"), true);
    // A container shows as property-list XML, unlike the plain text of the scalars above.
    EXPECT_TRUE(ToStringTVL(array).contains("<array>"));

    // Values without a property-list form are left out, never written as gaps.
    const PlistValue fromList = ValueAsCFTVL(QVariantList {1, QVariant(), "x"});
    // Three items go in and two come out: the invalid one leaves no null behind, so "x" moves up
    // to index 1. The int 1 arrives as a 64-bit integer.
    EXPECT_EQ(fromList, PlistValue(PlistValue::Array {PlistValue(qint64(1)), PlistValue("x")}));
    const PlistValue fromMap =
        ValueAsCFTVL(QVariantMap {{"keep", "v"}, {"nil", QVariant()}, {"colour", QColor(Qt::red)}});
    EXPECT_EQ(fromMap.toDictionary().keys(), QStringList {"keep"});
    // A typed QList is not a QVariantList, yet it has to become an array too, here one level down.
    const PlistValue nested = ValueAsCFTVL(QVariantList {QVariant::fromValue(QList<qint64> {4, 5})});
    EXPECT_EQ(nested.toArray().value(0), PlistValue(PlistValue::Array {PlistValue(qint64(4)), PlistValue(qint64(5))}));

    EXPECT_TRUE(ValueAsCFTVL(QVariant()).isNull());
    // A PlistValue wrapped in a variant comes back as it is.
    EXPECT_EQ(ValueAsCFTVL(QVariant::fromValue(PlistValue("same"))), PlistValue("same"));
}

TEST(CoreFoundationExtension, DatesCrossWithoutShift)
{
    const QTimeZone berlin("Europe/Berlin");
    // The named zone depends on the time zone data of the system, so a missing one stops the test
    // here.
    ASSERT_TRUE(berlin.isValid());
    for (const QDateTime& d : {QDateTime(QDate(2024, 7, 1), QTime(12, 30, 15), berlin),
                               QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()),
                               QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), QTimeZone(-5 * 3600))}) {
        const QDateTime back = ToFWDateTVL(ValueAsCFDateTVL(d));
        // Compares instants, not clock readings: 12:30:15 in Berlin's summer time is 10:30:15 UTC,
        // and the date may come back in another zone.
        EXPECT_EQ(back.toSecsSinceEpoch(), d.toSecsSinceEpoch()) << d.toString(Qt::ISODate).toStdString();
    }
    // Text that looks like a date is still text and gives an invalid date.
    EXPECT_FALSE(ToFWDateTVL(PlistValue("2024-01-01")).isValid());
    EXPECT_TRUE(ValueAsCFDateTVL(QDateTime()).isNull());
}

TEST(CoreFoundationExtension, ValueWithoutAKindTakesTheFailurePath)
{
    QStringList shown;
    CoreBasicUI::SetMsgBoxInterceptor([&](const QString& text) { shown << text; });
    // The third argument turns on the message box, the fourth asks for the kind in brackets
    // instead of an empty string. With both off, the failure is silent.
    EXPECT_EQ(ToStringTVL(PlistValue(), {}, false, false), "");
    EXPECT_EQ(ToStringTVL(PlistValue(), {}, false, true), "[null]");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(ToStringTVL(PlistValue(), {}, true, false), "");
    // The interceptor refers to the local list, so it is removed before the ASSERT below, which
    // would leave the test at once on failure.
    CoreBasicUI::SetMsgBoxInterceptor({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("CFObjectMBS.ToStringTVL() was not able to convert an object to a string.\n\nType: null"));

    CoreBasicUI::DebugLogClear();
    EXPECT_FALSE(ValueAsFWTVL(PlistValue()).isValid());
    EXPECT_TRUE(CoreBasicUI::DebugLogLines().value(0).startsWith("Unhandled FWDictFromCFDict() of type: "));
}

TEST(CoreFoundationExtension, ArrayTextIsParsedOnlyWhenItIsAnArray)
{
    const QString array = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array><string>a</string>"
        "<integer>3</integer></array></plist>");
    // The parsed <integer> becomes a 64-bit integer. A valid list with a dictionary at its root,
    // and text that is no XML, both give null below.
    EXPECT_EQ(UniversalExtension::ToCFArrayTVL(array), PlistValue(PlistValue::Array {PlistValue("a"), PlistValue(qint64(3))}));
    EXPECT_TRUE(UniversalExtension::ToCFArrayTVL("<plist version=\"1.0\"><dict/></plist>").isNull());
    EXPECT_TRUE(UniversalExtension::ToCFArrayTVL("not xml").isNull());
}

} // namespace

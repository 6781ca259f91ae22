/*
 * Writes preferences through the setters or straight into the domain file, then compares what the
 * getters return with what onDisk() finds. No test calls a save: a value is expected in the file
 * as soon as its setter returns. Load also brings in the registered defaults, which answer for a
 * key that is absent or holds something the getter cannot use. Tests that seed the file do so
 * before Load, so that loading picks the values up.
 */
#include "PrefsTestFixture.h"

#include <QTimeZone>

using namespace CorePreferences;

namespace {

// Loads the store afresh from the file, so a value read back has been to disk.
void reload()
{
    CorePreferences::ResetForTests();
    CorePreferences::Load();
}

} // namespace

TEST_F(PrefsTest, EveryKindRoundTripsThroughTheFile)
{
    Load();
    // A fixed offset of 7200 seconds rather than local time, so the text expected on disk ends in
    // +02:00 on any machine.
    const QDateTime date(QDate(2025, 6, 7), QTime(8, 9, 10), QTimeZone(2 * 3600));
    const QVariantMap dict{{"Width", "800"}, {"Mode", QVariant(qlonglong(2))}, {"Real", 0.1 + 0.2},
                           {"On", true}, {"When", date}, {"Bytes", QByteArray("\x01\x02", 2)},
                           {"List", QVariantList{"a", 1}}, {"Inner", QVariantMap{{"x", "y"}}}};
    SetPrefsValue("Text", "h\u00e9llo \"world\"\n");
    SetPrefsValue("Secret", "p\u00e4ssw\u00f6rd", true);
    // This is 2^53 + 1, which a double cannot hold: a detour through one would give back
    // 9007199254740992.
    SetPrefsValue("Int", QVariant(qlonglong(9007199254740993LL)));
    SetPrefsValue("Real", 0.1 + 0.2);
    SetPrefsValue("Bool", true);
    SetPrefsValue("Date", date);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    SetPrefsBinaryValue("Data", QByteArray("\x00\xff\x7f", 3));
    SetPrefsValue("Array", QVariantList{"one", 2, 3.5, false});
    SetPrefsDictionaryValue("Dict", dict);
    reload();

    EXPECT_EQ(GetPrefsStrValue("Text"), "h\u00e9llo \"world\"\n");
    EXPECT_EQ(GetPrefsStrValue("Secret", true), "p\u00e4ssw\u00f6rd");
    EXPECT_EQ(onDisk().value("Secret").kind(), PlistValue::Kind::Data);
    // "ssw" is the longest plain ASCII run in the secret, so finding it in the stored bytes would
    // mean they are readable text.
    EXPECT_FALSE(onDisk().value("Secret").toData().contains("ssw"));
    EXPECT_EQ(AppGetKeyTVL(kOwnDomainId, "Int").toLongLong(), 9007199254740993LL);
    // The sum is 0.30000000000000004; written with 15 digits it would come back as 0.3 and fail
    // this exact comparison.
    EXPECT_EQ(GetPrefsNumberValue("Real"), 0.1 + 0.2); // all 17 digits
    EXPECT_EQ(onDisk().value("Real").kind(), PlistValue::Kind::Real);
    EXPECT_TRUE(GetPrefsBoolValue("Bool"));
    EXPECT_EQ(onDisk().value("Bool").kind(), PlistValue::Kind::Boolean);
    EXPECT_EQ(onDisk().value("Date"), PlistValue("2025-06-07T08:09:10+02:00"));
    EXPECT_EQ(GetPrefsDateValue("Date"), date);
    EXPECT_EQ(GetPrefsBinaryValue("Data"), QByteArray("\x00\xff\x7f", 3));
    EXPECT_EQ(AppGetKeyTVL(kOwnDomainId, "Array").toList(), (QVariantList{"one", qlonglong(2), 3.5, false}));
    const auto back = GetPrefsDictionaryValue("Dict");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value("Width"), QVariant("800"));
    EXPECT_EQ(back->value("Mode").typeId(), QMetaType::LongLong);
    EXPECT_EQ(back->value("Real").toDouble(), 0.1 + 0.2);
    EXPECT_EQ(back->value("On").typeId(), QMetaType::Bool);
    EXPECT_EQ(back->value("When").toDateTime(), date);
    EXPECT_EQ(back->value("Bytes").toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(back->value("Inner").toMap().value("x"), QVariant("y"));
}

TEST_F(PrefsTest, EmptyValuesRemoveTheirKey)
{
    Load();
    SetPrefsValue("SoftwareUpdateLastMsg", "Up to date.");
    SetPrefsValue("Date", QDateTime::currentDateTime());
    SetPrefsBinaryValue("Data", "x");
    SetPrefsDictionaryValue("Dict", QVariantMap{{"a", 1}});
    SetPrefsValue("Secret", "s", true);
    SetPrefsBoolValue("Bool", true);
    // The six keys set above plus the two that Load leaves in a fresh file, FirstUseDate and
    // NSApplicationShowExceptions.
    ASSERT_EQ(onDisk().size(), 8);

    SetPrefsValue("SoftwareUpdateLastMsg", "");
    SetPrefsValue("Date", QDateTime());
    SetPrefsBinaryValue("Data", QByteArray());
    SetPrefsDictionaryValue("Dict", std::nullopt);
    SetPrefsValue("Secret", "", true);
    // A bool has no empty value, so removal needs its own flag; the value passed with it is not
    // stored.
    SetPrefsBoolValue("Bool", true, /*remove*/ true);
    EXPECT_EQ(onDisk().keys(), (QStringList{"FirstUseDate", "NSApplicationShowExceptions"}));
    // With the key gone the registered default shows through, while Secret below has none and
    // reads as empty.
    EXPECT_EQ(GetPrefsStrValue("SoftwareUpdateLastMsg"), "Not checked.");
    EXPECT_EQ(GetPrefsStrValue("Secret", true), "");
}

TEST_F(PrefsTest, GettersBeforeLoadAnswerFromDefaultsExceptTheForcedRead)
{
    writeDomainFile({{"ShowDebugMenu", PlistValue(true)},
                     {"SpeechEnabled", PlistValue(false)},
                     {"FirstUseDate", PlistValue("2020-01-01T00:00:00Z")}});
    EXPECT_FALSE(GetPrefsBoolValue("SpeechEnabled"));
    // The third argument forces a read of the file, so the stored true is seen although nothing is
    // loaded.
    EXPECT_TRUE(GetPrefsBoolValue("ShowDebugMenu", "", true));
    EXPECT_FALSE(GetPrefsBoolValue("Missing", "", true)); // no defaults registered yet
    const QDateTime fallback(QDate(2001, 2, 3), QTime(4, 5, 6));
    // The file holds a date for this key, but before Load the caller's fallback wins; after it the
    // stored 2020 date does.
    EXPECT_EQ(GetPrefsDateValue("FirstUseDate", fallback), fallback);
    Load();
    EXPECT_TRUE(GetPrefsBoolValue("ShowDebugMenu"));
    EXPECT_EQ(GetPrefsDateValue("FirstUseDate", fallback),
              QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST_F(PrefsTest, NumberGetterReadsNumbersAndNumericText)
{
    writeDomainFile({{"Digits", PlistValue("8080")},
                     {"Word", PlistValue("eighty")},
                     {"Int", PlistValue(12)},
                     {"Flag", PlistValue(true)}});
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 0); // not loaded, no defaults yet
    Load();
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80);
    SetPrefsValue("ProxyPort", "8080");
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 8080);
    SetPrefsValue("ProxyPort", "not a port");
    // Text that does not parse counts as no value, so the default of 80 answers; "Word" below has
    // no default and gives 0.
    EXPECT_EQ(GetPrefsNumberValue("ProxyPort"), 80);
    EXPECT_EQ(GetPrefsNumberValue("Digits"), 8080);
    EXPECT_EQ(GetPrefsNumberValue("Word"), 0);
    EXPECT_EQ(GetPrefsNumberValue("Int"), 12);
    // A boolean is not taken for a number: true gives 0, not 1.
    EXPECT_EQ(GetPrefsNumberValue("Flag"), 0);
}

TEST_F(PrefsTest, NumberGetterWithTheGlobalDomain)
{
    QDir().mkpath(PlistDomain::DomainFolder());
    QFile global(PlistDomain::DomainFilePath(kGlobalDomainId));
    ASSERT_TRUE(global.open(QIODevice::WriteOnly));
    global.write(PlistValue(PlistValue::Dictionary{{"AppleKeyboardUIMode", PlistValue(3)}}).toXml());
    // Closing flushes QFile's buffer, so the whole property list is on disk when Load runs.
    global.close();
    Load();
    // The same key gets 2 in the program's own domain and 3 in the global one, so each result
    // below tells which domain answered.
    SetPrefsValue("AppleKeyboardUIMode", 2);
    EXPECT_EQ(GetPrefsNumberValue("AppleKeyboardUIMode", kGlobalDomainId), 3);
    EXPECT_EQ(GetPrefsNumberValue("AppleKeyboardUIMode"), 2);
}

TEST_F(PrefsTest, DatesStoredAsLegacySecondsOrTextReadTheSame)
{
    const QDateTime moment(QDate(2023, 5, 6), QTime(7, 8, 9), Qt::LocalTime);
    // Legacy dates count seconds from the start of 1904 in local time. In UTC this moment would be
    // 3766201689, too large for a signed 32-bit integer.
    const qint64 legacy = QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime).secsTo(moment);
    // ISO text of a local time carries no offset, so the getter has to read it as local time to
    // arrive at the same moment.
    writeDomainFile({{"AsNumber", PlistValue(legacy)}, {"AsText", PlistValue(moment.toString(Qt::ISODate))}});
    Load();
    EXPECT_EQ(GetPrefsDateValue("AsNumber"), moment);
    EXPECT_EQ(GetPrefsDateValue("AsText"), moment);
    EXPECT_FALSE(GetPrefsDateValue("Missing").isValid());
}

TEST_F(PrefsTest, DictionaryGetterOnOtherKinds)
{
    writeDomainFile({{"Text", PlistValue("not a dictionary")}, {"", PlistValue(PlistValue::Dictionary{{"k", 1}})}});
    Load();
    EXPECT_FALSE(GetPrefsDictionaryValue("Text").has_value());
    // The stored text stays in place; since it is no dictionary, the getter passes over it and
    // returns this default.
    SetPrefsDefaultValue("Text", QVariantMap{{"d", 1}});
    EXPECT_EQ(GetPrefsDictionaryValue("Text")->value("d").toInt(), 1);
    ASSERT_TRUE(GetPrefsDictionaryValue("").has_value()); // the empty key is a key
    EXPECT_EQ(GetPrefsDictionaryValue("")->value("k").toInt(), 1);
}

TEST_F(PrefsTest, TextThatCannotBeStoredIsRefusedWithoutBreakingLaterWrites)
{
    Load();
    // XML 1.0 cannot hold U+0007, not even escaped, so writing it would make the whole file
    // unreadable, including the keys stored after it.
    SetPrefsValue("Bad", QStringLiteral("bell\x07"));
    SetPrefsValue("Good", "fine");
    const auto disk = onDisk();
    EXPECT_FALSE(disk.contains("Bad"));
    EXPECT_EQ(disk.value("Good"), PlistValue("fine"));
}

/*
 * Checks two ways of writing preferences as property list XML: the export for reports, which must
 * leave out private settings, and the plain conversion of a map. Both results are parsed back
 * before their values are compared.
 */
#include "PrefsTestFixture.h"

using namespace CorePreferences;

TEST_F(PrefsTest, ReportExportHoldsOnlyAllowedKeys)
{
    Load();
    SetPrefsValue("GlobalHomeBookmark", QByteArray("/home/someone"));
    SetPrefsValue("ProxyAddress", "proxy.example.org");
    SetPrefsValue("ProxyPort", "8080");
    SetPrefsValue("LastOpenedFile", "/home/someone/game.zv2");
    SetPrefsValue("MusicVolume", "quiet");
    const QByteArray xml = ExportReportablePreferences();
    const auto exported = PlistValue::fromXml(xml).toDictionary();
    EXPECT_EQ(exported.value("MusicVolume"), PlistValue("quiet"));
    EXPECT_TRUE(exported.contains("FirstUseDate"));
    EXPECT_FALSE(xml.contains("someone"));
    // Searching the raw XML finds a leaked address or port under whatever key it was written.
    EXPECT_FALSE(xml.contains("proxy"));
    EXPECT_FALSE(xml.contains("8080"));
}

TEST(FWDictToNativeStr, WritesThePlainDictionary)
{
    // The invalid QVariant has no value to write, so its key must vanish while the others stay.
    const QVariantMap map{{"a", 1}, {"b", QVariantList{"x", true}}, {"skip", QVariant()}};
    const auto back = PlistValue::fromXml(FWDictToNativeStr(map)).toDictionary();
    EXPECT_EQ(back.value("a"), PlistValue(1));
    EXPECT_EQ(back.value("b"), PlistValue(PlistValue::Array{"x", true}));
    EXPECT_FALSE(back.contains("skip"));
}

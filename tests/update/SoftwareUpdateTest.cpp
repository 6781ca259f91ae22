#include "UpdateTestSupport.h"

#include <QUrl>

using SoftwareUpdateTest = UpdateTest;

// Exactly one "/" joins the server address and the request path, with or
// without a "/" at the end of the address.
TEST_F(SoftwareUpdateTest, RequestPathJoinsTheServerAddressWithOneSlash)
{
    const struct {
        const char* base;
        const char* url;
    } cases[] = {
        {"https://127.0.0.1:9", "https://127.0.0.1:9/postback/x.php?a=1"},
        {"https://127.0.0.1:9/", "https://127.0.0.1:9/postback/x.php?a=1"},
        {"https://127.0.0.1:9//", "https://127.0.0.1:9/postback/x.php?a=1"},
        {"https://127.0.0.1:9/zv", "https://127.0.0.1:9/zv/postback/x.php?a=1"},
        {"https://127.0.0.1:9/zv/", "https://127.0.0.1:9/zv/postback/x.php?a=1"},
    };
    for (const auto& c : cases) {
        CorePreferences::SetPrefsValue(CoreWhiteLabel::kServerBaseURLKey, QString::fromLatin1(c.base));
        EXPECT_EQ(CoreWhiteLabel::ServerRequestURL(QStringLiteral("/postback/x.php"), {{"a", "1"}}),
                  QString::fromLatin1(c.url)) << c.base;
    }
}

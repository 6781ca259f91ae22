/*
 * Builds the Debug pane from constant tables and ties each control to one stored preference. The
 * constructor makes the tabs, then the boxes, labels and proxy fields, and connects the handlers
 * last. Opening calls LoadSettings, which copies the preferences into the controls with
 * assigning_values set, so the handlers do not write the same values back. After that a change in
 * a control goes straight to CorePreferences. A new box needs its row in the table and, for an
 * accessor, the same name in the header.
 */
#include "preferences/ccDebugSettings.h"

#include "controls/TextFieldUndo.h"
#include "core/CorePreferences.h"
#include "ui/CheckboxTVL.h"
#include "ui/EventTableTVL.h"
#include "ui/ExtensionGraphics.h"

#include <QRegularExpressionValidator>

#include <cmath>

namespace {

// The pane's texts: the constant's name and its English text.
struct TextRow
{
    const char* constant;
    const char* english;
};

// Captions, explanations and tab names refer to these constants by spelling alone. A constant that
// has no row here shows as an empty text, so a renamed one must change in every table that uses
// it.
const TextRow kTexts[] = {
    {"kGUI_General", "General"},
    {"kGUI_AppStore", "App Store"},
    {"kGUI_Errors", "Errors"},
    {"kGUI_Debugging", "Debugging"},
    {"kGUI_Web", "Web"},
    {"kGUI_LiveSearch", "Live search"},
    {"kGUI_LiveSearchHelp",
     "When searching a list will search live instead of waiting for the enter key to be pressed."},
    {"kGUI_ResolveFileLocationsExtensively", "Resolve file locations extensively"},
    {"kGUI_ResolveFileLocationsExtensivelyHelp",
     "Will go above and beyond the call of duty when trying to locate files. Will mount disks, connect to servers, "
     "etc. to try and find them."},
    {"kGUI_DoNotAskRateAgain", "Do not ask to rate product again"},
    {"kGUI_DoNotAskRateAgainHelp",
     "Will no longer ask the user to rate the product on the App Store after a period of time passes."},
    {"kGUI_UserHasRatedAppStore", "User has rated this product on App Store"},
    {"kGUI_UserHasRatedAppStoreHelp",
     "If the user has clicked the button to rate this app on the App Store. Enabling this feature will prevent the "
     "prompt from being shown again."},
    {"kGUI_AlertUnsupported", "Alert if being run on an unsupported system"},
    {"kGUI_AlertUnsupportedHelp",
     "Will display a warning if the application is being run on an operating system which is not offically "
     "supported."},
    {"kGUI_DebuggingMode", "Debugging mode"},
    {"kGUI_DebuggingModeHelp",
     "May require a restart. Will show more errors and log more detail to the system console and show this panel in "
     "Preferences. Additionally, a Debug menu might be shown."},
    {"kGUI_EnableProxies", "Enable proxy support for HTTP Sockets"},
    {"kGUI_Address", "Address:"},
    {"kGUI_Port", "Port:"},
};

// The values index both the page array and the tab names in the constructor, so the three must
// keep the same order and length.
enum Tab { TabGeneral, TabAppStore, TabErrors, TabDebugging, TabWeb };

// A text is a constant's name ("kGUI_...") or a fixed English text.
QString TextOf(const char* text)
{
    const QString value = QLatin1String(text);
    // Only the prefix decides: a text starting with "kGUI_" that the table lacks comes out empty,
    // not as its own name.
    return value.startsWith(QLatin1String("kGUI_")) ? ccDebugSettings::GUIText(value) : value;
}

// Places are those of the pane; the tab pages start 20 points right and 35 down.
QRect OnPage(int left, int top, int width, int height)
{
    // The first box, at 32, 47 in the pane, lands at 12, 12 on its page.
    return QRect(left - 20, top - 35, width, height);
}

// The check boxes, their preference and place, in the order they are loaded.
struct BoxRow
{
    // Serves as object name and as the key in m_boxes. The header's accessors look boxes up by
    // this spelling, and a mismatch gives them a null pointer.
    const char* name;
    // The stored preference's key, which need not resemble the box's name: chkAppStoreRateHasRated
    // stores "HasRated".
    const char* key;
    Tab tab;
    const char* caption;
    int left, top, width;
};

const BoxRow kBoxes[] = {
    {"chkEnableLiveSearch", "EnableLiveSearch", TabGeneral, "kGUI_LiveSearch", 32, 47, 417},
    {"chkResolveFileLocationsExtensively", "ResolveFileLocationsExtensively", TabGeneral,
     "kGUI_ResolveFileLocationsExtensively", 32, 103, 417},
    {"chkWebNoticesCheckDisabled", "WebNoticesCheckDisabled", TabWeb, "Disable checking for web notices", 32, 47, 417},
    {"chkAppStoreRateDontAskAgain", "AppStoreRateDontAskAgain", TabAppStore, "kGUI_DoNotAskRateAgain", 32, 47, 417},
    {"chkAppStoreRateHasRated", "HasRated", TabAppStore, "kGUI_UserHasRatedAppStore", 32, 103, 417},
    {"chkShowUnsupportedWarning", "ShowUnsupportedWarning", TabErrors, "kGUI_AlertUnsupported", 32, 47, 416},
    {"chkShowDebugMenu", "ShowDebugMenu", TabDebugging, "kGUI_DebuggingMode", 32, 47, 417},
    {"chkEnableProxy", "ProxyEnabled", TabWeb, "kGUI_EnableProxies", 32, 103, 417},
};

// The explanations under the boxes and the captions of the proxy fields.
struct LabelRow
{
    // Unique only within its own set: index 3 is used by a small label and by a big one.
    int index;
    // Picks the set the label joins; small labels also wrap and get the small font.
    bool big;
    Tab tab;
    const char* text;
    int left, top, width, height;
};

const LabelRow kLabels[] = {
    {0, false, TabGeneral, "kGUI_LiveSearchHelp", 52, 71, 397, 28},
    {1, false, TabGeneral, "kGUI_ResolveFileLocationsExtensivelyHelp", 52, 127, 397, 28},
    {5, false, TabAppStore, "kGUI_DoNotAskRateAgainHelp", 52, 71, 397, 28},
    {6, false, TabAppStore, "kGUI_UserHasRatedAppStoreHelp", 52, 127, 397, 28},
    {12, false, TabErrors, "kGUI_AlertUnsupportedHelp", 52, 71, 396, 28},
    {13, false, TabDebugging, "kGUI_DebuggingModeHelp", 52, 71, 397, 42},
    {3, false, TabWeb,
     "Prevents pinging our web server for important announcements that are displayed to the user.", 53, 71, 396, 28},
    {14, false, TabWeb,
     "Used when checking for web notices, software updates, reporting bugs, and virtually any other time this "
     "product needs to connect to the web.",
     53, 127, 396, 28},
    {2, true, TabWeb, "kGUI_Address", 53, 170, 60, 17},
    {3, true, TabWeb, "kGUI_Port", 350, 170, 33, 17},
};

} // namespace

// Searches the table from the top for an exact match, letter case included, and returns a null
// string when there is none.
QString ccDebugSettings::GUIText(const QString& constant)
{
    for (const TextRow& row : kTexts) {
        if (constant == QLatin1String(row.constant))
            return QString::fromUtf8(row.english);
    }
    return {};
}

ccDebugSettings::ccDebugSettings(QWidget* parent)
    : ContainerTVL(parent)
{
    // Leaves 20 points around the tab widget on the left, right and bottom: 20 + 441 + 20 is 481
    // wide, and 6 + 415 + 20 is 441 high.
    resize(481, 441);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabAdvanced"));
    m_tabs->setGeometry(20, 6, 441, 415);
    QWidget* pages[5];
    const char* tabNames[] = {"kGUI_General", "kGUI_AppStore", "kGUI_Errors", "kGUI_Debugging", "kGUI_Web"};
    for (int i = 0; i < 5; ++i) {
        // Made without a parent because addTab hands the page to the tab widget, which then owns
        // it and the controls on it.
        pages[i] = new QWidget;
        m_tabs->addTab(pages[i], GUIText(QLatin1String(tabNames[i])));
    }

    for (const BoxRow& row : kBoxes) {
        auto* box = new CheckboxTVL(TextOf(row.caption), pages[row.tab]);
        box->setObjectName(QLatin1String(row.name));
        box->setGeometry(OnPage(row.left, row.top, row.width, 20));
        // A second row with the same name would replace the first in the map, leaving that box on
        // the page but out of reach of LoadSettings.
        m_boxes.insert(QLatin1String(row.name), box);
    }
    for (const LabelRow& row : kLabels) {
        auto* label = new QLabel(TextOf(row.text), pages[row.tab]);
        label->setObjectName(QLatin1String(row.big ? "lblBigInfo" : "lblSmallInfo"));
        // Keeps QLabel from guessing at the format, so a text with markup characters would show as
        // written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(!row.big);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (!row.big) {
            label->setFont(ExtensionGraphics::SmallFontTVL(label->font()));
        }
        label->setGeometry(OnPage(row.left, row.top, row.width, row.height));
        (row.big ? m_bigInfo : m_smallInfo).insert(row.index, label);
    }

    const auto makeField = [&](const char* name, const QRect& place) {
        auto* field = new TextFieldUndo(pages[TabWeb]);
        field->setObjectName(QLatin1String(name));
        field->setGeometry(place);
        // Matches a proxy box that is off; from then on chkEnableProxy_ValueChanged sets the
        // state.
        field->setEnabled(false);
        return field;
    };
    m_proxyAddress = makeField("txtProxyAddress", OnPage(121, 167, 217, 22));
    m_proxyPort = makeField("txtProxyPort", OnPage(391, 167, 58, 22));
    m_proxyPort->setMaxLength(6);
    // Accepts up to six digits and also nothing at all, so the field can be emptied. The port
    // field owns the validator.
    m_proxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_proxyPort));

    // Handlers are connected last, so building the pane runs none of them.
    for (const BoxRow& row : kBoxes) {
        CheckboxTVL* box = m_boxes.value(QLatin1String(row.name));
        const QString key = QLatin1String(row.key);
        connect(box, &CheckboxTVL::ValueChanged, this, [this, box, key] {
            // Stands before the assigning_values check on purpose: while the pane loads, the proxy
            // fields must still follow the box, though nothing is stored.
            if (box == chkEnableProxy())
                chkEnableProxy_ValueChanged();
            if (!assigning_values)
                CorePreferences::SetPrefsBoolValue(key, box->Value());
        });
    }
    for (const auto& [field, key] : {std::pair{m_proxyAddress, "ProxyAddress"}, std::pair{m_proxyPort, "ProxyPort"}}) {
        // Copied into ordinary variables for the lambda to capture, since not every C++ standard
        // lets a lambda capture a structured binding.
        TextFieldUndo* source = field;
        const QString name = QLatin1String(key);
        connect(source, &TextFieldUndo::TextChanged, this, [this, source, name] {
            // An emptied field removes its key.
            if (!assigning_values)
                CorePreferences::SetPrefsValue(name, source->text());
        });
    }
}

ccDebugSettings::~ccDebugSettings() = default;

CheckboxTVL* ccDebugSettings::CheckBox(const char* name) const
{
    // Gives null for a name not in the map; callers here use the result unchecked, so the name
    // must be one from kBoxes.
    return m_boxes.value(QLatin1String(name));
}

bool ccDebugSettings::IsEventImplemented(const QString& eventName) const
{
    return EventTableTVL::Handles(eventName, {"Opening"});
}

void ccDebugSettings::Opening()
{
    LoadSettings();
}

void ccDebugSettings::chkEnableProxy_ValueChanged()
{
    const bool enabled = chkEnableProxy()->Value();
    m_proxyAddress->setEnabled(enabled);
    m_proxyPort->setEnabled(enabled);
}

void ccDebugSettings::LoadSettings()
{
    // The earlier value is put back at the end rather than false, so a caller that had already set
    // the flag keeps its handlers quiet.
    const bool before = assigning_values;
    assigning_values = true;
    for (const BoxRow& row : kBoxes)
        CheckBox(row.name)->SetValue(CorePreferences::GetPrefsBoolValue(QLatin1String(row.key)));
    m_proxyAddress->setText(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")));
    const double port = CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort"));
    // A whole number is written out through an integer, since QString::number on a double keeps
    // six significant digits: 1234567 would read 1.23457e+06. So 8080 gives "8080", while 80.5
    // takes the other branch and gives "80.5". The 1e15 limit keeps the conversion to qint64 in
    // range.
    m_proxyPort->setText(std::floor(port) == port && std::fabs(port) < 1e15 ? QString::number(qint64(port))
                                                                            : QString::number(port));
    assigning_values = before;
}
